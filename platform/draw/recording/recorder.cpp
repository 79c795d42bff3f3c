/*
 * Keeps the display list, the registry of live objects, the id counter and the session count in
 * one process-wide state. The GDI+ calls append a record, fill it in through the returned
 * reference, and register or look up handles by address. The query functions read the same state,
 * so what they return by reference or pointer is valid only until the list changes.
 */
#include "recorder.h"

#include <map>

#include "registry.h"

namespace platform {
namespace recording {
namespace {

struct State {
    std::vector<Call> calls;
    std::map<const void*, ObjectInfo> objects;
    int32_t nextId = 1;
    int32_t sessions = 0;
};

State& TheState() {
    static State state;
    return state;
}

// Distinct addresses for the stock objects.
char g_stock[3];

}  // namespace

const char* KindName(ObjectKind kind) {
    // The names must stay in the order of ObjectKind, as the value is the index: 3 gives
    // "Graphics". Count and values out of range give "?".
    static const char* const names[] = {"GdiBrush", "GdiPen", "GdiFont", "Graphics", "SolidFill", "LineGradient",
                                        "PathGradient", "Pen", "Path", "FontFamily", "Font", "StringFormat"};
    const int32_t k = static_cast<int32_t>(kind);
    return k >= 0 && k < static_cast<int32_t>(ObjectKind::Count) ? names[k] : "?";
}

int32_t Register(const void* handle, ObjectInfo info) {
    State& state = TheState();
    // Surfaces draw from the same counter, so no object shares an id with a surface.
    info.id = state.nextId++;
    state.objects[handle] = info;
    return info.id;
}

ObjectInfo* FindAny(const void* handle) {
    if (!handle) return nullptr;
    auto found = TheState().objects.find(handle);
    return found == TheState().objects.end() ? nullptr : &found->second;
}

ObjectInfo* Find(const void* handle, ObjectKind kind) {
    ObjectInfo* info = FindAny(handle);
    return info && info->kind == kind ? info : nullptr;
}

void Unregister(const void* handle) { TheState().objects.erase(handle); }

int32_t IdOf(const void* handle) {
    const ObjectInfo* info = FindAny(handle);
    return info ? info->id : 0;
}

Call& Record(const char* name) {
    std::vector<Call>& calls = TheState().calls;
    calls.emplace_back();
    calls.back().name = name;
    return calls.back();
}

Surface* SurfaceOf(HDC dc) { return static_cast<Surface*>(dc); }

HGDIOBJ StockBrush() { return &g_stock[0]; }
HGDIOBJ StockPen() { return &g_stock[1]; }
HGDIOBJ StockFont() { return &g_stock[2]; }
bool IsStock(const void* handle) { return handle >= &g_stock[0] && handle <= &g_stock[2]; }

// Sessions are counted here for the GDI+ half.
void AddSession(int32_t delta) { TheState().sessions += delta; }

Surface::Surface(int32_t width, int32_t height)
    : selectedBrush(StockBrush()), selectedPen(StockPen()), selectedFont(StockFont()),
      m_id(TheState().nextId++), m_width(width), m_height(height) {}

Surface::~Surface() = default;

const std::vector<Call>& Calls() { return TheState().calls; }
// Only the list is emptied. Objects, ids and sessions carry on, so CreationOf then finds nothing
// for objects made earlier.
void ClearCalls() { TheState().calls.clear(); }

std::vector<Call> CallsNamed(const std::string& name) {
    std::vector<Call> named;
    for (const Call& call : TheState().calls)
        if (call.name == name) named.push_back(call);
    return named;
}

const Call* CreationOf(int32_t id) {
    // Calls that made nothing carry 0 in created, so searching for 0 would return one of them.
    if (id == 0) return nullptr;
    for (const Call& call : TheState().calls)
        if (call.created == id) return &call;
    return nullptr;
}

int32_t LiveObjects() { return static_cast<int32_t>(TheState().objects.size()); }

int32_t LiveObjects(ObjectKind kind) {
    int32_t count = 0;
    for (const auto& entry : TheState().objects)
        if (entry.second.kind == kind) ++count;
    return count;
}

int32_t GdiplusSessions() { return TheState().sessions; }

}  // namespace recording
}  // namespace platform
