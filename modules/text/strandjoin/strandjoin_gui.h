#pragma once

#include <array>
#include <string>

#include "se_gui_base.h"
#include "strandjoin_pins.h"

// Splits the joined text when it changes, joins the pieces when one changes.
class StrandjoinGui : public SEGUI_base {
public:
    StrandjoinGui(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
    ~StrandjoinGui() override;

    void OnGuiStart(bool restored) override;
    void OnGuiPinChanged(SEGuiPinRef* pin) override;
    bool OnIdleTick() override { return true; }
    void OnDspMessage(int32_t, int32_t, void*) override {}

private:
    void Split(const std::string& separator);
    void Join(const std::string& separator);
    void WriteOwn(int32_t index, const std::string& text);
    bool IsEchoOfOwnWrite(int32_t index);

    // What we last wrote to each pin: a host may report our writes back only
    // later, when m_busy no longer covers them.
    std::array<std::string, kPinCount> m_written;
    std::array<bool, kPinCount> m_hasWritten{};

    // 1 while a change is handled: the host may report our own writes back at once.
    int32_t m_busy = 0;
};
