#include "shared_memory.h"

#include <windows.h>

namespace platform {
namespace {

// The bytes of a view that may really be addressed: the run of committed,
// writable pages at its start. A mapping that someone else made with
// SEC_RESERVE has reserved pages that fault when touched.
uint32_t UsableBytes(void* view) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(view, &region, sizeof region) == 0) return 0;
    if (region.BaseAddress != view || region.State != MEM_COMMIT) return 0;
    const DWORD writable = PAGE_READWRITE | PAGE_EXECUTE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_WRITECOPY;
    if ((region.Protect & writable) == 0 || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) return 0;
    return static_cast<uint32_t>(region.RegionSize);
}

}  // namespace

bool SharedMemory::Open(const char* name, uint32_t size) {
    Close();
    if (!name || !*name || size == 0) return false;
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
    if (!mapping) return false;
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    const uint32_t usable = view ? UsableBytes(view) : 0;
    if (usable == 0) {
        if (view) UnmapViewOfFile(view);
        CloseHandle(mapping);
        return false;
    }
    m_mapping = mapping;
    m_data = view;
    m_size = usable;
    m_created = created;
    return true;
}

void SharedMemory::Close() {
    if (m_data) UnmapViewOfFile(m_data);
    if (m_mapping) CloseHandle(static_cast<HANDLE>(m_mapping));
    m_data = nullptr;
    m_mapping = nullptr;
    m_size = 0;
    m_created = false;
}

}  // namespace platform
