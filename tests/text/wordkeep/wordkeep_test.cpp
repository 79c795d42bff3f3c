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
    ASSERT_EQ(m.Pins().All().size(), 2u);
    EXPECT_EQ(m.Pins().Info(0).label, "Text Out");
    EXPECT_EQ(m.Pins().Info(0).direction, DR_OUT);
    EXPECT_EQ(m.Pins().Info(0).flags, 0);
    EXPECT_EQ(m.Pins().Info(0).slot, 0);
    EXPECT_EQ(m.Pins().Info(1).label, "To Wordkeep");
    EXPECT_EQ(m.Pins().Info(1).direction, DR_OUT);
    EXPECT_EQ(m.Pins().Info(1).flags, 0x400);
    EXPECT_EQ(m.Pins().Info(1).slot, -1);
    EXPECT_TRUE(test_support::PinsMatch(m, {
                                               {"Text Out", DR_OUT, DT_STRING, nullptr, nullptr, 0},
                                               {"To Wordkeep", DR_OUT, DT_STRING, nullptr, nullptr, 0x400},
                                           }));
}

TEST(Wordkeep, StartAsksTheGuiObjectWhichAnswersWithItsText) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.Gui().SetText(kStoredTextPin, "kept words", false);
    m.Dsp().Start();
    ASSERT_EQ(m.Records().CountDsp(DSPREQ_SEND_TO_GUI), 1);
    const host::Request& ask = m.Records().DspRequests().back();
    EXPECT_EQ(ask.value, 1);
    EXPECT_EQ(ask.index, 0);
    EXPECT_EQ(ask.pointer, 0);
    EXPECT_EQ(m.Records().OutputText(kTextOutSlot), "");  // the request waits for the GUI object

    m.Gui().Start(true);
    EXPECT_EQ(m.Records().CountGui(GUIREQ_NOTICE_11), 1);
    ASSERT_EQ(m.Records().CountGui(GUIREQ_SEND_TO_DSP), 1);
    for (const host::Request& r : m.Records().GuiRequests()) {
        if (r.opcode != GUIREQ_SEND_TO_DSP) continue;
        EXPECT_EQ(r.value, 2);
        EXPECT_EQ(r.index, static_cast<int32_t>(std::strlen("kept words") + 1));
    }
    EXPECT_EQ(m.Records().OutputText(kTextOutSlot), "kept words");
    h.Run(32);
    EXPECT_TRUE(m.Dsp().Asleep());
}

// The start's order: pin set-up, the sleeping process, then the text request.
TEST(Wordkeep, StartSetsUpPinsThenSleepsThenAsksForTheText) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.Dsp().Start();
    std::vector<int32_t> order;
    for (const host::Request& r : m.Records().DspRequests())
        if (r.opcode == DSPREQ_PIN_COUNT || r.opcode == DSPREQ_PROCESS_CHANGED || r.opcode == DSPREQ_SEND_TO_GUI)
            order.push_back(r.opcode);
    EXPECT_EQ(order, (std::vector<int32_t>{DSPREQ_PIN_COUNT, DSPREQ_PROCESS_CHANGED, DSPREQ_SEND_TO_GUI}));
}

TEST(Wordkeep, InputChangeUpdatesOutputWithoutProcessing) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.Dsp().Start();
    m.Gui().Start(false);
    m.Gui().SetText(kStoredTextPin, "new text");
    EXPECT_EQ(m.Records().OutputText(kTextOutSlot), "new text");
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_SLEEP), 0);  // no process call ran

    m.Gui().SetText(kStoredTextPin, "");
    EXPECT_EQ(m.Records().GuiRequests().back().opcode, GUIREQ_SEND_TO_DSP);
    EXPECT_EQ(m.Records().GuiRequests().back().index, 1);  // the terminating zero alone
    EXPECT_EQ(m.Records().OutputText(kTextOutSlot), "");
}

TEST(Wordkeep, ResetAsksAgain) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.Gui().SetText(kStoredTextPin, "again", false);
    m.Dsp().Start();
    m.Gui().Start(false);
    const int32_t writes = m.Records().CountDsp(DSPREQ_WRITE_OUTPUT_TEXT);
    m.Dsp().SendReset();
    h.Run(0);
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_SEND_TO_GUI), 2);
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_WRITE_OUTPUT_TEXT), writes + 1);
    EXPECT_EQ(m.Records().OutputText(kTextOutSlot), "again");
}

TEST(Wordkeep, IgnoresOtherMessagesAndMalformedReplies) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.Dsp().Start();
    m.Gui().Start(false);
    m.Gui().SetText(kStoredTextPin, "good");
    const int32_t writes = m.Records().CountDsp(DSPREQ_WRITE_OUTPUT_TEXT);
    char buffer[8] = "ab";
    m.Dsp().Command(DSPCMD_GUI_MESSAGE, 3, 7, buffer);       // another value
    m.Dsp().Command(DSPCMD_GUI_MESSAGE, 3, 2, nullptr);      // no text
    m.Dsp().Command(DSPCMD_GUI_MESSAGE, 6, 2, buffer);       // count past the terminator
    m.Dsp().Command(DSPCMD_GUI_MESSAGE, 2, 2, buffer);       // count short of it
    m.Dsp().Command(DSPCMD_GUI_MESSAGE, 0, 2, buffer);
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_WRITE_OUTPUT_TEXT), writes);
    EXPECT_EQ(m.Records().OutputText(kTextOutSlot), "good");

    const int32_t replies = m.Records().CountGui(GUIREQ_SEND_TO_DSP);
    m.Gui().Command(GUICMD_DSP_MESSAGE, 0, 5, nullptr);  // not a text request
    EXPECT_EQ(m.Records().CountGui(GUIREQ_SEND_TO_DSP), replies);
}

}  // namespace
