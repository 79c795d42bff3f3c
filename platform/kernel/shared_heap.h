// One heap for the whole process: memory that one object (or one plug-in
// library) allocates and another frees, such as a sample buffer that outlives
// the object that loaded it. Each library has its own C runtime on Windows,
// so such memory must not come from malloc.
#pragma once

#include <cstddef>

namespace platform {

// Null when the memory cannot be had; a size of 0 gives a valid block.
void* SharedHeapAlloc(size_t bytes);
// Null is ignored.
void SharedHeapFree(void* block);

}  // namespace platform
