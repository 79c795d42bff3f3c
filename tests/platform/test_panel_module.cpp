// A test-only panel drawn through the platform layer's wrappers and GUI
// helpers: a background that can be switched off, a shaded box with an
// outline, a line along the bottom and a caption, on the GDI or the GDI+
// path as "GUI_FX_Mode" chooses.
#include "se_plugin.h"
#include "se_sleeping_module.h"

#include <string>

#include "draw/gdi_objects.h"
#include "draw/gdiplus_objects.h"
#include "gui/colour_pins.h"
#include "gui/fx_mode.h"
#include "gui/own_writes.h"
#include "gui/redraw_counter.h"
#include "gui/shading.h"
#include "kernel/text_conversion.h"
#include "kernel/tick_count.h"
#include "kernel/warning_box.h"
#include "test_panel_pins.h"

namespace {

using namespace test_panel;

// All rows below carry this flag, so the values are read by GuiModule through PinRef and no row
// binds a variable of Module.
constexpr int32_t kGuiPin = IO_UI_COMMUNICATION;

// The DSP half of the plug-in. It adds nothing to the sleeping base class but its constructor and
// the pin table; everything the tests look at happens in GuiModule.
class Module : public SESleepingModule<Module> {
public:
    using SESleepingModule::SESleepingModule;

    // A row's position is its pin index, so the order must match the Pin enum in
    // test_panel_pins.h. A new pin needs a row here and an entry there at the same place.
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Background Red", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Background Green", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Background Blue", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Background Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Box Red", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Box Green", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Box Blue", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Box Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Shading Red", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Shading Green", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Shading Blue", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Shading Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Shading X%", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Shading Y%", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"GUI_FX_Mode", DR_INPUT, DT_CHOICE, nullptr, platform::kFxModeList, kGuiPin},
        {"Caption", DR_INPUT, DT_STRING, nullptr, nullptr, kGuiPin},
        {"Tick", DR_INPUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Warning", DR_INPUT, DT_STRING, nullptr, nullptr, kGuiPin},
    };
    // Catches a missing or extra row at compile time. Two rows in the wrong order still compile,
    // and a pin would then carry another one's label and type.
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

// Keeps a copy of each drawing pin in its members. OnGuiStart fills them, OnGuiPinChanged
// refreshes the one that changed and asks for a redraw, and OnDraw paints from the copies without
// reading a pin.
class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {
        // Asked for in the constructor, so the host knows the panel's size before the GUI is
        // started.
        HostRequest(GUIREQ_SET_SIZE, 120, 60, nullptr, 0.0f);
    }

    void OnGuiStart(bool restored) override {
        SEGUI_base::OnGuiStart(restored);
        // Must stand before the first write and lasts until the method returns. It covers the
        // percentages that ReadAtStart may write as well as the tick; without it those writes
        // would come back as changes and request a redraw.
        platform::OwnWrites::Scope writing(m_ownWrites);
        m_background.ReadAll(*this);
        m_box.ReadAll(*this);
        m_shadingColour.ReadAll(*this);
        m_shading.ReadAtStart(*this, kShadingX, kShadingY);
        m_fxMode = PinRef(kFxMode)->ReadInt();
        m_caption = PinRef(kCaption)->ReadText();
        // The pin is a signed integer, so tick counts from 0x80000000 up appear as negative
        // numbers.
        PinRef(kTick)->WriteInt(static_cast<int32_t>(platform::TickCount()));
    }

    void OnGuiPinChanged(SEGuiPinRef* pin) override {
        // Nothing is lost by ignoring these notices: OnGuiStart puts the values into the members
        // itself.
        if (m_ownWrites.Active()) return;
        const int32_t index = pin->index;
        // A colour that owns the pin takes the change and returns true, which ends the chain. The
        // plain comparisons are reached when none of the three colours claimed the index.
        if (!m_background.OnPinChanged(*this, index) && !m_box.OnPinChanged(*this, index) &&
            !m_shadingColour.OnPinChanged(*this, index)) {
            if (index == kShadingX) m_shading.x = PinRef(index)->ReadInt();
            if (index == kShadingY) m_shading.y = PinRef(index)->ReadInt();
            if (index == kFxMode) m_fxMode = PinRef(index)->ReadInt();
            if (index == kCaption) m_caption = PinRef(index)->ReadText();
            if (index == kWarning) platform::WarningBox("Test Panel - Warning", PinRef(index)->ReadText().c_str());
        }
        // Reached for a change of any pin, including ones that do not alter the picture, such as
        // the warning text. Several changes before a paint still cost one request.
        m_redraw.Request(*this);
    }

    void OnDraw(HDC dc, SEDrawArea* area) override {
        // Clears the waiting request before painting. Without this call the counter would swallow
        // all later requests and the panel would stay as it is.
        m_redraw.Painted();
        const int32_t w = area->width, h = area->height;
        // The middle half of the panel in both directions: 120 by 60 gives 30, 15, 90, 45.
        // Multiplying by 3 before dividing by 4 loses less to integer rounding than the other
        // order would.
        const RECT box{w / 4, h / 4, w * 3 / 4, h * 3 / 4};
        if (platform::FxUsesGdiplus(m_fxMode)) DrawGdiplus(dc, w, h, box);
        else DrawGdi(dc, w, h, box);
    }

private:
    void DrawGdi(HDC dc, int32_t w, int32_t h, const RECT& box) {
        // When the background is off, whatever the DC already shows stays visible around the box.
        if (!m_background.IsOff()) {
            platform::GdiBrush brush = platform::MakeSolidBrush(m_background.gdi);
            const RECT all{0, 0, w, h};
            FillRect(dc, &all, brush.Get());
        }
        platform::GdiPen pen = platform::MakeSolidPen(2, m_box.gdi);
        platform::GdiBrush brush = platform::MakeSolidBrush(m_box.gdi);
        {
            // The inner block ends both selections before the pen and the brush are destroyed. GDI
            // does not free an object properly while it is still selected into a DC.
            platform::GdiSelection penSelected(dc, pen.Get());
            platform::GdiSelection brushSelected(dc, brush.Get());
            const POINT corners[4] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom},
                                      {box.left, box.bottom}};
            // Polygon closes the figure itself, fills it with the selected brush and outlines it
            // with the selected pen, so four corners are enough.
            Polygon(dc, corners, 4);
            MoveToEx(dc, 0, h - 1, nullptr);
            // LineTo leaves out its end point, so w is passed to reach the last column, w - 1. The
            // row h - 1 is the lowest one of the panel.
            LineTo(dc, w, h - 1);
        }
        if (m_caption.empty()) return;
        platform::GdiFont font = platform::MakeFont(-10, "Terminal");
        // Declared after the font, so it is undone first when the method returns.
        platform::GdiSelection fontSelected(dc, font.Get());
        SetTextColor(dc, m_box.gdi);
        SetBkMode(dc, TRANSPARENT);
        // With TA_CENTER the x given to TextOutA is the middle of the text, hence w / 2 below.
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOutA(dc, w / 2, 0, m_caption.c_str(), static_cast<int>(m_caption.size()));
        // Zero is the default, left and top. The DC is the caller's, and a centred setting left in
        // it would shift text drawn there later.
        SetTextAlign(dc, 0);
    }

    void DrawGdiplus(HDC dc, int32_t w, int32_t h, const RECT& box) {
        platform::gp::Graphics graphics(dc);
        // Set before the first shape, since the quality applies to what is drawn after it.
        platform::ApplyFxQuality(graphics, m_fxMode);
        if (!m_background.IsOff()) {
            platform::gp::SolidBrush brush(m_background.argb);
            graphics.FillRectangle(brush, 0, 0, w, h);
        }
        const platform::gp::Point start(box.left, box.top);
        // End applies the percentages to the box's size. From (30, 15) with a box of 60 by 30, X
        // at 50 and Y at 100, the end point is (60, 45). The box's colour belongs to the start and
        // the shading colour to the end.
        platform::gp::LineGradientBrush shading = platform::MakeShadingBrush(
            start, m_shading.End(start, box.right - box.left, box.bottom - box.top), m_box.argb,
            m_shadingColour.argb);
        if (shading) {
            graphics.FillRectangle(shading, box.left, box.top, box.right - box.left, box.bottom - box.top);
        } else {  // no gradient between two equal points: the box's own colour
            platform::gp::SolidBrush solid(m_box.argb);
            graphics.FillRectangle(solid, box.left, box.top, box.right - box.left, box.bottom - box.top);
        }
        platform::gp::Pen pen(m_box.argb, 1.0f);
        graphics.DrawLine(pen, 0, h - 1, w, h - 1);
        if (m_caption.empty()) return;
        // Room for 127 units of text and the terminating zero.
        char16_t wide[128];
        const int32_t units = platform::MultiByteToWide(m_caption.c_str(), -1, wide, 128);
        // The length of -1 asks for conversion up to and including the zero, so units counts it
        // too. A value of 1 is an empty text and 0 a failed conversion; units - 1 is the length to
        // draw.
        if (units <= 1) return;
        // The quality chosen for the shapes is not meant for the caption, so it is reset before
        // the text is drawn.
        graphics.SetDefaultQuality();
        platform::gp::FontFamily family(u"Arial");
        platform::gp::Font font(family, 10.0f, 0);
        platform::gp::StringFormat format;
        format.SetAlign(Gdiplus::StringAlignmentCenter);
        platform::gp::SolidBrush ink(m_box.argb);
        // The layout rectangle is as wide as the panel, so the centred format puts the caption in
        // its middle. GDI+ takes a height of 0 as no limit.
        graphics.DrawString(wide, units - 1, font, 0.0f, 0.0f, static_cast<float>(w), 0.0f, &format, ink);
    }

    // Keeps GDI+ running for as long as this object lives, as the objects in DrawGdiplus need it.
    // Declared first, it is destroyed last.
    platform::gp::Session m_gdiplus;
    // The pins are named in the order red, green, blue, alpha. This is the one colour that -1 can
    // switch off, and both drawing methods ask IsOff before they use it.
    platform::PinColour m_background{{kBackgroundRed, kBackgroundGreen, kBackgroundBlue, kBackgroundAlpha},
                                     platform::Switchable::Yes};
    platform::PinColour m_box{{kBoxRed, kBoxGreen, kBoxBlue, kBoxAlpha}, platform::Switchable::No};
    platform::PinColour m_shadingColour{{kShadingRed, kShadingGreen, kShadingBlue, kShadingAlpha},
                                        platform::Switchable::No};
    platform::ShadingPercentages m_shading;
    platform::RedrawCounter m_redraw;
    platform::OwnWrites m_ownWrites;
    int32_t m_fxMode = 0;
    std::string m_caption;
};

constexpr SEModuleFacts kFacts = {"Test Panel", "TestPanel_Test", "Test panel\ndrawn through the platform layer",
                                  SDK_VERSION_2240, {}, GUI_FLAG_DRAWS | GUI_FLAG_100};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module, GuiModule)
