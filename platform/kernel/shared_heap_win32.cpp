/*
 * Allocates and frees on the process heap, the same one whichever library calls.
 */
#include "shared_heap.h"

#include <windows.h>

namespace platform {

void* SharedHeapAlloc(size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }

void SharedHeapFree(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace platform
