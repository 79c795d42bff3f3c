#include <gtest/gtest.h>

#include <string>

#include "host.h"

namespace {

constexpr int32_t kChoice = 0;
constexpr int32_t kOut = 1;
int32_t EntryPin(int32_t entry) { return entry + 1; }  // entries count from 1

struct FileNames : testing::Test {
    void SetUp() override {
        module.StartDsp();
        h.Run(1);
        module.ClearRecords();
    }
    // The texts written to the output since the last look.
    std::vector<std::string> Written() {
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
    host::Host h;
    host::ModuleInstance& module = h.Add("QV_Quorrel_x128_KRV2");
};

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
        EXPECT_EQ(Written(), std::vector<std::string>{c.sent});
        EXPECT_EQ(module.OutputText(kOut), c.sent);
    }
}

TEST_F(FileNames, ChoiceRulesAndOnlyTheChosenEntrySends) {
    module.SetInputText(EntryPin(1), "one.wav");
    module.SetInputText(EntryPin(2), "two.wav");
    module.SetInputText(EntryPin(128), "last.wav");
    h.Run(1);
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
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), std::string(511, 'a'));
}

TEST_F(FileNames, ReadsThroughTheHostWithTheBufferSize) {
    module.SetInput(kChoice, 2);
    h.Run(1);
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
    ASSERT_EQ(m.Pins().size(), 130u);
    EXPECT_EQ(m.Pin(0).label, "Choice, Index, Sample#");
    EXPECT_EQ(m.Pin(0).datatype, DT_CHOICE);
    EXPECT_EQ(m.Pin(0).flags, IO_HOST_FLAG_4000);
    EXPECT_EQ(m.Pin(0).extraText.substr(0, 6), "1,2,3,");
    EXPECT_EQ(m.Pin(0).extraText.substr(m.Pin(0).extraText.size() - 4), ",255");
    EXPECT_EQ(m.Pin(1).label, "Filename Out");
    EXPECT_EQ(m.Pin(1).direction, DR_OUT);
    EXPECT_EQ(m.Pin(1).datatype, DT_STRING);
    const std::pair<int32_t, const char*> labels[] = {{2, "Filename   1"}, {11, "Filename  10"}, {101, "Filename 100"},
                                                       {129, "Filename 128"}};
    for (const auto& label : labels) EXPECT_EQ(m.Pin(label.first).label, label.second);
    for (int32_t i = 2; i < 130; ++i) {
        EXPECT_EQ(m.Pin(i).direction, DR_INPUT);
        EXPECT_EQ(m.Pin(i).datatype, DT_STRING);
        EXPECT_EQ(m.Pin(i).extraText, "wav");
        EXPECT_EQ(m.Pin(i).flags, IO_FILE_PATH);
        EXPECT_FALSE(m.Pin(i).hasInitialText);
    }
}

}  // namespace
