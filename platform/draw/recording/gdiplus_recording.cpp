// The GDI+ half of the recording stand-in. Statuses follow the system's
// library: missing pointers give InvalidParameter, a line gradient between
// two equal points OutOfMemory, an unknown family FontFamilyNotFound, and
// every call before GdiplusStartup GdiplusNotInitialized.
#include <cstring>
#include <set>

#include "text/utf_codec.h"
#include "registry.h"

using namespace platform::recording;

namespace Gdiplus {
namespace {

// Holds the tokens handed out by GdiplusStartup and not yet given back. Start-up and shutdown
// change this set and Started reads it, while the recorder's session count is moved alongside it
// through AddSession.
std::set<ULONG_PTR>& Tokens() {
    static std::set<ULONG_PTR> tokens;
    return tokens;
}

// One live token is enough: after two start-ups and one shutdown the set still holds a token, so
// calls go on being accepted.
bool Started() { return !Tokens().empty(); }

// The families the stand-in knows, as a Windows system has them.
const char* const kFamilies[] = {"Arial", "Courier New", "Tahoma", "Times New Roman", "Verdana",
                                 "Microsoft Sans Serif", "Segoe UI", "Lucida Console"};

bool SameAscii(const std::string& a, const char* b) {
    // Equal lengths come first, so that b[i] stays inside the literal in the loop below.
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only A to Z are folded, one byte at a time: 'R' (82) becomes 82 - 65 + 97 = 114, 'r', so
        // "ARIAL" equals "Arial". Other bytes must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Null text gives an empty string. A negative length means the text runs to its first zero unit,
// which must then exist: "Arial" with -1 is measured as 5. A length of zero or more is taken as
// given, without looking for a terminator.
std::string Utf8(const WCHAR* text, INT length) {
    if (!text) return std::string();
    if (length < 0) {
        length = 0;
        while (text[length]) ++length;
    }
    return platform::Utf16ToUtf8(text, static_cast<size_t>(length));
}

// Calls that return a status leave through here, so what the caller gets and what the display list
// shows can't differ.
GpStatus Done(Call& call, GpStatus status) {
    call.result = status;
    return status;
}

// The usual opening of a call: recorded, refused before start-up.
Call& Begin(const char* name, GpStatus* status) {
    // Recording comes before the start-up test, so a refused call is listed too. The reference
    // points into the recorder's vector and may dangle once another call is recorded, so a
    // function must not enter a second recording function while it still uses it.
    Call& call = Record(name);
    *status = Started() ? Ok : GdiplusNotInitialized;
    return call;
}

// Allocates the handle and registers it under its address, which is what Find checks later. The
// caller's info may carry a surface, a name or a point count; its kind is overwritten here. The
// new id goes into call.created, which CreationOf searches for. Use it only once the parameters
// have passed, since the object counts as live from here until it is unregistered.
template <class Handle>
Handle* Make(ObjectKind kind, Call& call, ObjectInfo info = {}) {
    Handle* handle = new Handle;
    info.kind = kind;
    call.created = Register(handle, info);
    return handle;
}

// Serves the handles whose static type is the type to delete; brushes go through GdipDeleteBrush
// instead. Null, a handle of another kind and one no longer registered all miss in Find and give
// InvalidParameter without the pointer being followed. A call refused before start-up leaves the
// object registered.
template <class Handle>
GpStatus Delete(const char* name, Handle* handle, ObjectKind kind) {
    GpStatus status;
    Call& call = Begin(name, &status);
    // The id has to be read before Unregister, after which IdOf would answer 0.
    call.objects = {IdOf(handle)};
    if (!Find(handle, kind)) return Done(call, InvalidParameter);
    Unregister(handle);
    delete handle;
    return Done(call, Ok);
}

// Goes by the registry entry, not by the pointer's type, so null or an unregistered address simply
// gives false. A further brush kind has to be added here and in GdipDeleteBrush, whose last branch
// takes whatever is neither solid nor line gradient.
bool IsBrush(const void* handle) {
    return Find(handle, ObjectKind::SolidFill) || Find(handle, ObjectKind::LineGradient) ||
           Find(handle, ObjectKind::PathGradient);
}

// A call drawing on a graphics object: recorded against its surface.
Call& Drawing(const char* name, GpGraphics* graphics, GpStatus* status) {
    Call& call = Begin(name, status);
    const ObjectInfo* info = Find(graphics, ObjectKind::Graphics);
    // An unknown graphics object leaves the surface at 0. GdiplusNotInitialized is not replaced by
    // InvalidParameter, so the earlier failure is the one reported.
    if (info) call.surface = info->surface;
    else if (*status == Ok) *status = InvalidParameter;
    // The graphics id goes in first and callers append theirs with push_back; assigning the list
    // again would drop it.
    call.objects = {IdOf(graphics)};
    return call;
}

// Callers run this before their checks, so the points of a refused call are kept as well. Null or
// a count of zero or less adds nothing; otherwise the array must hold count points. Appending lets
// GdipCreateLineBrushI call it once for each end.
void KeepPoints(Call& call, const GpPoint* points, INT count) {
    if (!points || count <= 0) return;
    for (INT i = 0; i < count; ++i) call.points.push_back(POINT{points[i].X, points[i].Y});
}

}  // namespace

Status WINGDIPAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    // Record is used instead of Begin, since this call has to succeed while no token exists yet.
    Call& call = Record("GdiplusStartup");
    if (!token || !input) return Done(call, InvalidParameter);
    call.ints = {input->GdiplusVersion, input->DebugEventCallback != nullptr, input->SuppressBackgroundThread,
                 input->SuppressExternalCodecs};
    if (input->GdiplusVersion < 1 || input->GdiplusVersion > 3) return Done(call, UnsupportedGdiplusVersion);
    if (input->SuppressBackgroundThread && !output) return Done(call, InvalidParameter);
    // Tokens run upwards from 0x1001 and are not handed out twice, so giving back an old one can't
    // end a later session.
    static ULONG_PTR nextToken = 0x1000;
    *token = ++nextToken;
    Tokens().insert(*token);
    AddSession(1);
    // On success the token follows the four input values as a fifth integer. A refused version
    // leaves four, a null input none.
    call.ints.push_back(static_cast<int64_t>(*token));
    return Done(call, Ok);
}

void WINGDIPAPI GdiplusShutdown(ULONG_PTR token) {
    Call& call = Record("GdiplusShutdown");
    call.ints = {static_cast<int64_t>(token)};
    // The count drops only when a token was really removed, so an unknown token or a repeated
    // shutdown keeps set and count in step. Objects still registered stay so.
    if (Tokens().erase(token)) AddSession(-1);
}

namespace DllExports {

GpStatus WINGDIPAPI GdipCreateFromHDC(HDC dc, GpGraphics** graphics) {
    GpStatus status;
    Call& call = Begin("GdipCreateFromHDC", &status);
    // The cast in SurfaceOf is unchecked: dc must be null or the address of a Surface. The surface
    // is noted before the start-up test, so refused calls name it too.
    Surface* surface = SurfaceOf(dc);
    call.surface = surface ? surface->Id() : 0;
    if (status != Ok) return Done(call, status);
    if (!graphics) return Done(call, InvalidParameter);
    *graphics = nullptr;
    // By now *graphics has been cleared, so a null device context leaves null there instead of an
    // old value.
    if (!surface) return Done(call, OutOfMemory);
    ObjectInfo info;
    // Only the id is copied, not a pointer to the Surface; Drawing reads it back for each later
    // call on this object.
    info.surface = surface->Id();
    *graphics = Make<GpGraphics>(ObjectKind::Graphics, call, info);
    return Done(call, Ok);
}

GpStatus WINGDIPAPI GdipDeleteGraphics(GpGraphics* graphics) {
    return Delete("GdipDeleteGraphics", graphics, ObjectKind::Graphics);
}

// The mode goes into the record whether or not it is accepted, and its range is tested only if
// Drawing found nothing wrong. It is not stored with the object, so the record is the one place to
// see it; the two mode setters below work the same way.
GpStatus WINGDIPAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
    GpStatus status;
    Call& call = Drawing("GdipSetSmoothingMode", graphics, &status);
    call.ints = {mode};
    if (status == Ok && (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias + 1)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode) {
    GpStatus status;
    Call& call = Drawing("GdipSetPixelOffsetMode", graphics, &status);
    call.ints = {mode};
    if (status == Ok && (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) {
    GpStatus status;
    Call& call = Drawing("GdipSetInterpolationMode", graphics, &status);
    call.ints = {mode};
    if (status == Ok && (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic))
        status = InvalidParameter;
    return Done(call, status);
}

// Kept per graphics object: a fresh one answers the system default.
GpStatus WINGDIPAPI GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint) {
    GpStatus status;
    Call& call = Drawing("GdipGetTextRenderingHint", graphics, &status);
    if (status == Ok && !hint) status = InvalidParameter;
    // Ok here means Drawing found the object, so Find can't return null. The record gets the
    // answer given, where the setters record what was asked; on failure *hint is left untouched.
    if (status == Ok) {
        *hint = static_cast<TextRenderingHint>(Find(graphics, ObjectKind::Graphics)->textHint);
        call.ints = {*hint};
    }
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint) {
    GpStatus status;
    Call& call = Drawing("GdipSetTextRenderingHint", graphics, &status);
    call.ints = {hint};
    if (status == Ok && (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit))
        status = InvalidParameter;
    // The hint lives in the registry entry and goes when the object is deleted. A refused hint
    // shows in the record but leaves the stored one as it was.
    if (status == Ok) Find(graphics, ObjectKind::Graphics)->textHint = hint;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipCreateSolidFill(ARGB colour, GpSolidFill** brush) {
    GpStatus status;
    Call& call = Begin("GdipCreateSolidFill", &status);
    call.ints = {colour};
    if (status != Ok) return Done(call, status);
    // Tested before Make, which would otherwise register a brush that nobody could be given and so
    // nobody could delete.
    if (!brush) return Done(call, InvalidParameter);
    *brush = Make<GpSolidFill>(ObjectKind::SolidFill, call);
    return Done(call, Ok);
}

GpStatus WINGDIPAPI GdipCreateLineBrushI(GDIPCONST GpPoint* from, GDIPCONST GpPoint* to, ARGB colourFrom,
                                         ARGB colourTo, GpWrapMode wrap, GpLineGradient** brush) {
    GpStatus status;
    Call& call = Begin("GdipCreateLineBrushI", &status);
    call.ints = {colourFrom, colourTo, wrap};
    KeepPoints(call, from, 1);
    KeepPoints(call, to, 1);
    if (status != Ok) return Done(call, status);
    if (!from || !to || !brush) return Done(call, InvalidParameter);
    *brush = nullptr;
    // Clamp, the top of the range, is refused as well as values outside it; GdipSetLineWrapMode
    // keeps the same rule with its >= test. The brush pointer is already null at this point.
    if (wrap == WrapModeClamp || wrap < WrapModeTile || wrap > WrapModeClamp) return Done(call, InvalidParameter);
    // Both coordinates must agree: (5,5) to (5,5) is refused, while (5,5) to (5,9) makes a brush.
    if (from->X == to->X && from->Y == to->Y) return Done(call, OutOfMemory);
    *brush = Make<GpLineGradient>(ObjectKind::LineGradient, call);
    return Done(call, Ok);
}

GpStatus WINGDIPAPI GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrap) {
    GpStatus status;
    Call& call = Begin("GdipSetLineWrapMode", &status);
    call.objects = {IdOf(brush)};
    call.ints = {wrap};
    if (status == Ok && !Find(brush, ObjectKind::LineGradient)) status = InvalidParameter;
    if (status == Ok && (wrap < WrapModeTile || wrap >= WrapModeClamp)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipCreatePathGradientFromPath(GDIPCONST GpPath* path, GpPathGradient** brush) {
    GpStatus status;
    Call& call = Begin("GdipCreatePathGradientFromPath", &status);
    const ObjectInfo* info = Find(path, ObjectKind::Path);
    call.objects = {IdOf(path)};
    if (status != Ok) return Done(call, status);
    if (!info || !brush) return Done(call, InvalidParameter);
    *brush = nullptr;
    if (info->pointCount < 2) return Done(call, OutOfMemory);
    ObjectInfo gradient;
    // The count is copied, so adding points to the path or deleting it later doesn't change the
    // brush. A path of 13 points gives a brush of 13.
    gradient.pointCount = info->pointCount;
    *brush = Make<GpPathGradient>(ObjectKind::PathGradient, call, gradient);
    return Done(call, Ok);
}

GpStatus WINGDIPAPI GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colour) {
    GpStatus status;
    Call& call = Begin("GdipSetPathGradientCenterColor", &status);
    call.objects = {IdOf(brush)};
    call.ints = {colour};
    if (status == Ok && !Find(brush, ObjectKind::PathGradient)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) {
    GpStatus status;
    Call& call = Begin("GdipGetPathGradientPointCount", &status);
    call.objects = {IdOf(brush)};
    const ObjectInfo* info = Find(brush, ObjectKind::PathGradient);
    if (status == Ok && (!info || !count)) status = InvalidParameter;
    // Answers the count taken over from the path at creation, which is also the most colours
    // GdipSetPathGradientSurroundColorsWithCount accepts.
    if (status == Ok) {
        *count = info->pointCount;
        call.ints = {*count};
    }
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, GDIPCONST ARGB* colours,
                                                               INT* count) {
    GpStatus status;
    Call& call = Begin("GdipSetPathGradientSurroundColorsWithCount", &status);
    call.objects = {IdOf(brush)};
    const ObjectInfo* info = Find(brush, ObjectKind::PathGradient);
    if (status == Ok && (!info || !colours || !count)) status = InvalidParameter;
    // Reading *count relies on the null tests just above. For a brush of 13 points, 1 to 13
    // colours pass and 14 are refused.
    if (status == Ok && (*count < 1 || *count > info->pointCount)) status = InvalidParameter;
    // Colours are copied only after the count has passed, because the count decides how far the
    // array is read. A refused call therefore lists no integers.
    if (status == Ok)
        for (INT i = 0; i < *count; ++i) call.ints.push_back(colours[i]);
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipSetPathGradientCenterPointI(GpPathGradient* brush, GDIPCONST GpPoint* point) {
    GpStatus status;
    Call& call = Begin("GdipSetPathGradientCenterPointI", &status);
    call.objects = {IdOf(brush)};
    KeepPoints(call, point, 1);
    if (status == Ok && (!Find(brush, ObjectKind::PathGradient) || !point)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipDeleteBrush(GpBrush* brush) {
    GpStatus status;
    Call& call = Begin("GdipDeleteBrush", &status);
    call.objects = {IdOf(brush)};
    if (status != Ok) return Done(call, status);
    const ObjectInfo* info = FindAny(brush);
    if (!IsBrush(brush)) return Done(call, InvalidParameter);
    // The kind is copied out because Unregister erases the entry that info points to. Reading info
    // is possible only since IsBrush has shown that the entry exists.
    const ObjectKind kind = info->kind;
    Unregister(brush);
    // Each branch deletes as the type that Make allocated. The last one relies on IsBrush having
    // left path gradients as the sole remaining kind.
    if (kind == ObjectKind::SolidFill) delete static_cast<GpSolidFill*>(brush);
    else if (kind == ObjectKind::LineGradient) delete static_cast<GpLineGradient*>(brush);
    else delete static_cast<GpPathGradient*>(brush);
    return Done(call, Ok);
}

GpStatus WINGDIPAPI GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen** pen) {
    GpStatus status;
    Call& call = Begin("GdipCreatePen1", &status);
    // Integers and reals go to separate lists, so parameter order holds within each list but not
    // across them: the width, passed between colour and unit, stands alone in reals.
    call.ints = {colour, unit};
    call.reals = {width};
    if (status != Ok) return Done(call, status);
    if (!pen) return Done(call, InvalidParameter);
    *pen = Make<GpPen>(ObjectKind::Pen, call);
    return Done(call, Ok);
}

GpStatus WINGDIPAPI GdipDeletePen(GpPen* pen) { return Delete("GdipDeletePen", pen, ObjectKind::Pen); }

GpStatus WINGDIPAPI GdipCreatePath(GpFillMode mode, GpPath** path) {
    GpStatus status;
    Call& call = Begin("GdipCreatePath", &status);
    call.ints = {mode};
    if (status != Ok) return Done(call, status);
    if (!path) return Done(call, InvalidParameter);
    *path = Make<GpPath>(ObjectKind::Path, call);
    return Done(call, Ok);
}

GpStatus WINGDIPAPI GdipAddPathLine2I(GpPath* path, GDIPCONST GpPoint* points, INT count) {
    GpStatus status;
    Call& call = Begin("GdipAddPathLine2I", &status);
    call.objects = {IdOf(path)};
    KeepPoints(call, points, count);
    ObjectInfo* info = Find(path, ObjectKind::Path);
    if (status == Ok && (!info || !points || count <= 0)) status = InvalidParameter;
    // Each point counts as one, so calls with 3 and 2 points add 5. The total later decides
    // whether a path gradient can be made from the path.
    if (status == Ok) info->pointCount += count;
    return Done(call, status);
}

// An ellipse is four Bézier arcs: 13 points.
GpStatus WINGDIPAPI GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height) {
    GpStatus status;
    Call& call = Begin("GdipAddPathEllipseI", &status);
    call.objects = {IdOf(path)};
    call.ints = {x, y, width, height};
    ObjectInfo* info = Find(path, ObjectKind::Path);
    if (status == Ok && !info) status = InvalidParameter;
    // One starting point and three more for each arc: 1 + 4 * 3 = 13. Added to a path that already
    // has 3 points, the ellipse brings it to 16.
    if (status == Ok) info->pointCount += 13;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipDeletePath(GpPath* path) { return Delete("GdipDeletePath", path, ObjectKind::Path); }

GpStatus WINGDIPAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
    GpStatus status;
    Call& call = Drawing("GdipFillRectangleI", graphics, &status);
    // Appended after the graphics id, so the list reads graphics, brush. An unregistered brush
    // enters as 0, which shows in the record why the call was refused.
    call.objects.push_back(IdOf(brush));
    call.ints = {x, y, width, height};
    if (status == Ok && !IsBrush(brush)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
    GpStatus status;
    Call& call = Drawing("GdipDrawLineI", graphics, &status);
    call.objects.push_back(IdOf(pen));
    call.ints = {x1, y1, x2, y2};
    if (status == Ok && !Find(pen, ObjectKind::Pen)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpPoint* points, INT count,
                                     GpFillMode mode) {
    GpStatus status;
    Call& call = Drawing("GdipFillPolygonI", graphics, &status);
    call.objects.push_back(IdOf(brush));
    call.ints = {mode};
    KeepPoints(call, points, count);
    if (status == Ok && (!IsBrush(brush) || !points || count <= 0)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
    GpStatus status;
    Call& call = Drawing("GdipFillEllipseI", graphics, &status);
    call.objects.push_back(IdOf(brush));
    call.ints = {x, y, width, height};
    if (status == Ok && !IsBrush(brush)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipDrawCurve2I(GpGraphics* graphics, GpPen* pen, GDIPCONST GpPoint* points, INT count,
                                    REAL tension) {
    GpStatus status;
    Call& call = Drawing("GdipDrawCurve2I", graphics, &status);
    call.objects.push_back(IdOf(pen));
    call.reals = {tension};
    KeepPoints(call, points, count);
    // A curve needs two points, so a count of 1 is refused even though KeepPoints has already put
    // that point in the record.
    if (status == Ok && (!Find(pen, ObjectKind::Pen) || !points || count < 2)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipCreateFontFamilyFromName(GDIPCONST WCHAR* name, GpFontCollection* collection,
                                                 GpFontFamily** family) {
    GpStatus status;
    Call& call = Begin("GdipCreateFontFamilyFromName", &status);
    call.text = Utf8(name, -1);
    if (status != Ok) return Done(call, status);
    if (!name || !family) return Done(call, InvalidParameter);
    *family = nullptr;
    for (const char* known : kFamilies) {
        // The comparison uses the recorded UTF-8 text, so the record keeps the caller's spelling
        // while the family object takes the one from the table. Asking for "TAHOMA" records
        // "TAHOMA" and names the family "Tahoma".
        if (SameAscii(call.text, known)) {
            ObjectInfo info;
            info.name = known;
            *family = Make<GpFontFamily>(ObjectKind::FontFamily, call, info);
            return Done(call, Ok);
        }
    }
    return Done(call, FontFamilyNotFound);
}

GpStatus WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* family) {
    return Delete("GdipDeleteFontFamily", family, ObjectKind::FontFamily);
}

GpStatus WINGDIPAPI GdipCreateFont(GDIPCONST GpFontFamily* family, REAL size, INT style, Unit unit, GpFont** font) {
    GpStatus status;
    Call& call = Begin("GdipCreateFont", &status);
    call.objects = {IdOf(family)};
    call.ints = {style, unit};
    call.reals = {size};
    const ObjectInfo* info = Find(family, ObjectKind::FontFamily);
    if (status != Ok) return Done(call, status);
    // Written as a negated comparison so that a NaN size is refused too; size <= 0.0f would let it
    // through.
    if (!info || !font || !(size > 0.0f) || unit == UnitDisplay) return Done(call, InvalidParameter);
    // This is the family's own spelling, set only when the call succeeds. The font keeps no link
    // to the family, which may be deleted first.
    call.text = info->name;
    *font = Make<GpFont>(ObjectKind::Font, call);
    return Done(call, Ok);
}

GpStatus WINGDIPAPI GdipDeleteFont(GpFont* font) { return Delete("GdipDeleteFont", font, ObjectKind::Font); }

GpStatus WINGDIPAPI GdipCreateStringFormat(INT flags, LANGID language, GpStringFormat** format) {
    GpStatus status;
    Call& call = Begin("GdipCreateStringFormat", &status);
    call.ints = {flags, language};
    if (status != Ok) return Done(call, status);
    if (!format) return Done(call, InvalidParameter);
    *format = Make<GpStringFormat>(ObjectKind::StringFormat, call);
    return Done(call, Ok);
}

GpStatus WINGDIPAPI GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
    GpStatus status;
    Call& call = Begin("GdipSetStringFormatAlign", &status);
    call.objects = {IdOf(format)};
    call.ints = {align};
    if (status == Ok && !Find(format, ObjectKind::StringFormat)) status = InvalidParameter;
    return Done(call, status);
}

GpStatus WINGDIPAPI GdipDeleteStringFormat(GpStringFormat* format) {
    return Delete("GdipDeleteStringFormat", format, ObjectKind::StringFormat);
}

GpStatus WINGDIPAPI GdipDrawString(GpGraphics* graphics, GDIPCONST WCHAR* text, INT length, GDIPCONST GpFont* font,
                                   GDIPCONST RectF* layout, GDIPCONST GpStringFormat* format,
                                   GDIPCONST GpBrush* brush) {
    GpStatus status;
    Call& call = Drawing("GdipDrawString", graphics, &status);
    call.objects.push_back(IdOf(font));
    call.objects.push_back(IdOf(format));
    call.objects.push_back(IdOf(brush));
    // The length is kept as passed and the text as measured: "Hi" with -1 records the integer -1
    // and the text "Hi".
    call.ints = {length};
    if (layout) call.reals = {layout->X, layout->Y, layout->Width, layout->Height};
    call.text = Utf8(text, length);
    if (status == Ok && (!text || !Find(font, ObjectKind::Font) || !layout || !IsBrush(brush)))
        status = InvalidParameter;
    // The format is optional: null is recorded as id 0 and accepted, but a non-null pointer must
    // be a registered string format.
    if (status == Ok && format && !Find(format, ObjectKind::StringFormat)) status = InvalidParameter;
    return Done(call, status);
}

}  // namespace DllExports
}  // namespace Gdiplus
