// Loading WAV files: the chunk walk, the formats, the buffer layouts, LoFi,
// normalisation, serials, and files that must not load.
#include <gtest/gtest.h>

#include <cmath>

#include "display_fixture.h"
#include "draw_target.h"

namespace {

using display::Display;
using wav::Format;

// Gives each test its own host, folder and display, so records and serials do not carry over. The
// objects are not started here: the first Load does that once its settings are in place.
struct Loader : testing::Test {
    Loader() : display(h) {}

    // Starts with the file and the given settings, and loads it.
    display::Info Load(const std::string& bytes, int16_t stereoMode = 1, int16_t lofi = 1, int16_t normalise = 0) {
        // Each call overwrites the same file, so a test that needs an earlier sample again must
        // load its bytes again.
        const std::string path = folder.Write("test.wav", bytes);
        display.module.SetInputText(display::kFileName, path, PS_STATIC);
        display.module.SetInput(display::kStereoMode, stereoMode, PS_STATIC);
        display.module.SetInput(display::kLofi, lofi, PS_STATIC);
        display.module.SetInput(display::kNormalise, normalise, PS_STATIC);
        // Only the first call in a test starts the objects. Later calls change the inputs of
        // running ones, which lets a test check what a load does to the sample before it.
        if (!display.module.Started()) {
            display.module.StartGui(false);
            display.module.StartDsp();
        }
        display.Settle();
        // Returned whether or not the load worked, so a caller checks the result before it follows
        // the data address.
        return display.InfoBlock();
    }
    // Looks at the last result only, and no result at all counts as not loaded. Results stay until
    // ClearRecords, so a loop that relies on this clears them, or a 0 from an earlier round could
    // answer for the current one.
    bool Loaded() { return !display.Results().empty() && display.Results().back() == 0; }

    // The order of these members matters: the display is built from the host and goes first at the
    // end, while host and folder are still there.
    host::Host h{44100.0f, display::kBlock};
    wav::TempFolder folder;
    Display display;
};

TEST_F(Loader, MonoPcm16IsCopiedWithOtherChunksSkipped) {
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
    // Not "RIFF" at the front, an odd-sized LIST chunk (no pad byte) before "fmt " and another chunk before "data".
    const std::string file = wav::File(wav::Chunk("LIST", "INFOabcdefg") + wav::Fmt(Format{1, 1, 22050, 16}) +
                                           wav::Chunk("fact", "1234") + wav::Chunk("data", wav::Pcm16(samples)),
                                       "XXXX");
    // The 11-byte LIST body puts "fmt " at an odd offset, so this load passes only if the walk
    // accepts chunks that are not aligned. The file's rate is half the host's, hence the factor of
    // 0.5 below.
    const display::Info info = Load(file);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(info.frames, 6);
    EXPECT_EQ(info.channel2Offset, 0);
    EXPECT_FLOAT_EQ(info.rateFactor, 0.5f);
    EXPECT_EQ(display.Samples(6), samples);
    // Two shared blocks publish the sample's address, and they must agree.
    EXPECT_EQ(display.Buffer(), info.data);
}

// RIFF pads an odd-sized body with one byte; files from writers that leave
// the pad out load as well.
TEST_F(Loader, OddChunksLoadWithOrWithoutTheirPadByte) {
    // Built by count, because a string made from the literal "\0" would be empty.
    const std::string pad(1, '\0');
    // A LIST/INFO chunk of 25 bytes: a 13-byte software name.
    const std::string list = wav::Chunk("LIST", "INFO" + wav::Chunk("ISFT", "Lavf58.76.100"));
    // Guards the table below: "INFO" is 4 bytes, the inner header 8 and the name 13, together 25.
    // A name of even length would leave nothing to pad, and the cases would no longer test what
    // they say.
    ASSERT_EQ(list.size(), 8u + 25u);
    const std::string fmt = wav::Fmt(Format{});
    const std::vector<int16_t> samples = {11, -12, 13, -14};
    const std::string data = wav::Chunk("data", wav::Pcm16(samples));
    // 33 samples: the size's low byte is "B", so the bytes one on from an
    // unpadded "data" header read as four printable ones.
    std::vector<int16_t> longer(33);
    // A ramp from -1600 to 1600 in which no two samples are equal, so data read from a wrong
    // position cannot match.
    for (size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<int16_t>(i * 100 - 1600);
    // 66 bytes are 0x42, so one byte past the header's start the file reads "ataB". Printable
    // characters alone therefore cannot tell the walk which of the two positions holds the chunk.
    const std::string printableSize = wav::Chunk("data", wav::Pcm16(longer));
    // A fmt body of 17 bytes: the 16 fields and one byte more.
    const std::string oddFmt = wav::Chunk("fmt ", wav::FmtBody(Format{}) + "x");
    struct Case {
        const char* what;
        std::string chunks;
        std::vector<int16_t> expected;
    };
    const std::vector<Case> cases = {
        {"fmt, padded LIST, data", fmt + list + pad + data, samples},
        {"padded LIST, fmt, data", list + pad + fmt + data, samples},
        {"padded LIST around fmt", list + pad + fmt + list + pad + data, samples},
        {"padded 3-byte chunk before fmt", wav::Chunk("LIST", "abc") + pad + fmt + data, samples},
        {"padded odd fmt", oddFmt + pad + data, samples},
        {"fmt, unpadded LIST, data", fmt + list + data, samples},
        {"unpadded LIST, fmt, data", list + fmt + data, samples},
        {"unpadded LIST around fmt", list + fmt + list + data, samples},
        {"unpadded odd fmt", oddFmt + data, samples},
        {"unpadded LIST before a data size that reads as text", fmt + list + printableSize, longer},
        {"padded LIST before a data size that reads as text", fmt + list + pad + printableSize, longer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves only this case's two loads in the records, which the comparison with exactly two
        // zeros needs.
        display.module.ClearRecords();
        const std::string file = wav::File(c.chunks);
        // LoFi 2 and then 1: each a new setting, so each loads.
        EXPECT_EQ(Load(file, 1, 2).frames, static_cast<int32_t>(c.expected.size() / 2));
        // At LoFi 1 the buffer can be compared sample by sample. The load before it shows only the
        // count, 33 / 2 = 16 for the longer data.
        const display::Info info = Load(file, 1, 1);
        EXPECT_EQ(display.Results(), (std::vector<int32_t>{0, 0}));
        // Without a sample of the expected length the comparison below would read through a
        // missing or shorter buffer, so the case is reported and the loop goes on.
        if (!Loaded() || info.frames != static_cast<int32_t>(c.expected.size())) {
            ADD_FAILURE() << "frames " << info.frames;
            continue;
        }
        EXPECT_EQ(display.Samples(info.frames), c.expected);
    }
}

TEST_F(Loader, StereoIsPlanarWithAZeroBetweenTheChannels) {
    // The left channel comes first, then one zero, then the right channel. With three frames the
    // second channel starts at 3 + 1 = 4, and 3 + 1 + 3 = 7 samples show the whole layout.
    const display::Info info = Load(wav::Simple(Format{1, 2, 44100, 16}, wav::Pcm16({1, -1, 2, -2, 3, -3})));
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(info.frames, 3);
    EXPECT_EQ(info.channel2Offset, 4);
    EXPECT_EQ(display.Samples(7), (std::vector<int16_t>{1, 2, 3, 0, -1, -2, -3}));
}

TEST_F(Loader, StereoModeMonoMixesEachFrameRoundingTiesToEven) {
    // The averages are 3.5, 1.5, -3.5 and -50, stored as 4, 2, -4 and -50. Cutting off the
    // fraction would give 3, 1 and -3.
    const display::Info info = Load(wav::Simple(Format{1, 2, 44100, 16}, wav::Pcm16({3, 4, 1, 2, -3, -4, 100, -200})), 0);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(info.frames, 4);
    EXPECT_EQ(info.channel2Offset, 0);
    EXPECT_EQ(display.Samples(4), (std::vector<int16_t>{4, 2, -4, -50}));
}

// Each format's sample values and the LoFi averages.
TEST_F(Loader, FormatsAndLofiAverages) {
    // The expected samples may go beyond the frame count, as the buffer also holds the second
    // channel and the remainder of an incomplete run.
    struct Case {
        const char* what;
        Format format;
        std::string data;
        int16_t lofi;
        int32_t frames;
        std::vector<int16_t> expected;  // the buffer's first samples
    };
    // Three little-endian samples: 0x7FFFFF, -0x800000 and 0x000100. The length is given because
    // the text contains zero bytes.
    const std::string fullScale24("\xFF\xFF\x7F\x00\x00\x80\x00\x01\x00", 9);
    // Wider PCM is scaled by 32767, so its minimum becomes -32767, and 256 / 2^23 x 32767 =
    // 0.99997 becomes 1. Float goes the same way: 0.5 gives 16383.5 and rounds to 16384, while
    // -3.0 stops at -32768. The LoFi 2 averages 150.5 and -50.5 round to the even 150 and -50. At
    // LoFi 4 the fifth sample gives 1000 / 4 = 250, past the single counted frame.
    const std::vector<Case> cases = {
        {"pcm16 lofi 2", {1, 1, 44100, 16}, wav::Pcm16({100, 201, -50, -51}), 2, 2, {150, -50}},
        {"pcm24", {1, 1, 44100, 24}, fullScale24, 1, 3, {32767, -32767, 1}},
        {"pcm32", {1, 1, 44100, 32}, wav::Pcm32({-2147483647 - 1, 2147483647, 65536}), 1, 3, {-32767, 32767, 1}},
        {"float", {3, 1, 44100, 32}, wav::Float32({0.5f, -0.25f, 1.0f, -1.0f}), 1, 4, {16384, -8192, 32767, -32767}},
        // Five samples at LoFi 4: one whole run, and a second averaged with zeros past the sample.
        {"lofi 4 tail", {1, 1, 44100, 16}, wav::Pcm16({4, 8, 12, 16, 1000}), 4, 1, {10, 250}},
        {"lofi 16 stereo planar", {1, 2, 44100, 16}, wav::Pcm16(std::vector<int16_t>(64, 2)), 16, 2, {2, 2, 0, 2, 2}},
        {"float beyond full scale", {3, 1, 44100, 32}, wav::Float32({2.0f, -3.0f}), 1, 2, {32767, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const display::Info info = Load(wav::Simple(c.format, c.data), 1, c.lofi);
        ASSERT_TRUE(Loaded());
        EXPECT_EQ(info.frames, c.frames);
        EXPECT_EQ(display.Samples(static_cast<int32_t>(c.expected.size())), c.expected);
        // Clears at the end of the round, so the next Loaded() can see only its own load.
        display.module.ClearRecords();
    }
}

TEST_F(Loader, LofiDividesTheRateFactor) {
    // 64 samples become 16, a quarter as many for the same length of sound, so the factor falls to
    // a quarter too.
    const display::Info info = Load(wav::Simple(Format{1, 1, 44100, 16}, wav::Pcm16(std::vector<int16_t>(64, 7))), 1, 4);
    ASSERT_TRUE(Loaded());
    EXPECT_FLOAT_EQ(info.rateFactor, 0.25f);
    EXPECT_EQ(info.frames, 16);
}

TEST_F(Loader, NormaliseScalesThePeakToTheChosenLevel) {
    const std::string file = wav::Simple(Format{1, 1, 44100, 16}, wav::Pcm16({16384, -8192, 3, 0}));
    Load(file, 1, 1, 1);  // 0 dB
    ASSERT_TRUE(Loaded());
    // x 32766 / 16384 = 1.9998779296875, rounded
    EXPECT_EQ(display.Samples(4), (std::vector<int16_t>{32766, -16383, 6, 0}));
    // Only the pin changes, while the display is running. The peak now goes to 16383, half the 0
    // dB level: -8192 x 16383 / 16384 = -8191.5 rounds to the even -8192, and 3 stays 3.
    display.module.SetInput(display::kNormalise, 2);  // -6 dB
    display.Settle();
    EXPECT_EQ(display.Samples(4), (std::vector<int16_t>{16383, -8192, 3, 0}));
}

TEST_F(Loader, NormaliseOfAMonoMixUsesTheMixedPeak) {
    // The mix is 5000 and -2000, so the factor is 32766 / 5000 = 6.5532 and -2000 becomes
    // -13106.4. Taking the file's own peak of 10000 would bring the first value only to 16383.
    Load(wav::Simple(Format{1, 2, 44100, 16}, wav::Pcm16({10000, 0, 0, -4000})), 0, 1, 1);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(display.Samples(2), (std::vector<int16_t>{32766, -13106}));
}

TEST_F(Loader, SilenceIsLeftAsItIsWhenNormalised) {
    // The peak is zero here, so there is no finite factor that would raise it to the level.
    Load(wav::Simple(Format{1, 1, 44100, 16}, wav::Pcm16({0, 0, 0})), 1, 1, 1);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(display.Samples(3), (std::vector<int16_t>{0, 0, 0}));
}

TEST_F(Loader, EverySuccessfulLoadGetsTheNextSerial) {
    const std::string file = wav::Simple(Format{1, 1, 44100, 16}, wav::Pcm16({1, 2}));
    const int32_t first = Load(file).serial;
    // A change of this pin alone must cause exactly one more load: the serial rises by one, and
    // the records hold two results.
    display.module.SetInput(display::kLofi, 2);
    display.Settle();
    EXPECT_EQ(display.InfoBlock().serial, first + 1);
    EXPECT_EQ(display.Results(), (std::vector<int32_t>{0, 0}));
}

// A data chunk that claims more than the file holds loads what is there;
// nothing past the file's end is read or left unset.
TEST_F(Loader, DataPastTheEndOfTheFileLoadsWhatThereIs) {
    // The sizes are 64-bit because Chunk takes a negative size as "not declared". 0xFFFFFFFF has
    // to arrive as a positive number to be written into the header.
    for (const int64_t declared : {int64_t{100}, int64_t{0xFFFFFFFF}}) {
        SCOPED_TRACE(declared);
        const std::string file =
            wav::File(wav::Fmt(Format{1, 1, 44100, 16}) + wav::Chunk("data", wav::Pcm16({5, 6, 7}) + "\x01", declared));
        const display::Info info = Load(file);
        ASSERT_TRUE(Loaded());
        EXPECT_EQ(info.frames, 3);
        // Seven bytes hold three samples and a lone 0x01. That byte is completed with a zero and
        // stored as 1 behind the counted frames, so four values are read.
        EXPECT_EQ(display.Samples(4), (std::vector<int16_t>{5, 6, 7, 1}));  // the odd byte averaged with zeros
        display.module.ClearRecords();
        display.module.SetInput(display::kLofi, declared == 100 ? 2 : 1);  // a new load each round
    }
}

// A "LoFi" value without a converter (a pin driven past its list) loads nothing.
TEST_F(Loader, ALofiFactorWithoutAConverterDoesNotLoad) {
    const std::string file = wav::Simple(Format{}, wav::Pcm16({1, 2, 3, 4}));
    // None of these may reach a conversion. A factor of 0 would also be a divisor in the sample
    // count.
    for (const int16_t lofi : {int16_t{0}, int16_t{3}, int16_t{-4}}) {
        SCOPED_TRACE(lofi);
        Load(file, 1, lofi);
        ASSERT_FALSE(display.Results().empty());
        EXPECT_EQ(display.Results().back(), -1);
        EXPECT_EQ(display.Buffer(), 0u);
    }
}

// Data chunks of every length around one LoFi run and around one read block,
// in every format, layout and LoFi factor, some declaring more than the file
// holds: each loads or fails as its whole-sample count says, the samples it
// loads are right, and neither the load nor painting the result in Quick and
// Peak mode reads outside the memory it owns.
TEST_F(Loader, OddDataSizesStayInsideTheirBuffers) {
    // The sample function returns the stored bytes of one value, so the loops can fill any length
    // without knowing the format.
    struct Kind {
        const char* what;
        Format format;
        std::string (*sample)();  // one stored sample of the value 1000
    };
    // Each encoding comes out as 1000 in the buffer. For 24 bits 256000 / 2^23 x 32767 = 999.97,
    // and 32 bits gives the same fraction of 2^31.
    const std::vector<Kind> kinds = {
        {"pcm16", {1, 1, 44100, 16}, [] { return wav::Pcm16({1000}); }},
        {"pcm24", {1, 1, 44100, 24}, [] { return wav::U32(1000u << 8).substr(0, 3); }},
        {"pcm32", {1, 1, 44100, 32}, [] { return wav::Pcm32({1000 << 16}); }},
        {"float", {3, 1, 44100, 32}, [] { return wav::Float32({1000.0f / 32767.0f}); }},
    };
    // Set before the first Load starts the objects, and kept for all rounds, since the painting at
    // the end of each round depends on them.
    display.module.SetGuiFloat(display::kSizePercent, 100.0f);
    display.module.SetGuiInt(display::kDisplayActive, 1);
    host::DrawTarget target(200, 100);
    int32_t round = 0;
    for (const Kind& kind : kinds) {
        const uint32_t bytes = kind.format.bits / 8u;
        for (const uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
            for (const int16_t stereoMode : {int16_t{0}, int16_t{1}}) {
                // The stereo mode changes nothing for a mono file, so these rounds would only
                // repeat the others.
                if (channels == 1 && stereoMode == 0) continue;
                for (const int16_t lofi : {int16_t{1}, int16_t{2}, int16_t{4}, int16_t{8}, int16_t{16}}) {
                    // The bytes that one LoFi run takes up over all channels, for example 3 x 2 x
                    // 16 = 96 for 24-bit stereo at LoFi 16.
                    const uint32_t run = bytes * channels * lofi;
                    // 65536 is not a multiple of 3, so 24-bit data uses 65280 = 680 x 96. Both
                    // lengths hold a whole number of runs in each layout here, so the sizes on
                    // either side of them split a run at the block's edge.
                    const uint32_t block = bytes == 3 ? 65280 : 65536;
                    for (const uint32_t size : {1u, bytes - 1, bytes + 1, run - 1, run, run + 1, 2 * run + bytes,
                                                block - 1, block + 1, block + run + 1}) {
                        if (size == 0) continue;
                        Format format = kind.format;
                        format.channels = channels;
                        std::string data;
                        while (data.size() < size) data += kind.sample();
                        // Cuts the filling to the exact byte count, which may end inside a sample.
                        data.resize(size);
                        // Every second round declares 4096 bytes too many. The list has ten sizes,
                        // an even number, so the same places in it are overstated in each
                        // combination. One more size would shift that pattern.
                        const bool overstated = ++round % 2 == 0;
                        const std::string file =
                            wav::File(wav::Fmt(format) + wav::Chunk("data", data, overstated ? size + 4096 : -1));
                        SCOPED_TRACE(std::string(kind.what) + " channels " + std::to_string(channels) + " stereo " +
                                     std::to_string(stereoMode) + " lofi " + std::to_string(lofi) + " size " +
                                     std::to_string(size));
                        display.module.ClearRecords();
                        const display::Info info = Load(file, stereoMode, lofi);
                        ASSERT_FALSE(display.Results().empty());
                        // Counts the samples of both channels in a planar file, and only the mix
                        // halves it. 16-bit stereo at LoFi 2 with 9 bytes: 9 / 2 = 4, 4 / 2 = 2,
                        // so planar gives 1 frame with the second channel at 2, and the mix gives
                        // 1 frame at offset 0.
                        const uint32_t perChannel = size / bytes / lofi;
                        const bool planar = channels == 2 && stereoMode == 1;
                        const uint32_t n = channels == 2 && !planar ? perChannel / 2 : perChannel;
                        // Less than one output sample is a failed load. 7 bytes of 16-bit mono at
                        // LoFi 4 hold 3 samples, and 3 / 4 = 0. There is nothing to read or paint,
                        // so the round ends here.
                        if (n == 0) {
                            EXPECT_EQ(display.Results().back(), -1);
                            EXPECT_EQ(display.Buffer(), 0u);
                            continue;
                        }
                        ASSERT_EQ(display.Results().back(), 0);
                        // Frames round up and the offset rounds down. Five planar samples give 3
                        // frames, with the second channel at 5 / 2 + 1 = 3.
                        const int32_t frames = static_cast<int32_t>(planar ? (n + 1) / 2 : n);
                        EXPECT_EQ(info.frames, frames);
                        EXPECT_EQ(info.channel2Offset, planar ? static_cast<int32_t>(n / 2 + 1) : 0);
                        // A planar file can load with less than one run: 3 bytes of 16-bit stereo
                        // at LoFi 1 give one sample. Its values are then partly made of missing
                        // data, so they are not compared.
                        if (size >= run) {
                            // The average of equal samples is the sample itself, so one number
                            // fits each LoFi factor and the mix as well.
                            EXPECT_EQ(display.Samples(1)[0], 1000);
                            if (planar) {
                                const std::vector<int16_t> both = display.Samples(info.channel2Offset + 1);
                                EXPECT_EQ(both[info.channel2Offset - 1], 0);
                                EXPECT_EQ(both[info.channel2Offset], 1000);
                            }
                        }
                        // Nothing is compared after painting. The calls are there to make both
                        // modes read the buffer, including the very short ones and those with an
                        // odd count.
                        for (const int32_t waveMode : {0, 1}) {
                            display.module.SetGuiInt(display::kWaveMode, waveMode);
                            display.module.Draw(target.Dc());
                        }
                    }
                }
            }
        }
    }
}

TEST_F(Loader, FilesThatDoNotLoad) {
    const std::string fmt = wav::Fmt(Format{});
    const std::string data = wav::Chunk("data", wav::Pcm16({1, 2, 3, 4}));
    // The chunk's declared size matches its 14 bytes, so only the missing bits field is wrong with
    // it.
    const std::string shortFmt = wav::Chunk("fmt ", wav::FmtBody(Format{}).substr(0, 14));
    // Two cases declare 0xFFFFFFFF bytes. Added to a 32-bit position, that wraps to one byte
    // before it, so a walk that does not compare the size with the file's length could move
    // backwards.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"shorter than a header", std::string("RIFF\0\0\0\0WAV", 11)},
        {"not WAVE", wav::File(fmt + data, "RIFF", "AVI ")},
        {"no fmt chunk", wav::File(data)},
        {"data before fmt", wav::File(data + fmt)},
        {"fmt without data", wav::File(fmt)},
        {"three channels", wav::Simple(Format{1, 3, 44100, 16}, wav::Pcm16({1, 2, 3}))},
        {"no channels", wav::Simple(Format{1, 0, 44100, 16}, wav::Pcm16({1, 2, 3}))},
        {"format tag 2", wav::Simple(Format{2, 1, 44100, 16}, wav::Pcm16({1, 2}))},
        {"24-bit float", wav::Simple(Format{3, 1, 44100, 24}, std::string(6, '\1'))},
        {"8-bit pcm", wav::Simple(Format{1, 1, 44100, 8}, std::string(6, '\1'))},
        {"empty data", wav::File(fmt + wav::Chunk("data", ""))},
        {"data without one whole sample", wav::File(fmt + wav::Chunk("data", "\1"))},
        {"fmt chunk too short", wav::File(shortFmt + data)},
        {"file ends inside fmt", wav::File(wav::Chunk("fmt ", "\1\0\1\0", 16))},
        {"file ends inside a skipped chunk", wav::File(wav::Chunk("LIST", "abc", 40) + fmt + data)},
        {"file ends inside a chunk header", wav::File(fmt + "dat")},
        {"fmt size past the end", wav::File(wav::Chunk("fmt ", wav::FmtBody(Format{}), 0xFFFFFFFF) + data)},
        {"skipped chunk of the largest size", wav::File(fmt + wav::Chunk("LIST", "abcd", 0xFFFFFFFF) + data)},
    };
    const std::string good = wav::Simple(Format{}, wav::Pcm16({9, 9}));
    int16_t lofi = 1;
    // Each round first loads a good file, so there is a sample and a valid serial for the failing
    // load to remove. LoFi changes twice in a round, so the good file is always loaded at 1 and
    // the bad one at 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Load(good, 1, lofi);
        ASSERT_TRUE(Loaded());
        lofi = lofi == 1 ? 2 : 1;  // a new setting loads again
        const display::Info info = Load(c.second, 1, lofi);
        ASSERT_FALSE(display.Results().empty());
        EXPECT_EQ(display.Results().back(), -1);
        // A failed load takes back the serial as well, leaving -1 where a loaded sample has its
        // number.
        EXPECT_EQ(info.serial, -1);
        EXPECT_EQ(display.Buffer(), 0u);  // the previous sample went too
        lofi = lofi == 1 ? 2 : 1;
        display.module.ClearRecords();
    }
    // This file was never written, so here opening fails and not parsing. The name alone changes,
    // on a display that has already loaded other files.
    display.module.SetInputText(display::kFileName, folder.PathOf("missing.wav"));
    display.Settle();
    EXPECT_EQ(display.Results().back(), -1);
}

}  // namespace
