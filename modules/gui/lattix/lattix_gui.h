// The switch grid's GUI object: shows a window of the current preset's
// switches as boxes, lets the mouse set them, keeps all presets in
// "Data_Store" and mirrors the current preset on the 64 level pins.
#pragma once

#include <cstdint>
#include <string>

#include "lattix_pins.h"
#include "draw/gdiplus_objects.h"
#include "gui/colour_pins.h"
#include "gui/known_pins.h"
#include "gui/own_writes.h"
#include "gui/redraw_counter.h"
#include "se_gui_base.h"
#include "switch_store.h"

namespace lattix {

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved);

    void OnGuiStart(bool restored) override;
    void OnDraw(HDC dc, SEDrawArea* area) override;
    void OnPointerDown(SEDrawArea* area, int32_t keyFlags, POINT point) override;
    void OnPointerUp(SEDrawArea* area, int32_t keyFlags, POINT point) override;
    void OnPointerMove(SEDrawArea* area, int32_t keyFlags, POINT point) override;
    void OnDspMessage(int32_t value, int32_t index, void* pointer) override;
    void OnGuiPinChanged(SEGuiPinRef* pin) override;

private:
    // The shown switches: first and count, always within switches 1-64.
    struct Window {
        int32_t first;
        int32_t count;
    };

    void LoadDataStore();
    void StoreDataStore();
    void WriteLevelPins();
    void WriteLevelPin(int32_t switchIndex);
    void SetWindow(int32_t displayStart, int32_t levelCount);
    Window ShownWindow() const;
    int32_t SwitchUnder(int32_t x, int32_t width) const;
    char* CurrentSwitches() { return m_switchStore.Preset(m_currentPreset); }

    platform::gp::Session m_gdiplus;
    SwitchStore m_switchStore;
    platform::KnownPins m_known{kDataStorePin + 1};  // "Data_Store" as this object last wrote or read it
    int32_t m_currentPreset = 0;
    platform::PinColour m_background{{kBackgroundRedPin, kBackgroundRedPin + 1, kBackgroundRedPin + 2,
                                      kBackgroundRedPin + 3},
                                     platform::Switchable::Yes};
    platform::PinColour m_box{{kBoxRedPin, kBoxRedPin + 1, kBoxRedPin + 2, kBoxRedPin + 3},
                              platform::Switchable::Yes};
    int32_t m_displayStart = 0;
    int32_t m_levelCount = kSwitchCount;
    int32_t m_areaWidth = 0;
    int32_t m_areaHeight = 0;
    int32_t m_lastIndex = 0;        // switch set last by a press or a drag
    uint32_t m_lastClickTick = 0;   // of the last single click; 0 after a double-click
    bool m_presetDirty = false;     // "Data_Store" must be rewritten at the next paint
    platform::OwnWrites m_ignorePinChanges;  // initialising, or writing our own pins
    platform::OwnWrites m_writingLevelPins;
    platform::RedrawCounter m_redraw;
};

}  // namespace lattix
