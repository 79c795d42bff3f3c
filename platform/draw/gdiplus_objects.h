// Thin owners for GDI+ flat-interface objects: each deletes its object when
// it goes, keeps the status of the call that made it, and is empty when that
// call failed, so drawing with it is skipped.
#pragma once

#include <cstdint>
#include <utility>

#include "gdiplus_api.h"

namespace platform {
namespace gp {

using Gdiplus::ARGB;
using Gdiplus::GpStatus;
using Gdiplus::Point;

// GDI+ start-up for an object's lifetime (version 1, no debug callback,
// background thread and external codecs not suppressed).
class Session {
public:
    // Both pointers lead to members declared before m_status, so they are already initialised when
    // the call runs. Declared after it, their default initialisers would run later and wipe the
    // token the call had stored.
    Session() : m_status(Gdiplus::GdiplusStartup(&m_token, &m_input, nullptr)) {}
    // Shuts down only what was started. GDI+ objects have to be deleted before the shutdown, so a
    // Session must outlive the owners below.
    ~Session() {
        if (m_status == Gdiplus::Ok) Gdiplus::GdiplusShutdown(m_token);
    }
    // A copy would shut the same token down twice.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    GpStatus Status() const { return m_status; }

private:
    Gdiplus::GdiplusStartupInput m_input{};
    ULONG_PTR m_token = 0;
    GpStatus m_status;
};

// Deleter is a stateless functor that makes the delete call for T. The classes built on this one
// add no data members, so this destructor does all their cleanup and moving one of them moves just
// the pointer and the status.
template <class T, class Deleter>
class Owner {
public:
    Owner() = default;
    ~Owner() { Reset(); }
    // The source ends up empty, so its destructor deletes nothing, but its status stays as it was.
    // To learn whether an owner still holds something, test the object and not Status().
    Owner(Owner&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_status(other.m_status) {}
    Owner& operator=(Owner&& other) noexcept {
        // Without this test a self-move would delete the object in Reset and then keep nothing.
        if (this != &other) {
            Reset();
            m_object = std::exchange(other.m_object, nullptr);
            m_status = other.m_status;
        }
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    T* Get() const { return m_object; }
    GpStatus Status() const { return m_status; }
    // Explicit, so an owner works in conditions and with the ! operator but does not turn into a
    // number by accident.
    explicit operator bool() const { return m_object != nullptr; }
    // Clearing the pointer makes a second call, or the destructor after it, do nothing. The status
    // is left alone.
    void Reset() {
        if (m_object) Deleter()(m_object);
        m_object = nullptr;
    }

protected:
    // For the making call, after it returned: the result lands in the owner.
    void Take(GpStatus status, T* object) {
        // Anything held from an earlier call goes first. With a status other than Ok the pointer
        // is dropped, whatever the call left in it, so a non-null m_object implies an Ok status.
        Reset();
        m_status = status;
        m_object = status == Gdiplus::Ok ? object : nullptr;
    }

private:
    T* m_object = nullptr;
    // What Status() reports when no making call has run, as for a Font given an empty family.
    GpStatus m_status = Gdiplus::GenericError;
};

// GDI+ has a separate delete call for each kind of handle, hence one functor per kind. The status
// of the deletion is discarded, since Reset returns nothing.
struct DeleteGraphics {
    void operator()(Gdiplus::GpGraphics* g) const { Gdiplus::DllExports::GdipDeleteGraphics(g); }
};
// Takes the base type, so it serves solid, linear gradient and path gradient brushes alike.
struct DeleteBrush {
    void operator()(Gdiplus::GpBrush* b) const { Gdiplus::DllExports::GdipDeleteBrush(b); }
};
struct DeletePen {
    void operator()(Gdiplus::GpPen* p) const { Gdiplus::DllExports::GdipDeletePen(p); }
};
struct DeletePath {
    void operator()(Gdiplus::GpPath* p) const { Gdiplus::DllExports::GdipDeletePath(p); }
};
struct DeleteFontFamily {
    void operator()(Gdiplus::GpFontFamily* f) const { Gdiplus::DllExports::GdipDeleteFontFamily(f); }
};
struct DeleteFont {
    void operator()(Gdiplus::GpFont* f) const { Gdiplus::DllExports::GdipDeleteFont(f); }
};
struct DeleteStringFormat {
    void operator()(Gdiplus::GpStringFormat* f) const { Gdiplus::DllExports::GdipDeleteStringFormat(f); }
};

// Any of the brushes, as the fill calls take them.
template <class T>
class Brush : public Owner<Gdiplus::GpBrush, DeleteBrush> {
public:
    // The downcast holds as long as derived classes store their brush through TakeBrush, which
    // accepts a T*, and not through Take. A null pointer stays null.
    T* Typed() const { return static_cast<T*>(Get()); }

protected:
    void TakeBrush(GpStatus status, T* brush) { Take(status, brush); }
};

class SolidBrush : public Brush<Gdiplus::GpSolidFill> {
public:
    // Alpha is the top byte of the colour: 0x80FF0000 is a half-transparent red.
    explicit SolidBrush(ARGB colour) {
        Gdiplus::GpSolidFill* brush = nullptr;
        const GpStatus status = Gdiplus::DllExports::GdipCreateSolidFill(colour, &brush);
        TakeBrush(status, brush);
    }
};

// Fails (status not Ok, no brush) when the two points coincide.
class LineGradientBrush : public Brush<Gdiplus::GpLineGradient> {
public:
    // The wrap mode decides how the gradient goes on beyond the stretch between the two points;
    // tiling repeats it from colourFrom.
    LineGradientBrush(Point from, Point to, ARGB colourFrom, ARGB colourTo,
                      Gdiplus::WrapMode wrap = Gdiplus::WrapModeTile) {
        Gdiplus::GpLineGradient* brush = nullptr;
        const GpStatus status =
            Gdiplus::DllExports::GdipCreateLineBrushI(&from, &to, colourFrom, colourTo, wrap, &brush);
        TakeBrush(status, brush);
    }
    GpStatus SetWrapMode(Gdiplus::WrapMode wrap) {
        // An empty brush answers with the status of its making, so the caller sees the first cause
        // and GDI+ is not called with null. The setters of the other classes follow the same
        // pattern.
        return *this ? Gdiplus::DllExports::GdipSetLineWrapMode(Typed(), wrap) : Status();
    }
};

class Path : public Owner<Gdiplus::GpPath, DeletePath> {
public:
    explicit Path(Gdiplus::FillMode mode = Gdiplus::FillModeAlternate) {
        Gdiplus::GpPath* path = nullptr;
        const GpStatus status = Gdiplus::DllExports::GdipCreatePath(mode, &path);
        Take(status, path);
    }
    GpStatus AddLines(const Point* points, int32_t count) {
        return *this ? Gdiplus::DllExports::GdipAddPathLine2I(Get(), points, count) : Status();
    }
    // x and y are the corner of the bounding box, not the centre: a circle of radius 5 around (20,
    // 20) is (15, 15, 10, 10).
    GpStatus AddEllipse(int32_t x, int32_t y, int32_t width, int32_t height) {
        return *this ? Gdiplus::DllExports::GdipAddPathEllipseI(Get(), x, y, width, height) : Status();
    }
};

class PathGradientBrush : public Brush<Gdiplus::GpPathGradient> {
public:
    explicit PathGradientBrush(const Path& path) {
        Gdiplus::GpPathGradient* brush = nullptr;
        // For an empty path no call is made, and the brush stays empty with GenericError. The
        // reason is then in path.Status().
        if (path) {
            const GpStatus status = Gdiplus::DllExports::GdipCreatePathGradientFromPath(path.Get(), &brush);
            TakeBrush(status, brush);
        }
    }
    GpStatus SetCenterColour(ARGB colour) {
        return *this ? Gdiplus::DllExports::GdipSetPathGradientCenterColor(Typed(), colour) : Status();
    }
    // One colour for the whole outline.
    GpStatus SetSurroundColour(ARGB colour) {
        if (!*this) return Status();
        // A variable and not a literal, because the count goes in and out: the call reads how many
        // colours it is given and writes back how many it used.
        int32_t count = 1;
        return Gdiplus::DllExports::GdipSetPathGradientSurroundColorsWithCount(Typed(), &colour, &count);
    }
    GpStatus SetCenterPoint(Point centre) {
        return *this ? Gdiplus::DllExports::GdipSetPathGradientCenterPointI(Typed(), &centre) : Status();
    }
    int32_t PointCount() const {
        // Stays 0 for an empty brush.
        int32_t count = 0;
        if (*this) Gdiplus::DllExports::GdipGetPathGradientPointCount(Typed(), &count);
        return count;
    }
};

class Pen : public Owner<Gdiplus::GpPen, DeletePen> {
public:
    // With UnitWorld the width follows the world transform of the graphics it is drawn on;
    // UnitPixel keeps it fixed.
    Pen(ARGB colour, float width, Gdiplus::Unit unit = Gdiplus::UnitWorld) {
        Gdiplus::GpPen* pen = nullptr;
        const GpStatus status = Gdiplus::DllExports::GdipCreatePen1(colour, width, unit, &pen);
        Take(status, pen);
    }
};

// A family of the system's font collection; FontFamilyNotFound when there is none of the name.
class FontFamily : public Owner<Gdiplus::GpFontFamily, DeleteFontFamily> {
public:
    explicit FontFamily(const char16_t* name) {
        Gdiplus::GpFontFamily* family = nullptr;
        const GpStatus status = Gdiplus::DllExports::GdipCreateFontFamilyFromName(
            reinterpret_cast<const WCHAR*>(name), nullptr, &family);
        Take(status, family);
    }
};

class Font : public Owner<Gdiplus::GpFont, DeleteFont> {
public:
    // style: 0 regular, 1 bold, 2 italic, 3 bold italic, 4 underline.
    Font(const FontFamily& family, float size, int32_t style, Gdiplus::Unit unit = Gdiplus::UnitPixel) {
        Gdiplus::GpFont* font = nullptr;
        // Without a family the font stays empty with GenericError; family.Status() then tells why,
        // for example FontFamilyNotFound.
        if (family) {
            const GpStatus status = Gdiplus::DllExports::GdipCreateFont(family.Get(), size, style, unit, &font);
            Take(status, font);
        }
    }
};

class StringFormat : public Owner<Gdiplus::GpStringFormat, DeleteStringFormat> {
public:
    explicit StringFormat(int32_t flags = 0, uint16_t language = 0) {
        Gdiplus::GpStringFormat* format = nullptr;
        const GpStatus status = Gdiplus::DllExports::GdipCreateStringFormat(flags, language, &format);
        Take(status, format);
    }
    // The alignment is relative to the layout rectangle given to DrawString, so centring needs
    // that rectangle's real width.
    GpStatus SetAlign(Gdiplus::StringAlignment align) {
        return *this ? Gdiplus::DllExports::GdipSetStringFormatAlign(Get(), align) : Status();
    }
};

// A graphics object on a device context.
class Graphics : public Owner<Gdiplus::GpGraphics, DeleteGraphics> {
public:
    // The context still belongs to the caller: deleting the graphics does not release it, and the
    // graphics should go first.
    explicit Graphics(HDC dc) {
        Gdiplus::GpGraphics* graphics = nullptr;
        const GpStatus status = Gdiplus::DllExports::GdipCreateFromHDC(dc, &graphics);
        Take(status, graphics);
    }

    // Smoothing anti-alias, pixel offset high quality, interpolation high-quality bicubic.
    void SetHighQuality() { SetModes(Gdiplus::SmoothingModeAntiAlias, Gdiplus::PixelOffsetModeHighQuality,
                                     Gdiplus::InterpolationModeHighQualityBicubic); }
    // All three back to their defaults (0).
    void SetDefaultQuality() { SetModes(Gdiplus::SmoothingModeDefault, Gdiplus::PixelOffsetModeDefault,
                                        Gdiplus::InterpolationModeDefault); }
    // The modes stay on the graphics until they are set again, so a step that needs them once has
    // to put them back. The three statuses are dropped.
    void SetModes(Gdiplus::SmoothingMode smoothing, Gdiplus::PixelOffsetMode offset,
                  Gdiplus::InterpolationMode interpolation) {
        if (!*this) return;
        Gdiplus::DllExports::GdipSetSmoothingMode(Get(), smoothing);
        Gdiplus::DllExports::GdipSetPixelOffsetMode(Get(), offset);
        Gdiplus::DllExports::GdipSetInterpolationMode(Get(), interpolation);
    }
    // Lets a caller save the hint and restore it through SetTextHint after drawing.
    Gdiplus::TextRenderingHint TextHint() const {
        Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintSystemDefault;
        if (*this) Gdiplus::DllExports::GdipGetTextRenderingHint(Get(), &hint);
        return hint;
    }
    GpStatus SetTextHint(Gdiplus::TextRenderingHint hint) {
        return *this ? Gdiplus::DllExports::GdipSetTextRenderingHint(Get(), hint) : Status();
    }

    // T is deduced from the brush, so each brush class fits while the call takes the common base
    // handle. An empty brush gives InvalidParameter whatever made it fail; its own Status() has
    // the cause.
    template <class T>
    GpStatus FillRectangle(const Brush<T>& brush, int32_t x, int32_t y, int32_t width, int32_t height) {
        if (!*this || !brush) return Gdiplus::InvalidParameter;
        return Gdiplus::DllExports::GdipFillRectangleI(Get(), brush.Get(), x, y, width, height);
    }
    // GDI+ closes the polygon from the last point to the first. In alternate mode, areas that the
    // outline encloses an even number of times stay unfilled.
    template <class T>
    GpStatus FillPolygon(const Brush<T>& brush, const Point* points, int32_t count) {
        if (!*this || !brush) return Gdiplus::InvalidParameter;
        return Gdiplus::DllExports::GdipFillPolygonI(Get(), brush.Get(), points, count, Gdiplus::FillModeAlternate);
    }
    template <class T>
    GpStatus FillEllipse(const Brush<T>& brush, int32_t x, int32_t y, int32_t width, int32_t height) {
        if (!*this || !brush) return Gdiplus::InvalidParameter;
        return Gdiplus::DllExports::GdipFillEllipseI(Get(), brush.Get(), x, y, width, height);
    }
    GpStatus DrawLine(const Pen& pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        if (!*this || !pen) return Gdiplus::InvalidParameter;
        return Gdiplus::DllExports::GdipDrawLineI(Get(), pen.Get(), x1, y1, x2, y2);
    }
    // A cardinal spline through the points; tension 0 draws straight segments.
    GpStatus DrawCurve(const Pen& pen, const Point* points, int32_t count, float tension) {
        if (!*this || !pen) return Gdiplus::InvalidParameter;
        return Gdiplus::DllExports::GdipDrawCurve2I(Get(), pen.Get(), points, count, tension);
    }
    // length -1: up to the terminator. A height of 0 leaves the layout unbounded below.
    template <class T>
    GpStatus DrawString(const char16_t* text, int32_t length, const Font& font, float x, float y, float width,
                        float height, const StringFormat* format, const Brush<T>& brush) {
        // The format is not tested here because it is optional: a null pointer, or an empty
        // StringFormat, passes null and GDI+ uses its default layout.
        if (!*this || !font || !brush) return Gdiplus::InvalidParameter;
        const Gdiplus::RectF layout(x, y, width, height);
        return Gdiplus::DllExports::GdipDrawString(Get(), reinterpret_cast<const WCHAR*>(text), length, font.Get(),
                                                   &layout, format ? format->Get() : nullptr, brush.Get());
    }
};

}  // namespace gp
}  // namespace platform
