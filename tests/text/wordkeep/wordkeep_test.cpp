/*
 * Drives the JX_Wordkeep module inside a test host and follows one text from the GUI object to the
 * DSP object's output. At start the DSP object posts a request with value 1; the GUI object
 * answers with value 2, the stored text and its length including the terminator, and the DSP
 * object writes that text to its output. A reset repeats the request, and a change of the stored
 * text sends a reply unasked. Each test builds its own host, so request counts start from nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host.h"
#include "wordkeep_pins.h"
#include "pin_rows.h"

namespace {

using namespace wordkeep;

constexpr int kTextOutSlot = 0;  // "Text Out" is the one DSP-side pin

TEST(Wordkeep, DescriptorAndPins) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    EXPECT_STREQ(m.Descriptor().moduleName, "JX Wordkeep");
    EXPECT_STREQ(m.Descriptor().uniqueId, "JX Wordkeep");
    EXPECT_EQ(m.Descriptor().moduleFlags, 0x200);
    EXPECT_EQ(m.Descriptor().guiFlags, 0x100);
    EXPECT_EQ(m.Descriptor().sdkVersion, 2230);
    // Stops the test here on a wrong count, because the checks below index pins 0 and 1.
    ASSERT_EQ(m.Pins().size(), 2u);
    EXPECT_EQ(m.Pin(0).label, "Text Out");
    EXPECT_EQ(m.Pin(0).direction, DR_OUT);
    EXPECT_EQ(m.Pin(0).flags, 0);
    EXPECT_EQ(m.Pin(0).slot, 0);
    EXPECT_EQ(m.Pin(1).label, "To Wordkeep");
    EXPECT_EQ(m.Pin(1).direction, DR_OUT);
    EXPECT_EQ(m.Pin(1).flags, 0x400);
    EXPECT_EQ(m.Pin(1).slot, -1);
    EXPECT_TRUE(test_support::PinsMatch(m, {
                                               {"Text Out", DR_OUT, DT_STRING, nullptr, nullptr, 0},
                                               {"To Wordkeep", DR_OUT, DT_STRING, nullptr, nullptr, 0x400},
                                           }));
}

TEST(Wordkeep, StartAsksTheGuiObjectWhichAnswersWithItsText) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.SetGuiText(kStoredTextPin, "kept words", false);
    // Only the DSP object runs at first, which leaves the request pending and the output empty
    // until the GUI object starts.
    m.StartDsp();
    ASSERT_EQ(m.CountDsp(DSPREQ_SEND_TO_GUI), 1);
    // Taking the last request also checks that the start posts nothing after it.
    const host::Request& ask = m.DspRequests().back();
    EXPECT_EQ(ask.value, 1);
    EXPECT_EQ(ask.index, 0);
    EXPECT_EQ(ask.pointer, 0);
    EXPECT_EQ(m.OutputText(kTextOutSlot), "");  // the request waits for the GUI object

    m.StartGui(true);
    EXPECT_EQ(m.CountGui(GUIREQ_NOTICE_11), 1);
    ASSERT_EQ(m.CountGui(GUIREQ_SEND_TO_DSP), 1);
    for (const host::Request& r : m.GuiRequests()) {
        if (r.opcode != GUIREQ_SEND_TO_DSP) continue;
        EXPECT_EQ(r.value, 2);
        // "kept words" has 10 characters, so the count sent is 11.
        EXPECT_EQ(r.index, static_cast<int32_t>(std::strlen("kept words") + 1));
    }
    EXPECT_EQ(m.OutputText(kTextOutSlot), "kept words");
    h.Run(32);
    EXPECT_TRUE(m.Asleep());
}

// The start's order: pin set-up, the sleeping process, then the text request.
TEST(Wordkeep, StartSetsUpPinsThenSleepsThenAsksForTheText) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.StartDsp();
    std::vector<int32_t> order;
    for (const host::Request& r : m.DspRequests())
        if (r.opcode == DSPREQ_PIN_COUNT || r.opcode == DSPREQ_PROCESS_CHANGED || r.opcode == DSPREQ_SEND_TO_GUI)
            order.push_back(r.opcode);
    EXPECT_EQ(order, (std::vector<int32_t>{DSPREQ_PIN_COUNT, DSPREQ_PROCESS_CHANGED, DSPREQ_SEND_TO_GUI}));
}

TEST(Wordkeep, InputChangeUpdatesOutputWithoutProcessing) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.StartDsp();
    m.StartGui(false);
    // The host is never run in this test, so the text can reach the output only through the
    // message itself.
    m.SetGuiText(kStoredTextPin, "new text");
    EXPECT_EQ(m.OutputText(kTextOutSlot), "new text");
    EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 0);  // no process call ran

    // An empty text must still be sent, or the output would keep "new text".
    m.SetGuiText(kStoredTextPin, "");
    EXPECT_EQ(m.GuiRequests().back().opcode, GUIREQ_SEND_TO_DSP);
    EXPECT_EQ(m.GuiRequests().back().index, 1);  // the terminating zero alone
    EXPECT_EQ(m.OutputText(kTextOutSlot), "");
}

TEST(Wordkeep, ResetAsksAgain) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.SetGuiText(kStoredTextPin, "again", false);
    m.StartDsp();
    m.StartGui(false);
    // Counted after the start, so the check below sees only the write that the reset causes.
    const int32_t writes = m.CountDsp(DSPREQ_WRITE_OUTPUT_TEXT);
    m.SendReset();
    h.Run(0);
    EXPECT_EQ(m.CountDsp(DSPREQ_SEND_TO_GUI), 2);
    EXPECT_EQ(m.CountDsp(DSPREQ_WRITE_OUTPUT_TEXT), writes + 1);
    EXPECT_EQ(m.OutputText(kTextOutSlot), "again");
}

TEST(Wordkeep, IgnoresOtherMessagesAndMalformedReplies) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.StartDsp();
    m.StartGui(false);
    m.SetGuiText(kStoredTextPin, "good");
    const int32_t writes = m.CountDsp(DSPREQ_WRITE_OUTPUT_TEXT);
    // The unused bytes are zero and "ab" needs a count of 3. The calls below each spoil one thing:
    // the value, the pointer or the count. Even the count of 6 stays inside the 8 bytes.
    char buffer[8] = "ab";
    m.DspCommand(DSPCMD_GUI_MESSAGE, 3, 7, buffer);       // another value
    m.DspCommand(DSPCMD_GUI_MESSAGE, 3, 2, nullptr);      // no text
    m.DspCommand(DSPCMD_GUI_MESSAGE, 6, 2, buffer);       // count past the terminator
    m.DspCommand(DSPCMD_GUI_MESSAGE, 2, 2, buffer);       // count short of it
    m.DspCommand(DSPCMD_GUI_MESSAGE, 0, 2, buffer);
    // The write count also catches a repeated write of "good", which the output text alone would
    // not show.
    EXPECT_EQ(m.CountDsp(DSPREQ_WRITE_OUTPUT_TEXT), writes);
    EXPECT_EQ(m.OutputText(kTextOutSlot), "good");

    const int32_t replies = m.CountGui(GUIREQ_SEND_TO_DSP);
    m.GuiCommand(GUICMD_DSP_MESSAGE, 0, 5, nullptr);  // not a text request
    EXPECT_EQ(m.CountGui(GUIREQ_SEND_TO_DSP), replies);
}

}  // namespace
