// GDI as the drawing modules use it: the system's own on Windows, the
// recording stand-in elsewhere. Same names and meaning on both.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "recording/gdi_declarations.h"
#endif
