/*
 * Builds a view of one channel from a slot, then walks it element by element, testing only signs,
 * to find where a negative run gives way to a non-negative one.
 */
#include "zero_crossing.h"

#include <cstring>

namespace sample {

ChannelSamples ChannelSamples::Of(const SampleSlot& slot, bool secondChannel) {
    ChannelSamples samples;
    samples.data = AddressToPointer<void>(slot.data);
    // A negative count becomes 0, on which both searches return 0 without reading.
    samples.frames = slot.frames > 0 ? slot.frames : 0;
    samples.channelOffset = secondChannel ? slot.channel2_offset : 0;
    samples.int16 = Int16Data(slot.mode_bits) != 0;
    return samples;
}

bool ChannelSamples::IsNegative(int32_t element) const {
    // Widened first, so neither this sum nor the byte offsets below overflow 32 bits.
    const int64_t at = static_cast<int64_t>(element) + channelOffset;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (int16) {
        int16_t value;
        std::memcpy(&value, bytes + at * 2, sizeof value);
        return value < 0;
    }
    uint32_t bits;
    std::memcpy(&bits, bytes + at * 4, sizeof bits);
    return (bits & 0x80000000u) != 0;
}

namespace {

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

int32_t SearchBackward(const ChannelSamples& samples, int32_t p, int32_t lowerBound) {
    if (samples.frames <= 0 || samples.data == nullptr) return 0;
    const int32_t last = samples.frames - 1;
    const int32_t b = Clamp(lowerBound, 0, last);
    int32_t s = Clamp(p, b, last);
    while (s > b && samples.IsNegative(s)) --s;
    if (s <= b) return b;
    while (s - 1 > b && !samples.IsNegative(s - 1)) --s;
    // With signs - - + + +, p = 4 and bound 0 give 2, but bound 1 gives 1.
    if (s - 1 <= b) return b;
    return s;
}

int32_t SearchForward(const ChannelSamples& samples, int32_t p, int32_t upperBound) {
    if (samples.frames <= 0 || samples.data == nullptr) return 0;
    const int32_t e = Clamp(upperBound, 0, samples.frames);
    // Starting one element early lets p itself be the answer: with signs - - + +, p = 2 starts at
    // 1 and returns 2.
    int32_t s = Clamp(p, 1, samples.frames) - 1;
    if (s >= e) return e;
    while (s < e && !samples.IsNegative(s)) ++s;
    while (s < e && samples.IsNegative(s)) ++s;
    return s;
}

}  // namespace sample
