// The host program's panel mode: the DSP side started, DSP and GUI pins set,
// a WAV file given to the waveform display through the host's sample server,
// the panel painted again after the DSP object's messages, and a module that
// does not draw refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "panel.h"
#include "picture_file.h"
#include "plugin_library.h"
#include "wav_file.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00;

class PanelMode : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("qv_panel_mode_" + std::to_string(std::rand()));
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    // Half a second of a stereo sine at half scale.
    std::string StereoWav() const {
        std::vector<std::vector<float>> channels(2, std::vector<float>(22050));
        for (size_t n = 0; n < channels[0].size(); ++n) {
            channels[0][n] = 0.5f * static_cast<float>(std::sin(n * 0.05));
            channels[1][n] = 0.5f * static_cast<float>(std::sin(n * 0.08));
        }
        const std::string path = PathOf("stereo.wav");
        std::string error;
        EXPECT_TRUE(host::WriteWav(path, 44100, channels, &error)) << error;
        return path;
    }

    // The panel of a plug-in as a BMP file, read back.
    picture::Picture Paint(const std::string& plugin, const std::vector<std::string>& words) {
        const std::string path = PathOf("panel.bmp");
        std::remove(path.c_str());
        std::string error;
        EXPECT_TRUE(host::WritePanel(host::PluginPath(plugin), path, words, &error)) << error;
        picture::Picture result;
        EXPECT_TRUE(picture::ReadBmp(path, &result));
        return result;
    }

    std::string Refusal(const std::string& plugin, const std::vector<std::string>& words,
                        const std::string& image = "x.bmp") {
        std::string error;
        EXPECT_FALSE(host::WritePanel(host::PluginPath(plugin), PathOf(image), words, &error));
        EXPECT_FALSE(fs::exists(PathOf(image)));
        return error;
    }

    fs::path m_folder;
};

// The waveform display in GDI on a 300 × 80 panel: black background, white
// waveform, a red loop region over 10-30 % of the sample (columns 30 to 90).
std::vector<std::string> DisplayPins() {
    return {"--size", "300x80", "10=100", "11=10", "12=30", "13=0", "14=0", "15=0", "16=255", "17=255", "18=255",
            "19=255", "20=0", "21=0", "24=1", "25=0"};
}

TEST_F(PanelMode, AModuleWithoutADrawingGuiIsRefused) {
    const std::string error = Refusal("QV_Phasewell", {});
    EXPECT_NE(error.find("QV_Phasewell has no drawing GUI"), std::string::npos) << error;
}

TEST_F(PanelMode, TheWaveformDisplayShowsAWavFileFromTheSampleServer) {
    std::vector<std::string> words = DisplayPins();
    words.insert(words.end(), {"--wav", "0", StereoWav()});
    const picture::Picture panel = Paint("QV_Lumetrace2_GUI", words);
    ASSERT_EQ(panel.width, 300);
    ASSERT_EQ(panel.height, 80);
    // Above the first channel (centre 20, half scale reaches 10 to 30).
    EXPECT_EQ(panel.At(60, 2), kRed);
    EXPECT_EQ(panel.At(30, 2), kRed);
    EXPECT_EQ(panel.At(90, 2), kRed);
    EXPECT_EQ(panel.At(29, 2), kBlack);
    EXPECT_EQ(panel.At(92, 2), kBlack);
    EXPECT_EQ(panel.At(200, 2), kBlack);
#if defined(_WIN32)
    // The waveforms themselves: real GDI pixels only on Windows.
    EXPECT_GT(picture::Count(panel, kWhite), 3000u);
#endif
}

TEST_F(PanelMode, WithoutTheSampleTheDisplayShowsItsBackgroundOnly) {
    const picture::Picture panel = Paint("QV_Lumetrace2_GUI", DisplayPins());
    EXPECT_EQ(picture::Count(panel, kBlack), panel.pixels.size());
}

TEST_F(PanelMode, ADspPinReachesThePanelThroughTheDisplaysMessage) {
    std::vector<std::string> words = DisplayPins();
    words.insert(words.end(), {"--wav", "0", StereoWav(), "7=1"});  // "Reverse"
    const picture::Picture panel = Paint("QV_Lumetrace2_GUI", words);
    // Mirrored: columns 300 - 90 - 1 = 209 to 300 - 30 - 1 = 269.
    EXPECT_EQ(panel.At(60, 2), kBlack);
    EXPECT_EQ(panel.At(209, 2), kRed);
    EXPECT_EQ(panel.At(269, 2), kRed);
    EXPECT_EQ(panel.At(208, 2), kBlack);
    EXPECT_EQ(panel.At(271, 2), kBlack);
}

TEST_F(PanelMode, TheMorphBankPaintsTheLevelItsDspObjectHighlights) {
    // GDI, all levels 0, "Bar A" highlight in green: on a 160 × 40 panel level
    // 4 is the column from x 30 to 40.
    const std::vector<std::string> gui = {"--size", "160x40", "104=0", "71=0", "75=1", "76=0", "77=0", "78=0",
                                          "79=0", "80=0", "81=255", "85=0", "86=255", "87=0"};
    const picture::Picture plain = Paint("QV_GUI_Ext_Strata_16_Morph_x32", gui);
    EXPECT_EQ(plain.At(35, 5), kBlack);
    std::vector<std::string> highlighted = gui;
    highlighted.push_back("36=3");  // "Highlight Level #": level 4
    const picture::Picture panel = Paint("QV_GUI_Ext_Strata_16_Morph_x32", highlighted);
    EXPECT_EQ(panel.At(35, 5), kGreen);
    EXPECT_EQ(panel.At(30, 5), kGreen);
    EXPECT_EQ(panel.At(29, 5), kBlack);
    EXPECT_EQ(panel.At(45, 5), kBlack);
}

TEST_F(PanelMode, MistakesAreRefusedWithTheirReason) {
    struct Case {
        std::vector<std::string> words;
        const char* reason;
    };
    const Case cases[] = {
        {{"--size", "0x20"}, "--size takes"},
        {{"--size", "300"}, "--size takes"},
        {{"--run", "many"}, "--run takes"},
        {{"--wav", "1", "x.wav"}, "is not a DSP audio input"},  // "Sample # (Option 1)"
        {{"--wav", "0"}, "--wav takes"},
        {{"--wav", "0", "missing.wav"}, "cannot read missing.wav"},
        {{"99=1"}, "not an option or a pin assignment"},
        {{"--colour"}, "not an option or a pin assignment"},
        {{"13=red"}, "not an integer for pin 13"},
        {{"9=far"}, "not a number for pin 9"},
    };
    for (const Case& c : cases) {
        const std::string error = Refusal("QV_Lumetrace2_GUI", c.words);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.words[0] << ": " << error;
    }
    const std::string output = Refusal("QV_GUI_Ext_Strata_16_Morph_x32", {"37=1"});
    EXPECT_NE(output.find("\"Level 1\") is an output"), std::string::npos) << output;
}

#if defined(_WIN32)
TEST_F(PanelMode, APngFileHoldsThePixelsOfTheBmpFile) {
    std::vector<std::string> words = DisplayPins();
    words.insert(words.end(), {"--wav", "0", StereoWav(), "25=1", "26=255", "27=255", "28=128"});
    const picture::Picture bmp = Paint("QV_Lumetrace2_GUI", words);
    std::string error;
    ASSERT_TRUE(host::WritePanel(host::PluginPath("QV_Lumetrace2_GUI"), PathOf("panel.png"), words, &error)) << error;
    ASSERT_TRUE(picture::IsPng(PathOf("panel.png")));
    picture::Picture png;
    ASSERT_TRUE(picture::ReadPng(PathOf("panel.png"), &png));
    ASSERT_EQ(png.width, bmp.width);
    ASSERT_EQ(png.height, bmp.height);
    EXPECT_EQ(png.pixels, bmp.pixels);
}
#else
TEST_F(PanelMode, ThePngFormatIsTheWindowsBuilds) {
    const std::string error = Refusal("QV_Tessera", {}, "x.png");
    EXPECT_NE(error.find("PNG pictures come from the Windows build"), std::string::npos) << error;
}
#endif

}  // namespace
