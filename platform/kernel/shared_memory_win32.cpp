#include "shared_memory.h"

#include <windows.h>

namespace platform {

bool SharedMemory::Open(const char* name, uint32_t size) {
    Close();
    if (!name || !*name || size == 0) return false;
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
    if (!mapping) return false;
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    MEMORY_BASIC_INFORMATION region;
    if (!view || VirtualQuery(view, &region, sizeof region) == 0) {
        if (view) UnmapViewOfFile(view);
        CloseHandle(mapping);
        return false;
    }
    m_mapping = mapping;
    m_data = view;
    m_size = static_cast<uint32_t>(region.RegionSize);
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
