// Calls an object's current process function directly, without the host's
// event delivery and block bookkeeping: for benchmarks, after the host has
// started the object and delivered its events. The object's pin variables
// still point to the host's buffers.
#pragma once

#include <cstdint>

#include "se_entry.h"

namespace host {

#if defined(_WIN32)
// The platform compiler's member-function call: thiscall on Windows i686.
typedef void(__attribute__((thiscall)) * DirectProcessEntry)(void* object, int32_t offset, int32_t count);
#else
typedef void (*DirectProcessEntry)(void* object, int32_t offset, int32_t count);
#endif

inline void CallProcessDirect(SEDspEntryBlock* block, int32_t offset, int32_t count) {
    reinterpret_cast<DirectProcessEntry>(block->processCode)(block->object, offset, count);
}

}  // namespace host
