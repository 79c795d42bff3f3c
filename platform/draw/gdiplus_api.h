// The GDI+ flat interface as the drawing modules use it: the system's own on
// Windows, the recording stand-in elsewhere. Same names and meaning on both.
#pragma once

#include "gdi_api.h"

#if defined(_WIN32)
#include <objidl.h>
#include <gdiplus.h>
#else
#include "recording/gdiplus_declarations.h"
#endif
