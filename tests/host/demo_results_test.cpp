// What the demo patches leave in the folder they ran in (sounds.patch on both
// targets, panels.patch on Windows): every WAV file holds sound of its
// expected length, every picture shows more than a blank panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "picture_file.h"
#include "wav_file.h"

namespace {

struct Sound {
    const char* file;
    size_t frames;  // the samples the patch ran after the module started
    size_t channels;
};

// All lengths count samples per channel at 44100 Hz: 66150 is 1.5 s, 242550 is 5.5 s, 132300 is 3
// s and 121275 is 2.75 s. A patch that runs longer or shorter needs its row changed too.
const Sound kSounds[] = {
    {"envelope_tone.wav", 66150, 2},
    {"reelvox_notes.wav", 242550, 1},
    {"reelgo_repeat.wav", 132300, 2},
    {"phasewell_clicks.wav", 121275, 1},
};

TEST(DemoResults, EveryWavFileHoldsSoundOfItsLength) {
    for (const Sound& sound : kSounds) {
        SCOPED_TRACE(sound.file);
        host::WavAudio audio;
        std::string error;
        // The name has no folder, so the test must start in the folder the patches wrote to. A
        // file that can't be read ends the whole test, and the sounds after it go unchecked.
        ASSERT_TRUE(host::ReadWav(sound.file, &audio, &error)) << error;
        EXPECT_EQ(audio.sampleRate, 44100u);
        EXPECT_TRUE(audio.pcm16);
        ASSERT_EQ(audio.channels.size(), sound.channels);
        EXPECT_EQ(audio.Frames(), sound.frames);
        for (const std::vector<float>& channel : audio.channels) {
            double peak = 0.0, energy = 0.0;
            for (float v : channel) {
                peak = std::max(peak, std::fabs(static_cast<double>(v)));
                energy += static_cast<double>(v) * v;
            }
            EXPECT_GT(peak, 0.3);
            // The root mean square catches what the peak lets through: a single full-scale click
            // in 66150 silent samples has a peak of 1.0 but a mean of only about 0.004.
            EXPECT_GT(std::sqrt(energy / channel.size()), 0.01);
        }
    }
}

#if defined(_WIN32)
struct Panel {
    const char* file;
    int32_t width, height;
};

const Panel kPanels[] = {
    {"lumetrace_peak_blend.png", 600, 200}, {"lumetrace_zoom_gdi.png", 600, 160},
    {"morph_x32_blend.png", 400, 160},      {"morph_x8_gdi.png", 320, 120},
    {"morph_single_smooth.png", 320, 120},  {"lattix_pattern.png", 640, 40},
    {"tessera_corner_linear.png", 240, 120}, {"tessera_ellipse_radial.png", 240, 120},
};

TEST(DemoResults, EveryPictureShowsMoreThanABlankPanel) {
    for (const Panel& panel : kPanels) {
        SCOPED_TRACE(panel.file);
        ASSERT_TRUE(picture::IsPng(panel.file));
        picture::Picture png;
        ASSERT_TRUE(picture::ReadPng(panel.file, &png));
        EXPECT_EQ(png.width, panel.width);
        EXPECT_EQ(png.height, panel.height);
        std::map<uint32_t, size_t> colours;
        for (uint32_t pixel : png.pixels) ++colours[pixel];
        size_t commonest = 0;
        for (const auto& colour : colours) commonest = std::max(commonest, colour.second);
        EXPECT_GE(colours.size(), 2u);
        // Whole-number limit: a 600 x 200 panel has 120000 pixels, so its commonest colour must
        // cover fewer than 108000 of them. A few stray pixels on a plain background therefore
        // still fail.
        EXPECT_LT(commonest, png.pixels.size() * 9 / 10) << "one colour covers most of the panel";
    }
}
#endif

}  // namespace
