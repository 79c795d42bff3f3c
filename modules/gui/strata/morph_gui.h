// The morph bank's GUI object: keeps every preset's 16 levels, shows the
// edit preset on the 16 GUI level pins and in the panel, lets the user drag
// a level or set its pin, and writes every change back into the preset's
// "ES" text, from which the host stores it and the DSP object reads it. It
// also selects and copies presets, follows the DSP object's preset and
// highlight messages, and keeps what the panel draws with.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "float_to_int.h"
#include "morph_panel.h"
#include "morph_pins.h"
#include "morph_preset_text.h"
#include "draw/gdiplus_objects.h"
#include "gui/colour_pins.h"
#include "gui/known_pins.h"
#include "gui/own_writes.h"
#include "gui/redraw_counter.h"
#include "gui/shading.h"
#include "se_plugin.h"

namespace strata {

template <int32_t Presets>
class MorphGui : public SEGUI_base {
    static constexpr MorphPins kPins{Presets};
    static constexpr bool kChoosesPresets = Presets > 1;
    // Whether the edit preset's levels still have to go into its "ES" text.
    static constexpr int32_t kPresetStored = 0;
    static constexpr int32_t kPresetToStore = 2;

public:
    MorphGui(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {
        HostRequest(GUIREQ_SET_SIZE, 200, 100, nullptr, 0.0f);
        HostRequest(GUIREQ_WINDOW_OPTION, 1, 0, nullptr, 0.0f);
    }

    void OnGuiStart(bool restored) override {
        SEGUI_base::OnGuiStart(restored);
        {
            platform::OwnWrites::Scope starting(m_ignorePinChanges);
            m_highlightMode = ReadInt(kPins.highlightMode);
            for (platform::PinColour* colour : {&m_highlight, &m_background, &m_text, &m_bars, &m_shadingColour}) {
                colour->ReadAll(*this);
            }
            m_fxMode = ReadInt(kPins.fxMode);
            m_shading.ReadAtStart(*this, kPins.shadingX, kPins.shadingY);
            m_displayMode = ReadInt(kPins.displayMode);
            SetEditResolution(ReadInt(kPins.editResolution));
            m_displayStart = ReadInt(kPins.displayStart);
            m_levelCount = ReadInt(kPins.levelsDisplayed);
            for (int32_t i = 0; i < kLevels; ++i) m_levelNames[i] = PinRef(kPins.firstLevelName + i)->ReadText();
            m_editPreset = -1;
            for (int32_t p = 0; p < Presets; ++p) LoadPreset(p);
        }
        if (m_levelCount == 0) {
            // Taken at once, as the pin's change would: a host may report the write late or never.
            m_levelCount = kLevels;
            PinRef(kPins.levelsDisplayed)->WriteInt(kLevels);
            HoldWindowInRange();
        }
        int32_t shown = 0;
        if (kChoosesPresets) {
            PinRef(kPins.copyFrom)->WriteInt(-1);
            shown = ReadInt(kPins.editPreset);
            if (!IsPreset(shown)) shown = 0;  // a stored selection beyond the bank shows the first preset
        }
        m_editPreset = shown;
        LoadPreset(m_editPreset);
        m_presetDirty = kPresetStored;
    }

    void OnDspMessage(int32_t value, int32_t, void*) override {
        if (IsHighlightMessage(value)) {
            m_highlightLevel = HighlightLevelOf(value);
            m_redraw.Request(*this);
            return;
        }
        if (!IsPreset(value)) return;
        m_editPreset = value;
        if (!kChoosesPresets) return;
        PinRef(kPins.editPreset)->WriteInt(value);
        // Shown as the pin's change notice shows it, which a host may send late or never.
        OnSettingChanged(kPins.editPreset);
        FinishChange();
    }

    void OnGuiPinChanged(SEGuiPinRef* pin) override {
        if (m_ignorePinChanges.Active()) return;
        const int32_t index = pin->index;
        if (kPins.IsPresetText(index)) {
            const int32_t preset = index - kPins.firstPresetText;
            // A text this object holds already is its own write coming back late.
            if (!m_knownTexts.HoldsText(index, PinRef(index)->ReadText())) LoadPreset(preset);
        } else if (kPins.IsLevelName(index)) {
            m_levelNames[index - kPins.firstLevelName] = PinRef(index)->ReadText();
            m_redraw.Request(*this);
            return;
        } else if (kPins.IsLevel(index)) {
            if (m_writingLevelPins.Active() || !IsPreset(m_editPreset)) return;
            const int32_t level = index - kPins.firstLevel;
            const float value = FromVolts(PinRef(index)->ReadFloat());
            // The same value is no edit: a late echo of this object's own
            // write, or the notice of a drag step, which is pending already.
            if (!SameBits(value, m_levels[m_editPreset][level])) {
                m_levels[m_editPreset][level] = value;
                m_lastEditedLevel = level;
                m_presetDirty = kPresetToStore;
            }
        } else {
            OnSettingChanged(index);
        }
        FinishChange();
    }

    void OnPointerDown(SEDrawArea* area, int32_t, POINT point) override {
        if (area == nullptr) return;
        m_geometry.areaHeight = area->height;
        const LevelWindow window = ShownLevels(m_displayStart, m_levelCount);
        if (window.count == 0) return;  // no level to take hold of
        const float columnWidth = static_cast<float>(area->width) / static_cast<float>(window.count);
        const int32_t level =
            SaturatingTruncate(static_cast<float>(point.x) / columnWidth + static_cast<float>(window.first));
        m_dragLevel = m_lastEditedLevel = ClampInt(level, window.first, window.first + window.count - 1);
        m_prevY = point.y;
        CaptureMouse(area);
        m_redraw.Request(*this);
    }

    void OnPointerUp(SEDrawArea* area, int32_t, POINT) override {
        if (!IsMouseCaptured(area)) return;
        ReleaseMouse(area);
        m_dragLevel = -1;
        m_redraw.Request(*this);
    }

    void OnPointerMove(SEDrawArea* area, int32_t keyFlags, POINT point) override {
        if (area == nullptr || !IsMouseCaptured(area)) return;
        m_geometry.areaHeight = area->height;
        m_geometry.areaWidth = area->width;
        float step;
        if ((keyFlags & KEY_CONTROL_FLAG) != 0 || m_editResolution == kResolutionUltra) {
            step = 0.00001f;
        } else if (m_geometry.displayRange == 0.0f) {
            step = 1.0f;
        } else {
            const float factor = (keyFlags & KEY_SHIFT_FLAG) != 0 ? 0.05f : m_resolutionFactor;
            step = m_geometry.displayRange / static_cast<float>(m_geometry.areaHeight) * factor;
        }
        step = ToFiveDecimals(step);
        if (m_dragLevel < 0 || !IsPreset(m_editPreset)) return;
        float& level = m_levels[m_editPreset][m_dragLevel];
        const double pixels = static_cast<double>(point.y) - static_cast<double>(m_prevY);
        level = ToFiveDecimals(static_cast<float>(static_cast<double>(level) - pixels * static_cast<double>(step)));
        m_prevY = point.y;
        m_presetDirty = kPresetToStore;
        const float volts = level * kVoltsPerLevel;
        // Not an own write: the pin's change notice stores the preset's text.
        PinRef(kPins.firstLevel + m_dragLevel)->WriteFloat(volts);
        // A host that reports the write late or never has not let the notice
        // take the level back from the pin's volts and store the text yet.
        level = FromVolts(volts);
        FinishChange();
    }

    void OnDraw(HDC dc, SEDrawArea* area) override {
        m_redraw.Painted();
        if (area == nullptr) return;
        const float* levels = m_levels[IsPreset(m_editPreset) ? m_editPreset : 0];
        MorphPanelState state;
        state.levels = levels;
        state.fxMode = m_fxMode;
        state.displayMode = m_displayMode;
        state.highlightMode = m_highlightMode;
        state.displayStart = m_displayStart;
        state.levelCount = m_levelCount;
        state.highlightLevel = m_highlightLevel;
        state.dragLevel = m_dragLevel;
        state.shadingX = m_shading.x;
        state.shadingY = m_shading.y;
        state.background = &m_background;
        state.bars = &m_bars;
        state.text = &m_text;
        state.highlight = &m_highlight;
        state.shading = &m_shadingColour;
        if (m_lastEditedLevel >= 0 && m_lastEditedLevel < kLevels) {
            state.textLine = MorphTextLine(kChoosesPresets ? m_editPreset : -1, m_lastEditedLevel,
                                           m_levelNames[m_lastEditedLevel], levels[m_lastEditedLevel]);
        }
        PaintMorphPanel(dc, area->width, area->height, state, m_geometry);
    }

private:
    static bool IsPreset(int32_t preset) { return preset >= 0 && preset < Presets; }

    int32_t ReadInt(int32_t pin) { return PinRef(pin)->ReadInt(); }

    // A GUI pin's volts as a level; a value that is not a finite number reads as 0.
    static float FromVolts(float volts) {
        const float level = static_cast<float>(static_cast<double>(volts) * static_cast<double>(kLevelsPerVolt));
        return std::isfinite(level) ? level : 0.0f;
    }

    // Rounded to the nearest 0.00001, ties to even.
    static float ToFiveDecimals(float value) {
        return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100000.0) * 0.00001);
    }

    void SetEditResolution(int32_t resolution) {
        m_editResolution = resolution;
        m_resolutionFactor = resolution == kResolutionNormal ? 1.0f : 0.05f;
    }

    // Writes the edit preset's levels to the GUI level pins in volts and
    // keeps what the pins hold; with the dirty test, a level the pin changed
    // marks the preset for storing.
    void ShowEditPreset(bool dirtyTest, const float* source = nullptr) {
        platform::OwnWrites::Scope writing(m_writingLevelPins);
        float* levels = m_levels[m_editPreset];
        for (int32_t i = 0; i < kLevels; ++i) {
            if (source) levels[i] = source[i];
            const float old = levels[i];
            PinRef(kPins.firstLevel + i)->WriteFloat(old * kVoltsPerLevel);
            const float volts = PinRef(kPins.firstLevel + i)->ReadFloat();
            const double shown = static_cast<double>(volts) * static_cast<double>(kLevelsPerVolt);
            levels[i] = FromVolts(volts);
            if (dirtyTest && shown != static_cast<double>(old)) m_presetDirty = kPresetToStore;
        }
    }

    // The end of every change: a redraw, and the edit preset's text when it changed.
    void FinishChange() {
        m_redraw.Request(*this);
        if (m_presetDirty == kPresetToStore && IsPreset(m_editPreset)) {
            StorePreset(m_editPreset);
            m_presetDirty = kPresetStored;
        }
    }

    // Writes the preset's text unless the pin holds that text already: the
    // DSP object takes every write for an edit and starts its morph again.
    void StorePreset(int32_t preset) {
        const PresetText text = EncodePresetText(m_levels[preset]);
        m_knownTexts.KnowText(kPins.firstPresetText + preset, text.chars);
        if (PinRef(kPins.firstPresetText + preset)->ReadText() == text.chars) return;
        platform::OwnWrites::Scope writing(m_ignorePinChanges);
        PinRef(kPins.firstPresetText + preset)->WriteText(text.chars);
    }

    void LoadPreset(int32_t preset) {
        const std::string text = PinRef(kPins.firstPresetText + preset)->ReadText();
        m_knownTexts.KnowText(kPins.firstPresetText + preset, text);
        if (DecodePresetText(text.c_str(), m_levels[preset])) {
            if (preset != m_editPreset) return;
            ShowEditPreset(false);
            m_lastEditedLevel = -1;
            m_dragLevel = -1;
            m_presetDirty = kPresetStored;  // the stored text wins over a pending edit
            m_redraw.Request(*this);
            return;
        }
        std::memset(m_levels[preset], 0, sizeof m_levels[preset]);
        StorePreset(preset);
        if (preset == m_editPreset) ShowEditPreset(true);
    }

    // Keeps the shown window within level 16, writing the corrected start back.
    void HoldWindowInRange() {
        if (int64_t{m_displayStart} + m_levelCount <= kLevels) return;
        const int32_t start = ClampInt(kLevels - ClampInt(m_levelCount, 0, kLevels), 0, kLevels);
        if (start == m_displayStart) return;
        m_displayStart = start;
        platform::OwnWrites::Scope writing(m_ignorePinChanges);
        PinRef(kPins.displayStart)->WriteInt(start);
    }

    void OnSettingChanged(int32_t index) {
        if (index == kPins.editPreset) {
            const int32_t preset = ReadInt(index);
            if (!IsPreset(preset)) return;
            m_editPreset = preset;
            ShowEditPreset(true);
        } else if (index == kPins.copyFrom) {
            const int32_t from = ReadInt(index);
            if (!IsPreset(from) || !IsPreset(m_editPreset)) return;
            float copy[kLevels];
            std::memcpy(copy, m_levels[from], sizeof copy);
            ShowEditPreset(false, copy);
            m_presetDirty = kPresetToStore;
            PinRef(kPins.copyFrom)->WriteInt(-1);
        } else if (index == kPins.displayMode) {
            m_displayMode = ReadInt(index);
        } else if (index == kPins.editResolution) {
            SetEditResolution(ReadInt(index));
        } else if (index == kPins.highlightMode) {
            m_highlightMode = ReadInt(index);
        } else if (index == kPins.fxMode) {
            m_fxMode = ReadInt(index);
        } else if (index == kPins.shadingX) {
            m_shading.x = ReadInt(index);
        } else if (index == kPins.shadingY) {
            m_shading.y = ReadInt(index);
        } else if (index == kPins.displayStart) {
            m_displayStart = ReadInt(index);
            HoldWindowInRange();
        } else if (index == kPins.levelsDisplayed) {
            m_levelCount = ReadInt(index);
            HoldWindowInRange();
        } else {
            for (platform::PinColour* colour : {&m_background, &m_bars, &m_text, &m_highlight, &m_shadingColour}) {
                if (colour->OnPinChanged(*this, index)) break;
            }
        }
    }

    platform::gp::Session m_gdiplus;
    float m_levels[Presets][kLevels] = {};
    platform::KnownPins m_knownTexts{kPins.firstPresetText + Presets};  // each "ES" text as last read or written here
    int32_t m_editPreset = 0;
    std::string m_levelNames[kLevels];
    platform::PinColour m_background{{kPins.backgroundRed, kPins.backgroundRed + 1, kPins.backgroundRed + 2,
                                      kPins.backgroundAlpha},
                                     platform::Switchable::Yes};
    platform::PinColour m_bars{{kPins.barsRed, kPins.barsRed + 1, kPins.barsRed + 2, kPins.barsAlpha},
                               platform::Switchable::No};
    platform::PinColour m_text{{kPins.textRed, kPins.textRed + 1, kPins.textRed + 2, kPins.textAlpha},
                               platform::Switchable::Yes};
    platform::PinColour m_highlight{{kPins.highlightRed, kPins.highlightRed + 1, kPins.highlightRed + 2,
                                     kPins.highlightAlpha},
                                    platform::Switchable::Yes};
    platform::PinColour m_shadingColour{{kPins.shadingRed, kPins.shadingRed + 1, kPins.shadingRed + 2,
                                         kPins.shadingAlpha},
                                        platform::Switchable::No};
    platform::ShadingPercentages m_shading;
    int32_t m_fxMode = 0;
    int32_t m_displayMode = 0;
    int32_t m_editResolution = 0;
    int32_t m_highlightMode = 0;
    float m_resolutionFactor = 1.0f;
    int32_t m_displayStart = 0;
    int32_t m_levelCount = 0;
    int32_t m_highlightLevel = -1;
    int32_t m_dragLevel = -1;
    int32_t m_lastEditedLevel = -1;
    int32_t m_presetDirty = kPresetStored;
    platform::OwnWrites m_ignorePinChanges;  // start-up and the "ES" writes
    platform::OwnWrites m_writingLevelPins;  // the GUI level pins
    platform::RedrawCounter m_redraw;
    int32_t m_prevY = 0;
    MorphGeometry m_geometry;
};

}  // namespace strata
