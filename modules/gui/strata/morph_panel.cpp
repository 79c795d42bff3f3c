/*
 * Draws the panel through one of two painters, plain GDI or GDI+, chosen by the effects mode. Both
 * work back to front: background, zero line, columns from left to right, then the text line. Their
 * positions come from Chart, which is built once per paint, writes the range, scale and zero line
 * into the caller's MorphGeometry, and then hands out one Column at a time. The area size must
 * already be in that geometry when a Chart is built. With the display off no Chart is built, so
 * the geometry keeps its earlier range, scale and zero line.
 */
#include "morph_panel.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "float_to_int.h"
#include "draw/gdi_objects.h"
#include "draw/gdiplus_objects.h"
#include "gui/fx_mode.h"
#include "gui/shading.h"
#include "kernel/text_conversion.h"

namespace strata {

namespace {

constexpr size_t kTextLineCapacity = 128;  // 127 characters and the NUL
constexpr size_t kNameCapacity = 32;
constexpr int32_t kGlobalShading = 1000;   // a shading percentage of 1000 + p spans p % of the panel

// One column of the chart: its bar and its full-height highlight strip.
struct Column {
    int32_t level;
    int32_t x0;
    int32_t strip;  // width of the highlight strip
    int32_t left, right;  // right edge exclusive
    int32_t top, bottom;  // bar top (value) and zero line
    bool highlighted;
};

// Holds references to the state and the geometry, so both must outlive it. The constructor fixes
// the vertical scale and the column width; At() only reads them.
class Chart {
public:
    Chart(const MorphPanelState& state, MorphGeometry& g) : m_state(state), m_geometry(g) {
        // Starting both ends at 0 keeps the zero line inside the range. All 16 levels are scanned,
        // not just the shown window, so scrolling the window doesn't change the scale.
        g.rangeMax = 0.0f;
        g.rangeMin = 0.0f;
        for (int32_t i = 0; i < kLevels; ++i) {
            const float v = state.levels[i];
            if (v > g.rangeMax) {
                g.rangeMax = v;
            } else if (v < g.rangeMin) {
                g.rangeMin = v;
            }
        }
        // Small levels are not blown up to full height: the top of the panel stands for at least
        // 1.0, which is 10 volts.
        if (g.rangeMax < 1.0f) g.rangeMax = 1.0f;
        g.displayRange = g.rangeMax - g.rangeMin;
        g.displayScale = g.displayRange != 0.0f ? static_cast<float>(g.areaHeight) / g.displayRange : 1.0f;
        // With height 120 and levels from -0.5 to 1.0 the range is 1.5, the scale 80 pixels per
        // unit and the zero line at 120 - 40 = 80. Without negative levels it lies at areaHeight.
        g.zeroLineY = SaturatingTruncate(static_cast<float>(g.areaHeight) + g.rangeMin * g.displayScale);
        m_window = ShownLevels(state.displayStart, state.levelCount);
        // An empty window gets width 0 instead of a division by zero; the painters' loops then run
        // over no columns.
        m_columnWidth = m_window.count > 0 ? static_cast<float>(g.areaWidth) / static_cast<float>(m_window.count) : 0.0f;
        m_columnWidthInt = SaturatingTruncate(m_columnWidth);
        // Integer division: a 20 pixel column gets a gap of 3, one narrower than 6 pixels gets
        // none.
        m_gap = m_columnWidthInt / 6;
    }

    int32_t Columns() const { return m_window.count; }
    int32_t ColumnWidth() const { return m_columnWidthInt; }

    // Takes i as the position within the window, 0 to Columns() - 1, while c.level is the index
    // among all 16 levels.
    Column At(int32_t i) const {
        Column c;
        c.level = m_window.first + i;
        // Multiplying the unrounded width keeps rounding errors from adding up: 16 columns on 100
        // pixels are 6.25 wide, so column 15 starts at 93, not at 15 * 6 = 90.
        c.x0 = SaturatingTruncate(static_cast<float>(i) * m_columnWidth);
        // The extra pixel closes the seams left by truncation: at width 6.25 columns 3 and 4 start
        // at 18 and 25, 7 pixels apart.
        c.strip = m_columnWidthInt + 1;
        // Lies below c.bottom for a negative level, so the painters must order the two before
        // filling.
        c.top = SaturatingTruncate(static_cast<float>(m_geometry.zeroLineY) - m_state.levels[c.level] * m_geometry.displayScale);
        c.bottom = m_geometry.zeroLineY;
        switch (m_state.displayMode) {
        case kDisplayGap1:
            c.left = c.x0;
            c.right = SaturatingTruncate(static_cast<float>(i + 1) * m_columnWidth - 1.0f);
            break;
        case kDisplayGap2:
            c.left = c.x0 + m_gap;
            c.right = c.x0 + m_columnWidthInt - m_gap - 1;
            break;
        default:  // Solid
            c.left = c.x0;
            c.right = c.x0 + m_columnWidthInt + 1;
            break;
        }
        // Compares absolute level numbers, so a highlight outside the window marks nothing and -1
        // matches no column.
        c.highlighted = c.level == m_state.highlightLevel || c.level == m_state.dragLevel;
        return c;
    }

private:
    const MorphPanelState& m_state;
    MorphGeometry& m_geometry;
    LevelWindow m_window;
    float m_columnWidth;
    int32_t m_columnWidthInt;
    int32_t m_gap;
};

bool ShowsTextLine(const MorphPanelState& s) { return !s.textLine.empty() && !s.text->IsOff(); }

void PaintGdi(HDC dc, const MorphPanelState& s, MorphGeometry& g) {
    if (!s.background->IsOff()) {
        platform::GdiBrush brush = platform::MakeSolidBrush(s.background->gdi);
        // FillRect leaves out the right and bottom edges; the extra pixel includes column
        // areaWidth and row areaHeight, where the zero line can lie.
        const RECT all{0, 0, g.areaWidth + 1, g.areaHeight + 1};
        FillRect(dc, &all, brush.Get());
    }
    if (s.displayMode == kDisplayOff) return;
    const Chart chart(s, g);
    {
        platform::GdiPen pen = platform::MakeSolidPen(1, s.bars->gdi);
        // Declared after the pen and so destroyed before it: GDI must not delete a pen that is
        // still selected into a DC.
        platform::GdiSelection selected(dc, pen.Get());
        MoveToEx(dc, 0, g.zeroLineY, nullptr);
        LineTo(dc, g.areaWidth, g.zeroLineY);
    }
    platform::GdiBrush barBrush = platform::MakeSolidBrush(s.bars->gdi);
    // Stays empty when the highlight colour is off, which switches off both kinds of highlight
    // below.
    platform::GdiBrush highlightBrush;
    if (!s.highlight->IsOff()) highlightBrush = platform::MakeSolidBrush(s.highlight->gdi);
    const bool highlighting = static_cast<bool>(highlightBrush);
    for (int32_t i = 0; i < chart.Columns(); ++i) {
        const Column c = chart.At(i);
        // Both strip modes paint behind the bar here, because an opaque GDI strip painted
        // afterwards would hide it.
        if (highlighting && s.highlightMode > kHighlightLevel && c.highlighted) {
            const RECT strip{c.x0, 0, c.x0 + c.strip, g.areaHeight + 1};
            FillRect(dc, &strip, highlightBrush.Get());
        }
        const bool highlightBar = highlighting && s.highlightMode == kHighlightLevel && c.highlighted;
        // A negative level's bar hangs below the zero line.
        const RECT bar{c.left, std::min(c.top, c.bottom), c.right, std::max(c.top, c.bottom)};
        FillRect(dc, &bar, highlightBar ? highlightBrush.Get() : barBrush.Get());
    }
    if (!ShowsTextLine(s)) return;
    platform::GdiFont font = platform::MakeFont(-10, "Terminal");
    platform::GdiSelection selected(dc, font.Get());
    SetTextColor(dc, s.text->gdi);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOutA(dc, g.areaWidth / 2, 0, s.textLine.c_str(), static_cast<int>(s.textLine.size()));
    // Puts back the default left and top alignment, as the DC belongs to the caller.
    SetTextAlign(dc, 0);
}

void PaintGdiplus(HDC dc, const MorphPanelState& s, MorphGeometry& g) {
    namespace gp = platform::gp;
    gp::Graphics graphics(dc);
    platform::ApplyFxQuality(graphics, s.fxMode);
    if (!s.background->IsOff()) {
        gp::SolidBrush brush(s.background->argb);
        graphics.FillRectangle(brush, 0, 0, g.areaWidth + 1, g.areaHeight + 1);
    }
    if (s.displayMode == kDisplayOff) return;
    const Chart chart(s, g);
    gp::Pen pen(s.bars->argb, 1.0f, Gdiplus::UnitWorld);
    graphics.DrawLine(pen, 0, g.zeroLineY, g.areaWidth, g.zeroLineY);
    // Global shading spans the panel from its edge, else one column from each bar's corner.
    const bool globalX = s.shadingX >= kGlobalShading;
    const bool globalY = s.shadingY >= kGlobalShading;
    // Only the horizontal reference length changes with global shading. Vertically the length is
    // the panel height in both cases, and just the start point moves.
    const int32_t referenceX = globalX ? g.areaWidth : chart.ColumnWidth();
    const int32_t percentX = globalX ? s.shadingX - kGlobalShading : s.shadingX;
    const int32_t percentY = globalY ? s.shadingY - kGlobalShading : s.shadingY;
    gp::SolidBrush highlightBrush(s.highlight->argb);
    const bool highlighting = !s.highlight->IsOff();
    for (int32_t i = 0; i < chart.Columns(); ++i) {
        const Column c = chart.At(i);
        if (highlighting && s.highlightMode == kHighlightBarA && c.highlighted) {
            graphics.FillRectangle(highlightBrush, c.x0, 0, c.strip, g.areaHeight);
        }
        const gp::Point start(globalX ? 0 : c.left, globalY ? 0 : c.top);
        const gp::Point end(platform::ShadingPercentages::Offset(start.X, referenceX, percentX),
                            platform::ShadingPercentages::Offset(start.Y, g.areaHeight, percentY));
        gp::LineGradientBrush gradient = platform::MakeShadingBrush(start, end, s.bars->argb, s.shading->argb);
        // GDI+ takes a width and height rather than two edges, so ordering the edges keeps the
        // height from going negative for levels below zero.
        const int32_t top = std::min(c.top, c.bottom);
        const int32_t bottom = std::max(c.top, c.bottom);
        if (gradient) {
            graphics.FillRectangle(gradient, c.left, top, c.right - c.left, bottom - top);
        } else {  // no gradient between two equal points: the bar's own colour
            gp::SolidBrush solid(s.bars->argb);
            graphics.FillRectangle(solid, c.left, top, c.right - c.left, bottom - top);
        }
        if (!highlighting || !c.highlighted) continue;
        if (s.highlightMode == kHighlightLevel) {
            // Painted over the shaded bar, so a translucent highlight lets the shading show
            // through.
            graphics.FillRectangle(highlightBrush, c.left, top, c.right - c.left, bottom - top);
        } else if (s.highlightMode == kHighlightBarB) {
            // Unlike kHighlightBarA, this strip goes on top of the bar and tints it too.
            graphics.FillRectangle(highlightBrush, c.x0, 0, c.strip, g.areaHeight);
        }
    }
    if (!ShowsTextLine(s)) return;
    char16_t wide[kTextLineCapacity];
    const int32_t units = platform::MultiByteToWide(s.textLine.c_str(), -1, wide, static_cast<int32_t>(kTextLineCapacity));
    // The count includes the NUL, so 1 means an empty text; DrawString below gets the count
    // without it.
    if (units <= 1) return;
    graphics.SetDefaultQuality();
    gp::FontFamily family(u"Arial");
    gp::Font font(family, 10.0f, 0, Gdiplus::UnitPixel);
    gp::StringFormat format;
    format.SetAlign(Gdiplus::StringAlignmentCenter);
    gp::SolidBrush ink(s.text->argb);
    graphics.DrawString(wide, units - 1, font, 0.0f, 0.0f, static_cast<float>(g.areaWidth), 0.0f, &format, ink);
}

}  // namespace

LevelWindow ShownLevels(int32_t displayStart, int32_t levelCount) {
    // The count is clamped first because the limit for the start depends on it: start 12 with
    // count 8 becomes 8, showing levels 8 to 15, and count 16 forces start 0.
    const int32_t count = ClampInt(levelCount, 0, kLevels);
    return LevelWindow{ClampInt(displayStart, 0, kLevels - count), count};
}

std::string MorphTextLine(int32_t preset, int32_t level, const std::string& levelName, float value) {
    char line[kTextLineCapacity];
    const double volts = static_cast<double>(value * kVoltsPerLevel);
    if (!levelName.empty()) {
        const std::string name = levelName.substr(0, kNameCapacity - 1);
        if (preset >= 0) {
            // The %.0f formats need double arguments, hence the casts of the integer numbers.
            std::snprintf(line, sizeof line, "Preset %2.0f: %s %3.4f", static_cast<double>(preset + 1), name.c_str(), volts);
        } else {
            std::snprintf(line, sizeof line, "%s %3.4f", name.c_str(), volts);
        }
    } else if (preset >= 0) {
        std::snprintf(line, sizeof line, "Preset %2.0f: Level %1.0f: %3.4f", static_cast<double>(preset + 1),
                      static_cast<double>(level + 1), volts);
    } else {
        std::snprintf(line, sizeof line, "Level %1.0f: %3.4f", static_cast<double>(level + 1), volts);
    }
    return line;
}

void PaintMorphPanel(HDC dc, int32_t width, int32_t height, const MorphPanelState& state, MorphGeometry& geometry) {
    geometry.areaWidth = width;
    geometry.areaHeight = height;
    if (platform::FxUsesGdiplus(state.fxMode)) {
        PaintGdiplus(dc, state, geometry);
    } else {
        PaintGdi(dc, state, geometry);
    }
}

}  // namespace strata
