// The GDI+ flat interface as the drawing modules use it, declared for
// systems without Windows under the names Windows gives them; the recording
// stand-in implements them.
#pragma once

#include <cstdint>

#include "gdi_declarations.h"

typedef uint16_t LANGID;
// Not wchar_t, which is 32 bits wide on many systems other than Windows, while GDI+ takes UTF-16
// units.
typedef char16_t WCHAR;
// An integer as wide as a pointer; it carries the start-up token.
typedef uintptr_t ULONG_PTR;

namespace Gdiplus {

typedef float REAL;
// 0xAARRGGBB, so red and blue sit the other way round than in a COLORREF and the top byte is
// alpha. Opaque red is 0xFFFF0000 here and 0x000000FF there, and a colour has to be converted
// between the two.
typedef uint32_t ARGB;
typedef uint32_t UINT32;

// Ok is 0 and the errors are non-zero, so success has to be tested as status == Ok and not as a
// truth value.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};
typedef Status GpStatus;

// World units go through the graphics' world transform, and pixels are device pixels. The same
// number therefore gives different sizes under different units.
enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};
typedef Unit GpUnit;
// The flip values combine as bits: 1 mirrors every second tile in X, 2 in Y, and 3 does both.
// Clamp is a value of its own, not a further bit.
enum WrapMode {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};
typedef WrapMode GpWrapMode;
// Alternate fills areas enclosed an odd number of times; winding also counts the direction of the
// edges, so overlapping parts drawn the same way stay filled.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
typedef FillMode GpFillMode;
// Default is 0 in this and the next two enumerations, while -1 marks an invalid mode and is not
// one to set.
enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};
enum PixelOffsetMode {
    PixelOffsetModeInvalid = -1,
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};
enum InterpolationMode {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
// The AntiAlias and SingleBit hints come with and without grid fitting, which moves the glyph
// outlines onto whole pixels.
enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};
// Near and Far follow the reading direction: for left-to-right text Near is the left edge and Far
// the right.
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Bits that can be combined: bold italic is 1 + 2 = 3, and an underlined bold is 5.
// CreateFont-style calls take the sum as a plain integer.
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

// Whole coordinates, as used by the calls whose names end in I. Arrays of it are passed as a
// pointer and a count.
struct Point {
    INT X;
    INT Y;
    Point() : X(0), Y(0) {}
    Point(INT x, INT y) : X(x), Y(y) {}
};
typedef Point GpPoint;

// Holds a width and a height, where RECT holds the right and bottom edges; converting needs right
// - left and bottom - top.
struct RectF {
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
};
typedef RectF GpRectF;

typedef void (WINAPI* DebugEventProc)(INT level, CHAR* message);
struct GdiplusStartupInput {
    UINT32 GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
    // All three parameters have defaults, so this is also the default constructor, and an input
    // made without arguments asks for version 1 with no callback and nothing suppressed.
    GdiplusStartupInput(DebugEventProc callback = nullptr, BOOL suppressThread = 0, BOOL suppressCodecs = 0)
        : GdiplusVersion(1), DebugEventCallback(callback), SuppressBackgroundThread(suppressThread),
          SuppressExternalCodecs(suppressCodecs) {}
};
// Needed only when the background thread is suppressed, as it carries the hooks the program must
// then call itself. Otherwise a null pointer may take its place.
struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Object handles: empty classes, as Windows' own C++ declarations have them;
// the brushes share a base so that one call serves them all.
class GpGraphics {};
// None of the handle classes has a virtual destructor. Deleting a derived brush through GpBrush*
// with a plain delete would be undefined, so an implementation has to find out the concrete class
// first.
class GpBrush {};
class GpSolidFill : public GpBrush {};
class GpLineGradient : public GpBrush {};
class GpPathGradient : public GpBrush {};
class GpPen {};
class GpPath {};
class GpFontCollection {};
class GpFontFamily {};
class GpFont {};
class GpStringFormat {};

// Start-up and shutdown sit directly in Gdiplus, and the drawing calls in DllExports, as on
// Windows, so the same qualified names compile on both. The token written here is what
// GdiplusShutdown takes.
QV_DRAW_API Status WINGDIPAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                             GdiplusStartupOutput* output);
QV_DRAW_API void WINGDIPAPI GdiplusShutdown(ULONG_PTR token);

namespace DllExports {

// The making calls return a status and hand the object out through the last parameter; that
// pointer is to be used only when the status is Ok.
QV_DRAW_API GpStatus WINGDIPAPI GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
QV_DRAW_API GpStatus WINGDIPAPI GdipDeleteGraphics(GpGraphics* graphics);
QV_DRAW_API GpStatus WINGDIPAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
QV_DRAW_API GpStatus WINGDIPAPI GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
QV_DRAW_API GpStatus WINGDIPAPI GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
QV_DRAW_API GpStatus WINGDIPAPI GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint);
QV_DRAW_API GpStatus WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint);

// The result is typed by brush class, so that calls such as GdipSetLineWrapMode accept the
// matching kind alone, while the fill calls take the base.
QV_DRAW_API GpStatus WINGDIPAPI GdipCreateSolidFill(ARGB colour, GpSolidFill** brush);
QV_DRAW_API GpStatus WINGDIPAPI GdipCreateLineBrushI(GDIPCONST GpPoint* from, GDIPCONST GpPoint* to, ARGB colourFrom,
                                                     ARGB colourTo, GpWrapMode wrap, GpLineGradient** brush);
QV_DRAW_API GpStatus WINGDIPAPI GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrap);
QV_DRAW_API GpStatus WINGDIPAPI GdipCreatePathGradientFromPath(GDIPCONST GpPath* path, GpPathGradient** brush);
QV_DRAW_API GpStatus WINGDIPAPI GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colour);
QV_DRAW_API GpStatus WINGDIPAPI GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count);
// The count is read and written: it gives the number of colours passed and receives the number
// used.
QV_DRAW_API GpStatus WINGDIPAPI GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush,
                                                                           GDIPCONST ARGB* colours, INT* count);
QV_DRAW_API GpStatus WINGDIPAPI GdipSetPathGradientCenterPointI(GpPathGradient* brush, GDIPCONST GpPoint* point);
QV_DRAW_API GpStatus WINGDIPAPI GdipDeleteBrush(GpBrush* brush);

QV_DRAW_API GpStatus WINGDIPAPI GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen** pen);
QV_DRAW_API GpStatus WINGDIPAPI GdipDeletePen(GpPen* pen);

// The fill mode belongs to the path here, while GdipFillPolygonI takes it with each call.
QV_DRAW_API GpStatus WINGDIPAPI GdipCreatePath(GpFillMode mode, GpPath** path);
QV_DRAW_API GpStatus WINGDIPAPI GdipAddPathLine2I(GpPath* path, GDIPCONST GpPoint* points, INT count);
QV_DRAW_API GpStatus WINGDIPAPI GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height);
QV_DRAW_API GpStatus WINGDIPAPI GdipDeletePath(GpPath* path);

QV_DRAW_API GpStatus WINGDIPAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                                                   INT height);
// Takes both end points, so unlike LineTo it depends on no current position.
QV_DRAW_API GpStatus WINGDIPAPI GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
QV_DRAW_API GpStatus WINGDIPAPI GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpPoint* points,
                                                 INT count, GpFillMode mode);
QV_DRAW_API GpStatus WINGDIPAPI GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                                                 INT height);
// The curve passes through each of the points. Tension sets how far it bends between them.
QV_DRAW_API GpStatus WINGDIPAPI GdipDrawCurve2I(GpGraphics* graphics, GpPen* pen, GDIPCONST GpPoint* points,
                                                INT count, REAL tension);

QV_DRAW_API GpStatus WINGDIPAPI GdipCreateFontFamilyFromName(GDIPCONST WCHAR* name, GpFontCollection* collection,
                                                             GpFontFamily** family);
QV_DRAW_API GpStatus WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* family);
// The size is measured in the given unit, and style is a sum of FontStyle values.
QV_DRAW_API GpStatus WINGDIPAPI GdipCreateFont(GDIPCONST GpFontFamily* family, REAL size, INT style, Unit unit,
                                               GpFont** font);
QV_DRAW_API GpStatus WINGDIPAPI GdipDeleteFont(GpFont* font);
QV_DRAW_API GpStatus WINGDIPAPI GdipCreateStringFormat(INT flags, LANGID language, GpStringFormat** format);
QV_DRAW_API GpStatus WINGDIPAPI GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
QV_DRAW_API GpStatus WINGDIPAPI GdipDeleteStringFormat(GpStringFormat* format);
// Takes no colour of its own, since the brush paints the glyphs. The layout rectangle positions
// the text and sets where lines wrap.
QV_DRAW_API GpStatus WINGDIPAPI GdipDrawString(GpGraphics* graphics, GDIPCONST WCHAR* text, INT length,
                                               GDIPCONST GpFont* font, GDIPCONST RectF* layout,
                                               GDIPCONST GpStringFormat* format, GDIPCONST GpBrush* brush);

}  // namespace DllExports
}  // namespace Gdiplus
