// A named shared-memory block made the way another program might make it,
// not through platform::SharedMemory: every field and size is the test's
// choice, so that opening it shows what a reader does with untrusted blocks.
//
// POSIX: the object under the block's name, with a header page (holder
// count, data size word) that the test fills as it likes.
//   ForeignSharedBlock block(name, objectBytes, holders, dataSizeWord);
// Windows: a mapping reserved without committed pages (SEC_RESERVE) of which
// the test commits as many bytes as it likes.
//   ForeignSharedBlock block(name, reservedBytes, committedBytes);
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "kernel/shared_memory.h"
#endif

namespace test_support {

#if defined(_WIN32)

class ForeignSharedBlock {
public:
    ForeignSharedBlock(const std::string& name, uint32_t reservedBytes, uint32_t committedBytes) {
        m_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_RESERVE, 0, reservedBytes,
                                       name.c_str());
        if (!m_mapping) return;
        m_view = MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
        if (m_view && committedBytes > 0 && !VirtualAlloc(m_view, committedBytes, MEM_COMMIT, PAGE_READWRITE)) {
            UnmapViewOfFile(m_view);
            m_view = nullptr;
        }
    }
    ~ForeignSharedBlock() {
        if (m_view) UnmapViewOfFile(m_view);
        if (m_mapping) CloseHandle(m_mapping);
    }
    ForeignSharedBlock(const ForeignSharedBlock&) = delete;
    ForeignSharedBlock& operator=(const ForeignSharedBlock&) = delete;

    bool Made() const { return m_view != nullptr; }
    // The block's data as its readers see it (committed bytes only).
    uint8_t* Data() const { return static_cast<uint8_t*>(m_view); }

private:
    HANDLE m_mapping = nullptr;
    void* m_view = nullptr;
};

#else

class ForeignSharedBlock {
public:
    ForeignSharedBlock(const std::string& name, size_t objectBytes, int32_t holders, uint32_t dataSizeWord)
        : m_objectName(platform::SharedMemoryObjectName(name.c_str())), m_bytes(objectBytes) {
        shm_unlink(m_objectName.c_str());  // a leftover of an earlier, killed run
        const int fd = shm_open(m_objectName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return;
        void* region = MAP_FAILED;
        if (ftruncate(fd, static_cast<off_t>(objectBytes)) == 0)
            region = mmap(nullptr, objectBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (region == MAP_FAILED) return;
        m_region = static_cast<uint8_t*>(region);
        SetHolders(holders);
        std::memcpy(m_region + 4, &dataSizeWord, 4);
    }
    ~ForeignSharedBlock() {
        if (m_region) munmap(m_region, m_bytes);
        shm_unlink(m_objectName.c_str());
    }
    ForeignSharedBlock(const ForeignSharedBlock&) = delete;
    ForeignSharedBlock& operator=(const ForeignSharedBlock&) = delete;

    bool Made() const { return m_region != nullptr; }
    static size_t Page() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
    // The block's data as its readers see it: after the header page.
    uint8_t* Data() const { return m_region + Page(); }
    int32_t Holders() const {
        int32_t holders;
        std::memcpy(&holders, m_region, 4);
        return holders;
    }
    void SetHolders(int32_t holders) { std::memcpy(m_region, &holders, 4); }
    // Whether the name still stands for an object (nobody removed it).
    bool NameExists() const {
        const int fd = shm_open(m_objectName.c_str(), O_RDWR, 0);
        if (fd < 0) return false;
        close(fd);
        return true;
    }

private:
    std::string m_objectName;
    size_t m_bytes;
    uint8_t* m_region = nullptr;
};

#endif

}  // namespace test_support
