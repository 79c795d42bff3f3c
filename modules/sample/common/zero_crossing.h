// Upward zero crossings in one channel of a slot: an element whose sample is
// non-negative after an element whose sample is negative. A 16-bit sample is
// negative below 0, a float sample when its sign bit is set (so -0.0 is).
//
// Positions are element indices counted from the slot's data. Both searches
// clamp their start and bound into the channel's data and stop at the bound
// with ordered comparisons, so they never read outside the channel.
#pragma once

#include <cstdint>

#include "sample_slot.h"

namespace sample {

struct ChannelSamples {
    const void* data = nullptr;  // the slot's data (channel 1's first sample)
    int32_t frames = 0;          // elements per channel
    int32_t channelOffset = 0;   // elements from data to this channel's first sample
    bool int16 = false;

    // Channel 1 (channelOffset 0) or channel 2 of a slot.
    static ChannelSamples Of(const SampleSlot& slot, bool secondChannel = false);
    bool IsNegative(int32_t element) const;  // element in [0, frames)
};

// Start-type points: the first element of the run of non-negative samples at
// or before p; the lower bound when that run, or the negative run before it,
// reaches the bound. The sample at the bound is never tested as a run member.
int32_t SearchBackward(const ChannelSamples& samples, int32_t p, int32_t lowerBound);

// End-type points: the first non-negative element after a run of negative
// samples, searching from the element before p; the upper bound when none.
int32_t SearchForward(const ChannelSamples& samples, int32_t p, int32_t upperBound);

}  // namespace sample
