// Painting the waveform: the section and loop region, Quick and Peak
// outlines, Invert and Reverse, stereo, the colour pins and the two drawing
// paths. On Linux through the recording's display list, on Windows through
// a few pixels of the real panel.
#include <gtest/gtest.h>

#include <cmath>

#include "display_fixture.h"
#include "draw_target.h"

#if !defined(_WIN32)
#include "draw/recording/recorder.h"
namespace rec = platform::recording;
#endif

namespace {

using display::Display;
using wav::Format;

// A ramp over 200 samples, from -30000 up.
std::vector<int16_t> Ramp(int32_t count = 200) {
    std::vector<int16_t> samples;
    for (int32_t i = 0; i < count; ++i) samples.push_back(static_cast<int16_t>((i - count / 2) * (60000 / count)));
    return samples;
}

struct Paint : testing::Test {
    Paint() : display(h) {}

    void StartWith(const std::string& file, int16_t stereoMode = 1) {
        display.module.SetInput(display::kStereoMode, stereoMode, PS_STATIC);
        display.Start(folder.Write("paint.wav", file));
        Gui(display::kSizePercent, 100.0f);
        Gui(display::kDisplayActive, 1);
        Gui(display::kBackgroundRed, 0x10);
        Gui(display::kBackgroundRed + 1, 0x20);
        Gui(display::kBackgroundRed + 2, 0x30);
        Gui(display::kWaveRed, 0xF0);
        Gui(display::kWaveRed + 1, 0xE0);
        Gui(display::kWaveRed + 2, 0xD0);
        Gui(display::kLoopRed, -1);  // no loop region unless a test wants one
        for (int32_t pin : {display::kBackgroundAlpha, display::kWaveAlpha, display::kLoopAlpha, display::kShadingAlpha})
            Gui(pin, 255);
        display.Settle();
        ASSERT_EQ(display.Results(), std::vector<int32_t>{0});
    }
    void StartMono(const std::vector<int16_t>& samples) { StartWith(wav::Simple(Format{}, wav::Pcm16(samples))); }
    void Gui(int32_t pin, int32_t value) { display.module.SetGuiInt(pin, value); }
    void Gui(int32_t pin, float value) { display.module.SetGuiFloat(pin, value); }

    host::Host h{44100.0f, display::kBlock};
    wav::TempFolder folder;
    Display display;
};

TEST_F(Paint, PercentPinsAreKeptWithinTheirRange) {
    StartMono(Ramp());
    Gui(display::kStartPercent, -5.0f);
    EXPECT_EQ(display.module.GuiFloat(display::kStartPercent), 0.0f);
    Gui(display::kStartPercent, 150.0f);
    EXPECT_EQ(display.module.GuiFloat(display::kStartPercent), 100.0f);
}

TEST_F(Paint, ShadingPercentagesBothZeroAtStartBecomeAHundred) {
    display.module.StartGui(false);
    EXPECT_EQ(display.module.GuiInt(display::kShadingX), 100);
    EXPECT_EQ(display.module.GuiInt(display::kShadingY), 100);
}

TEST_F(Paint, PeakModeSetsDisplayModeBackToSolid) {
    StartMono(Ramp());
    Gui(display::kDisplayMode, 2);
    EXPECT_EQ(display.module.GuiInt(display::kDisplayMode), 2);
    Gui(display::kWaveMode, 1);
    EXPECT_EQ(display.module.GuiInt(display::kDisplayMode), 0);
    Gui(display::kDisplayMode, 2);  // "Line 2" under Peak
    EXPECT_EQ(display.module.GuiInt(display::kDisplayMode), 0);
}

TEST_F(Paint, RedrawRequestsAreCoalescedUntilThePaint) {
    StartMono(Ramp());
    host::DrawTarget target(200, 100);
    display.module.Draw(target.Dc());
    display.module.ResetRedrawRequests();
    display.module.SetInput(display::kInvert, 1);  // a display update
    display.Settle();
    Gui(display::kFxMode, 1);
    Gui(display::kFxMode, 0);
    EXPECT_EQ(display.module.RedrawRequests(), 1);
    display.module.Draw(target.Dc());
    Gui(display::kFxMode, 1);
    EXPECT_EQ(display.module.RedrawRequests(), 2);
}

#if !defined(_WIN32)

// The upper outline's y for a sample, centre y0 and amplitude a.
int32_t Height(int16_t sample, int32_t y0, float a, bool invert = false) {
    float hi = sample * (1.0f / 32768.0f);
    if (invert) hi = -hi;
    return static_cast<int32_t>(static_cast<float>(y0) - hi * a);
}

struct PaintRecording : Paint {
    PaintRecording() { rec::ClearCalls(); }
    ~PaintRecording() override { rec::ClearCalls(); }

    // One paint of a panel of the given size; the calls it made.
    void Draw(int32_t width = 200, int32_t height = 100) {
        host::DrawTarget target(width, height);
        display.module.DrawArea() = SEDrawArea{width, height};
        const int32_t live = rec::LiveObjects();
        rec::ClearCalls();
        display.module.Draw(target.Dc());
        EXPECT_EQ(rec::LiveObjects(), live);  // every object made was deleted
    }
    static std::vector<POINT> PolygonPoints(size_t which = 0) { return rec::CallsNamed("Polygon").at(which).points; }
};

TEST_F(PaintRecording, QuickSolidFillsBetweenTheSamplesAndTheCentreLine) {
    const std::vector<int16_t> samples = Ramp();
    StartMono(samples);
    Draw();
    const auto fills = rec::CallsNamed("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].ints, (std::vector<int64_t>{0, 0, 201, 101}));
    EXPECT_EQ(rec::CallsNamed("CreateSolidBrush").at(0).ints.at(0), 0x302010);
    const auto moves = rec::CallsNamed("MoveToEx");
    ASSERT_EQ(moves.size(), 1u);  // one centre line
    EXPECT_EQ(moves[0].ints, (std::vector<int64_t>{0, 50}));
    EXPECT_EQ(rec::CallsNamed("LineTo").at(0).ints.at(2), 200);
    const std::vector<POINT> points = PolygonPoints();
    ASSERT_EQ(points.size(), 401u);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[0].y, 50);
    for (int32_t i : {0, 1, 99, 100, 199}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[1 + i].x, i);
        EXPECT_EQ(points[1 + i].y, Height(samples[i], 50, 50.0f));
        EXPECT_EQ(points[400 - i].y, 50);  // the lower outline is the centre line
    }
    EXPECT_EQ(points[201].x, 200);  // moved one pixel right
    EXPECT_TRUE(rec::CallsNamed("GdipFillPolygonI").empty());
}

TEST_F(PaintRecording, PeakSolidFillsBetweenColumnMaximaAndMinima) {
    // 400 samples over 200 columns: each column takes its two samples and the next one.
    std::vector<int16_t> samples(400, 0);
    samples[10] = 16384;
    samples[11] = -8192;
    samples[20] = -16384;
    StartMono(samples);
    Gui(display::kWaveMode, 1);
    Draw();
    const std::vector<POINT> points = PolygonPoints();
    ASSERT_EQ(points.size(), 401u);
    // Column i reads samples 2i - 2 to 2i: neighbours share their boundary sample.
    EXPECT_EQ(points[1 + 5].y, 25);
    EXPECT_EQ(points[1 + 6].y, 25);
    EXPECT_EQ(points[400 - 6].y, 62);
    EXPECT_EQ(points[1 + 9].y, 50);
    EXPECT_EQ(points[400 - 9].y, 50);   // column 9 reads 16 to 18
    EXPECT_EQ(points[400 - 10].y, 75);  // column 10 reads 18 to 20
    EXPECT_EQ(points[400 - 11].y, 75);  // column 11 reads 20 to 22
    EXPECT_EQ(points[400 - 12].y, 50);
}

TEST_F(PaintRecording, InvertAndReverseMirrorTheOutlineAndTheLoop) {
    const std::vector<int16_t> samples = Ramp();
    StartMono(samples);
    Gui(display::kLoopRed, 0);
    Gui(display::kLoopRed + 1, 0x80);
    Gui(display::kLoopRed + 2, 0);
    Gui(display::kLoopStartPercent, 10.0f);
    Gui(display::kLoopEndPercent, 30.0f);
    Draw();
    auto fills = rec::CallsNamed("FillRect");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].ints, (std::vector<int64_t>{20, 0, 61, 101}));

    display.module.SetInput(display::kInvert, 1);
    display.module.SetInput(display::kReverse, 1);
    display.Settle();
    Draw();
    fills = rec::CallsNamed("FillRect");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].ints, (std::vector<int64_t>{139, 0, 180, 101}));
    const std::vector<POINT> points = PolygonPoints();
    EXPECT_EQ(points[0].x, 200);
    EXPECT_EQ(points[1].x, 199);  // the first sample in the last column
    EXPECT_EQ(points[1].y, Height(samples[0], 50, 50.0f, true));
    EXPECT_LT(points[1].y, 50);  // inverted: the negative first sample above the centre
    EXPECT_GT(points[200].y, 50);
}

TEST_F(PaintRecording, TheSectionFollowsStartAndSize) {
    std::vector<int16_t> samples(1000);
    for (int32_t i = 0; i < 1000; ++i) samples[i] = static_cast<int16_t>(i * 30);
    StartMono(samples);
    Gui(display::kStartPercent, 100.0f);
    Gui(display::kSizePercent, 20.0f);  // the last 20 %: samples 800 to 999
    Draw();
    std::vector<POINT> points = PolygonPoints();
    EXPECT_EQ(points[1].y, Height(samples[800], 50, 50.0f));
    EXPECT_EQ(points[200].y, Height(samples[999], 50, 50.0f));

    Gui(display::kStartPercent, 50.0f);
    Gui(display::kSizePercent, 0.0f);  // one sample across the panel
    Draw();
    points = PolygonPoints();
    EXPECT_EQ(points[1].y, Height(samples[500], 50, 50.0f));
    EXPECT_EQ(points[200].y, Height(samples[500], 50, 50.0f));
}

// A value the display sets back in range is drawn in range at once, also
// under a host that never reports the corrected write.
TEST_F(PaintRecording, CorrectedPinsAreDrawnWithoutTheirReports) {
    std::vector<int16_t> samples(1000);
    for (int32_t i = 0; i < 1000; ++i) samples[i] = static_cast<int16_t>(i * 30);
    StartMono(samples);
    display.module.SetEchoMode(host::EchoMode::None);
    Gui(display::kSizePercent, 20.0f);
    Gui(display::kStartPercent, 150.0f);  // held at 100: the last 20 %
    Gui(display::kDisplayMode, 2);
    Gui(display::kWaveMode, 1);  // Peak draws Solid
    Draw();
    ASSERT_EQ(rec::CallsNamed("Polygon").size(), 1u);
    EXPECT_TRUE(rec::CallsNamed("Polyline").empty());
    const std::vector<POINT> points = PolygonPoints();
    EXPECT_EQ(points[1].y, Height(samples[800], 50, 50.0f));
    EXPECT_EQ(points[200].y, Height(samples[999], 50, 50.0f));
}

TEST_F(PaintRecording, StereoDrawsTwoHalfHeightChannelsAndThreeCentreLines) {
    // Left a positive half scale, right a negative quarter scale.
    std::vector<int16_t> frames;
    for (int32_t i = 0; i < 200; ++i) {
        frames.push_back(16384);
        frames.push_back(-8192);
    }
    StartWith(wav::Simple(Format{1, 2, 44100, 16}, wav::Pcm16(frames)));
    Draw();
    const auto moves = rec::CallsNamed("MoveToEx");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].ints.at(1), 50);
    EXPECT_EQ(moves[1].ints.at(1), 25);
    EXPECT_EQ(moves[2].ints.at(1), 75);
    ASSERT_EQ(rec::CallsNamed("Polygon").size(), 2u);
    EXPECT_EQ(PolygonPoints(0)[0].y, 25);
    EXPECT_EQ(PolygonPoints(0)[100].y, Height(16384, 25, 25.0f));
    EXPECT_EQ(PolygonPoints(1)[0].y, 75);
    EXPECT_EQ(PolygonPoints(1)[100].y, Height(-8192, 75, 25.0f));
}

TEST_F(PaintRecording, ColourPinsSwitchPartsOff) {
    StartMono(Ramp());
    Gui(display::kLoopRed, 255);
    Gui(display::kLoopRed + 1, 255);
    Gui(display::kLoopRed + 2, 255);
    Gui(display::kLoopEndPercent, 50.0f);
    Gui(display::kBackgroundRed + 1, -1);
    Gui(display::kWaveRed + 2, -1);  // the waveform cannot be switched off: -1 acts as 255
    Draw();
    const auto fills = rec::CallsNamed("FillRect");
    ASSERT_EQ(fills.size(), 1u);  // only the loop region
    EXPECT_EQ(fills[0].ints, (std::vector<int64_t>{0, 0, 101, 101}));
    EXPECT_EQ(rec::CallsNamed("CreatePen").at(0).ints.at(2), 0xFFE0F0);
    Gui(display::kLoopRed + 1, -1);
    Draw();
    EXPECT_TRUE(rec::CallsNamed("FillRect").empty());
}

TEST_F(PaintRecording, BlendDrawsWithGdiplusAndTheShadingGradient) {
    StartMono(Ramp());
    Gui(display::kFxMode, 1);
    Gui(display::kWaveAlpha, 0x80);
    Gui(display::kShadingRed, 1);
    Gui(display::kShadingX, 50);
    Draw();
    EXPECT_TRUE(rec::CallsNamed("Polygon").empty());
    EXPECT_TRUE(rec::CallsNamed("FillRect").empty());
    EXPECT_TRUE(rec::CallsNamed("GdipSetSmoothingMode").empty());
    const auto background = rec::CallsNamed("GdipFillRectangleI");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0].ints, (std::vector<int64_t>{0, 0, 201, 101}));
    const auto gradient = rec::CallsNamed("GdipCreateLineBrushI");
    ASSERT_EQ(gradient.size(), 1u);
    EXPECT_EQ(gradient[0].ints.at(0), 0x80F0E0D0);
    EXPECT_EQ(gradient[0].ints.at(1), 0xFF010000);
    EXPECT_EQ(gradient[0].points.at(1).x, 100);
    EXPECT_EQ(gradient[0].points.at(1).y, 100);
    EXPECT_EQ(rec::CallsNamed("GdipSetLineWrapMode").at(0).ints.at(0), 1);
    const auto polygon = rec::CallsNamed("GdipFillPolygonI");
    ASSERT_EQ(polygon.size(), 1u);
    EXPECT_EQ(polygon[0].points.size(), 401u);
    EXPECT_EQ(polygon[0].result, 0);

    Gui(display::kFxMode, 2);
    Gui(display::kDisplayMode, 3);  // a line three pixels wide
    Draw();
    EXPECT_EQ(rec::CallsNamed("GdipSetSmoothingMode").at(0).ints.at(0), 4);
    EXPECT_EQ(rec::CallsNamed("GdipSetPixelOffsetMode").at(0).ints.at(0), 2);
    EXPECT_EQ(rec::CallsNamed("GdipSetInterpolationMode").at(0).ints.at(0), 7);
    const auto curve = rec::CallsNamed("GdipDrawCurve2I");
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].points.size(), 200u);
    EXPECT_EQ(curve[0].reals.back(), 0.0f);
    EXPECT_EQ(rec::CallsNamed("GdipCreatePen1").back().reals.at(0), 3.0f);
}

TEST_F(PaintRecording, APanelWiderThan800IsPaintedOver800Columns) {
    StartMono(Ramp(1600));
    Draw(1000, 100);
    EXPECT_EQ(rec::CallsNamed("FillRect").at(0).ints, (std::vector<int64_t>{0, 0, 801, 101}));
    EXPECT_EQ(PolygonPoints().size(), 1601u);
    Draw(100, 50);  // a new size rebuilds the outline
    EXPECT_EQ(PolygonPoints().size(), 201u);
    EXPECT_EQ(PolygonPoints()[0].y, 25);
}

TEST_F(PaintRecording, AnEmptyPanelPaintsNothing) {
    StartMono(Ramp());
    Draw(0, 100);
    EXPECT_TRUE(rec::Calls().empty());
    Draw(200, 0);
    EXPECT_TRUE(rec::Calls().empty());
}

TEST_F(PaintRecording, OnlyTheBackgroundWithoutASampleToShow) {
    StartMono(Ramp());
    Gui(display::kDisplayActive, 0);
    Draw();
    EXPECT_EQ(rec::CallsNamed("FillRect").size(), 1u);
    EXPECT_TRUE(rec::CallsNamed("Polygon").empty());
    EXPECT_TRUE(rec::CallsNamed("MoveToEx").empty());

    Gui(display::kDisplayActive, 1);
    display.module.SetInputText(display::kFileName, folder.PathOf("missing.wav"));
    display.Settle();
    Draw();
    EXPECT_EQ(rec::CallsNamed("FillRect").size(), 1u);
    EXPECT_TRUE(rec::CallsNamed("Polygon").empty());
}

#else

// Real GDI and GDI+: a few pixels of the panel for a sample at half scale.
struct PaintPixels : Paint {
    uint32_t DrawAndRead(int32_t x, int32_t y) {
        host::DrawTarget target(200, 100, 0x000000);
        display.module.DrawArea() = SEDrawArea{200, 100};
        display.module.Draw(target.Dc());
        return target.Pixel(x, y);
    }
};

TEST_F(PaintPixels, GdiFillsTheWaveformOverTheBackground) {
    StartMono(std::vector<int16_t>(200, 16384));  // the outline at y 25
    Gui(display::kBackgroundAlpha, 0);             // GDI ignores every alpha
    EXPECT_EQ(DrawAndRead(100, 10), 0x102030u);   // background above it
    EXPECT_EQ(DrawAndRead(100, 40), 0xF0E0D0u);   // inside the waveform
    EXPECT_EQ(DrawAndRead(100, 80), 0x102030u);   // below the centre line
}

TEST_F(PaintPixels, GdiplusBlendsTheBackground) {
    StartMono(std::vector<int16_t>(200, 16384));
    Gui(display::kFxMode, 1);
    Gui(display::kBackgroundAlpha, 128);
    const uint32_t background = DrawAndRead(100, 10);
    EXPECT_NEAR(static_cast<int>(background >> 16 & 0xFF), 0x10 / 2, 2);
    EXPECT_NEAR(static_cast<int>(background >> 8 & 0xFF), 0x20 / 2, 2);
    const uint32_t wave = DrawAndRead(10, 40);  // near the gradient's start: the waveform colour
    EXPECT_GT(wave >> 16 & 0xFF, 0xB0u);
}

#endif

}  // namespace
