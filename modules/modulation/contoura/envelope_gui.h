// The envelope's GUI object: publishes the record's address on the GUI pin
// "QV_Envelope Info>" with a counter in the two low bits, so that every send
// is a new pin value.
#pragma once

#include <cstdint>

#include "envelope_build.h"
#include "se_gui_base.h"

namespace contoura {

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}

    void OnGuiStart(bool restored) override {
        SEGUI_base::OnGuiStart(restored);
        PinRef(kPins.Info())->WriteInt(0);
        m_counter = 0;
    }
    void OnDspMessage(int32_t value, int32_t, void*) override {
        m_counter = (m_counter + 1) & 3;
        PinRef(kPins.Info())->WriteInt(static_cast<int32_t>(static_cast<uint32_t>(value) + m_counter));
    }
    void OnGuiPinChanged(SEGuiPinRef*) override {}

private:
    uint32_t m_counter = 0;
};

}  // namespace contoura
