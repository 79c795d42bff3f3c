// Pin indices of JX_Wordkeep; both objects use them. "Text Out" is the one
// DSP-side pin (slot 0); "To Wordkeep" is a GUI pin whose text the host keeps.
#pragma once

#include <cstdint>

namespace wordkeep {

enum Pin : int32_t {
    kTextOutPin = 0,
    kStoredTextPin = 1,
    kPinCount = 2,
};

}  // namespace wordkeep
