#include <gtest/gtest.h>

#include <cstring>

#include "host.h"

namespace {

constexpr int kTextOut = 0;     // slot and pin index
constexpr int kStoredText = 1;  // GUI pin index

TEST(Wordkeep, DescriptorAndPins) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    EXPECT_STREQ(m.Descriptor().moduleName, "JX Wordkeep");
    EXPECT_STREQ(m.Descriptor().uniqueId, "JX Wordkeep");
    EXPECT_EQ(m.Descriptor().moduleFlags, 0x200);
    EXPECT_EQ(m.Descriptor().guiFlags, 0x100);
    EXPECT_EQ(m.Descriptor().sdkVersion, 2230);
    ASSERT_EQ(m.Pins().size(), 2u);
    EXPECT_EQ(m.Pin(0).label, "Text Out");
    EXPECT_EQ(m.Pin(0).direction, DR_OUT);
    EXPECT_EQ(m.Pin(0).flags, 0);
    EXPECT_EQ(m.Pin(0).slot, 0);
    EXPECT_EQ(m.Pin(1).label, "To Wordkeep");
    EXPECT_EQ(m.Pin(1).direction, DR_OUT);
    EXPECT_EQ(m.Pin(1).flags, 0x400);
    EXPECT_EQ(m.Pin(1).slot, -1);
}

TEST(Wordkeep, StartAsksTheGuiObjectWhichAnswersWithItsText) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.SetGuiText(kStoredText, "kept words", false);
    m.StartDsp();
    ASSERT_EQ(m.CountDsp(DSPREQ_SEND_TO_GUI), 1);
    const host::Request& ask = m.DspRequests().back();
    EXPECT_EQ(ask.value, 1);
    EXPECT_EQ(ask.index, 0);
    EXPECT_EQ(ask.pointer, 0);
    EXPECT_EQ(m.OutputText(kTextOut), "");  // the request waits for the GUI object

    m.StartGui(true);
    EXPECT_EQ(m.CountGui(GUIREQ_NOTICE_11), 1);
    ASSERT_EQ(m.CountGui(GUIREQ_SEND_TO_DSP), 1);
    for (const host::Request& r : m.GuiRequests()) {
        if (r.opcode != GUIREQ_SEND_TO_DSP) continue;
        EXPECT_EQ(r.value, 2);
        EXPECT_EQ(r.index, static_cast<int32_t>(std::strlen("kept words") + 1));
    }
    EXPECT_EQ(m.OutputText(kTextOut), "kept words");
    h.Run(32);
    EXPECT_TRUE(m.Asleep());
}

TEST(Wordkeep, InputChangeUpdatesOutputWithoutProcessing) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.StartDsp();
    m.StartGui(false);
    m.SetGuiText(kStoredText, "new text");
    EXPECT_EQ(m.OutputText(kTextOut), "new text");
    EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 0);  // no process call ran

    m.SetGuiText(kStoredText, "");
    EXPECT_EQ(m.GuiRequests().back().opcode, GUIREQ_SEND_TO_DSP);
    EXPECT_EQ(m.GuiRequests().back().index, 1);  // the terminating zero alone
    EXPECT_EQ(m.OutputText(kTextOut), "");
}

TEST(Wordkeep, ResetAsksAgain) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.SetGuiText(kStoredText, "again", false);
    m.StartDsp();
    m.StartGui(false);
    const int32_t writes = m.CountDsp(DSPREQ_WRITE_OUTPUT_TEXT);
    m.SendReset();
    h.Run(0);
    EXPECT_EQ(m.CountDsp(DSPREQ_SEND_TO_GUI), 2);
    EXPECT_EQ(m.CountDsp(DSPREQ_WRITE_OUTPUT_TEXT), writes + 1);
    EXPECT_EQ(m.OutputText(kTextOut), "again");
}

TEST(Wordkeep, IgnoresOtherMessagesAndMalformedReplies) {
    host::Host h;
    host::ModuleInstance& m = h.Add("JX_Wordkeep");
    m.StartDsp();
    m.StartGui(false);
    m.SetGuiText(kStoredText, "good");
    const int32_t writes = m.CountDsp(DSPREQ_WRITE_OUTPUT_TEXT);
    char buffer[8] = "ab";
    m.DspCommand(DSPCMD_GUI_MESSAGE, 3, 7, buffer);       // another value
    m.DspCommand(DSPCMD_GUI_MESSAGE, 3, 2, nullptr);      // no text
    m.DspCommand(DSPCMD_GUI_MESSAGE, 6, 2, buffer);       // count past the terminator
    m.DspCommand(DSPCMD_GUI_MESSAGE, 2, 2, buffer);       // count short of it
    m.DspCommand(DSPCMD_GUI_MESSAGE, 0, 2, buffer);
    EXPECT_EQ(m.CountDsp(DSPREQ_WRITE_OUTPUT_TEXT), writes);
    EXPECT_EQ(m.OutputText(kTextOut), "good");

    const int32_t replies = m.CountGui(GUIREQ_SEND_TO_DSP);
    m.GuiCommand(GUICMD_DSP_MESSAGE, 0, 5, nullptr);  // not a text request
    EXPECT_EQ(m.CountGui(GUIREQ_SEND_TO_DSP), replies);
}

}  // namespace
