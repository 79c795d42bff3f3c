#include "fixed_address_block.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace host {

#if defined(_WIN32)

void* MapFixedBlock(uint32_t address, size_t bytes) {
    void* wanted = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
    void* block = VirtualAlloc(wanted, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block != nullptr && block != wanted) {
        VirtualFree(block, 0, MEM_RELEASE);
        return nullptr;
    }
    return block;
}

void UnmapFixedBlock(void* block, size_t) {
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

#else

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

void* MapFixedBlock(uint32_t address, size_t bytes) {
    void* wanted = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
    // Older kernels take the flag as a mere hint: the result is checked.
    void* block = mmap(wanted, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    if (block != wanted) {
        munmap(block, bytes);
        return nullptr;
    }
    return block;
}

void UnmapFixedBlock(void* block, size_t bytes) {
    if (block != nullptr) munmap(block, bytes);
}

#endif

}  // namespace host
