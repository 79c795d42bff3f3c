// A panel that draws through the platform layer, driven by the host: the
// GUI helpers' rules, the two drawing paths and the host's panel file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "draw_target.h"
#include "host.h"
#include "panel.h"
#include "kernel/test_hooks_provider.h"
#include "gui/colour_pins.h"
#include "test_panel_pins.h"

#if !defined(_WIN32)
#include "draw/recording/recorder.h"
namespace rec = platform::recording;
#endif

using namespace test_panel;

namespace {

// Compose keeps the low eight bits of each pin, so 0x112 gives red 0x12 and 0x178 gives alpha
// 0x78. The same channels then come out in two byte orders: blue, green, red for GDI and alpha,
// red, green, blue for GDI+.
TEST(PinColour, ComposesBothFormsAndSwitchesOff) {
    platform::PinColour colour({0, 1, 2, 3}, platform::Switchable::Yes);
    EXPECT_EQ(colour.argb, platform::kArgbUnread);  // before the pins are read
    colour.red = 0x112;
    colour.green = 0x34;
    colour.blue = 0x56;
    colour.alpha = 0x178;
    colour.Compose();
    EXPECT_EQ(colour.gdi, 0x563412u);
    EXPECT_EQ(colour.argb, 0x78123456u);
    // One channel at -1 is enough to switch the whole colour off, and both forms must then hold
    // their off value, whatever the other three pins say.
    colour.green = -1;
    colour.Compose();
    EXPECT_TRUE(colour.IsOff());
    EXPECT_EQ(colour.gdi, platform::kGdiColourOff);
    EXPECT_EQ(colour.argb, 0u);
    // With Switchable::No a -1 is masked like any other number: its low eight bits are 0xFF, so
    // red is full and the colour stays on.
    platform::PinColour fixed({0, 1, 2}, platform::Switchable::No);
    fixed.red = -1;
    fixed.Compose();
    EXPECT_FALSE(fixed.IsOff());
    EXPECT_EQ(fixed.gdi, 0x0000FFu);
    EXPECT_EQ(fixed.argb, 0xFFFF0000u);  // no alpha pin: opaque
}

// Gives each test a new host with one tp_panel instance. The GUI is not started here, because some
// tests must set pins before StartGui and others after it.
class PanelTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so host must stay declared above
    // module: Add needs a constructed host.
    PanelTest() : module(host.Add("tp_panel")) {}

    // Relies on the four pins of a colour lying next to each other in the order red, green, blue,
    // alpha, as the Pin enum lists them.
    void SetColour(int32_t firstPin, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
        module.SetGuiInt(firstPin, red);
        module.SetGuiInt(firstPin + 1, green);
        module.SetGuiInt(firstPin + 2, blue);
        module.SetGuiInt(firstPin + 3, alpha);
    }

    // Red background, blue box shaded towards green, as the test panel shows them.
    void StartColoured(int32_t fxMode) {
        // The GUI is started before the pins are set, so the colours reach the panel through
        // OnGuiPinChanged and not through the reads in OnGuiStart.
        module.StartGui(false);
        SetColour(kBackgroundRed, 255, 0, 0, 255);
        SetColour(kBoxRed, 0, 0, 255, 255);
        SetColour(kShadingRed, 0, 255, 0, 255);
        module.SetGuiInt(kFxMode, fxMode);
    }

    host::Host host;
    // Bound to the instance that host.Add returned; the fixture does not delete it, and it must
    // not be used once host is gone.
    host::ModuleInstance& module;
};

// OnGuiStart holds an OwnWrites scope while it writes the percentages and the tick, so
// OnGuiPinChanged returns before it can ask for a redraw. The width comes from the size request in
// the GUI object's constructor.
TEST_F(PanelTest, StartWritesShadingDefaultsWithoutHearingItsOwnWrites) {
    module.StartGui(false);
    EXPECT_EQ(module.GuiInt(kShadingX), 100);
    EXPECT_EQ(module.GuiInt(kShadingY), 100);
    EXPECT_EQ(module.RedrawRequests(), 0);  // the echoes of its own writes were ignored
    EXPECT_EQ(module.PanelWidth(), 120);
}

// The test's hooks reach the plug-in's own copy of the kernel services.
TEST_F(PanelTest, TheTestHooksReachInsideThePlugin) {
    // The tick must be fixed before StartGui, because OnGuiStart reads it once and writes it to
    // the pin. The chosen value fits in a positive int32_t, so the pin compares equal without a
    // change of sign.
    platform::testing::SetTickCount(0x7FFF1234u);
    module.StartGui(false);
    platform::testing::ReleaseTickCount();
    EXPECT_EQ(module.GuiInt(kTick), 0x7FFF1234);
    // The list of boxes is shared by all tests in the process, so it is emptied first; otherwise
    // the count of one below could include an older box.
    platform::testing::ClearWarningBoxes();
    module.SetGuiText(kWarning, "careful");
    ASSERT_EQ(platform::testing::WarningBoxes().size(), 1u);
    EXPECT_EQ(platform::testing::WarningBoxes()[0].caption, "Test Panel - Warning");
    EXPECT_EQ(platform::testing::WarningBoxes()[0].text, "careful");
    platform::testing::ClearWarningBoxes();
}

// Zero is a valid percentage and must not be taken for "not set": a start that treated it so would
// put 100 in the pin, as the plain start does.
TEST_F(PanelTest, ShadingPercentagesSetBeforeStartStay) {
    module.SetGuiInt(kShadingX, 0, false);
    module.SetGuiInt(kShadingY, 40, false);
    module.StartGui(true);
    EXPECT_EQ(module.GuiInt(kShadingX), 0);
    EXPECT_EQ(module.GuiInt(kShadingY), 40);
}

// Each pin change calls RedrawCounter::Request, but one that is already waiting swallows the later
// ones. Three changes give one request, Draw clears the waiting state through Painted, and the
// next two changes add one more, which makes two.
TEST_F(PanelTest, RedrawRequestsAreCoalescedUntilThePaint) {
    module.StartGui(false);
    module.SetGuiInt(kBoxRed, 10);
    module.SetGuiInt(kBoxGreen, 20);
    module.SetGuiInt(kFxMode, 1);
    EXPECT_EQ(module.RedrawRequests(), 1);
    host::DrawTarget target(120, 60);
    module.Draw(target.Dc());
    module.SetGuiInt(kBoxBlue, 30);
    module.SetGuiInt(kBoxBlue, 31);
    EXPECT_EQ(module.RedrawRequests(), 2);
}

#if defined(_WIN32)

// Real GDI and GDI+: a few pixels of the painted panel.
TEST_F(PanelTest, GdiPathPaintsOpaqueColours) {
    StartColoured(0);
    module.SetGuiInt(kBackgroundAlpha, 0);  // alpha is ignored on the GDI path
    host::DrawTarget target(120, 60);
    // OnDraw takes its width and height from this area, not from the target. With 120 by 60 the
    // box runs from 30 to 90 across and from 15 to 45 down, so (3, 3) is bare background and (60,
    // 30) is the box's middle.
    module.DrawArea() = SEDrawArea{120, 60};
    module.Draw(target.Dc());
    EXPECT_EQ(target.Pixel(3, 3), 0xFF0000u);
    EXPECT_EQ(target.Pixel(60, 30), 0x0000FFu);  // inside the box
    EXPECT_EQ(target.Pixel(60, 59), 0x0000FFu);  // the bottom line
}

// Mode 1 takes the GDI+ path, where alpha counts. The shading percentages are 100 from the start,
// so the gradient runs from the box's top-left corner to its bottom-right one.
TEST_F(PanelTest, GdiplusPathBlendsAndShades) {
    StartColoured(1);
    module.SetGuiInt(kBackgroundAlpha, 128);
    host::DrawTarget target(120, 60, 0x000000);
    module.DrawArea() = SEDrawArea{120, 60};
    module.Draw(target.Dc());
    const uint32_t background = target.Pixel(3, 3);
    // 255 * 128 / 255 is 128; the tolerance of 3 leaves room for rounding in the blend.
    EXPECT_NEAR(static_cast<int>(background >> 16), 128, 3);  // half red over black
    EXPECT_EQ(background & 0xFFFF, 0u);
    const uint32_t nearStart = target.Pixel(31, 16);  // the box's top-left: its own colour
    // One pixel inside the corner the gradient has barely begun, so blue is a little under 255. A
    // threshold is used because the exact value depends on how GDI+ interpolates.
    EXPECT_GT(nearStart & 0xFF, 200u);
    const uint32_t nearEnd = target.Pixel(88, 43);  // its bottom-right: the shading colour
    EXPECT_GT(nearEnd >> 8 & 0xFF, 200u);
}

// Here green alone is -1. The fill is skipped, so the colour the target was created with must show
// through unchanged.
TEST_F(PanelTest, ASwitchedOffBackgroundIsNotPainted) {
    StartColoured(2);
    module.SetGuiInt(kBackgroundGreen, -1);
    host::DrawTarget target(120, 60, 0x123456);
    module.DrawArea() = SEDrawArea{120, 60};
    module.Draw(target.Dc());
    EXPECT_EQ(target.Pixel(3, 3), 0x123456u);
}

#else

// The recording: which calls, with which colours, and nothing left alive.
class PanelRecording : public PanelTest {
protected:
    // Runs after the PanelTest constructor, so calls recorded while the host added the module are
    // dropped as well.
    PanelRecording() { rec::ClearCalls(); }
    // Runs before the host member is destroyed. Anything recorded during that teardown remains
    // until the next clear, which the next fixture's constructor does.
    ~PanelRecording() override { rec::ClearCalls(); }
};

// Draws the same pins on both paths. 300 is 0x12C and so becomes 0x2C, 0x1FF becomes 0xFF, and the
// box's blue of -1 becomes 0xFF.
TEST_F(PanelRecording, ColoursTakeTheLowEightBitsOfEachPin) {
    module.StartGui(false);
    SetColour(kBackgroundRed, 300, 2, 3, 0x1FF);
    SetColour(kBoxRed, 7, 8, -1, 64);  // the box cannot be switched off: -1 acts as 255
    host::DrawTarget target(120, 60);
    rec::ClearCalls();
    module.Draw(target.Dc());
    // DrawGdi makes the background brush first and the box brush second, and the indices below
    // depend on that order. Neither value carries alpha.
    const auto brushes = rec::CallsNamed("CreateSolidBrush");
    ASSERT_EQ(brushes.size(), 2u);
    EXPECT_EQ(brushes[0].ints.at(0), 0x03022C);  // R | G << 8 | B << 16
    EXPECT_EQ(brushes[1].ints.at(0), 0xFF0807);
    // The pins keep their values; changing the mode alone sends the next Draw down the GDI+ path.
    // The calls are cleared so that the lists below hold just that second painting.
    module.SetGuiInt(kFxMode, 1);
    rec::ClearCalls();
    module.Draw(target.Dc());
    const auto fills = rec::CallsNamed("GdipCreateSolidFill");
    // The background is the first solid fill. More are allowed, since a box that falls back to a
    // solid brush makes another one.
    ASSERT_GE(fills.size(), 1u);
    EXPECT_EQ(fills[0].ints.at(0), 0xFF2C0203);  // A << 24 | R << 16 | G << 8 | B
    const auto gradient = rec::CallsNamed("GdipCreateLineBrushI");
    ASSERT_EQ(gradient.size(), 1u);
    // The gradient's first colour is the box's own: alpha 64 is 0x40, followed by 7, 8 and 0xFF.
    EXPECT_EQ(gradient[0].ints.at(0), 0x400708FF);
}

TEST_F(PanelRecording, GdiPathCallsAndNoObjectLeft) {
    StartColoured(0);
    module.SetGuiText(kCaption, "Level 3");
    host::DrawTarget target(120, 60);
    // Counted after the target exists, so the target's own objects belong to the baseline and just
    // what Draw leaves behind can change the number.
    const int32_t live = rec::LiveObjects();
    rec::ClearCalls();
    module.DrawArea() = SEDrawArea{120, 60};
    module.Draw(target.Dc());
    EXPECT_EQ(rec::LiveObjects(), live);
    const auto rect = rec::CallsNamed("FillRect");
    // FillRect is used for the background alone; the box is drawn with Polygon, so one call is
    // expected.
    ASSERT_EQ(rect.size(), 1u);
    EXPECT_EQ(rect[0].ints, (std::vector<int64_t>{0, 0, 120, 60}));
    // Background and box must land on the same surface, the one behind the DC that was passed to
    // Draw.
    EXPECT_EQ(rect[0].surface, rec::CallsNamed("Polygon").at(0).surface);
    const auto text = rec::CallsNamed("TextOutA");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "Level 3");
    // The text is centred on its x position, so x is half the width of 120.
    EXPECT_EQ(text[0].ints.at(0), 60);
    EXPECT_EQ(rec::CallsNamed("SetTextAlign").back().ints.at(0), 0);  // put back
    EXPECT_EQ(target.Pixel(3, 3), 0xFF0000u);
    // Mode 0 must not touch GDI+ at all; a smoothing call would show that the wrong path was
    // chosen.
    EXPECT_TRUE(rec::CallsNamed("GdipSetSmoothingMode").empty());
}

// Mode 2 adds antialiasing through ApplyFxQuality. Index 0 is checked because that call comes
// before anything is drawn, while SetDefaultQuality may set the mode again for the caption.
TEST_F(PanelRecording, GdiplusPathWithQualityAndShadingAndNoObjectLeft) {
    StartColoured(2);
    module.SetGuiInt(kShadingX, 50);
    module.SetGuiText(kCaption, "x");
    host::DrawTarget target(120, 60);
    const int32_t live = rec::LiveObjects();
    rec::ClearCalls();
    module.DrawArea() = SEDrawArea{120, 60};
    module.Draw(target.Dc());
    EXPECT_EQ(rec::LiveObjects(), live);
    EXPECT_EQ(rec::CallsNamed("GdipSetSmoothingMode").at(0).ints.at(0), Gdiplus::SmoothingModeAntiAlias);
    const auto gradient = rec::CallsNamed("GdipCreateLineBrushI");
    ASSERT_EQ(gradient.size(), 1u);
    ASSERT_EQ(gradient[0].points.size(), 2u);
    EXPECT_EQ(gradient[0].points[0].x, 30);  // the box's corner
    // X is 50 percent of the box's width of 60, so the end lies at 30 + 30 = 60. Y keeps its start
    // value of 100 percent, which gives 15 + 30 = 45.
    EXPECT_EQ(gradient[0].points[1].x, 30 + 60 * 50 / 100);
    EXPECT_EQ(gradient[0].points[1].y, 15 + 30);
    EXPECT_EQ(rec::CallsNamed("GdipSetLineWrapMode").at(0).ints.at(0), Gdiplus::WrapModeTileFlipX);
    EXPECT_EQ(rec::CallsNamed("GdipDrawString").at(0).text, "x");
    EXPECT_EQ(target.Pixel(3, 3), 0xFF0000u);
}

// With both percentages at 0 the end point equals the start point whatever the box's size. GDI+
// refuses such a gradient with OutOfMemory, and DrawGdiplus then fills the box with a solid brush.
// The two fills are the background and that box.
TEST_F(PanelRecording, ADegenerateShadingFallsBackToASolidBox) {
    StartColoured(1);
    module.SetGuiInt(kShadingX, 0);
    module.SetGuiInt(kShadingY, 0);
    host::DrawTarget target(120, 60);
    rec::ClearCalls();
    module.Draw(target.Dc());
    EXPECT_EQ(rec::CallsNamed("GdipCreateLineBrushI").at(0).result, Gdiplus::OutOfMemory);
    EXPECT_EQ(rec::CallsNamed("GdipFillRectangleI").size(), 2u);
}

// The session is a member of the GUI object, so the count must rise with StartGui and fall back
// with ShutdownGui. It is compared with a count taken beforehand because other GUI objects in the
// process may hold sessions of their own.
TEST_F(PanelRecording, OneGdiplusSessionPerLiveGuiObject) {
    const int32_t before = rec::GdiplusSessions();
    module.StartGui(false);
    EXPECT_EQ(rec::GdiplusSessions(), before + 1);
    module.ShutdownGui();
    EXPECT_EQ(rec::GdiplusSessions(), before);
}

#endif

// Binary mode keeps the byte count exact, with no newline translation. A file that cannot be
// opened gives an empty string, which the caller's size check then catches.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each char goes through uint8_t first, or a byte from 0x80 up would be sign-extended and spoil
// the higher bytes. The caller must make sure that four bytes exist from at onwards.
uint32_t Le32(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

TEST(PanelFile, TheHostWritesThePanelAsABitmap) {
    const std::string plugin = host::PluginPath("tp_panel");
    const std::string path = (std::filesystem::temp_directory_path() / "qv_test_panel.bmp").string();
    std::string error;
    // The texts are pin=value pairs. They make the background opaque green, and pin 14, kFxMode,
    // is set to 0 for the GDI path.
    ASSERT_TRUE(host::WritePanel(plugin, path, {"0=0", "1=255", "2=0", "3=255", "14=0"}, &error)) << error;
    const std::string bytes = ReadFile(path);
    // Removed before the contents are checked, so a failed check does not leave the file in the
    // temporary directory.
    std::remove(path.c_str());
    // A bitmap starts with 14 bytes of file header and 40 of info header. With four bytes per
    // pixel and no row padding the total is 54 + 28800 = 28854.
    ASSERT_EQ(bytes.size(), 54u + 120u * 60u * 4u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Width and height are stored at offsets 18 and 22. A positive height means that the rows run
    // from bottom to top.
    EXPECT_EQ(Le32(bytes, 18), 120u);
    EXPECT_EQ(Le32(bytes, 22), 60u);
    // Bottom-up rows: the top-left pixel is in the last row; blue, green, red, 0.
    const size_t topLeft = 54 + static_cast<size_t>(59) * 120 * 4;
    EXPECT_EQ(Le32(bytes, topLeft), 0x00FF00u);
    // A text without "=" and a pin number past the panel's 18 pins must both make WritePanel
    // return false.
    EXPECT_FALSE(host::WritePanel(plugin, path, {"nonsense"}, &error));
    EXPECT_FALSE(host::WritePanel(plugin, path, {"99=1"}, &error));
}

}  // namespace
