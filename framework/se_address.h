// Addresses carried in 32-bit fields at the host boundary (slot tables,
// records published on pins, message values). The target is 32-bit, so a
// field holds a whole pointer.
#pragma once

#include <cstdint>

template <class T>
T* AddressToPointer(uint32_t address) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

inline uint32_t PointerToAddress(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}
