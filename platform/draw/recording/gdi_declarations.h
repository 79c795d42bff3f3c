// The GDI types and calls the drawing modules use, declared for systems
// without Windows; the recording stand-in implements them.
#pragma once

#include <cstdint>

#include "win32_types.h"
#include "draw_api.h"

typedef int32_t BOOL;
typedef int32_t INT;
typedef uint32_t UINT;
// 32 bits as on Windows; the native long of many 64-bit systems is wider and would change the
// structures below.
typedef int32_t LONG;
typedef uint8_t BYTE;
typedef char CHAR;
typedef const char* LPCSTR;
// Red is the low byte, 0x00BBGGRR, so 0x000000FF is pure red.
typedef uint32_t COLORREF;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Untyped, so brush, pen and font handles all convert to it, while the distinct structs below keep
// them from being mixed up with one another.
typedef void* HGDIOBJ;
struct HBRUSH__;
struct HPEN__;
struct HFONT__;
typedef HBRUSH__* HBRUSH;
typedef HPEN__* HPEN;
typedef HFONT__* HFONT;

constexpr int32_t LF_FACESIZE = 32;
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // Room for 31 characters and the terminator.
    CHAR lfFaceName[LF_FACESIZE];
};

constexpr int32_t PS_SOLID = 0;
constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_RIGHT = 2;
// Includes the bit of TA_RIGHT, so a test for right alignment has to mask with 6 and compare with
// 2.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_BOTTOM = 8;
// Its top byte is set, which a plain RGB colour never has, so it cannot be mistaken for a previous
// colour.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

QV_DRAW_API HBRUSH CreateSolidBrush(COLORREF colour);
QV_DRAW_API HPEN CreatePen(INT style, INT width, COLORREF colour);
QV_DRAW_API HFONT CreateFontIndirectA(const LOGFONTA* font);
QV_DRAW_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
QV_DRAW_API BOOL DeleteObject(HGDIOBJ object);
QV_DRAW_API INT FillRect(HDC dc, const RECT* rect, HBRUSH brush);
QV_DRAW_API BOOL MoveToEx(HDC dc, INT x, INT y, POINT* previous);
QV_DRAW_API BOOL LineTo(HDC dc, INT x, INT y);
QV_DRAW_API BOOL Polygon(HDC dc, const POINT* points, INT count);
QV_DRAW_API BOOL Polyline(HDC dc, const POINT* points, INT count);
QV_DRAW_API COLORREF SetTextColor(HDC dc, COLORREF colour);
QV_DRAW_API INT SetBkMode(HDC dc, INT mode);
QV_DRAW_API UINT SetTextAlign(HDC dc, UINT align);
QV_DRAW_API BOOL TextOutA(HDC dc, INT x, INT y, LPCSTR text, INT length);
