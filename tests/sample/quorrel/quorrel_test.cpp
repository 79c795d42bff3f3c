/*
 * Tests a selector that sends one of 128 file name inputs to a text output. The fixture starts the
 * module and clears what the start recorded. Tests then set the choice and the entry texts, run
 * one sample so the events arrive, and collect the texts the module asked the host to write. The
 * last test compares the descriptor and the pin labels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host.h"
#include "quorrel_pins.h"
#include "se_item_list.h"
#include "pin_rows.h"

namespace {

// Every pin is a DSP-side pin: the indices are the slot numbers too.
constexpr int32_t kChoice = quorrel::kChoicePin;
constexpr int32_t kOut = quorrel::kOutputPin;
// Entries count from 1 but the choice value from 0, so choice 4 selects entry 5, whose text is on
// EntryPin(5).
int32_t EntryPin(int32_t entry) { return quorrel::kFirstEntryPin + entry - 1; }  // entries count from 1

struct FileNames : testing::Test {
    void SetUp() override {
        module.StartDsp();
        h.Run(1);
        module.ClearRecords();
    }
    // The texts written to the output since the last look.
    std::vector<std::string> Written() {
        // Gathers the write requests in order, then clears all records. Other requests, such as
        // reads or sleeps, have to be counted before calling it.
        std::vector<std::string> texts;
        for (const host::Request& r : module.DspRequests())
            if (r.opcode == DSPREQ_WRITE_OUTPUT_TEXT) {
                EXPECT_EQ(r.index, kOut);
                EXPECT_EQ(r.value, 0);
                texts.push_back(reinterpret_cast<const char*>(r.pointer));
            }
        module.ClearRecords();
        return texts;
    }
    // Declared before module, whose initialiser calls h.Add.
    host::Host h;
    host::ModuleInstance& module = h.Add("QV_Quorrel_x128_KRV2");
};

// An entry counts as a folder when its first '.' comes right after a backslash, and an empty text
// is sent for it. A later '.' is not looked at, so ".set\a.wav" below a folder is suppressed too,
// while a name without any '.' passes.
TEST_F(FileNames, ChoosesAnEntryAndTellsFoldersApart) {
    struct Case { std::string entry; std::string sent; };
    const Case cases[] = {
        {"C:\\Samples\\kick.wav", "C:\\Samples\\kick.wav"},
        {"C:\\Samples\\.", ""},
        {"C:\\Samples\\.set\\a.wav", ""},  // the first '.' follows a backslash
        {"C:\\Samples\\snare", "C:\\Samples\\snare"},
        {".hidden\\x.wav", ".hidden\\x.wav"},  // a leading '.' is no folder
        {"", ""},
    };
    module.SetInput(kChoice, 4);  // entry 5
    h.Run(1);
    module.ClearRecords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        module.SetInputText(EntryPin(5), c.entry);
        h.Run(1);
        // One write is expected even for a folder: the list holds a single empty string and is not
        // itself empty.
        EXPECT_EQ(Written(), std::vector<std::string>{c.sent});
        EXPECT_EQ(module.OutputText(kOut), c.sent);
    }
}

TEST_F(FileNames, ChoiceRulesAndOnlyTheChosenEntrySends) {
    module.SetInputText(EntryPin(1), "one.wav");
    module.SetInputText(EntryPin(2), "two.wav");
    module.SetInputText(EntryPin(128), "last.wav");
    h.Run(1);
    // Drops whatever the entry texts caused, so the first check sees the choice alone.
    module.ClearRecords();

    module.SetInput(kChoice, 1);
    h.Run(1);
    EXPECT_EQ(Written(), std::vector<std::string>{"two.wav"});
    module.SetInput(kChoice, 1);  // the same choice sends again
    h.Run(1);
    EXPECT_EQ(Written(), std::vector<std::string>{"two.wav"});
    module.SetInputText(EntryPin(1), "uno.wav");  // not the chosen one
    h.Run(1);
    EXPECT_TRUE(Written().empty());
    module.SetInput(kChoice, 127);  // the pin of entry 128
    h.Run(1);
    EXPECT_EQ(Written(), std::vector<std::string>{"last.wav"});

    // A choice past the table sends "", and entry 1 answers until the next choice.
    for (int32_t outside : {128, 254, -1}) {
        module.SetInput(kChoice, outside);
        h.Run(1);
        EXPECT_EQ(Written(), std::vector<std::string>{""});
    }
    // The choice is still -1 here. Entry 128 stays quiet, so the choice was not clamped to the
    // nearest entry at the top.
    module.SetInputText(EntryPin(128), "changed.wav");
    h.Run(1);
    EXPECT_TRUE(Written().empty());
    module.SetInputText(EntryPin(1), "eins.wav");
    h.Run(1);
    EXPECT_EQ(Written(), std::vector<std::string>{"eins.wav"});
}

TEST_F(FileNames, LongTextIsCutToTheBuffer) {
    module.SetInput(kChoice, 0);
    module.SetInputText(EntryPin(1), std::string(700, 'a'));
    h.Run(1);
    const std::vector<std::string> written = Written();
    // Guards back(), which is undefined on an empty vector. The last text is checked because the
    // choice and the entry may each cause a write in the same run.
    ASSERT_FALSE(written.empty());
    // The buffer holds 512 characters including the terminator, so 511 of the 700 remain.
    EXPECT_EQ(written.back(), std::string(511, 'a'));
}

TEST_F(FileNames, ReadsThroughTheHostWithTheBufferSize) {
    module.SetInput(kChoice, 2);
    h.Run(1);
    // Counts the reads to show that a choice fetches just its own entry's text, once, and passes
    // the full buffer size of 512.
    int32_t reads = 0;
    for (const host::Request& r : module.DspRequests())
        if (r.opcode == DSPREQ_READ_INPUT_TEXT) {
            ++reads;
            EXPECT_EQ(r.index, EntryPin(3));
            EXPECT_EQ(r.value, 512);
        }
    EXPECT_EQ(reads, 1);
    EXPECT_GE(module.CountDsp(DSPREQ_SLEEP), 1);  // it only sleeps
}

TEST(FileNamePins, DescriptorAndLabels) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_Quorrel_x128_KRV2");
    EXPECT_STREQ(m.Descriptor().moduleName, "QV_Quorrel_x128_KRV2");
    EXPECT_STREQ(m.Descriptor().uniqueId, "128x_Quorrel_KRV2_QV2008");
    EXPECT_STREQ(m.Descriptor().aboutText,
                 "Quorrel KORVEL_2\nVer:2.90\n\nFeatures:-\nChoice/Index/Sample# selects filename sent to output");
    std::vector<test_support::PinRow> rows = {
        {"Choice, Index, Sample#", DR_INPUT, DT_CHOICE, nullptr, NumberItemListText<1, 255>(), IO_HOST_FLAG_4000},
        {"Filename Out", DR_OUT, DT_STRING, nullptr, nullptr, 0},
    };
    // All labels are built before any row takes a c_str() pointer, because growing the vector can
    // move the strings and leave earlier pointers dangling.
    std::vector<std::string> labels;
    for (int32_t entry = 1; entry <= quorrel::kEntryCount; ++entry) {
        char label[16];
        // The number is padded to three places, giving "Filename   1" and "Filename 128": 12
        // characters and the terminator, which fit the 16.
        std::snprintf(label, sizeof label, "Filename %3d", entry);
        labels.push_back(label);
    }
    for (const std::string& label : labels)
        rows.push_back({label.c_str(), DR_INPUT, DT_STRING, nullptr, "wav", IO_FILE_PATH});
    EXPECT_TRUE(test_support::PinsMatch(m, rows));
    EXPECT_EQ(m.Pin(0).extraText.substr(0, 6), "1,2,3,");
    EXPECT_EQ(m.Pin(0).extraText.substr(m.Pin(0).extraText.size() - 4), ",255");
    // Literal labels at the points where the padding changes. Entry 1 is on pin 2, so entry 128 is
    // on pin 129.
    const std::pair<int32_t, const char*> spelt[] = {{2, "Filename   1"}, {11, "Filename  10"}, {101, "Filename 100"},
                                                      {129, "Filename 128"}};
    for (const auto& label : spelt) EXPECT_EQ(m.Pin(label.first).label, label.second);
    // The tests use pin indices as slot numbers, which holds only while the two are equal for each
    // pin.
    for (const host::PinInfo& pin : m.Pins()) {
        EXPECT_NE(pin.variable, nullptr) << pin.index;
        EXPECT_EQ(pin.slot, pin.index);
    }
}

}  // namespace
