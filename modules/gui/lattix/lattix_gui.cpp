/*
 * Turns presses and drags into switch characters in m_switchStore, from which painting, the level
 * pins and the stored text are all derived. An edit changes the store first, then the level pins,
 * and sets m_presetDirty; OnDraw writes the text pin later, so many edits between two paints cost
 * one text write. Changes from outside arrive through OnGuiPinChanged and OnDspMessage. Two write
 * guards and the remembered text keep the object's own pin writes from being taken for new input.
 */
#include "lattix_gui.h"

#include <algorithm>

#include "float_to_int.h"
#include "gui_random.h"
#include "kernel/tick_count.h"

namespace lattix {

namespace {

constexpr uint32_t kDoubleClickMs = 250;

// One generator for every switch grid in the process.
gui_common::GuiRandom& SwitchRandom() {
    // Built on first use and shared, so the Seed() call of one grid's start acts on the generator
    // the other grids draw from.
    static gui_common::GuiRandom random(gui_common::kSwitchGridRandomWords);
    return random;
}

float LevelVolts(char switchValue) { return SwitchLevel(switchValue) * 10.0f; }

}  // namespace

GuiModule::GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {
    HostRequest(GUIREQ_SET_SIZE, 200, 20, nullptr, 0.0f);
    HostRequest(GUIREQ_WINDOW_OPTION, 1, 0, nullptr, 0.0f);
}

void GuiModule::OnGuiStart(bool restored) {
    SEGUI_base::OnGuiStart(restored);
    SwitchRandom().Seed();
    int32_t levelCount = 0;
    {
        // Covers only the reads: LoadDataStore below sets its own guards, and it needs
        // m_currentPreset from here to know which preset to mirror.
        platform::OwnWrites::Scope initialising(m_ignorePinChanges);
        m_background.ReadAll(*this);
        m_box.ReadAll(*this);
        m_displayStart = ClampInt(PinRef(kDisplayStartPin)->ReadInt(), 0, kSwitchCount - 1);
        levelCount = PinRef(kLevelsDisplayedPin)->ReadInt();
        m_levelCount = ClampInt(levelCount, 1, kSwitchCount);
        m_currentPreset = PresetInRange(PinRef(kPresetPin)->ReadInt());
    }
    // Tests the value as read, because the clamped count can no longer show a 0. Zero is no item
    // value of this pin, so it is replaced by the full 64, which also moves the start to 0.
    if (levelCount == 0) {
        {
            platform::OwnWrites::Scope writing(m_ignorePinChanges);
            PinRef(kLevelsDisplayedPin)->WriteInt(kSwitchCount);
        }
        SetWindow(m_displayStart, kSwitchCount);  // as the pin's change would
    }
    LoadDataStore();
    m_presetDirty = false;
}

void GuiModule::LoadDataStore() {
    const std::string text = PinRef(kDataStorePin)->ReadText();
    // Remembered before anything else, so that a later notice carrying this same text does not
    // load it again.
    m_known.KnowText(kDataStorePin, text);
    if (!text.empty()) {
        m_switchStore.Load(text.c_str());
        WriteLevelPins();
        m_presetDirty = false;
        m_redraw.Request(*this);
        return;
    }
    // An empty text becomes a full one with every switch off, written back at once instead of at
    // the next paint.
    m_switchStore.Clear();
    StoreDataStore();
    WriteLevelPins();
}

void GuiModule::StoreDataStore() {
    platform::OwnWrites::Scope writing(m_ignorePinChanges);
    // The array returned by Text() is a temporary that lives until the end of this statement, so
    // the pointer is good only for this call.
    m_known.WriteText(*this, kDataStorePin, m_switchStore.Text().data());
}

void GuiModule::WriteLevelPins() {
    // Without this guard a notice for each write would mark the preset dirty and lead to another
    // text write. Changes of other pins still get through meanwhile.
    platform::OwnWrites::Scope writing(m_writingLevelPins);
    const char* switches = CurrentSwitches();
    for (int32_t i = 0; i < kSwitchCount; ++i) PinRef(kFirstLevelPin + i)->WriteFloat(LevelVolts(switches[i]));
}

// Needs no guard: the callers have just set the switch to on or off, so a notice reads back the
// same state and sets the dirty flag they set anyway.
void GuiModule::WriteLevelPin(int32_t switchIndex) {
    PinRef(kFirstLevelPin + switchIndex)->WriteFloat(LevelVolts(CurrentSwitches()[switchIndex]));
}

// A window reaching past switch 64 starts earlier; the corrected start is
// written back to its pin when the pin holds another, so that the echo of
// that write, now or later, ends here.
void GuiModule::SetWindow(int32_t displayStart, int32_t levelCount) {
    m_displayStart = ClampInt(displayStart, 0, kSwitchCount - 1);
    m_levelCount = ClampInt(levelCount, 1, kSwitchCount);
    // Start 60 with 8 levels reaches 68, so the start becomes 56. Start 60 with 4 levels ends
    // exactly at 64 and keeps its start.
    if (m_displayStart + m_levelCount < kSwitchCount) return;
    m_displayStart = kSwitchCount - m_levelCount;
    if (PinRef(kDisplayStartPin)->ReadInt() == m_displayStart) return;
    platform::OwnWrites::Scope writing(m_ignorePinChanges);
    PinRef(kDisplayStartPin)->WriteInt(m_displayStart);
}

// A pair read at start may still reach past switch 64: it is shown as the
// correction will set it.
GuiModule::Window GuiModule::ShownWindow() const {
    return Window{std::min(m_displayStart, kSwitchCount - m_levelCount), m_levelCount};
}

// With a width of 200 and 8 switches from index 16, a column is 25 wide: x = 60 gives 60 / 25 + 16
// = 18.4, so switch 18. x = 200 gives 24 and is held to 23.
int32_t GuiModule::SwitchUnder(int32_t x, int32_t width) const {
    const Window window = ShownWindow();
    const float columnWidth = static_cast<float>(width) / static_cast<float>(window.count);
    if (!(columnWidth > 0.0f)) return window.first;  // no area to point into
    const float position = static_cast<float>(x) / columnWidth + static_cast<float>(window.first);
    return ClampInt(SaturatingTruncate(position), window.first, window.first + window.count - 1);
}

void GuiModule::OnDraw(HDC dc, SEDrawArea* area) {
    m_redraw.Painted();
    if (area == nullptr) return;
    m_areaWidth = area->width;
    m_areaHeight = area->height;
    platform::gp::Graphics graphics(dc);
    graphics.SetHighQuality();
    if (!m_background.IsOff()) {
        platform::gp::SolidBrush background(m_background.argb);
        graphics.FillRectangle(background, 0, 0, m_areaWidth + 1, m_areaHeight + 1);
    }
    if (!m_box.IsOff()) {
        const Window window = ShownWindow();
        const float columnWidth = static_cast<float>(m_areaWidth) / static_cast<float>(window.count);
        platform::gp::SolidBrush box(m_box.argb);
        const char* switches = CurrentSwitches() + window.first;
        for (int32_t i = 0; i < window.count; ++i) {
            if (switches[i] != kSwitchOn) continue;
            // Both edges are truncated from the same formula, so neighbouring boxes meet without
            // gap or overlap. At 200 pixels for 64 switches, a column is 3.125 wide: box 0 covers
            // 0 to 3, box 7 covers 21 to 25.
            const int32_t x1 = SaturatingTruncate(static_cast<float>(i) * columnWidth);
            const int32_t x2 = SaturatingTruncate(static_cast<float>(i + 1) * columnWidth);
            graphics.FillRectangle(box, x1, 0, x2 - x1, m_areaHeight);
        }
    }
    if (m_presetDirty) StoreDataStore();
    m_presetDirty = false;
}

void GuiModule::OnPointerDown(SEDrawArea* area, int32_t keyFlags, POINT point) {
    if (area == nullptr) return;
    const bool control = (keyFlags & KEY_CONTROL_FLAG) != 0;
    char* switches = CurrentSwitches();
    // Randomises the shown switches only, and returns before the mouse is captured, so no drag
    // follows.
    if (control && (keyFlags & KEY_SHIFT_FLAG) != 0) {
        const Window window = ShownWindow();
        for (int32_t s = window.first; s < window.first + window.count; ++s)
            switches[s] = SwitchRandom().Next() >= 0.5f ? kSwitchOn : kSwitchOff;
        m_presetDirty = true;
        WriteLevelPins();
        m_redraw.Request(*this);
        return;
    }
    CaptureMouse(area);
    const int32_t i = SwitchUnder(point.x, area->width);
    m_lastIndex = i;
    const uint32_t now = platform::TickCount();
    // The unsigned difference stays right when the tick count wraps. The first press has switched
    // on, the second switches off; clearing the tick then lets a quick third press count as a
    // single click.
    if (now - m_lastClickTick < kDoubleClickMs) {
        switches[i] = kSwitchOff;
        m_lastClickTick = 0;
    } else {
        m_lastClickTick = now;
        switches[i] = control ? kSwitchOff : kSwitchOn;
    }
    WriteLevelPin(i);
    m_presetDirty = true;
    HostRequest(GUIREQ_REDRAW, 0, 0, nullptr, 0.0f);
}

void GuiModule::OnPointerUp(SEDrawArea* area, int32_t, POINT) {
    if (IsMouseCaptured(area)) ReleaseMouse(area);
}

// A drag sets every switch from the one after the last set up to the one
// under the pointer, so a fast move leaves no gaps.
void GuiModule::OnPointerMove(SEDrawArea* area, int32_t keyFlags, POINT point) {
    if (area == nullptr || !IsMouseCaptured(area)) return;
    m_areaWidth = area->width;
    // A captured pointer can leave the area; it then acts on the edge column. The inner max keeps
    // the upper bound from going below 0 when the width is 0.
    const int32_t x = ClampInt(point.x, 0, std::max(m_areaWidth - 1, 0));
    const int32_t target = SwitchUnder(x, m_areaWidth);
    const char value = (keyFlags & KEY_CONTROL_FLAG) != 0 ? kSwitchOff : kSwitchOn;
    char* switches = CurrentSwitches();
    // From 10 to 13 this sets 11, 12 and 13; the switch pressed first keeps what the press gave
    // it.
    while (m_lastIndex != target) {
        m_lastIndex += m_lastIndex < target ? 1 : -1;
        switches[m_lastIndex] = value;
        WriteLevelPin(m_lastIndex);
    }
    m_presetDirty = true;
    m_redraw.Request(*this);
}

// After the start, the current preset changes only here. An edit still waiting for its text write
// is not lost, since the store holds all presets.
void GuiModule::OnDspMessage(int32_t value, int32_t, void*) {
    m_currentPreset = PresetInRange(value);
    WriteLevelPins();
    HostRequest(GUIREQ_REDRAW, 0, 0, nullptr, 0.0f);
}

void GuiModule::OnGuiPinChanged(SEGuiPinRef* pin) {
    if (m_ignorePinChanges.Active()) return;
    const int32_t index = pin->index;
    if (index >= kFirstLevelPin && index <= kLastPin) {
        if (m_writingLevelPins.Active()) return;
        // Any voltage other than 0 counts as on, so 0.3 V sets the switch.
        CurrentSwitches()[index - kFirstLevelPin] = PinRef(index)->ReadFloat() != 0.0f ? kSwitchOn : kSwitchOff;
        m_presetDirty = true;
    } else if (index == kDataStorePin) {
        // The text this object holds already is its own write coming back
        // late; loading it would undo the edits made since.
        if (!m_known.HoldsText(index, PinRef(index)->ReadText())) LoadDataStore();
    } else if (m_background.OnPinChanged(*this, index) || m_box.OnPinChanged(*this, index)) {
        // the colour's forms are rebuilt
    } else if (index == kDisplayStartPin) {
        SetWindow(PinRef(index)->ReadInt(), m_levelCount);
    } else if (index == kLevelsDisplayedPin) {
        SetWindow(m_displayStart, PinRef(index)->ReadInt());
    }
    m_redraw.Request(*this);
}

}  // namespace lattix
