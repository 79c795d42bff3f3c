#include "shared_heap.h"

#include <cstdlib>

namespace platform {

// One C library serves every shared object of the process.
void* SharedHeapAlloc(size_t bytes) { return std::malloc(bytes ? bytes : 1); }

void SharedHeapFree(void* block) { std::free(block); }

}  // namespace platform
