// QV_Tessera: a box on the host's panel (rectangle, cut corners or ellipse)
// filled with a two-colour gradient, linear or radial round a focal point,
// with two texts over it. A master brightness scales every colour; all
// settings are GUI pins, and the DSP object only sleeps.
#include "se_plugin.h"
#include "se_sleeping_module.h"

#include "box_text.h"
#include "corner_outline.h"
#include "draw/gdiplus_objects.h"
#include "gui/colour_pins.h"
#include "gui/own_writes.h"
#include "gui/redraw_counter.h"
#include "gui/shading.h"
#include "tessera_pins.h"

namespace {

using namespace tessera;
namespace gp = platform::gp;

// Keeps a copy of the pin values in the GUI object and paints from that copy alone. OnGuiStart
// reads the pins, fills in defaults for a box never set up, then composes the colours. From then
// on OnGuiPinChanged stores the changed pin, recomposes the colours that depend on it and requests
// a redraw, and OnDraw turns the stored values into a filled shape with the texts on top. While
// start-up is still writing pins, m_ownWrites makes the change callback return at once.
constexpr const char* kStyleList = "Regular,Bold,Italic,Bold Italic,Underline";
constexpr const char* kOffOnList = "OFF,ON";

class Module : public SESleepingModule<Module> {
public:
    using SESleepingModule::SESleepingModule;

    // Every pin is a GUI input. "Text1 Alpha (blend)" labels two pins: the
    // second one (kText2Alpha) sets the alpha of text 2.
    static constexpr SEPinRow<Module> kPinTable[] = {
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
        {"Text1 Font Style", DR_INPUT, DT_CHOICE, nullptr, kStyleList, IO_UI_COMMUNICATION},
        {"Text1 Font Size", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2", DR_INPUT, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 X Position %", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Y Position %", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text1 Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Font Name", DR_INPUT, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text2 Font Style", DR_INPUT, DT_CHOICE, nullptr, kStyleList, IO_UI_COMMUNICATION},
        {"Text2 Font Size", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Display", DR_INPUT, DT_CHOICE, nullptr, "Off,On", IO_UI_COMMUNICATION},
        {"Master Brightness %", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shape", DR_INPUT, DT_CHOICE, nullptr, "Rectangle,Corner1,Corner2,Circle/Ellipse=10,Boxed Circle/Ellipse",
         IO_UI_COMMUNICATION},
        {"Shading Mode", DR_INPUT, DT_CHOICE, nullptr, "Linear,Centre/Point", IO_UI_COMMUNICATION},
        {"Text1 Smoothing/Antialias?", DR_INPUT, DT_CHOICE, nullptr, kOffOnList, IO_UI_COMMUNICATION},
        {"Text2 Smoothing/Antialias?", DR_INPUT, DT_CHOICE, nullptr, kOffOnList, IO_UI_COMMUNICATION},
    };
    // Checks the number of rows, not their order: two swapped rows would still compile, but their
    // indices would then reach each other's pins.
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

// What the box's outline is made of, by "Shape".
enum class Outline { Rectangle, Corners, Ellipse, None };

// A value outside the list, such as 3, gives None, so FillBox paints nothing while the texts are
// still drawn. The boxed ellipse counts as an ellipse because FillBox paints its rectangle
// separately.
Outline OutlineOf(int32_t shape) {
    switch (shape) {
    case kRectangle: return Outline::Rectangle;
    case kCorner1:
    case kCorner2: return Outline::Corners;
    case kEllipse:
    case kBoxedEllipse: return Outline::Ellipse;
    default: return Outline::None;
    }
}

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {
        HostRequest(GUIREQ_SET_SIZE, 100, 100, nullptr, 0.0f);
        HostRequest(GUIREQ_WINDOW_OPTION, 1, 0, nullptr, 0.0f);
    }

    void OnGuiStart(bool restored) override {
        SEGUI_base::OnGuiStart(restored);
        // Holds for the rest of the function, so a change reported because of the default writes
        // below can neither alter the half-read state nor request a redraw.
        platform::OwnWrites::Scope writing(m_ownWrites);
        for (int32_t index : {kDisplay, kBrightness, kShape, kShadingMode}) ReadSetting(index);
        m_text1.Read(*this, kText1Smoothing);
        m_text2.Read(*this, kText2Smoothing);
        m_text1.ReadAtStart(*this);
        m_text2.ReadAtStart(*this);
        m_background.ReadAll(*this);
        m_text1.colour.ReadAll(*this);
        m_text2.colour.ReadAll(*this);
        m_shadingColour.ReadAll(*this);
        // Both percentages have to be loaded before IsUnset is asked; otherwise a box with stored
        // settings could be taken for a fresh one and overwritten with defaults.
        ReadSetting(kShadingX);
        ReadSetting(kShadingY);
        // Both percentages 0 mark a box never set up, restored or not.
        if (m_shading.IsUnset()) WriteFreshDefaults();
        // Comes last because it needs the brightness and all four colours, including the values
        // WriteFreshDefaults may just have replaced.
        ComposeAll();  // the alphas as read: their low 8 bits
    }

    void OnGuiPinChanged(SEGuiPinRef* pin) override {
        if (m_ownWrites.Active()) return;
        const int32_t index = pin->index;
        // The first handler that owns the index ends the chain. BoxText::Read leaves colour pins
        // alone, so those have to be caught by ChangeColour.
        if (!ChangeColour(index) && !m_text1.Read(*this, index) && !m_text2.Read(*this, index)) {
            ReadSetting(index);
            // The other settings are looked up while drawing, but brightness is already worked
            // into the composed colours, so all four must be made again.
            if (index == kBrightness) ComposeAll();
        }
        m_redraw.Request(*this);
    }

    // Draws from the stored values only; every GDI+ object lives within the call.
    void OnDraw(HDC dc, SEDrawArea* area) override {
        // Placed before the early return so that the counter hears of a paint call even when the
        // box is hidden.
        m_redraw.Painted();
        if (m_display == 0 || area == nullptr) return;
        const int32_t w = area->width, h = area->height;
        gp::Graphics graphics(dc);
        graphics.SetHighQuality();
        FillBox(graphics, w, h);
        graphics.SetDefaultQuality();
        // Read after the quality reset and before either text, so it is the plain hint. If text 2
        // switches anti-aliasing on and text 1 has it off, text 1 uses this value to undo it. Text
        // 2 is drawn first and needs no such value.
        const Gdiplus::TextRenderingHint hint = graphics.TextHint();
        m_text2.Draw(graphics, w, h, nullptr);
        m_text1.Draw(graphics, w, h, &hint);  // over text 2
    }

private:
    // The box's own settings: display, brightness, shape, shading mode and percentages.
    void ReadSetting(int32_t index) {
        // Chooses the member that belongs to the index. Any other index gives null and reads
        // nothing, which lets OnGuiPinChanged pass on whatever the colours and texts did not
        // claim.
        int32_t* setting = index == kDisplay       ? &m_display
                           : index == kBrightness  ? &m_brightness
                           : index == kShape       ? &m_shape
                           : index == kShadingMode ? &m_shadingMode
                           : index == kShadingX    ? &m_shading.x
                           : index == kShadingY    ? &m_shading.y
                                                   : nullptr;
        if (setting) *setting = PinRef(index)->ReadInt();
    }

    void WriteInt(int32_t index, int32_t value) { PinRef(index)->WriteInt(value); }

    // A fresh box: Arial 10 for both texts, the shading percentages at 100,
    // an opaque background, full brightness, opaque white texts, shown.
    void WriteFreshDefaults() {
        // Each default goes to the stored member as well as to the pin, since change callbacks are
        // ignored at this point and would not bring the value back.
        m_text1.WriteDefaultFont(*this);
        m_text2.WriteDefaultFont(*this);
        m_text1.Read(*this, kText1Font);  // what the host holds now
        m_text2.Read(*this, kText2Font);
        // Once these are no longer both 0, a later start that finds them kept leaves the user's
        // settings alone.
        m_shading.WriteDefaults(*this, kShadingX, kShadingY);
        // Only the alpha is replaced: the background's red, green and blue, and the whole shading
        // colour, stay as they were read.
        m_background.alpha = 255;
        WriteInt(kBackgroundAlpha, 255);
        m_brightness = 100;
        WriteInt(kBrightness, 100);
        // This sets the components only; the argb used for drawing follows when OnGuiStart calls
        // ComposeAll.
        for (BoxText* text : {&m_text1, &m_text2}) {
            platform::PinColour& colour = text->colour;
            colour.red = colour.green = colour.blue = colour.alpha = 255;
        }
        for (int32_t index : {kText1Red, kText1Green, kText1Blue, kText1Alpha, kText2Red, kText2Green, kText2Blue,
                              kText2Alpha})
            WriteInt(index, 255);
        m_display = 1;
        WriteInt(kDisplay, 1);
    }

    void ComposeAll() {
        // Drawing uses argb as it stands and does no scaling, so a new brightness has no effect
        // until this has run.
        for (platform::PinColour* colour : {&m_shadingColour, &m_background, &m_text1.colour, &m_text2.colour})
            colour->ComposeScaled(m_brightness);
    }

    // A colour pin: stored (an alpha above 255 as 255) and its colour composed again.
    bool ChangeColour(int32_t index) {
        for (platform::PinColour* colour : {&m_shadingColour, &m_background, &m_text1.colour, &m_text2.colour}) {
            if (!colour->OnPinChanged(*this, index)) continue;
            // Limited before composing, which keeps only the low 8 bits: 300 would otherwise turn
            // into 44, nearly transparent, instead of 255.
            if (colour->IsAlphaPin(index) && colour->alpha > 255) colour->alpha = 255;
            colour->ComposeScaled(m_brightness);
            return true;
        }
        // False sends the caller on to the texts and the box's own settings.
        return false;
    }

    // The gradient runs from the background colour to the shading colour:
    // linearly from the top-left corner to the focal point, or radially from
    // the focal point out to the outline.
    void FillBox(gp::Graphics& graphics, int32_t w, int32_t h) {
        const Outline outline = OutlineOf(m_shape);
        if (outline == Outline::None) return;
        // Paints the area outside the ellipse in the plain background colour. The gradient ellipse
        // goes over it, so translucent colours blend with this rectangle as well.
        if (m_shape == kBoxedEllipse) {
            gp::SolidBrush solid(m_background.argb);
            graphics.FillRectangle(solid, 0, 0, w, h);
        }
        // Rebuilt at each paint because the mirrored points depend on the size. For kCorner1 on a
        // 100 by 100 box, the 8 offsets give 32 points, and the top-right cut runs from (90, 0) to
        // (100, 10). Other shapes get an empty outline that is not used.
        const CornerOutline corners = m_shape == kCorner1   ? MakeCornerOutline(kCorner1Offsets, w, h)
                                      : m_shape == kCorner2 ? MakeCornerOutline(kCorner2Offsets, w, h)
                                                            : CornerOutline{};
        // Serves both modes: the end of the linear gradient and the centre of the radial one.
        const gp::Point focus = m_shading.End(gp::Point(0, 0), w, h);
        if (m_shadingMode != 0) {
            // Repeats the outline that Fill paints, because a path gradient colours only the
            // inside of its path. The figure must be complete before the brush is made from it.
            gp::Path path;
            if (outline == Outline::Rectangle) {
                const gp::Point box[4] = {gp::Point(0, 0), gp::Point(w, 0), gp::Point(w, h), gp::Point(0, h)};
                path.AddLines(box, 4);
            } else if (outline == Outline::Corners) {
                path.AddLines(corners.points.data(), corners.count);
            } else {
                path.AddEllipse(0, 0, w, h);
            }
            gp::PathGradientBrush radial(path);
            // The shading colour sits at the focal point here too, as it does at the end of the
            // linear gradient.
            radial.SetCenterColour(m_shadingColour.argb);
            radial.SetSurroundColour(m_background.argb);
            // Without this call GDI+ would centre the gradient on the path's centroid and the
            // percentages would have no effect.
            radial.SetCenterPoint(focus);
            Fill(graphics, radial, outline, corners, w, h);
        } else {
            const gp::LineGradientBrush linear =
                platform::MakeShadingBrush(gp::Point(0, 0), focus, m_background.argb, m_shadingColour.argb);
            Fill(graphics, linear, outline, corners, w, h);  // nothing when the focal point is the corner
        }
    }

    template <class T>
    static void Fill(gp::Graphics& graphics, const gp::Brush<T>& brush, Outline outline, const CornerOutline& corners,
                     int32_t w, int32_t h) {
        switch (outline) {
        case Outline::Rectangle: graphics.FillRectangle(brush, 0, 0, w, h); break;
        // GDI+ closes the polygon from the last point to the first, which draws the left edge:
        // from (0, 90) to (0, 10) for kCorner1 at height 100.
        case Outline::Corners: graphics.FillPolygon(brush, corners.points.data(), corners.count); break;
        case Outline::Ellipse: graphics.FillEllipse(brush, 0, 0, w, h); break;
        // Not reached from FillBox, which has already returned for this value.
        case Outline::None: break;
        }
    }

    // Declared first, so it is constructed before the members below and destroyed after them.
    gp::Session m_gdiplus;
    platform::PinColour m_background{{kBackgroundRed, kBackgroundGreen, kBackgroundBlue, kBackgroundAlpha},
                                     platform::Switchable::No};
    platform::PinColour m_shadingColour{{kShadingRed, kShadingGreen, kShadingBlue, kShadingAlpha},
                                        platform::Switchable::No};
    platform::ShadingPercentages m_shading;
    // The indices are matched by position to the fields of TextPins. All are int32_t, so a wrong
    // order would compile. The style value goes to the GDI+ font unchanged: Bold Italic is entry
    // 3, which is bold 1 plus italic 2.
    BoxText m_text1{{kText1, kText1X, kText1Y, kText1Red, kText1Green, kText1Blue, kText1Alpha, kText1Font,
                     kText1Style, kText1Size, kText1Smoothing}};
    BoxText m_text2{{kText2, kText2X, kText2Y, kText2Red, kText2Green, kText2Blue, kText2Alpha, kText2Font,
                     kText2Style, kText2Size, kText2Smoothing}};
    platform::RedrawCounter m_redraw;
    platform::OwnWrites m_ownWrites;
    // Zero until OnGuiStart has read the pin, so a paint before that shows nothing.
    int32_t m_display = 0;
    int32_t m_brightness = 0;
    int32_t m_shape = 0;
    int32_t m_shadingMode = 0;
};

constexpr SEModuleFacts kFacts = {"QV_Tessera", "Tessera_QV2010",
                                  "Tessera image with Text\n"
                                  "Ver:3.00\n"
                                  "\n"
                                  "Displays a coloured Box with Text\n"
                                  "\n"
                                  "Shading X,Y% specifies shading focal point in 'centre/point' Shading mode\n",
                                  SDK_VERSION_2240, {}, GUI_FLAG_DRAWS | GUI_FLAG_100};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module, GuiModule)
