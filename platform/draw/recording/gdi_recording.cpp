// The GDI half of the recording stand-in. A call that fails is kept with the
// parameters it was given, so a test sees what was asked as well as the result.
#include <cstring>

#include "registry.h"

// Completes the types the header only declares, as new and delete need. They hold no data: the
// address is the handle, and what is known about it sits in the registry.
struct HBRUSH__ {};
struct HPEN__ {};
struct HFONT__ {};

using namespace platform::recording;

namespace {

// Allocates a handle, registers it under its kind and notes the new id both as the object created
// and as the result of the call.
template <class Handle>
Handle* Make(ObjectKind kind, Call& call) {
    Handle* handle = new Handle;
    ObjectInfo info;
    info.kind = kind;
    call.created = Register(handle, info);
    call.result = call.created;
    return handle;
}

// Unregisters first, so the registry never lists a freed address. The kind selects the type
// because a void pointer cannot be deleted as such; the default branch means a font, which holds
// since DeleteObject lets only the three GDI kinds through.
void Destroy(void* handle, ObjectKind kind) {
    Unregister(handle);
    switch (kind) {
    case ObjectKind::GdiBrush: delete static_cast<HBRUSH__*>(handle); break;
    case ObjectKind::GdiPen: delete static_cast<HPEN__*>(handle); break;
    default: delete static_cast<HFONT__*>(handle); break;
    }
}

bool IsGdiKind(ObjectKind kind) {
    return kind == ObjectKind::GdiBrush || kind == ObjectKind::GdiPen || kind == ObjectKind::GdiFont;
}

// Records the call before looking at the context, so a call on an unknown context is kept too,
// with surface 0.
Call& OnSurface(const char* name, HDC dc) {
    Call& call = Record(name);
    Surface* surface = SurfaceOf(dc);
    call.surface = surface ? surface->Id() : 0;
    return call;
}

// Copies the points, since the caller's array may be gone when the log is read. It runs before the
// callers validate, so a Polygon refused for having one point still shows that point.
void KeepPoints(Call& call, const POINT* points, INT count) {
    if (points && count > 0) call.points.assign(points, points + count);
}

}  // namespace

HBRUSH CreateSolidBrush(COLORREF colour) {
    Call& call = Record("CreateSolidBrush");
    call.ints = {colour};
    return Make<HBRUSH__>(ObjectKind::GdiBrush, call);
}

HPEN CreatePen(INT style, INT width, COLORREF colour) {
    Call& call = Record("CreatePen");
    // Signed and unsigned 32-bit values share this list; brace initialisation forbids narrowing,
    // so the elements of ints must be able to hold both.
    call.ints = {style, width, colour};
    return Make<HPEN__>(ObjectKind::GdiPen, call);
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    Call& call = Record("CreateFontIndirectA");
    // The call stays in the log, but without parameters.
    if (!font) return nullptr;
    call.ints = {font->lfHeight, font->lfWidth, font->lfWeight, font->lfItalic, font->lfUnderline};
    // Bounded by the array size, because a name that fills all 32 bytes has no terminator.
    call.text.assign(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
    return Make<HFONT__>(ObjectKind::GdiFont, call);
}

// The kind of the object decides which of the surface's three slots it replaces. An unknown
// context or object finds no slot, and the call returns null with the selection unchanged.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Call& call = OnSurface("SelectObject", dc);
    call.objects = {IdOf(object)};
    Surface* surface = SurfaceOf(dc);
    const ObjectInfo* info = FindAny(object);
    HGDIOBJ* slot = nullptr;
    if (surface && info && info->kind == ObjectKind::GdiBrush) slot = &surface->selectedBrush;
    if (surface && info && info->kind == ObjectKind::GdiPen) slot = &surface->selectedPen;
    if (surface && info && info->kind == ObjectKind::GdiFont) slot = &surface->selectedFont;
    // Stock objects are matched by their handles, which lets a caller put back one that an earlier
    // selection returned.
    if (surface && object == StockBrush()) slot = &surface->selectedBrush;
    if (surface && object == StockPen()) slot = &surface->selectedPen;
    if (surface && object == StockFont()) slot = &surface->selectedFont;
    if (!slot) return nullptr;
    // Read before it is overwritten; GdiSelection relies on this value to restore the context.
    HGDIOBJ previous = *slot;
    *slot = object;
    call.result = IdOf(previous);
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    Call& call = Record("DeleteObject");
    // The id is taken while the object is still registered; Destroy ends that.
    call.objects = {IdOf(object)};
    // Deleting a stock object reports success and destroys nothing.
    if (IsStock(object)) return call.result = 1;
    const ObjectInfo* info = FindAny(object);
    if (!info || !IsGdiKind(info->kind)) return 0;
    // The kind is passed by value, so Destroy does not depend on info after it has unregistered
    // the object.
    Destroy(object, info->kind);
    return call.result = 1;
}

INT FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Call& call = OnSurface("FillRect", dc);
    call.objects = {IdOf(brush)};
    if (rect) call.ints = {rect->left, rect->top, rect->right, rect->bottom};
    if (!dc || !rect || !Find(brush, ObjectKind::GdiBrush)) return 0;
    return static_cast<INT>(call.result = 1);
}

BOOL MoveToEx(HDC dc, INT x, INT y, POINT* previous) {
    Call& call = OnSurface("MoveToEx", dc);
    call.ints = {x, y};
    Surface* surface = SurfaceOf(dc);
    if (!surface) return 0;
    // The old position goes out before the new one replaces it.
    if (previous) *previous = surface->position;
    surface->position = POINT{x, y};
    return static_cast<BOOL>(call.result = 1);
}

BOOL LineTo(HDC dc, INT x, INT y) {
    Call& call = OnSurface("LineTo", dc);
    Surface* surface = SurfaceOf(dc);
    if (!surface) return 0;
    call.objects = {IdOf(surface->selectedPen)};
    // The start point comes from the surface: MoveToEx to (2, 3) and then LineTo (10, 3) records
    // 2, 3, 10, 3. The end becomes the new position, so a further LineTo continues from there.
    call.ints = {surface->position.x, surface->position.y, x, y};
    surface->position = POINT{x, y};
    return static_cast<BOOL>(call.result = 1);
}

// Filled with the selected brush, outlined with the selected pen, in the
// alternate fill mode a fresh context has.
BOOL Polygon(HDC dc, const POINT* points, INT count) {
    Call& call = OnSurface("Polygon", dc);
    Surface* surface = SurfaceOf(dc);
    KeepPoints(call, points, count);
    if (!surface || !points || count < 2) return 0;
    // Pen first, then brush; a reader of the log has to keep to this order.
    call.objects = {IdOf(surface->selectedPen), IdOf(surface->selectedBrush)};
    return static_cast<BOOL>(call.result = 1);
}

// Leaves the current position alone, unlike LineTo.
BOOL Polyline(HDC dc, const POINT* points, INT count) {
    Call& call = OnSurface("Polyline", dc);
    Surface* surface = SurfaceOf(dc);
    KeepPoints(call, points, count);
    if (!surface || !points || count < 2) return 0;
    call.objects = {IdOf(surface->selectedPen)};
    return static_cast<BOOL>(call.result = 1);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    Call& call = OnSurface("SetTextColor", dc);
    call.ints = {colour};
    Surface* surface = SurfaceOf(dc);
    if (!surface) return static_cast<COLORREF>(call.result = CLR_INVALID);
    const COLORREF previous = surface->textColour;
    surface->textColour = colour;
    call.result = previous;
    return previous;
}

INT SetBkMode(HDC dc, INT mode) {
    Call& call = OnSurface("SetBkMode", dc);
    call.ints = {mode};
    Surface* surface = SurfaceOf(dc);
    // An unknown mode is refused with 0 and the surface keeps its mode.
    if (!surface || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const INT previous = surface->backgroundMode;
    surface->backgroundMode = mode;
    return static_cast<INT>(call.result = previous);
}

UINT SetTextAlign(HDC dc, UINT align) {
    Call& call = OnSurface("SetTextAlign", dc);
    call.ints = {align};
    Surface* surface = SurfaceOf(dc);
    if (!surface) return static_cast<UINT>(call.result = 0xFFFFFFFFu);  // GDI_ERROR
    const UINT previous = surface->textAlign;
    surface->textAlign = align;
    return static_cast<UINT>(call.result = previous);
}

BOOL TextOutA(HDC dc, INT x, INT y, LPCSTR text, INT length) {
    Call& call = OnSurface("TextOutA", dc);
    Surface* surface = SurfaceOf(dc);
    call.ints = {x, y, length};
    // Null text is accepted with length 0 alone.
    if (!surface || (!text && length > 0) || length < 0) return 0;
    call.objects = {IdOf(surface->selectedFont)};
    // Appended only on success: a call that drew has six values, a refused one just x, y and
    // length. They are the state the text was drawn with, which later calls may change.
    call.ints.insert(call.ints.end(), {surface->textColour, surface->backgroundMode, surface->textAlign});
    // The length counts bytes and the text needs no terminator.
    if (text) call.text.assign(text, static_cast<size_t>(length));
    return static_cast<BOOL>(call.result = 1);
}
