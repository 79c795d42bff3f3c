// QV_Quorrel_x128_KRV2's pin indices: the choice, the output, then one text
// input per entry. Every pin is a DSP-side pin, so these are its slot
// numbers too.
#pragma once

#include <cstdint>

namespace quorrel {

constexpr int32_t kEntryCount = 128;

enum Pin : int32_t {
    kChoicePin = 0,
    kOutputPin = 1,
    kFirstEntryPin = 2,  // entry n (from 0) is pin kFirstEntryPin + n
    kPinCount = kFirstEntryPin + kEntryCount,
};

}  // namespace quorrel
