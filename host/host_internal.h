// What the host's sources share: finding an instance from the entry block
// that calls back, and the bit and clock arithmetic of pin values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "host.h"

namespace host {
namespace internal {

// Entry block address -> the instance that owns it. The callback carries no
// context of its own, so the host finds the caller by its block.
inline std::map<void*, ModuleInstance*>& Registry() {
    static std::map<void*, ModuleInstance*> registry;
    return registry;
}

// The instance whose object makeModule is creating right now: a constructor
// may already send requests (a drawing GUI sends its panel size) before the
// host has learnt its block's address.
struct Creation {
    ModuleInstance* instance = nullptr;
    int32_t type = 0;
};
inline Creation& Creating() {
    static Creation creation;
    return creation;
}

// True on the DSP thread while it carries out what the GUI side sent it.
inline bool& TakingGuiTraffic() {
    static thread_local bool taking = false;
    return taking;
}

inline int32_t FloatBits(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float BitsFloat(int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline double ParseNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Signed distance from b to a on the wrapping clock.
inline int64_t ClockDistance(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b); }

}  // namespace internal
}  // namespace host
