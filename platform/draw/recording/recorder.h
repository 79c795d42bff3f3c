// The recording stand-in for GDI and GDI+ on systems without Windows. Every
// call is kept, with all its parameters, in one display list; every object
// created is counted until it is deleted. A device context is a Surface.
// Drawing happens on the host's GUI thread only; nothing here takes a lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gdiplus_declarations.h"

// The opaque device context of win32_types.h; a Surface is one.
struct HDC__ {};

namespace platform {
namespace recording {

enum class ObjectKind : int32_t {
    GdiBrush,
    GdiPen,
    GdiFont,
    Graphics,
    SolidFill,
    LineGradient,
    PathGradient,
    Pen,
    Path,
    FontFamily,
    Font,
    StringFormat,
    Count,
};
QV_DRAW_API const char* KindName(ObjectKind kind);

// One call as it was made. Objects are named by ids (1, 2, ... in order of
// creation; 0 for none), never by addresses.
struct Call {
    std::string name;              // the function's name, e.g. "FillRect", "GdipFillRectangleI"
    int32_t surface = 0;           // id of the surface drawn on, 0 for calls without one
    std::vector<int32_t> objects;  // ids of the objects passed, in parameter order
    std::vector<int64_t> ints;     // integer parameters (colours, coordinates, modes), in order
    std::vector<float> reals;      // floating-point parameters, in order
    std::vector<POINT> points;     // point arrays
    std::string text;              // text and names, as UTF-8
    int64_t result = 0;            // what the call returned (GDI+ status, BOOL, count, colour)
    int32_t created = 0;           // id of the object made, for creating calls that succeed
};

// A drawing surface of a given size; its address is the device context.
class QV_DRAW_API Surface : public HDC__ {
public:
    Surface(int32_t width, int32_t height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC Dc() { return this; }
    int32_t Id() const { return m_id; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // Device-context state, as the GDI calls leave it.
    HGDIOBJ selectedBrush;
    HGDIOBJ selectedPen;
    HGDIOBJ selectedFont;
    COLORREF textColour = 0;
    int32_t backgroundMode = OPAQUE;
    uint32_t textAlign = 0;
    POINT position{0, 0};

private:
    int32_t m_id;
    int32_t m_width;
    int32_t m_height;
};

QV_DRAW_API const std::vector<Call>& Calls();
QV_DRAW_API void ClearCalls();
// The calls of one name, in order.
QV_DRAW_API std::vector<Call> CallsNamed(const std::string& name);
// The call that created an object, or null.
QV_DRAW_API const Call* CreationOf(int32_t id);

// Objects created and not yet deleted, of all kinds or of one.
QV_DRAW_API int32_t LiveObjects();
QV_DRAW_API int32_t LiveObjects(ObjectKind kind);
// GdiplusStartup calls not yet matched by GdiplusShutdown.
QV_DRAW_API int32_t GdiplusSessions();

}  // namespace recording
}  // namespace platform
