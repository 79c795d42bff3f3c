// QV_Tessera through the host: its pin table, a fresh box's defaults, the
// colour rules, the shapes and gradients, the texts and the coalesced
// redraws; on Linux from the drawing recording, under Windows from pixels.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "draw_target.h"
#include "host.h"
#include "tessera_pins.h"
#include "draw/gdiplus_objects.h"
#include "pin_rows.h"

#if !defined(_WIN32)
#include "draw/recording/recorder.h"
namespace rec = platform::recording;
#endif

using namespace tessera;

namespace {

// The fixture adds one box but doesn't start it, so a test can set pins before the start or choose
// how to start. host must stay declared above box, which is bound to what host.Add returns.
class TesseraTest : public ::testing::Test {
protected:
    TesseraTest() : box(host.Add("QV_Tessera")) {}

    // A box opened fresh, so with its defaults, then set as the test needs.
    void StartFresh() { box.StartGui(false); }
    // Relies on the four pins of a colour standing next to each other in the order red, green,
    // blue, alpha. Each write is a pin change of its own, so after the start the box sees the
    // colour arrive in four steps.
    void SetColour(int32_t firstPin, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
        box.SetGuiInt(firstPin, red);
        box.SetGuiInt(firstPin + 1, green);
        box.SetGuiInt(firstPin + 2, blue);
        box.SetGuiInt(firstPin + 3, alpha);
    }
    // Only sets the size that a later Draw uses; it paints nothing itself.
    void Resize(int32_t w, int32_t h) { box.DrawArea() = SEDrawArea{w, h}; }

    host::Host host;
    host::ModuleInstance& box;
};

// ---- description and start (both targets) ----

TEST_F(TesseraTest, DescriptorAndPinTable) {
    const SEModuleDescriptor& d = box.Descriptor();
    EXPECT_STREQ(d.moduleName, "QV_Tessera");
    EXPECT_STREQ(d.uniqueId, "Tessera_QV2010");
    EXPECT_STREQ(d.aboutText,
                 "Tessera image with Text\nVer:3.00\n\nDisplays a coloured Box with Text\n\n"
                 "Shading X,Y% specifies shading focal point in 'centre/point' Shading mode\n");
    EXPECT_EQ(d.guiFlags, 0x180);
    EXPECT_EQ(d.sdkVersion, 2240);

    const char* style = "Regular,Bold,Italic,Bold Italic,Underline";
    // Every pin is a GUI input without an initial text.
    const std::vector<test_support::PinRow> rows = {
        {"Background Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Background Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Background Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Background Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading X%", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Y%", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1", DR_INPUT, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 X Position %", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 Y Position %", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 Font Name", DR_INPUT, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 Font Style", DR_INPUT, DT_CHOICE, nullptr, style, IO_UI_COMMUNICATION},
        {"Text1 Font Size", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2", DR_INPUT, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 X Position %", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Y Position %", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Font Name", DR_INPUT, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Font Style", DR_INPUT, DT_CHOICE, nullptr, style, IO_UI_COMMUNICATION},
        {"Text2 Font Size", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Display", DR_INPUT, DT_CHOICE, nullptr, "Off,On", IO_UI_COMMUNICATION},
        {"Master Brightness %", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shape", DR_INPUT, DT_CHOICE, nullptr, "Rectangle,Corner1,Corner2,Circle/Ellipse=10,Boxed Circle/Ellipse",
         IO_UI_COMMUNICATION},
        {"Shading Mode", DR_INPUT, DT_CHOICE, nullptr, "Linear,Centre/Point", IO_UI_COMMUNICATION},
        {"Text1 Smoothing/Antialias?", DR_INPUT, DT_CHOICE, nullptr, "OFF,ON", IO_UI_COMMUNICATION},
        {"Text2 Smoothing/Antialias?", DR_INPUT, DT_CHOICE, nullptr, "OFF,ON", IO_UI_COMMUNICATION},
    };
    // Stops the test when the number of pins differs, before the table is compared row by row.
    ASSERT_EQ(box.Pins().size(), static_cast<size_t>(kPinCount));
    EXPECT_TRUE(test_support::PinsMatch(box, rows));
    for (const host::PinInfo& pin : box.Pins()) {
        SCOPED_TRACE(pin.index);
        EXPECT_EQ(pin.variable, nullptr);
        EXPECT_EQ(pin.slot, -1);
    }
    // No pin slots: the DSP object only sleeps.
    box.StartDsp();
    host.Run(64);
    EXPECT_TRUE(box.Asleep());
    EXPECT_EQ(box.CountDsp(DSPREQ_PIN_STATUS), 0);
}

TEST_F(TesseraTest, AFreshBoxWritesItsDefaultsWithoutHearingItsOwnWrites) {
    for (bool restored : {false, true}) {
        SCOPED_TRACE(restored);
        // Each pass gets its own host, since the fixture's box would carry pin values and request
        // records from the first pass into the second.
        host::Host own;
        host::ModuleInstance& fresh = own.Add("QV_Tessera");
        // Set before the start, as is the text below. Neither pin is a shading percentage, so the
        // box still counts as fresh and gets its defaults.
        fresh.SetGuiInt(kShape, kCorner2, false);  // kept: only the listed pins are written
        fresh.SetGuiText(kText1, "kept", false);
        fresh.StartGui(restored);
        EXPECT_EQ(fresh.PanelWidth(), 100);
        EXPECT_EQ(fresh.PanelHeight(), 100);
        EXPECT_EQ(fresh.WindowOption(), 1);

        // The write order is compared as well as the set of pins. The background and shading
        // channels, the shading alpha, the shape and the texts are missing from the list, so they
        // keep what they had.
        std::vector<int32_t> written;
        for (const host::Request& r : fresh.GuiRequests())
            if (r.opcode == GUIREQ_SET_PIN_VALUE || r.opcode == GUIREQ_SET_PIN_TEXT) written.push_back(r.index);
        EXPECT_EQ(written, (std::vector<int32_t>{kText1Font, kText1Size, kText2Font, kText2Size, kShadingX, kShadingY,
                                                 kBackgroundAlpha, kBrightness, kText1Red, kText1Green, kText1Blue,
                                                 kText1Alpha, kText2Red, kText2Green, kText2Blue, kText2Alpha,
                                                 kDisplay}));
        EXPECT_EQ(fresh.GuiText(kText1Font), "Arial");
        EXPECT_EQ(fresh.GuiText(kText2Font), "Arial");
        for (int32_t pin : {kText1Size, kText2Size}) EXPECT_EQ(fresh.GuiInt(pin), 10);
        for (int32_t pin : {kShadingX, kShadingY, kBrightness}) EXPECT_EQ(fresh.GuiInt(pin), 100);
        for (int32_t pin : {kBackgroundAlpha, kText1Red, kText1Green, kText1Blue, kText1Alpha, kText2Red, kText2Green,
                            kText2Blue, kText2Alpha})
            EXPECT_EQ(fresh.GuiInt(pin), 255);
        EXPECT_EQ(fresh.GuiInt(kDisplay), 1);
        EXPECT_EQ(fresh.GuiInt(kShape), kCorner2);
        EXPECT_EQ(fresh.GuiText(kText1), "kept");
        EXPECT_EQ(fresh.GuiInt(kBackgroundRed), 0);
        EXPECT_EQ(fresh.RedrawRequests(), 0);  // the echoes were ignored and start asks for none
    }
}

TEST_F(TesseraTest, ABoxWithAShadingPercentageSetKeepsAllItsPins) {
    // Shading X stays 0, so a single percentage of 1 is enough to make the box count as already
    // set up. It then gets no defaults at all: brightness stays 0 and the font name stays empty,
    // as checked at the end.
    box.SetGuiInt(kShadingY, 1, false);
    box.StartGui(true);
    for (const host::Request& r : box.GuiRequests()) {
        EXPECT_NE(r.opcode, GUIREQ_SET_PIN_VALUE);
        EXPECT_NE(r.opcode, GUIREQ_SET_PIN_TEXT);
    }
    EXPECT_EQ(box.GuiInt(kBrightness), 0);
    EXPECT_EQ(box.GuiText(kText1Font), "");
}

TEST_F(TesseraTest, RedrawRequestsAreCoalescedUntilThePaint) {
    StartFresh();
    // Four changes, of whole number, text and float pins, make one request, because none is
    // painted in between.
    box.SetGuiInt(kBackgroundRed, 10);
    box.SetGuiText(kText1, "a");
    box.SetGuiFloat(kText1X, 5.0f);
    box.SetGuiInt(kBrightness, 50);
    EXPECT_EQ(box.RedrawRequests(), 1);
    host::DrawTarget target(100, 100);
    box.Draw(target.Dc());
    // The paint above ended the first batch, so the first of these changes asks again and the
    // second joins it. Switching the display off further down still belongs to this second
    // request, which is why the count reaches 3 only after the next paint.
    box.SetGuiInt(kShape, kEllipse);
    box.SetGuiInt(kShape, kRectangle);
    EXPECT_EQ(box.RedrawRequests(), 2);
    box.SetGuiInt(kDisplay, 0);  // a paint that draws nothing still ends the batch
    box.Draw(target.Dc());
    box.SetGuiInt(kDisplay, 1);
    EXPECT_EQ(box.RedrawRequests(), 3);
}

TEST_F(TesseraTest, APaintWithoutADrawAreaDrawsNothingAndEndsTheBatch) {
    StartFresh();
    box.SetGuiText(kText1, "a");
    EXPECT_EQ(box.RedrawRequests(), 1);
    host::DrawTarget target(100, 100);
    // The draw command is sent by hand with a null pointer, which is how this test leaves the draw
    // area out. The paint must still clear the pending request, or the change of text below would
    // never ask for another redraw.
    box.GuiCommand(GUICMD_DRAW, static_cast<int32_t>(reinterpret_cast<intptr_t>(target.Dc())), 0, nullptr, 0.0f);
    box.SetGuiText(kText1, "b");
    EXPECT_EQ(box.RedrawRequests(), 2);
}

#if !defined(_WIN32)

// ---- the recording: calls, parameters, and every object deleted ----

class TesseraRecording : public TesseraTest {
protected:
    // The recorded calls are shared by the whole process. This runs after the base constructor has
    // added the box, so a test starts from an empty list; the destructor empties it again for the
    // next test.
    TesseraRecording() { rec::ClearCalls(); }
    ~TesseraRecording() override { rec::ClearCalls(); }

    // One paint of a w × h area: its calls, checked to leave no object alive.
    std::vector<rec::Call> Paint(int32_t w = 100, int32_t h = 100) {
        // The draw area and the surface get the same size, so coordinates in the calls can be
        // compared directly with w and h.
        Resize(w, h);
        rec::Surface surface(w, h);
        // Counted after the surface exists and compared before it goes, so the difference covers
        // the objects of this one paint alone.
        const int32_t live = rec::LiveObjects();
        // Drops what the pin changes and the surface recorded, leaving the calls of Draw alone in
        // the list.
        rec::ClearCalls();
        box.Draw(surface.Dc());
        EXPECT_EQ(rec::LiveObjects(), live);
        // A copy, taken before the list is cleared, so the result of one paint stays valid while a
        // test makes further ones.
        std::vector<rec::Call> calls = rec::Calls();
        rec::ClearCalls();
        return calls;
    }

    // Keeps the recorded order, so at(0) is the first call of that name. With none recorded, at(0)
    // throws and the test fails instead of reading past the end.
    static std::vector<rec::Call> Named(const std::vector<rec::Call>& calls, const std::string& name) {
        std::vector<rec::Call> out;
        for (const rec::Call& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<rec::Call>& calls) {
        std::vector<std::string> out;
        for (const rec::Call& c : calls) out.push_back(c.name);
        return out;
    }
    // The gradient's start colour: the background's ARGB colour as composed.
    static int64_t BackgroundArgb(const std::vector<rec::Call>& calls) {
        // Works for linear shading only, since the centre/point mode creates no line brush. The
        // first colour of the call is the background and the second the shading colour.
        return Named(calls, "GdipCreateLineBrushI").at(0).ints.at(0);
    }
    static int64_t ShadingArgb(const std::vector<rec::Call>& calls) {
        return Named(calls, "GdipCreateLineBrushI").at(0).ints.at(1);
    }
};

TEST_F(TesseraRecording, OneGdiplusSessionForTheGuiObjectsLife) {
    // Sessions are compared with the count at the beginning, so the test doesn't depend on whether
    // another session is open.
    const int32_t before = rec::GdiplusSessions();
    StartFresh();
    EXPECT_EQ(rec::GdiplusSessions(), before + 1);
    const auto startup = rec::CallsNamed("GdiplusStartup");
    ASSERT_EQ(startup.size(), 1u);
    EXPECT_EQ(std::vector<int64_t>(startup[0].ints.begin(), startup[0].ints.begin() + 4),
              (std::vector<int64_t>{1, 0, 0, 0}));
    // The session must end with the GUI object, while the module instance itself lives on until
    // the fixture goes.
    box.ShutdownGui();
    EXPECT_EQ(rec::GdiplusSessions(), before);
}

TEST_F(TesseraRecording, APaintSetsQualityFillsResetsAndDrawsText2ThenText1) {
    StartFresh();
    box.SetGuiText(kText1, "one");
    box.SetGuiText(kText2, "two");
    const auto calls = Paint();
    const std::vector<std::string> fontCalls = {"GdipCreateFontFamilyFromName", "GdipCreateFont",
                                                "GdipCreateStringFormat", "GdipCreateSolidFill"};
    // The exact reverse of the creation order: the brush was made last and goes first, the font
    // family was made first and goes last.
    const std::vector<std::string> deletions = {"GdipDeleteBrush", "GdipDeleteStringFormat", "GdipDeleteFont",
                                                "GdipDeleteFontFamily"};
    // The three quality settings are made before the fill and undone after it, before any text is
    // drawn. The gradient brush is already deleted by then, so the texts start without objects
    // left from the shape.
    std::vector<std::string> expected = {"GdipCreateFromHDC",       "GdipSetSmoothingMode",
                                         "GdipSetPixelOffsetMode",  "GdipSetInterpolationMode",
                                         "GdipCreateLineBrushI",    "GdipSetLineWrapMode",
                                         "GdipFillRectangleI",      "GdipDeleteBrush",
                                         "GdipSetSmoothingMode",    "GdipSetPixelOffsetMode",
                                         "GdipSetInterpolationMode", "GdipGetTextRenderingHint"};
    // Pass 0 is text 2 and pass 1 is text 1, so text 1 lies on top where they overlap.
    for (int text = 0; text < 2; ++text) {
        expected.insert(expected.end(), fontCalls.begin(), fontCalls.end());
        if (text == 1) expected.push_back("GdipSetTextRenderingHint");  // text 1 without smoothing: the remembered hint
        expected.push_back("GdipDrawString");
        expected.insert(expected.end(), deletions.begin(), deletions.end());
    }
    expected.push_back("GdipDeleteGraphics");
    EXPECT_EQ(Names(calls), expected);

    // Each of the three modes is set twice: the first value serves the fill, and the second puts
    // the mode back to 0.
    const auto smoothing = Named(calls, "GdipSetSmoothingMode");
    EXPECT_EQ(smoothing.at(0).ints.at(0), 4);
    EXPECT_EQ(smoothing.at(1).ints.at(0), 0);
    const auto offset = Named(calls, "GdipSetPixelOffsetMode");
    EXPECT_EQ(offset.at(0).ints.at(0), 2);
    EXPECT_EQ(offset.at(1).ints.at(0), 0);
    const auto interpolation = Named(calls, "GdipSetInterpolationMode");
    EXPECT_EQ(interpolation.at(0).ints.at(0), 7);
    EXPECT_EQ(interpolation.at(1).ints.at(0), 0);
    const auto strings = Named(calls, "GdipDrawString");
    EXPECT_EQ(strings.at(0).text, "two");
    EXPECT_EQ(strings.at(1).text, "one");
    EXPECT_EQ(Named(calls, "GdipSetTextRenderingHint").at(0).ints.at(0), 0);
    // Every call must have succeeded; matching names alone would not show that a call was refused.
    for (const rec::Call& c : calls) EXPECT_EQ(c.result, 0) << c.name;
}

// A fresh box on 100 × 100: from opaque black at (0, 0) to a transparent
// shading colour at (100, 100), tile then tile-flip-X.
TEST_F(TesseraRecording, LinearShadingRunsFromTheCornerToTheFocalPoint) {
    StartFresh();
    auto calls = Paint();
    auto line = Named(calls, "GdipCreateLineBrushI");
    ASSERT_EQ(line.size(), 1u);
    // The start colour has alpha 255 from the defaults. The shading alpha isn't among the defaults
    // and stays 0, so the far end is fully transparent.
    EXPECT_EQ(line[0].ints, (std::vector<int64_t>{0xFF000000, 0x00000000, Gdiplus::WrapModeTile}));
    ASSERT_EQ(line[0].points.size(), 2u);
    EXPECT_EQ(line[0].points[0].x, 0);
    EXPECT_EQ(line[0].points[0].y, 0);
    EXPECT_EQ(line[0].points[1].x, 100);
    EXPECT_EQ(line[0].points[1].y, 100);
    EXPECT_EQ(Named(calls, "GdipSetLineWrapMode").at(0).ints.at(0), Gdiplus::WrapModeTileFlipX);
    const auto fill = Named(calls, "GdipFillRectangleI");
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].ints, (std::vector<int64_t>{0, 0, 100, 100}));
    // The second object of a fill call is its brush. Comparing it with the object that the line
    // brush call created proves that the gradient was used for the fill.
    EXPECT_EQ(fill[0].objects.at(1), line[0].created);

    // Percentages of the area, truncated: 33 % of 200 × 30 is (66, 9).
    box.SetGuiInt(kShadingX, 33);
    box.SetGuiInt(kShadingY, 33);
    line = Named(Paint(200, 30), "GdipCreateLineBrushI");
    EXPECT_EQ(line.at(0).points.at(1).x, 66);
    EXPECT_EQ(line.at(0).points.at(1).y, 9);

    // Any percentage gives a far point, never a wrapped one.
    box.SetGuiInt(kShadingX, 2000000000);
    // 2000000000 % of 200 is 4000000000, which is above the 32-bit range and held at INT32_MAX.
    // -2000000000 % of 30 is -600000000 and fits, but the product before the division doesn't, so
    // it must be formed in a wider type.
    box.SetGuiInt(kShadingY, -2000000000);
    line = Named(Paint(200, 30), "GdipCreateLineBrushI");
    EXPECT_EQ(line.at(0).points.at(1).x, INT32_MAX);
    EXPECT_EQ(line.at(0).points.at(1).y, -600000000);

    // A focal point on the corner makes no gradient, and nothing is filled.
    box.SetGuiInt(kShadingX, 0);
    // Start and end point are both (0, 0) now. Creating the brush is still tried and fails, so the
    // fill has to be skipped for want of a brush.
    box.SetGuiInt(kShadingY, 0);
    calls = Paint();
    EXPECT_EQ(Named(calls, "GdipCreateLineBrushI").at(0).result, Gdiplus::OutOfMemory);
    EXPECT_TRUE(Named(calls, "GdipFillRectangleI").empty());
}

TEST_F(TesseraRecording, CentrePointShadingFillsFromTheFocalPointOutToTheOutline) {
    StartFresh();
    // Eight different values, so a swapped channel or exchanged colours would show in the ARGB
    // numbers below.
    SetColour(kBackgroundRed, 1, 2, 3, 4);
    SetColour(kShadingRed, 5, 6, 7, 8);
    box.SetGuiInt(kShadingMode, 1);
    box.SetGuiInt(kShadingX, 50);
    box.SetGuiInt(kShadingY, 25);
    const auto calls = Paint(100, 80);
    EXPECT_TRUE(Named(calls, "GdipCreateLineBrushI").empty());
    EXPECT_EQ(Named(calls, "GdipCreatePath").at(0).ints.at(0), Gdiplus::FillModeAlternate);
    const auto lines = Named(calls, "GdipAddPathLine2I");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 4u);
    // The outline runs clockwise from the top-left corner and uses the full width and height, not
    // one less.
    const std::vector<std::pair<int, int>> corners = {{0, 0}, {100, 0}, {100, 80}, {0, 80}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[0].points[i].x, corners[i].first);
        EXPECT_EQ(lines[0].points[i].y, corners[i].second);
    }
    const auto gradient = Named(calls, "GdipCreatePathGradientFromPath");
    ASSERT_EQ(gradient.size(), 1u);
    // The roles are reversed compared with reading outwards from the edge: the shading colour sits
    // at the focal point and the background colour surrounds it on the outline.
    EXPECT_EQ(Named(calls, "GdipSetPathGradientCenterColor").at(0).ints, (std::vector<int64_t>{0x08050607}));
    EXPECT_EQ(Named(calls, "GdipSetPathGradientSurroundColorsWithCount").at(0).ints,
              (std::vector<int64_t>{0x04010203}));
    // 50 % of 100 is 50 and 25 % of 80 is 20.
    const auto centre = Named(calls, "GdipSetPathGradientCenterPointI").at(0);
    EXPECT_EQ(centre.points.at(0).x, 50);
    EXPECT_EQ(centre.points.at(0).y, 20);
    const auto fill = Named(calls, "GdipFillRectangleI");
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].ints, (std::vector<int64_t>{0, 0, 100, 80}));
    EXPECT_EQ(fill[0].objects.at(1), gradient[0].created);
    // The brush goes before the path.
    const auto names = Names(calls);
    // The gradient was created from this path. find gives the first deletion of each kind, and the
    // brush's position must be the lower one.
    const auto brushGone = std::find(names.begin(), names.end(), "GdipDeleteBrush");
    const auto pathGone = std::find(names.begin(), names.end(), "GdipDeletePath");
    EXPECT_LT(brushGone, pathGone);
}

// Every entry of the two corner tables, from the left edge to the top edge.
std::pair<int, int> CornerEntry(int32_t shape, size_t k) {
    // Each table is its own mirror image: read backwards with x and y exchanged, it gives the same
    // points, as {1, 7} and {7, 1} do. An edit to one entry therefore needs its partner changed
    // too, or the corner becomes lopsided.
    static const std::vector<std::pair<int, int>> corner1 = {{0, 10}, {1, 7}, {2, 5}, {3, 4},
                                                             {4, 3},  {5, 2}, {7, 1}, {10, 0}};
    static const std::vector<std::pair<int, int>> corner2 = {{0, 20}, {1, 14}, {2, 10}, {3, 8}, {4, 6}, {5, 5},
                                                             {6, 4},  {8, 3},  {10, 2}, {14, 1}, {20, 0}};
    // Any shape other than kCorner1 reads the second table, so callers must pass one of the two
    // corner shapes. at() throws for an index past the table's end.
    return (shape == kCorner1 ? corner1 : corner2).at(k);
}

// Corner1 cuts 10 pixels along each edge with 32 points, Corner2 20 with 44,
// whatever the box's size; clockwise from the top-left corner.
TEST_F(TesseraRecording, CornerShapesFillAFixedOutlineInBothModes) {
    struct Case {
        int32_t shape;
        int32_t w, h;
        size_t points;
        std::vector<std::pair<size_t, std::pair<int, int>>> at;  // index, (x, y)
    };
    // Hand-picked points at the joins between corners, worked out independently of the mirrored
    // loop below. In the 200 x 60 case the cut keeps its 10 pixels, so point 8 is (190, 0) and
    // point 16 is (200, 50).
    const Case cases[] = {
        {kCorner1, 100, 100, 32, {{0, {0, 10}}, {3, {3, 4}}, {7, {10, 0}}, {8, {90, 0}}, {15, {100, 10}},
                                   {16, {100, 90}}, {23, {90, 100}}, {24, {10, 100}}, {31, {0, 90}}}},
        {kCorner2, 100, 100, 44, {{0, {0, 20}}, {10, {20, 0}}, {11, {80, 0}}, {21, {100, 20}}, {22, {100, 80}},
                                   {32, {80, 100}}, {33, {20, 100}}, {43, {0, 80}}}},
        {kCorner1, 200, 60, 32, {{7, {10, 0}}, {8, {190, 0}}, {16, {200, 50}}, {31, {0, 50}}}},
    };
    StartFresh();
    // The same box goes through all cases, so every paint must rebuild the outline from the
    // current shape and size.
    for (const Case& c : cases) {
        for (int32_t mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "shape " << c.shape << " " << c.w << "x" << c.h << " mode " << mode);
            box.SetGuiInt(kShape, c.shape);
            box.SetGuiInt(kShadingMode, mode);
            const auto calls = Paint(c.w, c.h);
            const auto polygon = Named(calls, "GdipFillPolygonI");
            ASSERT_EQ(polygon.size(), 1u);
            EXPECT_EQ(polygon[0].ints.at(0), Gdiplus::FillModeAlternate);
            ASSERT_EQ(polygon[0].points.size(), c.points);
            for (const auto& [index, point] : c.at) {
                EXPECT_EQ(polygon[0].points[index].x, point.first) << index;
                EXPECT_EQ(polygon[0].points[index].y, point.second) << index;
            }
            // Checks the four corners together from one table entry. The second and fourth
            // quarters run through the table backwards, which keeps the outline clockwise. For
            // Corner1, a quarter is 8 points, and k = 0 compares points 0, 15, 16 and 31: (0, 10),
            // (w, 10), (w, h - 10) and (0, h - 10).
            for (size_t k = 0; k < c.points / 4; ++k) {
                SCOPED_TRACE(k);
                const auto [x, y] = CornerEntry(c.shape, k);
                const size_t e = c.points / 4;
                EXPECT_EQ(polygon[0].points[k].x, x);
                EXPECT_EQ(polygon[0].points[k].y, y);
                EXPECT_EQ(polygon[0].points[2 * e - 1 - k].x, c.w - x);
                EXPECT_EQ(polygon[0].points[2 * e - 1 - k].y, y);
                EXPECT_EQ(polygon[0].points[2 * e + k].x, c.w - x);
                EXPECT_EQ(polygon[0].points[2 * e + k].y, c.h - y);
                EXPECT_EQ(polygon[0].points[4 * e - 1 - k].x, x);
                EXPECT_EQ(polygon[0].points[4 * e - 1 - k].y, c.h - y);
            }
            EXPECT_TRUE(Named(calls, "GdipFillRectangleI").empty());
            // The centre/point gradient is built from a path, which must have the very points of
            // the filled polygon, or the outline colour would not meet the shape's edge.
            if (mode == 1) {
                const auto path = Named(calls, "GdipAddPathLine2I");
                ASSERT_EQ(path.size(), 1u);
                ASSERT_EQ(path[0].points.size(), c.points);
                for (size_t i = 0; i < c.points; ++i) {
                    EXPECT_EQ(path[0].points[i].x, polygon[0].points[i].x);
                    EXPECT_EQ(path[0].points[i].y, polygon[0].points[i].y);
                }
            }
        }
    }
}

TEST_F(TesseraRecording, EllipsesAndTheBoxedEllipseAndAnUnknownShape) {
    StartFresh();
    // Alpha 0x44 makes the solid colour 0x44112233, so the check below also covers the order of
    // the channels.
    SetColour(kBackgroundRed, 0x11, 0x22, 0x33, 0x44);
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        box.SetGuiInt(kShadingMode, mode);

        box.SetGuiInt(kShape, kEllipse);
        auto calls = Paint(120, 70);
        auto ellipse = Named(calls, "GdipFillEllipseI");
        ASSERT_EQ(ellipse.size(), 1u);
        EXPECT_EQ(ellipse[0].ints, (std::vector<int64_t>{0, 0, 120, 70}));
        EXPECT_TRUE(Named(calls, "GdipFillRectangleI").empty());
        // A solid brush belongs to the boxed ellipse or to a text, and here there is neither.
        EXPECT_TRUE(Named(calls, "GdipCreateSolidFill").empty());
        if (mode == 1) {
            EXPECT_EQ(Named(calls, "GdipAddPathEllipseI").at(0).ints, (std::vector<int64_t>{0, 0, 120, 70}));
        }

        // First the whole rectangle in the solid background colour, then the ellipse.
        box.SetGuiInt(kShape, kBoxedEllipse);
        calls = Paint(120, 70);
        const auto solid = Named(calls, "GdipCreateSolidFill");
        ASSERT_EQ(solid.size(), 1u);
        EXPECT_EQ(solid[0].ints.at(0), 0x44112233);
        const auto rect = Named(calls, "GdipFillRectangleI");
        ASSERT_EQ(rect.size(), 1u);
        EXPECT_EQ(rect[0].ints, (std::vector<int64_t>{0, 0, 120, 70}));
        // The rectangle uses the solid brush, and the ellipse below must use another one, the
        // gradient. A shared brush would make the ellipse invisible against its box.
        EXPECT_EQ(rect[0].objects.at(1), solid[0].created);
        ellipse = Named(calls, "GdipFillEllipseI");
        ASSERT_EQ(ellipse.size(), 1u);
        EXPECT_NE(ellipse[0].objects.at(1), solid[0].created);
        const auto names = Names(calls);
        EXPECT_LT(std::find(names.begin(), names.end(), "GdipFillRectangleI"),
                  std::find(names.begin(), names.end(), "GdipFillEllipseI"));

        // A value outside the list fills nothing; the texts are still drawn.
        box.SetGuiInt(kShape, 5);
        box.SetGuiText(kText1, "still");
        calls = Paint();
        for (const char* fill : {"GdipFillRectangleI", "GdipFillPolygonI", "GdipFillEllipseI"})
            EXPECT_TRUE(Named(calls, fill).empty()) << fill;
        EXPECT_EQ(Named(calls, "GdipDrawString").size(), 1u);
        // Text ink is a solid brush too. A text left over would add one in the second pass and
        // break the counts of GdipCreateSolidFill above.
        box.SetGuiText(kText1, "");
    }
}

// Channels × brightness / 100, truncated, capped at 255 only above; the
// alpha is not scaled. None of the box's colours is switched off by -1.
TEST_F(TesseraRecording, BrightnessScalesEveryChannelButNotTheAlpha) {
    StartFresh();
    // The blue of -1 covers the lower side: it is not capped at 0 but cut to its low 8 bits, so at
    // 100 % it becomes 255.
    SetColour(kBackgroundRed, 255, 128, -1, 200);
    SetColour(kShadingRed, 10, 0, 3, 7);
    struct Case {
        int32_t brightness;
        int64_t background;
        int64_t shading;
    };
    // At 50 % the background's 255 gives 127 (0x7F), 128 gives 64 (0x40), and -1 gives 0 because
    // the division truncates towards zero. At 200 % the first two are capped at 255, and -2 leaves
    // 0xFE. The alphas 0xC8 and 0x07 stay the same in every row.
    const Case cases[] = {
        {100, 0xC8FF80FF, 0x070A0003}, {50, 0xC87F4000, 0x07050001}, {200, 0xC8FFFFFE, 0x07140006},
        {99, 0xC8FC7E00, 0x07090002},  {0, 0xC8000000, 0x07000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        box.SetGuiInt(kBrightness, c.brightness);
        const auto calls = Paint();
        EXPECT_EQ(BackgroundArgb(calls), c.background);
        EXPECT_EQ(ShadingArgb(calls), c.shading);
        EXPECT_EQ(Named(calls, "GdipFillRectangleI").size(), 1u);  // drawn with -1 too
    }
    // The texts' colours follow the brightness too: opaque white at 50 %.
    box.SetGuiText(kText1, "one");
    box.SetGuiText(kText2, "two");
    box.SetGuiInt(kBrightness, 50);
    // 255 * 50 / 100 is 127, so opaque white becomes 0xFF7F7F7F for both texts.
    const auto inks = Named(Paint(), "GdipCreateSolidFill");
    ASSERT_EQ(inks.size(), 2u);
    for (const rec::Call& ink : inks) EXPECT_EQ(ink.ints.at(0), 0xFF7F7F7F);
    box.SetGuiText(kText1, "");
    box.SetGuiText(kText2, "");

    // Products beyond 32 bits: capped above, low 8 bits below.
    SetColour(kBackgroundRed, 2000000000, -2000000000, 0, 255);
    // Red comes to 4000000000 and is capped at 255. Green comes to -4000000000, a multiple of 256,
    // so its low 8 bits are 0. A product cut to 32 bits on the way could change sign and end on
    // the wrong side of the cap.
    box.SetGuiInt(kBrightness, 200);
    EXPECT_EQ(BackgroundArgb(Paint()), 0xFFFF0000 | ((-4000000000LL) & 0xFF) << 8);
}

TEST_F(TesseraRecording, AnAlphaAbove255IsCappedOnChangeButCutToEightBitsAtStart) {
    // A shading percentage that is set before the start keeps the box from writing its defaults,
    // which would replace the alpha of 300 with 255. Brightness and display then have to be set
    // here as well, since both would stay 0.
    box.SetGuiInt(kShadingX, 100, false);
    box.SetGuiInt(kBrightness, 100, false);
    box.SetGuiInt(kDisplay, 1, false);
    box.SetGuiInt(kBackgroundRed, 0x300, false);  // a channel is capped by the brightness step
    box.SetGuiInt(kBackgroundAlpha, 300, false);
    box.StartGui(true);
    EXPECT_EQ(BackgroundArgb(Paint()), 0x2CFF0000);  // 300 & 0xFF = 44
    // The same number as before the start, but now it arrives as a pin change, where it is capped
    // at 255 instead of cut to 44.
    box.SetGuiInt(kBackgroundAlpha, 300);
    EXPECT_EQ(BackgroundArgb(Paint()), 0xFFFF0000);
    // 0x140 - 0x200 is -192, and its low 8 bits are 0x40. The cap works on the upper side alone.
    box.SetGuiInt(kBackgroundAlpha, 0x140 - 0x200);  // below 0: its low 8 bits
    EXPECT_EQ(BackgroundArgb(Paint()), 0x40FF0000);
}

TEST_F(TesseraRecording, TextsWithTheirFontsPlacesAndSmoothing) {
    StartFresh();
    box.SetGuiText(kText1, "Hello");
    // Positions are percentages of the area: 10 % of 200 and 20 % of 100 put text 1 at (20, 20),
    // and 50 % of 200 puts text 2 at x = 100.
    box.SetGuiFloat(kText1X, 10.0f);
    box.SetGuiFloat(kText1Y, 20.0f);
    box.SetGuiInt(kText1Style, 1);
    SetColour(kText1Red, 1, 2, 3, 4);
    box.SetGuiText(kText2, "World");
    box.SetGuiFloat(kText2X, 50.0f);
    box.SetGuiText(kText2Font, "Courier New");
    box.SetGuiInt(kText2Style, 4);
    box.SetGuiInt(kText2Size, 20);
    box.SetGuiInt(kText2Smoothing, 1);
    SetColour(kText2Red, 5, 6, 7, 8);  // the last of these is pin 26, labelled like pin 16
    auto calls = Paint(200, 100);

    // Text 2 is drawn first, so index 0 belongs to "World" and index 1 to "Hello" here and in the
    // lists of families, fonts and inks below.
    const auto strings = Named(calls, "GdipDrawString");
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0].text, "World");
    EXPECT_EQ(strings[0].ints, (std::vector<int64_t>{5}));
    // The position is followed by the width of the area and a height of 0. The width stays the
    // full 200 even for a text that starts at 100.
    EXPECT_EQ(strings[0].reals, (std::vector<float>{100.0f, 0.0f, 200.0f, 0.0f}));
    EXPECT_EQ(strings[1].text, "Hello");
    EXPECT_EQ(strings[1].reals, (std::vector<float>{20.0f, 20.0f, 200.0f, 0.0f}));
    const auto families = Named(calls, "GdipCreateFontFamilyFromName");
    EXPECT_EQ(families.at(0).text, "Courier New");
    EXPECT_EQ(families.at(1).text, "Arial");
    const auto fonts = Named(calls, "GdipCreateFont");
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].reals.at(0), 21.0f);  // size + 1, in pixels
    EXPECT_EQ(fonts[0].ints, (std::vector<int64_t>{4, Gdiplus::UnitPixel}));
    EXPECT_EQ(fonts[1].reals.at(0), 11.0f);
    EXPECT_EQ(fonts[1].ints, (std::vector<int64_t>{1, Gdiplus::UnitPixel}));
    for (const auto& format : Named(calls, "GdipCreateStringFormat"))
        EXPECT_EQ(format.ints, (std::vector<int64_t>{0, 0}));
    const auto inks = Named(calls, "GdipCreateSolidFill");
    ASSERT_EQ(inks.size(), 2u);
    EXPECT_EQ(inks[0].ints.at(0), 0x08050607);
    EXPECT_EQ(inks[1].ints.at(0), 0x04010203);
    // The first object is compared with itself and so left open. The other three must be the font,
    // string format and brush created for this same text, in that order.
    EXPECT_EQ(strings[0].objects, (std::vector<int32_t>{strings[0].objects.at(0), fonts[0].created,
                                                        Named(calls, "GdipCreateStringFormat").at(0).created,
                                                        inks[0].created}));
    // Text 2 anti-aliased; text 1 back to the hint the graphics object had.
    auto hints = Named(calls, "GdipSetTextRenderingHint");
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0].ints.at(0), Gdiplus::TextRenderingHintAntiAlias);
    EXPECT_EQ(hints[1].ints.at(0), Gdiplus::TextRenderingHintSystemDefault);

    // Text 1 smoothed, text 2 plain: text 2 leaves the hint alone.
    box.SetGuiInt(kText1Smoothing, 1);
    // Text 2 is drawn first, before any hint has been set, so a plain text 2 needs no call. Only
    // text 1 sets one, which leaves a single hint call in the paint.
    box.SetGuiInt(kText2Smoothing, 0);
    hints = Named(Paint(), "GdipSetTextRenderingHint");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].ints.at(0), Gdiplus::TextRenderingHintAntiAlias);

    // An empty text is not drawn at all; a font GDI+ does not know leaves its text undrawn.
    box.SetGuiText(kText1, "");
    // Text 1 is empty and must not even look up its font, so the one family call below is text
    // 2's. It fails, and no font may be created from it.
    box.SetGuiText(kText2Font, "No Such Font");
    calls = Paint();
    EXPECT_TRUE(Named(calls, "GdipDrawString").empty());
    EXPECT_EQ(Named(calls, "GdipCreateFontFamilyFromName").size(), 1u);
    EXPECT_EQ(Named(calls, "GdipCreateFontFamilyFromName").at(0).result, Gdiplus::FontFamilyNotFound);
    EXPECT_TRUE(Named(calls, "GdipCreateFont").empty());
}

// The drawing copies hold 71 bytes of text and 63 of a font name; the text is
// drawn with as many UTF-16 units as it converts to.
TEST_F(TesseraRecording, LongTextsAreCutAndTheDrawnLengthCountsUnits) {
    StartFresh();
    box.SetGuiText(kText1, std::string(80, 'x'));
    // The literal is split before the "e" because a hex escape takes all the hex digits that
    // follow: "\x9Fe" would be read as one number. Two characters take two bytes each, so 7 bytes
    // become 5 UTF-16 units.
    box.SetGuiText(kText2, "Gr\xC3\xBC\xC3\x9F" "e");  // 7 bytes, 5 characters
    const auto strings = Named(Paint(), "GdipDrawString");
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0].text, "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_EQ(strings[0].ints.at(0), 5);
    // 80 bytes were set and 71 are left. The length passed to the draw call has to follow the cut
    // text and not the pin's.
    EXPECT_EQ(strings[1].text, std::string(71, 'x'));
    EXPECT_EQ(strings[1].ints.at(0), 71);
    box.SetGuiText(kText1Font, std::string(70, 'f'));
    // Index 1 is text 1's family, as text 2 is drawn first. The name of 70 characters is cut to
    // 63.
    const auto families = Named(Paint(), "GdipCreateFontFamilyFromName");
    EXPECT_EQ(families.at(1).text, std::string(63, 'f'));
}

// A position far outside the box puts the text's corner where no glyph can
// reach the panel from; it is drawn there, held within a million pixels, and
// a position that is no number draws nothing.
TEST_F(TesseraRecording, TextsFarOutsideTheBoxAreHeldAndPositionsWithoutANumberDrawNothing) {
    StartFresh();
    box.SetGuiText(kText1, "a-b");
    box.SetGuiText(kText2, "c-d");
    // On a 100 x 100 area the percentage equals the pixel position, so both coordinates of text 1
    // run into the limit, at -1048576 and 1048576. Text 2 has one infinite coordinate, which is
    // enough to leave it out.
    box.SetGuiFloat(kText1X, -3.0e38f);
    box.SetGuiFloat(kText1Y, 3.0e38f);
    box.SetGuiFloat(kText2Y, std::numeric_limits<float>::infinity());
    auto strings = Named(Paint(), "GdipDrawString");
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].text, "a-b");
    EXPECT_EQ(strings[0].reals, (std::vector<float>{-1048576.0f, 1048576.0f, 100.0f, 0.0f}));
    // Now the roles change: one NaN coordinate drops text 1, and text 2 returns with a finite
    // position. 250 lies outside the box but within the limit, so it is passed on unchanged.
    box.SetGuiFloat(kText1X, std::numeric_limits<float>::quiet_NaN());
    box.SetGuiFloat(kText2Y, 250.0f);
    strings = Named(Paint(), "GdipDrawString");
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].text, "c-d");
    EXPECT_EQ(strings[0].reals, (std::vector<float>{0.0f, 250.0f, 100.0f, 0.0f}));
}

TEST_F(TesseraRecording, DisplayOffDrawsNothingAtAll) {
    StartFresh();
    box.SetGuiText(kText1, "hidden");
    box.SetGuiInt(kShape, kBoxedEllipse);
    box.SetGuiInt(kDisplay, 0);
    // Not a single call may be recorded, so the display switch has to be tested before the
    // graphics object is created.
    EXPECT_TRUE(Paint().empty());
    box.SetGuiInt(kDisplay, 1);
    // Switching the display on again brings back the text set before, so the pins keep their
    // values while it is off.
    EXPECT_FALSE(Named(Paint(), "GdipDrawString").empty());
}

#else

// ---- real GDI+ under Windows: a few pixels ----

int Red(uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }
// A pixel holds red in bits 16 to 23, green in bits 8 to 15 and blue in the lowest eight.
int Green(uint32_t p) { return static_cast<int>(p >> 8 & 0xFF); }
int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

// These tests go through the real GDI+ and read pixels back. Gradients are checked against limits
// and not exact numbers, with exact colours kept for solid areas and for pixels that nothing may
// touch.
class TesseraPixels : public TesseraTest {
protected:
    // Opaque red fading to opaque blue.
    void StartRedToBlue() {
        StartFresh();
        SetColour(kBackgroundRed, 255, 0, 0, 255);
        SetColour(kShadingRed, 0, 0, 255, 255);
    }
    // Takes the draw area from the target, so a test sets the size once, when it creates the
    // target.
    void Paint(host::DrawTarget& target) {
        Resize(target.Width(), target.Height());
        box.Draw(target.Dc());
    }
};

TEST_F(TesseraPixels, LinearShadingFromTheCornerAndMirroredPastTheFocalPoint) {
    StartRedToBlue();
    host::DrawTarget target(100, 100);
    Paint(target);
    // Pixel (1, 1) is about a hundredth of the way along the gradient and (98, 98) is near its
    // end, so each still shows nearly the pure colour.
    EXPECT_GT(Red(target.Pixel(1, 1)), 240);
    EXPECT_LT(Blue(target.Pixel(1, 1)), 15);
    EXPECT_GT(Blue(target.Pixel(98, 98)), 240);
    EXPECT_LT(Red(target.Pixel(98, 98)), 15);
    // At 50 %: the shading colour at the centre, back to the background at the far corner.
    box.SetGuiInt(kShadingX, 50);
    // The gradient now ends at (50, 50) and the second half runs it backwards. (98, 98) is close
    // to the end of that return and must be nearly red; plain tiling would make it blue.
    box.SetGuiInt(kShadingY, 50);
    host::DrawTarget mirrored(100, 100);
    Paint(mirrored);
    EXPECT_GT(Blue(mirrored.Pixel(50, 50)), 230);
    EXPECT_GT(Red(mirrored.Pixel(98, 98)), 230);
    EXPECT_LT(Blue(mirrored.Pixel(98, 98)), 25);
}

TEST_F(TesseraPixels, CentrePointShadingAndCutCorners) {
    StartRedToBlue();
    box.SetGuiInt(kShadingMode, 1);
    box.SetGuiInt(kShadingX, 50);
    box.SetGuiInt(kShadingY, 50);
    box.SetGuiInt(kShape, kCorner2);
    // The target starts in a colour that the box doesn't use, so an untouched pixel can be told
    // from a painted one.
    host::DrawTarget target(100, 100, 0x123456);
    Paint(target);
    EXPECT_GT(Blue(target.Pixel(50, 50)), 230);  // the shading colour at the focal point
    EXPECT_GT(Red(target.Pixel(50, 1)), 200);    // the background at the outline
    // In the Corner2 table the outline at x = 2 begins at y = 10, so (2, 2) is cut away, as is
    // (97, 97) in the opposite corner. At (12, 12) the outline has already dropped to between 1
    // and 2, so that pixel is inside.
    EXPECT_EQ(target.Pixel(2, 2), 0x123456u);    // outside the cut corner
    EXPECT_EQ(target.Pixel(97, 97), 0x123456u);
    EXPECT_NE(target.Pixel(12, 12), 0x123456u);
}

TEST_F(TesseraPixels, TheBoxedEllipseStandsOnTheSolidBackgroundAtHalfBrightness) {
    StartFresh();
    SetColour(kBackgroundRed, 200, 100, 50, 255);
    SetColour(kShadingRed, 0, 255, 0, 255);
    box.SetGuiInt(kShape, kBoxedEllipse);
    box.SetGuiInt(kShadingMode, 1);
    box.SetGuiInt(kShadingX, 50);
    box.SetGuiInt(kShadingY, 50);
    box.SetGuiInt(kBrightness, 50);
    host::DrawTarget target(100, 100, 0x123456);
    Paint(target);
    // Half of (200, 100, 50) is (100, 50, 25), or 0x643219. The pixels near the corners lie
    // outside the ellipse and show the solid rectangle, so the colour has to match exactly.
    EXPECT_EQ(target.Pixel(1, 1), 0x643219u);  // (100, 50, 25)
    EXPECT_EQ(target.Pixel(98, 2), 0x643219u);
    EXPECT_GT(Green(target.Pixel(50, 50)), 110);  // 127 at the centre
    EXPECT_LT(Red(target.Pixel(50, 50)), 20);
}

// A fresh box draws both texts in its default font (Arial), white, with
// nothing else changed but the text and a black box to see it on.
TEST_F(TesseraPixels, AFreshBoxDrawsEachTextInItsDefaultFont) {
    for (int32_t textPin : {int32_t{kText1}, int32_t{kText2}}) {
        SCOPED_TRACE(textPin);
        host::Host own;
        host::ModuleInstance& fresh = own.Add("QV_Tessera");
        fresh.StartGui(false);
        ASSERT_EQ(fresh.GuiText(textPin == kText1 ? kText1Font : kText2Font), "Arial");
        // Only the three colour channels are set to black; the alphas and the text colours keep
        // their defaults, which are part of what this test checks.
        for (int32_t pin : {int32_t{kBackgroundRed}, int32_t{kShadingRed}}) {
            fresh.SetGuiInt(pin, 0);
            fresh.SetGuiInt(pin + 1, 0);
            fresh.SetGuiInt(pin + 2, 0);
        }
        fresh.SetGuiText(textPin, "MMMM");
        fresh.DrawArea() = SEDrawArea{100, 100};
        host::DrawTarget target(100, 100, 0x123456);
        fresh.Draw(target.Dc());
        int lit = 0;
        // Counts pixels where all three channels are above 128, so faint edge pixels don't count.
        // The target's own 0x123456 stays below that in each channel, so an unpainted target can't
        // pass.
        for (uint32_t pixel : target.Pixels()) lit += Red(pixel) > 128 && Green(pixel) > 128 && Blue(pixel) > 128;
        EXPECT_GT(lit, 20);
    }
}

// A family this system has: a headless Wine may know only what fontconfig offers.
const char* InstalledFamily() {
    // GDI+ has to be running while the font families are looked up, so the session must stay alive
    // for the whole loop.
    platform::gp::Session session;
    for (const char* name : {"Arial", "Liberation Sans", "DejaVu Sans", "Tahoma"}) {
        // Widens the name one character at a time, which is correct only while the names in the
        // list are plain ASCII.
        std::u16string wide(name, name + std::char_traits<char>::length(name));
        // The result points to a string literal, so it stays valid after the session has ended.
        // The first family found wins, and null tells the caller to skip its test.
        if (platform::gp::FontFamily(wide.c_str())) return name;
    }
    return nullptr;
}

// Wine's GDI+ stopped the process on some texts whose corner lay near the
// float limits.
TEST_F(TesseraPixels, ATextFarOutsideTheBoxLeavesTheBoxAsItIs) {
    const char* family = InstalledFamily();
    if (!family) GTEST_SKIP() << "no font family to draw with";
    StartFresh();
    // Both ends of the gradient are opaque black, which gives the box one flat colour and makes
    // the exact comparison below possible.
    SetColour(kBackgroundRed, 0, 0, 0, 255);
    SetColour(kShadingRed, 0, 0, 0, 255);
    box.SetGuiText(kText1Font, family);
    for (const char* text : {"a-b", "a*b", "383*389*274"}) {
        box.SetGuiText(kText1, text);
        // All three positions are far beyond the million pixels at which a coordinate is held, two
        // below the box and one above it.
        for (float y : {3.0e38f, -3.0e38f, 1.0e10f}) {
            box.SetGuiFloat(kText1Y, y);
            host::DrawTarget target(100, 100, 0x123456);
            Paint(target);
            // Black proves both that the box was painted over the target's colour and that no part
            // of the text reached its middle.
            EXPECT_EQ(target.Pixel(50, 50), 0u) << text << " at " << y;
        }
    }
}

TEST_F(TesseraPixels, TextIsDrawnOverTheBoxAndDisplayOffDrawsNothing) {
    const char* family = InstalledFamily();
    if (!family) GTEST_SKIP() << "no font family to draw with";
    StartFresh();
    SetColour(kBackgroundRed, 0, 0, 0, 255);
    SetColour(kShadingRed, 0, 0, 0, 255);
    box.SetGuiText(kText1Font, family);
    box.SetGuiText(kText1, "MMMM");
    box.SetGuiInt(kText1Size, 30);
    host::DrawTarget target(100, 100, 0x123456);
    Paint(target);
    int lit = 0;
    // Only pure white counts, and only in the top 40 rows, where a text of size 30 at position 0
    // stands.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 100; ++x) lit += target.Pixel(x, y) == 0xFFFFFFu;
    EXPECT_GT(lit, 50);
    EXPECT_EQ(target.Pixel(50, 90), 0u);  // below the text: the black box

    box.SetGuiInt(kDisplay, 0);
    // A new target, since the first one still shows the box. With the display off, every pixel
    // must keep the starting colour.
    host::DrawTarget hidden(100, 100, 0x123456);
    Paint(hidden);
    // ASSERT ends the test at the first wrong pixel, where EXPECT could report up to 10000 of
    // them.
    for (uint32_t pixel : hidden.Pixels()) ASSERT_EQ(pixel, 0x123456u);
}

#endif

}  // namespace
