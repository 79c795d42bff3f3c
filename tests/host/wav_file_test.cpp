// The host's WAV files: what the sample server reads (16-bit PCM, 32-bit
// float, plain or extensible format, chunks of odd size before the data) and
// what the run mode writes; a WAV file loaded into a sample slot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sample_server.h"
#include "sample_slot.h"
#include "wav_fixture.h"
#include "wav_file.h"

namespace {

// The extensible format chunk of a sub-format tag.
std::string ExtensibleFmt(uint16_t tag, uint16_t channels, uint16_t bits) {
    wav::Format f;
    // The extensible tag only says that the real coding follows in the extension, so the
    // sub-format passed in goes there and not into this field.
    f.tag = 0xFFFE;
    f.channels = channels;
    f.bits = bits;
    const std::string guidTail = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    return wav::Chunk("fmt ", wav::FmtBody(f) + wav::U16(22) + wav::U16(bits) + wav::U32(3) + wav::U16(tag) +
                                  std::string(guidTail.data(), 14));
}

TEST(WavFile, ReadsTheFormatsTheSampleServerLoads) {
    wav::TempFolder folder;
    wav::Format stereo16;
    stereo16.channels = 2;
    stereo16.rate = 22050;
    wav::Format float32;
    float32.tag = 3;
    float32.bits = 32;
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t rate;
        bool pcm16;
        std::vector<std::vector<float>> channels;
    };
    // The file interleaves the channels and the reader must separate them: of -32768, 16384, 1, -1
    // the first channel gets -32768 and 1, the second 16384 and -1. Each value is divided by
    // 32768, so 16384 becomes 0.5. Float samples must come through unchanged, even -2.0, which
    // lies beyond full scale.
    const Case cases[] = {
        {"stereo16.wav", wav::Simple(stereo16, wav::Pcm16({-32768, 16384, 1, -1})), 22050, true,
         {{-1.0f, 1.0f / 32768}, {0.5f, -1.0f / 32768}}},
        {"float.wav", wav::Simple(float32, wav::Float32({0.25f, -2.0f, 1e-8f})), 44100, false,
         {{0.25f, -2.0f, 1e-8f}}},
        // An odd-sized chunk is padded to an even size before the next one.
        {"padded.wav", wav::File(wav::Fmt(wav::Format()) + wav::Chunk("LIST", "abc") + std::string(1, '\0') +
                                 wav::Chunk("data", wav::Pcm16({8192, -8192}))),
         44100, true, {{0.25f, -0.25f}}},
        {"extensible.wav", wav::File(ExtensibleFmt(1, 1, 16) + wav::Chunk("data", wav::Pcm16({-16384}))), 44100, true,
         {{-0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::WavAudio audio;
        std::string error;
        ASSERT_TRUE(host::ReadWav(folder.Write(c.name, c.bytes), &audio, &error)) << error;
        EXPECT_EQ(audio.sampleRate, c.rate);
        EXPECT_EQ(audio.pcm16, c.pcm16);
        // Exact comparison works because a 16-bit integer divided by 32768, a power of two, has an
        // exact float value.
        EXPECT_EQ(audio.channels, c.channels);
    }
}

TEST(WavFile, RefusesWhatItDoesNotRead) {
    wav::TempFolder folder;
    wav::Format eightBit;
    eightBit.bits = 8;
    wav::Format fourChannels;
    fourChannels.channels = 4;
    // Each entry fails for a reason of its own: 8-bit samples, four channels, a format chunk
    // without a data chunk, and a RIFF file whose form type is not WAVE.
    const std::string files[] = {
        wav::Simple(eightBit, "\x80\x80"),
        wav::Simple(fourChannels, wav::Pcm16({1, 2, 3, 4})),
        wav::File(wav::Fmt(wav::Format())),  // no data
        "RIFF....AVI ",
    };
    for (const std::string& bytes : files) {
        // New objects for each file, so a message left by the previous refusal cannot satisfy the
        // check below.
        host::WavAudio audio;
        std::string error;
        EXPECT_FALSE(host::ReadWav(folder.Write("refused.wav", bytes), &audio, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    host::WavAudio audio;
    EXPECT_FALSE(host::ReadWav(folder.PathOf("missing.wav"), &audio, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(WavFile, WritesSixteenBitPcmClippedToFullScale) {
    wav::TempFolder folder;
    const std::string path = folder.PathOf("written.wav");
    std::string error;
    ASSERT_TRUE(host::WriteWav(path, 48000, {{0.5f, -1.5f, 2.0f}, {0.0f, 1.0f / 32767, -0.25f}}, &error)) << error;
    host::WavAudio audio;
    ASSERT_TRUE(host::ReadWav(path, &audio, &error)) << error;
    EXPECT_EQ(audio.sampleRate, 48000u);
    // Writing scales by 32767 but reading divides by 32768. So 0.5 * 32767 = 16383.5 is stored as
    // 16384, and -0.25 * 32767 = -8191.75 as -8192. The inputs 2.0 and -1.5 are limited to 1.0 and
    // -1.0 first, which gives 32767 and -32767.
    const std::vector<std::vector<float>> expected = {
        {16384 / 32768.0f, -32767 / 32768.0f, 32767 / 32768.0f}, {0.0f, 1 / 32768.0f, -8192 / 32768.0f}};
    EXPECT_EQ(audio.channels, expected);
    EXPECT_FALSE(host::WriteWav(path, 44100, {{0.0f}, {0.0f, 0.0f}}, &error));  // channels of two lengths
}

}  // namespace

namespace {

TEST(SampleServerWav, AWavFileBecomesACompletedLoadInItsOwnFormat) {
    wav::TempFolder folder;
    wav::Format stereo16;
    stereo16.channels = 2;
    stereo16.rate = 22050;
    wav::Format float32;
    float32.tag = 3;
    float32.bits = 32;
    const std::string pcm = folder.Write("pcm.wav", wav::Simple(stereo16, wav::Pcm16({-32768, 100, 32767, -5})));
    const std::string floats = folder.Write("float.wav", wav::Simple(float32, wav::Float32({0.5f, -0.75f, 2.0f})));
    host::SampleServer server;
    std::string error;
    // The file's rate of 22050 against the 44100 given here makes the rate_factor of 0.5 below. A
    // result of 0 or more is the serial of the load, a negative one a failure.
    const int32_t first = server.LoadWav(3, pcm, 44100.0f, &error);
    ASSERT_GE(first, 0) << error;
    const sample::SampleSlot& slot = server.Slot(3);
    EXPECT_EQ(slot.serial, first);
    EXPECT_EQ(slot.frames, 2);
    // Four interleaved values in two channels make 2 frames. The second channel then starts 2
    // samples into the data, after the whole first one.
    EXPECT_EQ(slot.channel2_offset, 2);
    EXPECT_EQ(slot.rate_factor, 0.5f);
    EXPECT_EQ(sample::Int16Data(slot.mode_bits), 1u);
    EXPECT_EQ(sample::PlayMode(slot.mode_bits), sample::kPlayModeEnd);
    // The slot stores the address as a number. Reading it as int16_t is right only because the
    // mode bits checked above say so.
    const int16_t* data = reinterpret_cast<const int16_t*>(static_cast<uintptr_t>(slot.data));
    EXPECT_EQ(std::vector<int16_t>(data, data + 4), (std::vector<int16_t>{-32768, 32767, 100, -5}));  // planar
    EXPECT_EQ(std::string(server.Names().names[3]), pcm);

    // A later load must get a higher serial, also in another slot. The last argument chooses the
    // play mode; the first load left it out and got kPlayModeEnd.
    const int32_t second = server.LoadWav(4, floats, 44100.0f, &error, sample::kPlayModeOsc);
    ASSERT_GT(second, first) << error;
    const sample::SampleSlot& mono = server.Slot(4);
    // An offset of 0 goes with a file that has no second channel.
    EXPECT_EQ(mono.channel2_offset, 0);
    EXPECT_EQ(mono.rate_factor, 1.0f);
    EXPECT_EQ(sample::Int16Data(mono.mode_bits), 0u);
    EXPECT_EQ(sample::PlayMode(mono.mode_bits), sample::kPlayModeOsc);
    const float* samples = reinterpret_cast<const float*>(static_cast<uintptr_t>(mono.data));
    EXPECT_EQ(std::vector<float>(samples, samples + 3), (std::vector<float>{0.5f, -0.75f, 2.0f}));

    // A file that cannot be read leaves the slot as it was.
    EXPECT_LT(server.LoadWav(3, folder.PathOf("missing.wav"), 44100.0f, &error), 0);
    EXPECT_EQ(server.Slot(3).serial, first);
    EXPECT_EQ(std::string(server.Names().names[3]), pcm);
}

}  // namespace
