// The selection-number bridge through the host: the DSP choice reaches the
// GUI pin, and nothing is written before the first status event.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host.h"
#include "stagecast_pins.h"

namespace {

using stagecast::kSelectionPin;
using stagecast::kShownPin;

// The GUI pin has slot -1, so the selection pin is the first and last input and its slot equals
// its pin index.
constexpr int32_t kSelectionSlot = kSelectionPin;  // the one DSP-side pin
const char* const kPlugin = "QV_Stagecast#";

// Counts from the module's creation, since no test here clears the records; callers compare it
// with a running total. Requests for other pins are left out.
int CountWrites(const host::ModuleInstance& m) {
    int count = 0;
    for (const host::Request& r : m.GuiRequests())
        if (r.opcode == GUIREQ_SET_PIN_VALUE && r.index == kShownPin) ++count;
    return count;
}

TEST(SelectionBridge, ChosenItemValueIsWrittenToTheGuiPin) {
    host::Host h(44100.0f, 64);
    host::ModuleInstance& m = h.Add(kPlugin);
    m.StartGui();
    // Started without the start-up events, so the run below brings no status to answer and the
    // object goes to sleep without sending.
    m.StartDsp(false);
    h.Run(128);
    EXPECT_EQ(CountWrites(m), 0) << "nothing before the first status event";
    EXPECT_TRUE(m.Asleep());

    int writes = 0;
    // The second 127 must be written like the first: the status event triggers the write, whether
    // or not the value differs. The -1 crosses as the 16 bits 0xFFFF and would show as 65535
    // without the sign extension.
    for (int32_t value : {4, 0, 127, 127, -1}) {  // item "5", the first, the last, again, a value past the list
        SCOPED_TRACE(value);
        m.SetInput(kSelectionSlot, value);
        h.Run(64);
        EXPECT_EQ(CountWrites(m), ++writes);
        EXPECT_EQ(m.GuiInt(kShownPin), value);  // sign-extended from 16 bits
    }
    EXPECT_EQ(m.CountDsp(DSPREQ_SEND_TO_GUI), writes);
    EXPECT_TRUE(m.Asleep());
}

TEST(SelectionBridge, StartEventSendsTheInitialChoice) {
    host::Host h(44100.0f, 64);
    host::ModuleInstance& m = h.Add(kPlugin);
    // The pin holds 9 beforehand, so the 0 read at the end can come from the write alone, not from
    // an untouched pin.
    m.SetGuiInt(kShownPin, 9, false);
    m.StartGui();
    m.StartDsp();
    h.Run(64);
    EXPECT_EQ(CountWrites(m), 1);
    EXPECT_EQ(m.GuiInt(kShownPin), 0);
}

TEST(SelectionBridge, PinsAndItemList) {
    host::Host h;
    host::ModuleInstance& m = h.Add(kPlugin);
    EXPECT_STREQ(m.Descriptor().moduleName, "QV_Stagecast#");
    EXPECT_STREQ(m.Descriptor().uniqueId, "Stagecast#_QV2007");
    ASSERT_EQ(m.Pins().size(), 2u);
    std::string list;
    for (int item = 1; item <= 128; ++item) list += (item > 1 ? "," : "") + std::to_string(item);
    EXPECT_EQ(m.Pin(0).extraText, list);
    EXPECT_EQ(m.Pin(0).initialText, "0");
    EXPECT_EQ(m.Pin(0).datatype, DT_CHOICE);
    EXPECT_EQ(m.Pin(0).flags, IO_HOST_FLAG_4000);
    EXPECT_EQ(m.Pin(1).label, "Envelope # / Sample #");
    EXPECT_EQ(m.Pin(1).direction, DR_OUT);
    EXPECT_EQ(m.Pin(1).slot, -1);
}

}  // namespace
