// Read-write memory at a chosen address, for data whose address must have a
// particular bit pattern.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// The block at exactly this address, or null when the address is taken or
// cannot be mapped there.
void* MapFixedBlock(uint32_t address, size_t bytes);
void UnmapFixedBlock(void* block, size_t bytes);

}  // namespace host
