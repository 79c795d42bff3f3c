// The drawing layer through its wrappers: failures as the system's library
// reports them on both targets; on Linux the recording itself.
#include <gtest/gtest.h>

#include "draw_target.h"
#include "draw/gdi_objects.h"
#include "draw/gdiplus_objects.h"
#include "gui/shading.h"

#if !defined(_WIN32)
#include "draw/recording/recorder.h"
namespace rec = platform::recording;
#endif

namespace gp = platform::gp;

namespace {

// A gradient needs two distinct points. Creation between equal ones fails, and the wrapper then
// tests false and answers its later calls with the same status instead of passing on a null brush.
TEST(Gdiplus, ALineGradientBetweenEqualPointsFails) {
    // The session is declared first and so is destroyed last: GDI+ calls outside a session are
    // refused, and that includes the deletions made by the wrappers.
    gp::Session session;
    ASSERT_EQ(session.Status(), Gdiplus::Ok);
    gp::LineGradientBrush degenerate(gp::Point(5, 7), gp::Point(5, 7), 0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(degenerate.Status(), Gdiplus::OutOfMemory);
    EXPECT_FALSE(degenerate);
    EXPECT_EQ(degenerate.SetWrapMode(Gdiplus::WrapModeTileFlipX), Gdiplus::OutOfMemory);
    // The helper hands the same failure on to its caller as an empty brush; it puts no substitute
    // in its place.
    gp::LineGradientBrush shading = platform::MakeShadingBrush(gp::Point(3, 3), gp::Point(3, 3), 1, 2);
    EXPECT_FALSE(shading);
    // The counterpart: a distance along x alone is enough for a gradient, so the failures above
    // come from the equal points.
    gp::LineGradientBrush fine(gp::Point(0, 0), gp::Point(10, 0), 0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(fine.Status(), Gdiplus::Ok);
    EXPECT_EQ(fine.SetWrapMode(Gdiplus::WrapModeTileFlipX), Gdiplus::Ok);
}

// Follows one failure down the chain: no family gives an empty font, the empty font makes
// DrawString fail, and the failed call leaves the target as it was.
TEST(Gdiplus, AnUnknownFontFamilyFailsAndItsFontIsEmpty) {
    gp::Session session;
    gp::FontFamily missing(u"No Such Family Qv");
    EXPECT_EQ(missing.Status(), Gdiplus::FontFamilyNotFound);
    EXPECT_FALSE(missing);
    gp::Font font(missing, 10.0f, 0);
    EXPECT_FALSE(font);
    host::DrawTarget target(20, 20);
    gp::Graphics graphics(target.Dc());
    ASSERT_TRUE(graphics);
    gp::SolidBrush ink(0xFFFFFFFFu);
    // The exact status is left open here; what counts is that the empty font is reported and does
    // not crash the call.
    EXPECT_NE(graphics.DrawString(u"x", 1, font, 0, 0, 20, 0, nullptr, ink), Gdiplus::Ok);
    EXPECT_EQ(target.Pixel(5, 5), 0u);
}

// A graphics object remembers the text hint set on it; a fresh one, like
// another graphics object, still has the default.
TEST(Gdiplus, TheTextHintIsKeptPerGraphicsObject) {
    gp::Session session;
    host::DrawTarget target(10, 10);
    gp::Graphics graphics(target.Dc());
    ASSERT_TRUE(graphics);
    // The default is read from a fresh object rather than written down as a constant, so the test
    // holds whatever the default is on the target.
    const Gdiplus::TextRenderingHint fresh = graphics.TextHint();
    EXPECT_EQ(graphics.SetTextHint(Gdiplus::TextRenderingHintAntiAlias), Gdiplus::Ok);
    EXPECT_EQ(graphics.TextHint(), Gdiplus::TextRenderingHintAntiAlias);
    // Made on the same device context while the first object is still alive, which shows that the
    // hint belongs to the object and not to the context.
    gp::Graphics other(target.Dc());
    EXPECT_EQ(other.TextHint(), fresh);
}

// GDI fills a rectangle given bottom-up too: the right and bottom edges stay
// the exclusive ones, so rows from bottom + 1 to top are filled.
TEST(Gdi, FillRectExcludesTheRightAndBottomEdgesEvenUpsideDown) {
    host::DrawTarget target(10, 10);
    {
        // GDI colours hold red in the low byte, while Pixel answers with red in the high byte, so
        // 0x0000FF here is read back as 0xFF0000 below.
        platform::GdiBrush brush = platform::MakeSolidBrush(0x0000FF);  // red as a GDI colour
        // Left 2, top 8, right 6, bottom 3: columns 2 to 5 and rows 4 to 8 get filled.
        const RECT upsideDown{2, 8, 6, 3};
        EXPECT_NE(FillRect(target.Dc(), &upsideDown, brush.Get()), 0);
    }
    // The two red pixels are opposite corners of the filled area. The four pixels that must stay 0
    // lie one step outside each side: row 3 is the excluded bottom edge, row 9 is past the top,
    // column 6 is the excluded right edge and column 1 is left of the area.
    EXPECT_EQ(target.Pixel(2, 4), 0xFF0000u);
    EXPECT_EQ(target.Pixel(5, 8), 0xFF0000u);
    EXPECT_EQ(target.Pixel(4, 3), 0u);
    EXPECT_EQ(target.Pixel(4, 9), 0u);
    EXPECT_EQ(target.Pixel(6, 5), 0u);
    EXPECT_EQ(target.Pixel(1, 5), 0u);
    {
        platform::GdiBrush brush = platform::MakeSolidBrush(0x00FF00);
        // The right way up, two wide and one high: (0,0) and (1,0) are filled, while column 2 and
        // row 1 are the excluded edges.
        const RECT plain{0, 0, 2, 1};
        FillRect(target.Dc(), &plain, brush.Get());
    }
    EXPECT_EQ(target.Pixel(1, 0), 0x00FF00u);
    EXPECT_EQ(target.Pixel(2, 0), 0u);
    EXPECT_EQ(target.Pixel(0, 1), 0u);
}

TEST(Gdiplus, SolidFillsBlendByAlpha) {
    gp::Session session;
    host::DrawTarget target(10, 10, 0x000000);
    {
        gp::Graphics graphics(target.Dc());
        gp::SolidBrush opaque(0xFF00FF00u);
        gp::SolidBrush half(0x80FFFFFFu);
        EXPECT_EQ(graphics.FillRectangle(opaque, 0, 0, 5, 10), Gdiplus::Ok);
        EXPECT_EQ(graphics.FillRectangle(half, 5, 0, 5, 10), Gdiplus::Ok);
    }
    EXPECT_EQ(target.Pixel(1, 1), 0x00FF00u);
    const uint32_t grey = target.Pixel(7, 7);
    // Alpha 0x80 is 128 of 255, so white over black gives 255 * 128 / 255 = 128, or 0x80. The
    // tolerance of 2 leaves room for different rounding in the blend.
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 0x80, 2);
    // The shift binds tighter than the mask, so this compares the red byte with the blue one;
    // equal bytes mean that the blend did not tint the colour.
    EXPECT_EQ(grey >> 16 & 0xFF, grey & 0xFF);
}

#if !defined(_WIN32)

// The call list is shared by the whole process. It is emptied before each test, because the tests
// index it from the first call, and again afterwards so that nothing is carried over.
class Recording : public ::testing::Test {
protected:
    Recording() { rec::ClearCalls(); }
    ~Recording() override { rec::ClearCalls(); }
};

TEST_F(Recording, GdiCallsWithTheirParametersAndObjectsCountedUntilDeleted) {
    rec::Surface surface(50, 40);
    // The count is taken as a baseline, so objects that exist already do not disturb the
    // comparisons below.
    const int32_t live = rec::LiveObjects();
    {
        platform::GdiPen pen = platform::MakeSolidPen(3, 0x123456);
        platform::GdiBrush brush = platform::MakeSolidBrush(0x00FF00);
        platform::GdiFont font = platform::MakeFont(-10, "Terminal");
        EXPECT_EQ(rec::LiveObjects(), live + 3);
        EXPECT_EQ(rec::LiveObjects(rec::ObjectKind::GdiPen), 1);
        // Each selection is declared after the object it selects. Destruction runs in reverse, so
        // the old object is back in the context before the selected one is deleted; GDI does not
        // delete an object that is still selected.
        platform::GdiSelection penSelected(surface.Dc(), pen.Get());
        platform::GdiSelection brushSelected(surface.Dc(), brush.Get());
        const POINT triangle[3] = {{1, 2}, {30, 2}, {15, 20}};
        Polygon(surface.Dc(), triangle, 3);
        MoveToEx(surface.Dc(), 0, 39, nullptr);
        LineTo(surface.Dc(), 50, 39);
        platform::GdiSelection fontSelected(surface.Dc(), font.Get());
        SetBkMode(surface.Dc(), TRANSPARENT);
        SetTextAlign(surface.Dc(), TA_CENTER | TA_TOP);
        TextOutA(surface.Dc(), 25, 0, "Preset  1", 9);
    }
    EXPECT_EQ(rec::LiveObjects(), live);

    const auto pens = rec::CallsNamed("CreatePen");
    ASSERT_EQ(pens.size(), 1u);
    EXPECT_EQ(pens[0].ints, (std::vector<int64_t>{PS_SOLID, 3, 0x123456}));
    const auto fonts = rec::CallsNamed("CreateFontIndirectA");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].ints.at(0), -10);
    EXPECT_EQ(fonts[0].text, "Terminal");

    const auto polygons = rec::CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].surface, surface.Id());
    const int32_t brushId = rec::CallsNamed("CreateSolidBrush").at(0).created;
    // A drawing call records the ids of the objects selected at that moment, the pen before the
    // brush, so they can be matched with the ids their creation calls returned.
    EXPECT_EQ(polygons[0].objects, (std::vector<int32_t>{pens[0].created, brushId}));
    ASSERT_EQ(polygons[0].points.size(), 3u);
    EXPECT_EQ(polygons[0].points[2].x, 15);
    EXPECT_EQ(polygons[0].points[2].y, 20);
    const auto lines = rec::CallsNamed("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    // The record holds the start as well as the end: 0, 39 is the position set by MoveToEx, which
    // LineTo itself is not given.
    EXPECT_EQ(lines[0].ints, (std::vector<int64_t>{0, 39, 50, 39}));
    const auto texts = rec::CallsNamed("TextOutA");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Preset  1");
    EXPECT_EQ(texts[0].objects.at(0), fonts[0].created);
    // State set by earlier calls is recorded with the text: background mode and alignment follow
    // the position and the length 9. TA_TOP is 0, so TA_CENTER alone remains of the two flags.
    EXPECT_EQ(texts[0].ints, (std::vector<int64_t>{25, 0, 9, 0, TRANSPARENT, TA_CENTER}));

    // The selections were undone before the objects went: the stock objects are back.
    const auto selections = rec::CallsNamed("SelectObject");
    // Three selections and three restorations. Index 3 is the first restoration, and it concerns
    // the font because the font was selected last.
    ASSERT_EQ(selections.size(), 6u);
    EXPECT_EQ(selections[3].objects.at(0), 0);  // the stock font, put back first
    const auto deletions = rec::CallsNamed("DeleteObject");
    ASSERT_EQ(deletions.size(), 3u);
    for (const auto& deletion : deletions) EXPECT_EQ(deletion.result, 1);
    // The order in the list is the order of the calls.
    const auto& calls = rec::Calls();
    // This also shows that creating the surface adds no call to the list.
    EXPECT_EQ(calls.front().name, "CreatePen");
    EXPECT_EQ(calls.back().name, "DeleteObject");
}

TEST_F(Recording, GdiplusCallsWithTheirParameters) {
    rec::Surface surface(80, 60);
    // The counts in this test are absolute, so no session may be left open by an earlier test.
    ASSERT_EQ(rec::GdiplusSessions(), 0);
    {
        gp::Session session;
        EXPECT_EQ(rec::GdiplusSessions(), 1);
        gp::Graphics graphics(surface.Dc());
        graphics.SetHighQuality();
        gp::LineGradientBrush gradient(gp::Point(0, 0), gp::Point(40, 30), 0xFF102030u, 0x80FFFFFFu);
        gradient.SetWrapMode(Gdiplus::WrapModeTileFlipX);
        graphics.FillRectangle(gradient, 1, 2, 3, 4);
        gp::Path path;
        path.AddEllipse(0, 0, 80, 60);
        gp::PathGradientBrush radial(path);
        // An ellipse is stored as four Bézier curves: one start point and three more points for
        // each curve, 1 + 4 * 3 = 13.
        EXPECT_EQ(radial.PointCount(), 13);
        radial.SetCenterColour(0xFFFF0000u);
        EXPECT_EQ(radial.SetSurroundColour(0xFF0000FFu), Gdiplus::Ok);
        radial.SetCenterPoint(gp::Point(40, 30));
        graphics.FillEllipse(radial, 0, 0, 80, 60);
        gp::Pen pen(0xFF00FF00u, 2.0f);
        const gp::Point curve[3] = {gp::Point(0, 10), gp::Point(5, 0), gp::Point(10, 10)};
        graphics.DrawCurve(pen, curve, 3, 0.0f);
        gp::FontFamily family(u"Arial");
        gp::Font font(family, 10.0f, 4);
        gp::StringFormat format;
        format.SetAlign(Gdiplus::StringAlignmentCenter);
        graphics.DrawString(u"Gr\u00FC\u00DFe", -1, font, 0, 0, 80, 0, &format, gradient);
        // Graphics, two gradients, path, pen, family, font and format make eight; the session is
        // counted separately.
        EXPECT_EQ(rec::LiveObjects(), 8);
    }
    EXPECT_EQ(rec::LiveObjects(), 0);
    EXPECT_EQ(rec::GdiplusSessions(), 0);

    const auto smoothing = rec::CallsNamed("GdipSetSmoothingMode");
    ASSERT_EQ(smoothing.size(), 1u);
    EXPECT_EQ(smoothing[0].ints.at(0), Gdiplus::SmoothingModeAntiAlias);
    EXPECT_EQ(rec::CallsNamed("GdipSetPixelOffsetMode")[0].ints.at(0), Gdiplus::PixelOffsetModeHighQuality);
    EXPECT_EQ(rec::CallsNamed("GdipSetInterpolationMode")[0].ints.at(0), Gdiplus::InterpolationModeHighQualityBicubic);
    const auto lineBrush = rec::CallsNamed("GdipCreateLineBrushI");
    ASSERT_EQ(lineBrush.size(), 1u);
    // The brush is created with plain tiling. The flipped mode set on it afterwards shows up as a
    // call of its own, not as a change to this record.
    EXPECT_EQ(lineBrush[0].ints, (std::vector<int64_t>{0xFF102030, 0x80FFFFFF, Gdiplus::WrapModeTile}));
    ASSERT_EQ(lineBrush[0].points.size(), 2u);
    EXPECT_EQ(lineBrush[0].points[1].x, 40);
    EXPECT_EQ(rec::CallsNamed("GdipSetLineWrapMode")[0].ints.at(0), Gdiplus::WrapModeTileFlipX);
    const auto fill = rec::CallsNamed("GdipFillRectangleI");
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].surface, surface.Id());
    EXPECT_EQ(fill[0].objects.at(1), lineBrush[0].created);
    EXPECT_EQ(fill[0].ints, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(rec::CallsNamed("GdipSetPathGradientSurroundColorsWithCount")[0].ints,
              (std::vector<int64_t>{0xFF0000FF}));
    const auto curve = rec::CallsNamed("GdipDrawCurve2I");
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].reals, (std::vector<float>{0.0f}));
    EXPECT_EQ(curve[0].points.size(), 3u);
    const auto pen = rec::CallsNamed("GdipCreatePen1");
    EXPECT_EQ(pen[0].ints, (std::vector<int64_t>{0xFF00FF00, Gdiplus::UnitWorld}));
    EXPECT_EQ(pen[0].reals, (std::vector<float>{2.0f}));
    const auto font = rec::CallsNamed("GdipCreateFont");
    // The font size is in pixels, while the pen width above is in world units.
    EXPECT_EQ(font[0].ints, (std::vector<int64_t>{4, Gdiplus::UnitPixel}));
    EXPECT_EQ(font[0].text, "Arial");
    const auto text = rec::CallsNamed("GdipDrawString");
    ASSERT_EQ(text.size(), 1u);
    // Recorded text is UTF-8, though it was passed as UTF-16 with length -1. The literal is split
    // because the hex escape would otherwise take the following e as another digit.
    EXPECT_EQ(text[0].text, "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_EQ(text[0].reals, (std::vector<float>{0, 0, 80, 0}));
    EXPECT_EQ(text[0].result, Gdiplus::Ok);
}

TEST_F(Recording, FailuresAsTheSystemReportsThem) {
    rec::Surface surface(10, 10);
    Gdiplus::GpSolidFill* brush = nullptr;
    // This has to come before the session is made: the same function answers with a different
    // status once GDI+ is running.
    EXPECT_EQ(Gdiplus::DllExports::GdipCreateSolidFill(0, &brush), Gdiplus::GdiplusNotInitialized);
    gp::Session session;
    EXPECT_EQ(Gdiplus::DllExports::GdipCreateSolidFill(0, nullptr), Gdiplus::InvalidParameter);
    EXPECT_EQ(Gdiplus::DllExports::GdipDeleteBrush(nullptr), Gdiplus::InvalidParameter);
    EXPECT_EQ(DeleteObject(nullptr), 0);
    gp::Path empty;
    gp::PathGradientBrush radial(empty);
    // A path without points gives the gradient nothing to span, so creation fails; two points, as
    // below, are enough.
    EXPECT_EQ(radial.Status(), Gdiplus::OutOfMemory);
    gp::Path line;
    const gp::Point two[2] = {gp::Point(0, 0), gp::Point(5, 5)};
    line.AddLines(two, 2);
    gp::PathGradientBrush fromLine(line);
    ASSERT_TRUE(fromLine);
    // The path has two points, so three surround colours are one too many. The count is passed by
    // address, hence the variable.
    int32_t tooMany = 3;
    const Gdiplus::ARGB colours[3] = {1, 2, 3};
    EXPECT_EQ(Gdiplus::DllExports::GdipSetPathGradientSurroundColorsWithCount(fromLine.Typed(), colours, &tooMany),
              Gdiplus::InvalidParameter);
    // The failed gradient adds nothing to the count, nor do the refused calls.
    EXPECT_EQ(rec::LiveObjects(), 3);  // the two paths and the gradient
}

// A refused call is still in the display list with what it was asked to do.
TEST_F(Recording, RefusedGdiCallsKeepTheirParameters) {
    rec::Surface surface(10, 10);
    const RECT box{1, 2, 3, 4};
    EXPECT_EQ(FillRect(surface.Dc(), &box, nullptr), 0);
    const POINT one[1] = {{7, 8}};
    // One point makes neither a polygon nor a line, yet the point must still be found in the
    // record.
    EXPECT_EQ(Polygon(surface.Dc(), one, 1), 0);
    EXPECT_EQ(Polyline(surface.Dc(), one, 1), 0);
    EXPECT_EQ(TextOutA(surface.Dc(), 5, 6, "x", -1), 0);

    const auto fills = rec::CallsNamed("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].result, 0);
    EXPECT_EQ(fills[0].ints, (std::vector<int64_t>{1, 2, 3, 4}));
    for (const char* name : {"Polygon", "Polyline"}) {
        const auto calls = rec::CallsNamed(name);
        ASSERT_EQ(calls.size(), 1u) << name;
        ASSERT_EQ(calls[0].points.size(), 1u) << name;
        EXPECT_EQ(calls[0].points[0].x, 7) << name;
        EXPECT_EQ(calls[0].points[0].y, 8) << name;
    }
    const auto texts = rec::CallsNamed("TextOutA");
    ASSERT_EQ(texts.size(), 1u);
    // A refused TextOutA records just the position and length it was given, without the drawing
    // state that a successful call adds.
    EXPECT_EQ(texts[0].ints, (std::vector<int64_t>{5, 6, -1}));
}

#endif

}  // namespace
