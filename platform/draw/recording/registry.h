// What the recording stand-in knows of each live object, shared by its GDI
// and GDI+ halves.
#pragma once

#include <string>
#include <vector>

#include "recorder.h"

namespace platform {
namespace recording {

struct ObjectInfo {
    ObjectKind kind;
    int32_t id = 0;
    int32_t surface = 0;     // graphics: the surface it draws on
    int32_t pointCount = 0;  // paths and path gradients
    std::string name;        // font families: the family name
    int32_t textHint = 0;    // graphics: the text-rendering hint last set
};

// Registers a new handle and gives its id.
int32_t Register(const void* handle, ObjectInfo info);
// The live object behind a handle if it is of the kind, else null.
ObjectInfo* Find(const void* handle, ObjectKind kind);
ObjectInfo* FindAny(const void* handle);
void Unregister(const void* handle);
int32_t IdOf(const void* handle);  // 0 for null or unknown handles

Call& Record(const char* name);
Surface* SurfaceOf(HDC dc);  // null for a null context

// Stock objects a fresh device context holds: valid handles, never counted.
HGDIOBJ StockBrush();
HGDIOBJ StockPen();
HGDIOBJ StockFont();
bool IsStock(const void* handle);

void AddSession(int32_t delta);

}  // namespace recording
}  // namespace platform
