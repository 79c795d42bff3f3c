// The display's DSP side: when it posts load requests and display updates,
// where the file name comes from, the try-lock shared by every display in
// the process, the reply timeout, and the host-named blocks across restarts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "display_fixture.h"
#include "sample_server.h"

namespace {

using display::Display;
using wav::Format;

const std::string kShortFile = wav::Simple(Format{}, wav::Pcm16({100, -100, 200, -200}));

template <class T>
const T& Record(const host::Request& message) {
    return *reinterpret_cast<const T*>(static_cast<uintptr_t>(static_cast<uint32_t>(message.value)));
}
// Words of the load request.
struct LoadRequest {
    uint32_t path, info, buffer_block;
    float gain, host_rate;
    int32_t lofi, stereo, normalise, spare8;
    uint32_t id_block, buffer_block_again, info_block;
    int32_t spare12;
};
struct DisplayUpdate {
    uint32_t data_start, data_end, view_bits;
    int32_t channel2_offset;
    uint32_t info;
};
const char* PathOf(const host::Request& message) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(Record<LoadRequest>(message).path));
}

struct DspSide : testing::Test {
    DspSide() : display(h) {}
    host::Host h{44100.0f, display::kBlock};
    wav::TempFolder folder;
    Display display;
};

TEST_F(DspSide, StartLoadsOnceAndOnlyNewSettingsLoadAgain) {
    const std::string path = folder.Write("a.wav", kShortFile);
    display.module.Dsp().SetInput(display::kNormalise, 3, PS_STATIC);
    display.Start(path);
    display.Settle();
    const auto loads = display.Messages(display::kLoadRequest);
    ASSERT_EQ(loads.size(), 1u);
    const LoadRequest& request = Record<LoadRequest>(loads[0]);
    EXPECT_STREQ(PathOf(loads[0]), path.c_str());
    EXPECT_EQ(loads[0].pointer, static_cast<intptr_t>(static_cast<uint32_t>(loads[0].value)));
    EXPECT_EQ(request.gain, 0.25f);
    EXPECT_EQ(request.host_rate, 44100.0f);
    EXPECT_EQ(request.lofi, 1);
    EXPECT_EQ(request.stereo, 1);
    EXPECT_EQ(request.normalise, 3);
    EXPECT_EQ(request.info, request.info_block);
    EXPECT_EQ(request.buffer_block, request.buffer_block_again);
    EXPECT_EQ(request.info, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(display.Block("QVsmWvINFO %x", 12).data())));
    EXPECT_EQ(display.Results(), std::vector<int32_t>{0});
    ASSERT_EQ(display.Messages(display::kDisplayUpdate).size(), 1u);
    EXPECT_TRUE(display.module.Dsp().Asleep());

    // The same three settings again: nothing.
    display.module.Records().Clear();
    display.module.Dsp().SetInput(display::kStereoMode, 1);
    display.module.Dsp().SetInput(display::kNormalise, 3);
    display.module.Dsp().SetInput(display::kLofi, 1);
    display.Settle();
    EXPECT_TRUE(display.Messages(display::kLoadRequest).empty());
    EXPECT_TRUE(display.Messages(display::kDisplayUpdate).empty());
    EXPECT_TRUE(display.module.Dsp().Asleep());

    // "Update Rate (Hz)" changes nothing; "Invert" and "Reverse" only the view bits.
    display.module.Dsp().SetInput(display::kUpdateRate, 50);
    display.Settle();
    EXPECT_TRUE(display.Messages(display::kDisplayUpdate).empty());
    display.module.Dsp().SetInput(display::kInvert, 1);
    display.Settle();
    display.module.Dsp().SetInput(display::kReverse, 1);
    display.Settle();
    EXPECT_TRUE(display.Messages(display::kLoadRequest).empty());
    const auto updates = display.Messages(display::kDisplayUpdate);
    ASSERT_EQ(updates.size(), 2u);
    const display::Info info = display.InfoBlock();
    const DisplayUpdate& update = Record<DisplayUpdate>(updates[1]);
    EXPECT_EQ(update.view_bits, 0x10001u);
    EXPECT_EQ(update.data_start, info.data);
    EXPECT_EQ(update.data_end, info.data + 2u * static_cast<uint32_t>(info.frames));
    EXPECT_EQ(updates[1].pointer, 0);
}

TEST_F(DspSide, AFailedLoadIsAnsweredAndDescribedAsNothing) {
    display.Start(folder.PathOf("missing.wav"));
    display.Settle();
    EXPECT_EQ(display.Results(), std::vector<int32_t>{-1});
    const auto updates = display.Messages(display::kDisplayUpdate);
    ASSERT_EQ(updates.size(), 1u);
    const DisplayUpdate& update = Record<DisplayUpdate>(updates[0]);
    EXPECT_EQ(update.data_start, 0xFFFFFFFFu);
    EXPECT_EQ(update.data_end, 0xFFFFFFFFu);
    EXPECT_EQ(update.info, 0u);
    EXPECT_TRUE(display.module.Dsp().Asleep());
}

// Pin 2 unconnected: the name comes from the server's name table at "Sample # (Option 1)".
struct ThroughTheLink : DspSide {
    void SetUp() override {
        path = folder.Write("slot.wav", kShortFile);
        server.SetName(3, path);
        display.module.Dsp().SetConnected(display::kFileName, false);
        display.module.Dsp().SetInput(display::kSampleNumber, 3, PS_STATIC);
        display.Start();
        display.Settle();
    }
    host::SampleServer server;
    std::string path;
};

TEST_F(ThroughTheLink, NoTableNoLoad) {
    EXPECT_TRUE(display.Messages(display::kLoadRequest).empty());
    EXPECT_TRUE(display.module.Dsp().Asleep());
}

TEST_F(ThroughTheLink, TheNameTableEntryIsLoadedAgainOnlyForANewSerial) {
    server.Connect(display.module, display::kLink);
    display.Settle();
    auto loads = display.Messages(display::kLoadRequest);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_STREQ(PathOf(loads[0]), path.c_str());
    EXPECT_EQ(display.Results(), std::vector<int32_t>{0});

    display.module.Records().Clear();
    server.Announce();  // same bits, same serial
    display.Settle();
    display.module.Dsp().SetInput(display::kSampleNumber, 300);  // out of range, then back
    display.Settle();
    display.module.Dsp().SetInput(display::kSampleNumber, 3);
    display.Settle();
    EXPECT_TRUE(display.Messages(display::kLoadRequest).empty());

    server.LoadInt16(3, {1, 2, 3});  // a new serial under the same bits
    display.Settle();
    loads = display.Messages(display::kLoadRequest);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_STREQ(PathOf(loads[0]), path.c_str());
}

// A new table while "Sample # (Option 1)" is out of range: nothing of the
// old table is read again, even after its server has gone.
TEST_F(ThroughTheLink, ANewTableDropsTheOldRecord) {
    auto first = std::make_unique<host::SampleServer>();
    first->Connect(display.module, display::kLink);
    display.Settle();
    display.module.Dsp().SetInput(display::kSampleNumber, 300);
    display.Settle();
    host::SampleServer second;
    const std::string other = folder.Write("other.wav", kShortFile);
    second.SetName(4, other);
    second.Connect(display.module, display::kLink);
    display.Settle();
    first.reset();
    display.module.Records().Clear();
    second.Announce();
    display.Settle();
    EXPECT_TRUE(display.Messages(display::kLoadRequest).empty());
    display.module.Dsp().SetInput(display::kSampleNumber, 4);
    display.Settle();
    const auto loads = display.Messages(display::kLoadRequest);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_STREQ(PathOf(loads[0]), other.c_str());
}

TEST_F(ThroughTheLink, AConnectedFileNamePinWinsOverTheLink) {
    host::Host other(44100.0f, display::kBlock);
    Display second(other);
    host::SampleServer otherServer;
    otherServer.SetName(0, "nothing here");
    const std::string own = folder.Write("own.wav", kShortFile);
    second.Start(own);
    otherServer.Connect(second.module, display::kLink);
    second.Settle();
    for (const host::Request& load : second.Messages(display::kLoadRequest)) EXPECT_STREQ(PathOf(load), own.c_str());
    EXPECT_FALSE(second.Messages(display::kLoadRequest).empty());
}

// A display without an answering GUI object holds the lock for 20 seconds of
// samples, then posts again; meanwhile every other display's blocks are skipped.
TEST(DisplayLock, AnUnansweredRequestHoldsTheLockForTwentySeconds) {
    constexpr int32_t kRateBlock = 882;  // 20 s at 44100 Hz is 1000 blocks
    host::Host h(44100.0f, kRateBlock);
    wav::TempFolder folder;
    Display silent(h);
    silent.module.Dsp().Start();  // no GUI object: nobody answers
    h.Run(kRateBlock);
    ASSERT_EQ(silent.Messages(display::kLoadRequest).size(), 1u);

    Display waiting(h);
    waiting.Start(folder.Write("b.wav", kShortFile));
    for (int32_t block = 1; block < 1000; ++block) h.Run(kRateBlock);
    EXPECT_EQ(silent.Messages(display::kLoadRequest).size(), 1u);
    EXPECT_TRUE(waiting.Messages(display::kLoadRequest).empty());
    EXPECT_FALSE(waiting.module.Dsp().Asleep());  // it goes on trying

    // The timeout frees the lock; the other display takes it first, then the silent one posts again.
    for (int32_t block = 0; block < 4; ++block) h.Run(kRateBlock);
    EXPECT_EQ(waiting.Results(), std::vector<int32_t>{0});
    const auto again = silent.Messages(display::kLoadRequest);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_GE(again[1].clock - again[0].clock, 882000u);
}

// A display deleted while it waits for a reply gives the lock back; deleting
// one that does not wait leaves the lock with the display that holds it.
TEST(DisplayLock, ADisplayDeletedWhileWaitingFreesTheLock) {
    host::Host h(44100.0f, display::kBlock);
    wav::TempFolder folder;
    Display silent(h);
    silent.module.Dsp().Start();  // no GUI object: nobody answers
    h.Run(display::kBlock);
    ASSERT_EQ(silent.Messages(display::kLoadRequest).size(), 1u);

    Display bystander(h);
    bystander.Start(folder.Write("a.wav", kShortFile));
    bystander.Settle();
    EXPECT_TRUE(bystander.Messages(display::kLoadRequest).empty());
    bystander.module.Dsp().Shutdown();  // never took the lock

    Display second(h);
    second.Start(folder.Write("b.wav", kShortFile));
    second.Settle();
    EXPECT_TRUE(second.Messages(display::kLoadRequest).empty());

    silent.module.Dsp().Shutdown();
    second.Settle();
    EXPECT_EQ(second.Messages(display::kLoadRequest).size(), 1u);
    EXPECT_EQ(second.Results(), std::vector<int32_t>{0});
    EXPECT_EQ(second.InfoBlock().frames, 4);
    EXPECT_EQ(second.Messages(display::kDisplayUpdate).size(), 1u);
    EXPECT_TRUE(second.module.Dsp().Asleep());
}

TEST_F(DspSide, ARestartWithTheSameTagKeepsTheLoadedSample) {
    display.Start(folder.Write("c.wav", kShortFile));
    display.Settle();
    const display::Info before = display.InfoBlock();
    ASSERT_EQ(display.Results(), std::vector<int32_t>{0});
    EXPECT_EQ(display.Owners(), 0xFFFFFFFFu);

    display.module.Dsp().Recreate();
    EXPECT_EQ(display.Owners(), 0x0000FFFFu);
    display.module.Records().Clear();
    display.module.Dsp().Start(false);
    display.Settle();
    EXPECT_EQ(display.Owners(), 0xFFFFFFFFu);
    EXPECT_TRUE(display.Messages(display::kLoadRequest).empty());
    const auto updates = display.Messages(display::kDisplayUpdate);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(Record<DisplayUpdate>(updates[0]).data_start, before.data);
    EXPECT_EQ(display.InfoBlock().serial, before.serial);
    EXPECT_EQ(display.Buffer(), before.data);
}

// The GUI object frees the buffer when it is the last object of its instance,
// and the info block then describes nothing.
TEST_F(DspSide, TheLastObjectOfAnInstanceFreesTheSample) {
    display.Start(folder.Write("d.wav", kShortFile));
    display.Settle();
    ASSERT_NE(display.Buffer(), 0u);
    display.module.Gui().Shutdown();
    EXPECT_NE(display.Buffer(), 0u);  // the DSP object still uses it
    display.module.Gui().Create();
    display.module.Gui().Start(false);
    display.module.Dsp().SetInput(display::kLofi, 2);
    display.Settle();
    ASSERT_NE(display.Buffer(), 0u);
    display.module.Dsp().Shutdown();
    display.module.Gui().Shutdown();
    EXPECT_EQ(display.Buffer(), 0u);
    EXPECT_EQ(display.InfoBlock().serial, -1);
    EXPECT_EQ(display.Owners(), 0u);
}

// Whichever object of the instance goes last frees the buffer, once: the GUI
// object that took the load request or the DSP object (as the host's own
// teardown deletes the GUI object first).
TEST_F(DspSide, TheSampleIsFreedOnceInEitherOrderOfDeletion) {
    for (const bool guiFirst : {true, false}) {
        SCOPED_TRACE(guiFirst ? "GUI object first" : "DSP object first");
        host::Host local(44100.0f, display::kBlock);
        Display d(local);
        d.Start(folder.Write("e.wav", kShortFile));
        d.Settle();
        ASSERT_NE(d.Buffer(), 0u);
        if (guiFirst) d.module.Gui().Shutdown();
        else d.module.Dsp().Shutdown();
        EXPECT_NE(d.Buffer(), 0u);  // the other object still uses it
        EXPECT_NE(d.InfoBlock().serial, -1);
        if (guiFirst) d.module.Dsp().Shutdown();
        else d.module.Gui().Shutdown();
        EXPECT_EQ(d.Buffer(), 0u);  // a second free would be caught by the sanitizer
        EXPECT_EQ(d.InfoBlock().serial, -1);
        EXPECT_EQ(d.Owners(), 0u);
    }
}

// A GUI object that only ever saw display updates holds no request: the DSP
// object frees the buffer whether that GUI object goes before it or after it.
TEST_F(DspSide, AGuiObjectWithoutARequestLeavesTheFreeToTheDspObject) {
    for (const bool guiFirst : {true, false}) {
        SCOPED_TRACE(guiFirst ? "GUI object first" : "DSP object first");
        host::Host local(44100.0f, display::kBlock);
        Display d(local);
        d.Start(folder.Write("f.wav", kShortFile));
        d.Settle();
        d.module.Gui().Shutdown();
        d.module.Gui().Create();
        d.module.Gui().Start(false);
        d.module.Dsp().SetInput(display::kInvert, 1);  // a display update, no load
        d.Settle();
        ASSERT_TRUE(d.Messages(display::kLoadRequest).size() == 1u);
        ASSERT_NE(d.Buffer(), 0u);
        EXPECT_EQ(d.Owners(), 0xFFFF0000u);
        if (guiFirst) {
            d.module.Gui().Shutdown();
            EXPECT_NE(d.Buffer(), 0u);
            d.module.Dsp().Shutdown();
        } else {
            d.module.Dsp().Shutdown();
            EXPECT_EQ(d.Buffer(), 0u);
            d.module.Gui().Shutdown();
        }
        EXPECT_EQ(d.Buffer(), 0u);
        EXPECT_EQ(d.InfoBlock().serial, -1);
        EXPECT_EQ(d.Owners(), 0u);
    }
}

// A request that no GUI object takes up (the panel is closed) does not keep
// the DSP object from freeing the sample it goes with.
TEST_F(DspSide, ADspObjectDeletedWithAnUnansweredRequestFreesTheSample) {
    display.Start(folder.Write("g.wav", kShortFile));
    display.Settle();
    display.module.Gui().Shutdown();
    display.module.Records().Clear();
    display.module.Dsp().SetInput(display::kLofi, 2);
    display.Settle();
    ASSERT_EQ(display.Messages(display::kLoadRequest).size(), 1u);
    ASSERT_NE(display.Buffer(), 0u);
    display.module.Dsp().Shutdown();
    EXPECT_EQ(display.Buffer(), 0u);
    EXPECT_EQ(display.InfoBlock().serial, -1);
}

}  // namespace
