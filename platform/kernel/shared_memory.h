// Named shared memory in the manner of CreateFileMappingA on the paging
// file, MapViewOfFile of the whole object, UnmapViewOfFile and CloseHandle:
// one name (its exact bytes) is one block in every process; a new block is
// zero-filled; a block keeps the size it was created with whatever later
// openers ask; it lives until the last holder in any process closes it.
#pragma once

#include <cstdint>
#if !defined(_WIN32)
#include <string>
#endif

namespace platform {

class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory() { Close(); }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates the block or opens the existing one (closing what this object
    // held first). False for an empty name, a size of 0, when the system
    // refuses, or when a block that someone else made under the name cannot
    // be used safely; the object then holds nothing.
    bool Open(const char* name, uint32_t size);
    void Close();

    void* Data() const { return m_data; }
    // The bytes that may be addressed: the block's real size, which for an
    // opened block may differ from the size asked. Whole pages on every
    // system. 0 when nothing is held.
    uint32_t Size() const { return m_size; }
    // True when this Open made the block, false when it existed already.
    bool Created() const { return m_created; }

private:
    void* m_data = nullptr;
    uint32_t m_size = 0;
    bool m_created = false;
#if defined(_WIN32)
    void* m_mapping = nullptr;  // HANDLE
#else
    void* m_region = nullptr;   // the mapping, header page included
    size_t m_regionSize = 0;
    std::string m_systemName;   // the encoded name, for removal by the last holder
#endif
};

#if !defined(_WIN32)
// The POSIX shared-memory object that stands for a block name, for tools
// that look at blocks from outside.
std::string SharedMemoryObjectName(const char* name);
#endif

}  // namespace platform
