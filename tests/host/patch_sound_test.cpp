// The run mode's sound lines: samples loaded by the host's sample server,
// players linked to it, recorded outputs written as WAV files (as they are,
// or shaping a sine), times counted from now, and the panel line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "patch_runner.h"
#include "picture_file.h"
#include "wav_file.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kSourceFrames = 4410;
constexpr double kLsb = 1.0 / 32768.0;

class PatchSound : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = fs::current_path();
        m_folder = fs::temp_directory_path() / ("qv_patch_sound_" + std::to_string(std::rand()));
        fs::create_directories(m_folder);
        fs::current_path(m_folder);
        // A tenth of a second of a 441 Hz sine swelling to half scale: no
        // stretch of it repeats another.
        std::vector<std::vector<float>> source(1, std::vector<float>(kSourceFrames));
        for (size_t n = 0; n < kSourceFrames; ++n)
            source[0][n] = static_cast<float>((0.05 + 0.45 * n / kSourceFrames) *
                                              std::sin(6.283185307179586 * 441.0 * n / 44100.0));
        std::string error;
        ASSERT_TRUE(host::WriteWav("source.wav", 44100, source, &error)) << error;
        ASSERT_TRUE(host::ReadWav("source.wav", &m_source, &error)) << error;
    }
    void TearDown() override {
        fs::current_path(m_previous);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string Run(const std::string& patch) {
        std::istringstream in(patch);
        std::ostringstream out;
        std::string error;
        host::RunPatch(in, out, &error);
        return error;
    }
    std::vector<std::vector<float>> Read(const std::string& file) {
        host::WavAudio audio;
        std::string error;
        EXPECT_TRUE(host::ReadWav(file, &audio, &error)) << error;
        return audio.channels;
    }

    host::WavAudio m_source;
    fs::path m_previous, m_folder;
};

// Reelvox playing slot 1 at unit rate from sample 100 on, gate held.
const char* kPlayer =
    "module vox QV_Reelvox_KRV2\n"
    "start vox\n"
    "link vox 0\n"
    "set vox 9 1\n"
    "set vox 2 1 at +100\n";

TEST_F(PatchSound, APlayerLinkedToTheSampleServerPlaysTheWavFile) {
    ASSERT_EQ(Run(std::string("run 64\nsample 0 source.wav\n") + kPlayer + "run 4600\nwrite out.wav vox 4\n"), "");
    const std::vector<std::vector<float>> out = Read("out.wav");
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 4600u);  // from the module's start, after the first 64 samples
    for (size_t n = 0; n < 100; ++n) ASSERT_EQ(out[0][n], 0.0f) << n;
    // End mode plays up to the last sample, not including it.
    for (size_t n = 0; n + 1 < kSourceFrames; ++n)
        ASSERT_NEAR(out[0][100 + n], m_source.channels[0][n], 1.01 * kLsb) << n;
    for (size_t n = 100 + kSourceFrames; n < out[0].size(); ++n) ASSERT_EQ(out[0][n], 0.0f) << n;
}

TEST_F(PatchSound, ToneShapesASineByEachRecordedOutput) {
    ASSERT_EQ(Run(std::string("sample 0 source.wav\n") + kPlayer +
                  "run 2000\nwrite out.wav vox 4\ntone mono.wav 1000 vox 4\ntone stereo.wav 1000 vox 4 500 vox 4\n"),
              "");
    const std::vector<float> out = Read("out.wav")[0];
    const std::vector<std::vector<float>> mono = Read("mono.wav"), stereo = Read("stereo.wav");
    ASSERT_EQ(mono.size(), 1u);
    ASSERT_EQ(stereo.size(), 2u);
    ASSERT_EQ(stereo[1].size(), out.size());
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / 44100.0;
        ASSERT_NEAR(mono[0][n], out[n] * std::sin(6.283185307179586 * 1000.0 * t), 2.0 * kLsb) << n;
        ASSERT_EQ(stereo[0][n], mono[0][n]) << n;
        ASSERT_NEAR(stereo[1][n], out[n] * std::sin(6.283185307179586 * 500.0 * t), 2.0 * kLsb) << n;
    }
}

// The shortest shift under which the output repeats itself over 300 samples
// from the given one; 0 when none up to the sample's length.
size_t RepeatLength(const std::vector<float>& out, size_t from) {
    for (size_t shift = 50; shift <= kSourceFrames; ++shift) {
        bool same = true;
        for (size_t n = from; n < from + 300 && same; ++n) same = std::fabs(out[n] - out[n - shift]) < 3.0 * kLsb;
        if (same) return shift;
    }
    return 0;
}

TEST_F(PatchSound, ALoopedSampleRepeatsItsLoopWhileTheGateIsHigh) {
    // Play mode End: silent once the sample has played.
    ASSERT_EQ(Run(std::string("sample 0 source.wav\n") + kPlayer + "run 13230\nwrite out.wav vox 4\n"), "");
    const std::vector<float> once = Read("out.wav")[0];
    for (size_t n = 100 + kSourceFrames; n < once.size(); ++n) ASSERT_EQ(once[n], 0.0f) << n;
    // Loop/Rel over 25-50 % (1102 to 2205, moved to zero crossings of the 441 Hz sine).
    ASSERT_EQ(Run(std::string("sample 0 source.wav loop 25 50\n") + kPlayer + "run 13230\nwrite out.wav vox 4\n"), "");
    const std::vector<float> looped = Read("out.wav")[0];
    const size_t loop = RepeatLength(looped, 12000);
    EXPECT_GE(loop, 1000u);
    EXPECT_LE(loop, 1300u);
}

TEST_F(PatchSound, APanelLineGoesOnAfterABackslashAndKeepsQuotedSpaces) {
    ASSERT_EQ(Run("panel QV_Tessera \"two words.bmp\" \\\n  --size 40x30   # a comment\n"), "");
    picture::Picture panel;
    ASSERT_TRUE(picture::ReadBmp("two words.bmp", &panel));
    EXPECT_EQ(panel.width, 40);
    EXPECT_EQ(panel.height, 30);
}

TEST_F(PatchSound, MistakesNameTheirLine) {
    struct Case {
        std::string patch;
        const char* reason;
    };
    const Case cases[] = {
        {"module vox QV_Reelvox_KRV2\nlink vox 0\n", "line 2: no sample loaded yet"},
        {"sample 255 source.wav\n", "line 1: a sample slot from 0 to 254"},
        {"sample 0 missing.wav\n", "line 1: cannot read missing.wav"},
        {"sample 0 source.wav loop 50 25\n", "line 1: a loop from 0 to 100 %"},
        {"\n\nwrite w.wav nobody 4\n", "line 3: no module named nobody"},
        {"say one \\\ntwo\npanel QV_Phasewell p.bmp\n", "line 3: QV_Phasewell has no drawing GUI"},
    };
    for (const Case& c : cases) EXPECT_NE(Run(c.patch).find(c.reason), std::string::npos) << c.patch << Run(c.patch);
}

}  // namespace
