// Visibility of the recording stand-in: one shared library serves the host
// and every plug-in, as the system's drawing libraries do on Windows, so
// every object counts in one place.
#pragma once

#define QV_DRAW_API __attribute__((visibility("default")))
#define WINAPI
#define WINGDIPAPI
#define GDIPCONST const
