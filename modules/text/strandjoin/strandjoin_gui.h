#pragma once

#include <string>

#include "gui/known_pins.h"
#include "gui/own_writes.h"
#include "se_gui_base.h"
#include "strandjoin_pins.h"

// Splits the joined text when it changes, joins the pieces when one changes.
class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
    ~GuiModule() override;

    void OnGuiStart(bool restored) override;
    void OnGuiPinChanged(SEGuiPinRef* pin) override;
    bool OnIdleTick() override { return true; }
    void OnDspMessage(int32_t, int32_t, void*) override {}

private:
    void Split(const std::string& separator);
    void Join(const std::string& separator);

    // Each pin's text as we last wrote it: a host may report our writes back
    // only later, when m_busy no longer covers them, and several times over.
    platform::KnownPins m_known{kPinCount};

    // Held while a change is handled: the host may report our own writes back at once.
    platform::OwnWrites m_busy;
};
