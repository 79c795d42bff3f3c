// The morph bank's panel: the bar chart's geometry, highlights, shading and
// the text line, read from the recording's display list on Linux and from
// real pixels under Wine.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "draw_target.h"
#include "morph_test_support.h"
#include "host.h"

#if !defined(_WIN32)
#include "draw/recording/recorder.h"
namespace rec = platform::recording;
#endif

namespace {

using namespace morph_test;

// Shared by the pixel tests and the recording tests, which differ only in how they read a drawing
// back. The panel is 200 by 100 pixels, so sixteen columns are 12.5 pixels wide each.
class MorphPanel : public ::testing::Test {
protected:
    explicit MorphPanel(const char* build = kX32) : module(host.Add(build)) {}

    // Relies on an element's red, green and blue pins being neighbours in that order.
    void SetColour(int32_t firstPin, int32_t red, int32_t green, int32_t blue) {
        module.SetGuiInt(firstPin, red);
        module.SetGuiInt(firstPin + 1, green);
        module.SetGuiInt(firstPin + 2, blue);
    }

    // Red background, blue bars shaded towards blue, white text, green highlight; all opaque.
    void StartColoured(int32_t fxMode = 0) {
        // The GUI object is started first, so the colours arrive as changes to a running panel.
        module.StartGui(false);
        SetColour(kPins.backgroundRed, 255, 0, 0);
        SetColour(kPins.barsRed, 0, 0, 255);
        SetColour(kPins.textRed, 255, 255, 255);
        SetColour(kPins.highlightRed, 0, 255, 0);
        SetColour(kPins.shadingRed, 0, 0, 255);
        // The four elements have their alpha pins in a group of their own, while the shading alpha
        // directly follows its blue pin. The braces turn the entries into one type, which the list
        // needs. Alpha 255 lets the tests compare exact colours.
        for (int32_t pin : {int32_t{kPins.backgroundAlpha}, int32_t{kPins.barsAlpha}, int32_t{kPins.textAlpha}, int32_t{kPins.highlightAlpha}, kPins.shadingRed + 3}) {
            module.SetGuiInt(pin, 255);
        }
        // Mode 0 draws with GDI, 1 and 2 with GDI+.
        module.SetGuiInt(kPins.fxMode, fxMode);
    }

    // Takes volts, so 5 V gives a bar of 0.5, half the panel's height in a range of 0 to 1.
    void SetLevelVolts(int32_t level, float volts) { module.SetGuiFloat(kPins.firstLevel + level, volts); }

    host::Host host;
    host::ModuleInstance& module;
};

#if defined(_WIN32)

TEST_F(MorphPanel, GdiPaintsTheBarsOverTheBackground) {
    StartColoured(0);
    SetLevelVolts(0, 5.0f);  // 0.5 of a range 0 to 1: the upper half of the panel empty
    host::DrawTarget target(200, 100, 0x000000);
    module.Draw(target.Dc());
    // Bar 0 covers about x 0 to 12 and y 50 to 100: the point at y 75 is inside it and the one at
    // y 25 shows the background. Pixel values are read as red, green, blue from the top byte down.
    EXPECT_EQ(target.Pixel(5, 75), 0x0000FFu);
    EXPECT_EQ(target.Pixel(5, 25), 0xFF0000u);
    EXPECT_EQ(target.Pixel(100, 60), 0xFF0000u);  // level 9 is 0: no bar
}

TEST_F(MorphPanel, GdiplusBlendsTheBackgroundAndHighlightsTheLevel) {
    StartColoured(1);
    // Red 255 at alpha 128 over the black target leaves about 128, and the check allows 3 for
    // rounding.
    module.SetGuiInt(kPins.backgroundAlpha, 128);
    SetLevelVolts(0, 5.0f);
    SetLevelVolts(4, 10.0f);
    // The upper half of the value carries the level index, here 4, and the lower half FFFF means
    // no preset. Column 4 starts at x 50, so the point at 55 is inside the highlighted bar.
    module.GuiCommand(GUICMD_DSP_MESSAGE, 0, 0x0004FFFF);  // highlight level 5
    host::DrawTarget target(200, 100, 0x000000);
    module.Draw(target.Dc());
    EXPECT_NEAR(static_cast<int>(target.Pixel(100, 20) >> 16), 128, 3);  // half red over black
    EXPECT_GT(target.Pixel(5, 75) & 0xFF, 200u);
    EXPECT_GT(target.Pixel(55, 50) >> 8 & 0xFF, 200u);  // the highlighted bar is green
}

// The text line in Arial along the top, in both GDI+ modes: white pixels
// over the red background there, and none once the text colour is off.
TEST_F(MorphPanel, GdiplusDrawsTheTextLineAlongTheTop) {
    StartColoured(1);
    SetLevelVolts(2, 2.5f);  // "Preset  1: Level 3: 2.5000"; the bar stays in the lower quarter
    // Counts pixels by their green part. The red background and blue bars have none and no
    // highlight is set, so what is counted comes from the white text.
    const auto whiteAtTheTop = [&] {
        host::DrawTarget target(200, 100, 0x000000);
        module.Draw(target.Dc());
        int lit = 0;
        for (int32_t y = 0; y < 14; ++y)
            for (int32_t x = 0; x < 200; ++x) lit += (target.Pixel(x, y) >> 8 & 0xFF) > 128;
        return lit;
    };
    for (int32_t fxMode : {1, 2}) {
        SCOPED_TRACE(fxMode);
        module.SetGuiInt(kPins.fxMode, fxMode);
        EXPECT_GT(whiteAtTheTop(), 30);
        // A single component of -1 switches the whole colour off. It is put back to 255 below so
        // that the second mode starts with visible text.
        module.SetGuiInt(kPins.textRed + 1, -1);  // the text colour off
        EXPECT_EQ(whiteAtTheTop(), 0);
        module.SetGuiInt(kPins.textRed + 1, 255);
    }
}

#else

// The recorder is reached through free functions rather than an object of the test, so its calls
// are cleared at both ends to keep one test's drawing out of the next.
class MorphRecording : public MorphPanel {
protected:
    MorphRecording() { rec::ClearCalls(); }
    ~MorphRecording() override { rec::ClearCalls(); }

    void Paint() {
        // The target is made before the calls are cleared, so the list holds the calls of one
        // drawing and not those that set up the target.
        host::DrawTarget target(200, 100);
        rec::ClearCalls();
        module.Draw(target.Dc());
    }

    // Bars and strips, after the background.
    std::vector<std::vector<int64_t>> Fills() const {
        // Each GDI fill is left, top, right, bottom, with the background at index 0. Without
        // highlight strips, column n is therefore at index n + 1.
        std::vector<std::vector<int64_t>> fills;
        for (const rec::Call& c : rec::CallsNamed("FillRect")) fills.push_back(c.ints);
        return fills;
    }

    // Goes from the fill's brush back to the call that created it. The result is a GDI colour with
    // blue in the high byte, so pure blue reads 0xFF0000 and pure red 0x0000FF.
    int64_t BrushColour(const rec::Call& fill) const { return rec::CreationOf(fill.objects.at(0))->ints.at(0); }
};

using Rect = std::vector<int64_t>;

TEST_F(MorphRecording, LevelsAtZeroSitOnTheBottomLine) {
    StartColoured(0);
    // The count of live objects must be the same after the drawing as before, so each brush, pen
    // or font the paint creates has to be released by it.
    const int32_t live = rec::LiveObjects();
    Paint();
    EXPECT_EQ(rec::LiveObjects(), live);
    const auto fills = Fills();
    // One background and sixteen bars. Bars of level 0 are still filled, only with equal top and
    // bottom.
    ASSERT_EQ(fills.size(), 17u);
    EXPECT_EQ(fills[0], (Rect{0, 0, 201, 101}));
    for (size_t i = 1; i < fills.size(); ++i) {
        EXPECT_EQ(fills[i][1], 100);
        EXPECT_EQ(fills[i][3], 100);
    }
    EXPECT_EQ(rec::CallsNamed("LineTo").at(0).ints, (Rect{0, 100, 200, 100}));
    EXPECT_TRUE(rec::CallsNamed("TextOutA").empty());  // nothing edited yet
}

TEST_F(MorphRecording, ARangeWithANegativeLevelMovesTheZeroLineUp) {
    StartColoured(0);
    // 20 V and -5 V are levels 2.0 and -0.5, a range of 2.5 over 100 pixels, or 40 pixels a unit.
    // Zero therefore lies at y 80, with the first bar from 0 to 80 and the second from 80 to 100.
    SetLevelVolts(0, 20.0f);
    SetLevelVolts(1, -5.0f);
    Paint();
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 17u);
    // A column starts at the rounded down multiple of 12.5 and is 13 wide, so neighbours may
    // overlap by a pixel: 0 to 13, then 12 to 25.
    EXPECT_EQ(fills[1], (Rect{0, 0, 13, 80}));
    EXPECT_EQ(fills[2], (Rect{12, 80, 25, 100}));  // hangs below the zero line
    EXPECT_EQ(rec::CallsNamed("LineTo").at(0).ints, (Rect{0, 80, 200, 80}));
}

TEST_F(MorphRecording, TheDisplayModesCutTheColumns) {
    StartColoured(0);
    SetLevelVolts(3, 5.0f);
    struct Case {
        int32_t mode;
        Rect column3;
    };
    // Column 3 starts at 37.5, rounded down to 37. Solid keeps the 13 pixels, mode 1 takes one off
    // the right edge, and mode 2 cuts both sides to leave 39 to 46.
    const Case cases[] = {{0, {37, 50, 50, 100}}, {1, {37, 50, 49, 100}}, {2, {39, 50, 46, 100}}};
    for (const Case& c : cases) {
        module.SetGuiInt(kPins.displayMode, c.mode);
        Paint();
        ASSERT_EQ(Fills().size(), 17u);
        EXPECT_EQ(Fills()[4], c.column3) << c.mode;
    }
    // OFF takes away the zero line along with the bars.
    module.SetGuiInt(kPins.displayMode, -1);
    Paint();
    EXPECT_EQ(Fills().size(), 1u);  // the background only
    EXPECT_TRUE(rec::CallsNamed("LineTo").empty());
}

TEST_F(MorphRecording, TheHighlightFollowsTheShownWindow) {
    StartColoured(0);
    module.SetGuiInt(kPins.levelsDisplayed, 8);
    module.SetGuiInt(kPins.displayStart, 4);
    module.SetGuiInt(kPins.highlightMode, 1);  // Bar A
    // Level index 5 in a window starting at 4 is the second column. Eight columns are 25 pixels
    // wide, so its strip starts at x 25.
    module.GuiCommand(GUICMD_DSP_MESSAGE, 0, 0x0005FFFF);
    Paint();
    const auto calls = rec::CallsNamed("FillRect");
    ASSERT_EQ(calls.size(), 1u + 8u + 1u);
    EXPECT_EQ(calls[2].ints, (Rect{25, 0, 51, 101}));  // the second column's strip, before its bar
    EXPECT_EQ(BrushColour(calls[2]), 0x00FF00);
    EXPECT_EQ(BrushColour(calls[3]), 0xFF0000);  // the bar: blue as a GDI colour
    // On the GDI path this mode recolours the bar without a further fill, so the count drops to
    // nine and the second bar is at index 2.
    module.SetGuiInt(kPins.highlightMode, 0);  // Level: the bar itself
    Paint();
    ASSERT_EQ(Fills().size(), 9u);
    EXPECT_EQ(BrushColour(rec::CallsNamed("FillRect")[2]), 0x00FF00);
    // Both halves are FFFF: no preset to select and no level to highlight, so the bar returns to
    // its own blue.
    module.GuiCommand(GUICMD_DSP_MESSAGE, 0, static_cast<int32_t>(0xFFFFFFFFu));  // OFF
    Paint();
    EXPECT_EQ(BrushColour(rec::CallsNamed("FillRect")[2]), 0xFF0000);
}

TEST_F(MorphRecording, GdiIgnoresAlphaAndShading) {
    StartColoured(0);
    // An alpha of 0 would hide these colours if it were blended in. The GDI path must still fill
    // with the plain red and blue, and must create no GDI+ graphics.
    for (int32_t pin : {int32_t{kPins.backgroundAlpha}, int32_t{kPins.barsAlpha}, int32_t{kPins.textAlpha}, int32_t{kPins.highlightAlpha}}) module.SetGuiInt(pin, 0);
    module.SetGuiInt(kPins.shadingX, 1050);
    SetLevelVolts(0, 5.0f);
    Paint();
    EXPECT_TRUE(rec::CallsNamed("GdipCreateFromHDC").empty());
    EXPECT_EQ(BrushColour(rec::CallsNamed("FillRect").at(0)), 0x0000FF);
    EXPECT_EQ(BrushColour(rec::CallsNamed("FillRect").at(1)), 0xFF0000);
}

TEST_F(MorphRecording, ShadingPerBarOrAcrossThePanel) {
    StartColoured(1);
    SetLevelVolts(2, 5.0f);
    const int32_t live = rec::LiveObjects();
    Paint();
    EXPECT_EQ(rec::LiveObjects(), live);
    auto gradients = rec::CallsNamed("GdipCreateLineBrushI");
    // One gradient for each bar, including those of height 0; the background uses a solid brush.
    ASSERT_EQ(gradients.size(), 16u);
    // Column 2 starts at 2 x 12.5 = 25, and 5 V puts its top at y 50. At 100 % the gradient spans
    // one column in x and the panel's height in y.
    EXPECT_EQ(gradients[2].points[0].x, 25);  // the bar's top-left corner
    EXPECT_EQ(gradients[2].points[0].y, 50);
    EXPECT_EQ(gradients[2].points[1].x, 25 + 12);  // a column's width, 100 %
    EXPECT_EQ(gradients[2].points[1].y, 50 + 100);
    EXPECT_EQ(rec::CallsNamed("GdipSetLineWrapMode").at(0).ints.at(0), Gdiplus::WrapModeTileFlipX);
    // At 1050 the gradient no longer starts at each bar but at the panel's left edge, and the 50
    // above 1000 gives its length: 50 % of 200 pixels.
    module.SetGuiInt(kPins.shadingX, 1050);
    Paint();
    gradients = rec::CallsNamed("GdipCreateLineBrushI");
    ASSERT_EQ(gradients.size(), 16u);
    for (const rec::Call& g : gradients) {
        EXPECT_EQ(g.points[0].x, 0);
        EXPECT_EQ(g.points[1].x, 100);  // half the panel
    }
}

TEST_F(MorphRecording, GdiplusHighlightsStripsBeforeOrAfterTheBarOrTheBarItself) {
    StartColoured(1);
    SetLevelVolts(2, 5.0f);
    module.GuiCommand(GUICMD_DSP_MESSAGE, 0, 0x0002FFFF);  // highlight level 3: x 25, 12 + 1 wide
    // GDI+ rectangles are x, y, width and height, unlike the edges recorded for GDI. The bar at 5
    // V is therefore 50 high from y 50.
    const Rect strip{25, 0, 13, 100}, bar{25, 50, 13, 50};
    struct Case {
        int32_t mode;
        Rect first, second;
        bool firstIsHighlight;
    };
    // In mode 0 the bar is filled twice, first with its gradient and then with the highlight over
    // it, so both rectangles are equal and only the brushes tell them apart. Here, unlike under
    // GDI, this mode costs an extra fill.
    const Case cases[] = {{1, strip, bar, true}, {0, bar, bar, false}, {2, bar, strip, false}};
    for (const Case& c : cases) {
        module.SetGuiInt(kPins.highlightMode, c.mode);
        Paint();
        const auto fills = rec::CallsNamed("GdipFillRectangleI");
        ASSERT_EQ(fills.size(), 1u + 16u + 1u) << c.mode;  // background, bars, one highlight
        auto brush = [](const rec::Call& fill) { return rec::CreationOf(fill.objects.at(1)); };  // after the graphics
        EXPECT_EQ(fills[3].ints, c.first) << c.mode;
        EXPECT_EQ(fills[4].ints, c.second) << c.mode;
        // The highlight is the first of the two fills only when its strip lies behind the bar;
        // otherwise it is drawn over the bar or the finished column.
        const rec::Call* highlight = brush(c.firstIsHighlight ? fills[3] : fills[4]);
        const rec::Call* gradient = brush(c.firstIsHighlight ? fills[4] : fills[3]);
        EXPECT_EQ(highlight->name, "GdipCreateSolidFill") << c.mode;
        EXPECT_EQ(highlight->ints.at(0), 0xFF00FF00) << c.mode;
        EXPECT_EQ(gradient->name, "GdipCreateLineBrushI") << c.mode;
    }
}

TEST_F(MorphRecording, TheTextLineShowsTheLevelEditedLast) {
    StartColoured(0);
    SetLevelVolts(2, 2.5f);
    Paint();
    auto text = rec::CallsNamed("TextOutA");
    ASSERT_EQ(text.size(), 1u);
    // The preset counts from 1 and is padded to two places, and the value is in volts with four
    // decimals. The text is placed at x 100, the middle of the panel.
    EXPECT_EQ(text[0].text, "Preset  1: Level 3: 2.5000");
    EXPECT_EQ(text[0].ints.at(0), 100);
    // A level name takes the place of "Level 3:" together with its colon.
    module.SetGuiText(kPins.firstLevelName + 2, "Cutoff");
    module.SetGuiInt(kPins.fxMode, 2);
    Paint();
    EXPECT_EQ(rec::CallsNamed("GdipDrawString").at(0).text, "Preset  1: Cutoff 2.5000");
    EXPECT_EQ(rec::CallsNamed("GdipSetSmoothingMode").at(0).ints.at(0), Gdiplus::SmoothingModeAntiAlias);
    module.SetGuiInt(kPins.textRed + 1, -1);  // the text colour off
    Paint();
    EXPECT_TRUE(rec::CallsNamed("GdipDrawString").empty());
    // The colour is still off from the step above, so the GDI path is checked for leaving the text
    // out too.
    module.SetGuiInt(kPins.fxMode, 0);
    Paint();
    EXPECT_TRUE(rec::CallsNamed("TextOutA").empty());
}

// Reports of the level pins' own writes, arriving after a drag and a preset
// change, carry no edit: the text line stays on the dragged level.
TEST_F(MorphRecording, LateReportsOfLevelWritesLeaveTheTextLineOnTheDraggedLevel) {
    StartColoured(0);
    module.SetEchoMode(host::EchoMode::Queued);
    module.PointerDown(30, 50);  // level 3
    module.PointerMove(30, 40, KEY_CONTROL_FLAG);
    module.PointerUp(30, 40);
    module.SetGuiInt(kPins.editPreset, 1);  // shows preset 2 on all 16 level pins
    // The reports of the drag and of the sixteen level writes arrive here. If they counted as
    // edits, the text line would move to whichever level was reported last.
    module.PumpGui();
    Paint();
    const auto text = rec::CallsNamed("TextOutA");
    ASSERT_EQ(text.size(), 1u);
    // The preset number and the value follow the new selection; only the level number is kept from
    // the drag.
    EXPECT_EQ(text[0].text, "Preset  2: Level 3: 0.0000");
}

TEST_F(MorphRecording, SwitchedOffColoursLeaveTheOthers) {
    StartColoured(1);
    module.SetGuiInt(kPins.highlightRed + 2, -1);
    Paint();
    const auto fills = rec::CallsNamed("GdipCreateSolidFill");
    ASSERT_GE(fills.size(), 2u);
    // Solid brushes are created in the order background, highlight. A highlight that is off still
    // gets its brush, with colour 0, whereas a background that is off gets none, so the
    // highlight's brush moves to the front.
    EXPECT_EQ(fills[0].ints.at(0), 0xFFFF0000);  // the background as it was
    EXPECT_EQ(fills[1].ints.at(0), 0);           // the highlight: off
    module.SetGuiInt(kPins.backgroundRed, -1);
    Paint();
    EXPECT_EQ(rec::CallsNamed("GdipCreateSolidFill").at(0).ints.at(0), 0);  // now the highlight's, no background
}

TEST_F(MorphRecording, WindowPinsOutsideTheirListsDrawWithinTheLevels) {
    StartColoured(0);
    // A window of 0 levels leaves just the background, 99 is held to 16, and a start of -7 still
    // draws the four bars asked for.
    module.SetGuiInt(kPins.levelsDisplayed, 0);
    Paint();
    EXPECT_EQ(Fills().size(), 1u);
    module.SetGuiInt(kPins.levelsDisplayed, 99);
    Paint();
    EXPECT_EQ(Fills().size(), 17u);
    module.SetGuiInt(kPins.levelsDisplayed, 4);
    module.SetGuiInt(kPins.displayStart, -7);
    Paint();
    EXPECT_EQ(Fills().size(), 5u);
    // Percentages this large leave the 32-bit range once multiplied by a width or height. The
    // drawing must still come through with a gradient for each of the four bars.
    module.SetGuiInt(kPins.shadingX, 0x7FFFFFFF);
    module.SetGuiInt(kPins.shadingY, -0x7FFFFFFF);
    module.SetGuiInt(kPins.fxMode, 1);
    Paint();
    EXPECT_EQ(rec::CallsNamed("GdipCreateLineBrushI").size(), 4u);
}

// The scale comes from the same 16 levels the bars are drawn from, so even
// the largest finite levels, and values that are no number (read as 0), keep
// every bar inside the panel on both paths, stored or set on the pins.
TEST_F(MorphRecording, ExtremeLevelsKeepEveryBarInsideThePanel) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<std::vector<float>> cases = {
        {big}, {-big}, {big, -big}, {1.19e13f}, {-1.19e13f, 1.0f}, {1e30f, -1e-30f}, {-big, -big},
        {tiny, -tiny}, {inf}, {-inf, 1.0f}, {nan, -inf}, {big, nan}};
    // The stored path puts a value straight into the text. The pin path multiplies it by 10 first,
    // so the largest float becomes infinite there and is read as 0.
    for (const bool stored : {false, true}) {
        for (const int32_t fx : {0, 1}) {
            for (const auto& values : cases) {
                StartColoured(fx);
                // Levels a case does not name are 0 in the text, so the scale is tested with zero
                // bars beside the extreme ones.
                Levels levels{};
                for (size_t i = 0; i < values.size(); ++i) levels[i] = values[i];
                if (stored) {
                    module.SetGuiText(0, PresetText(levels));
                } else {
                    for (size_t i = 0; i < values.size(); ++i) SetLevelVolts(static_cast<int32_t>(i), values[i] * 10.0f);
                }
                Paint();
                const std::string which = std::string(stored ? "stored " : "pins ") + std::to_string(fx) + " " +
                                          std::to_string(values[0]);
                if (fx == 0) {
                    const auto fills = Fills();
                    ASSERT_EQ(fills.size(), 17u) << which;
                    // The background is checked as well, which is why 101 is allowed: its lower
                    // edge lies one past the panel's 100 rows.
                    for (const auto& f : fills) {
                        EXPECT_GE(f[1], 0) << which;
                        EXPECT_LE(f[1], f[3]) << which;
                        EXPECT_LE(f[3], 101) << which;
                    }
                } else {
                    const auto fills = rec::CallsNamed("GdipFillRectangleI");
                    ASSERT_EQ(fills.size(), 17u) << which;
                    // Here the height is given instead of a lower edge, so a negative one must be
                    // ruled out and the edge worked out as y plus height.
                    for (const auto& f : fills) {  // x, y, width, height
                        EXPECT_GE(f.ints.at(1), 0) << which;
                        EXPECT_GE(f.ints.at(3), 0) << which;
                        EXPECT_LE(f.ints.at(1) + f.ints.at(3), 101) << which;
                    }
                }
                // Pairs with the StartGui inside StartColoured, as one module is started again for
                // each of the 48 combinations.
                module.ShutdownGui();
            }
        }
    }
}

TEST(MorphSinglePanel, TheTextLineLeavesThePresetOut) {
    host::Host host;
    host::ModuleInstance& module = host.Add(kSingle);
    module.StartGui(false);
    module.SetGuiFloat(20 + 2, 2.5f);
    host::DrawTarget target(200, 100);
    // This test has no recording fixture, so it clears the calls itself, here after the target
    // exists and again at the end.
    rec::ClearCalls();
    module.Draw(target.Dc());
    const auto text = rec::CallsNamed("TextOutA");
    ASSERT_EQ(text.size(), 1u);
    // With one preset there is nothing to tell apart, so the line begins with the level.
    EXPECT_EQ(text[0].text, "Level 3: 2.5000");
    rec::ClearCalls();
}

#endif

}  // namespace
