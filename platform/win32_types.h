// The few Win32 types that cross the plug-in boundary. On Windows they are
// the real ones; elsewhere our own stand-ins with the same shape.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdint>

// A device context is an opaque handle the host passes with GUICMD_DRAW.
struct HDC__;
typedef HDC__* HDC;

struct POINT {
    int32_t x;
    int32_t y;
};
#endif
