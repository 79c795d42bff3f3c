// The records a sample server publishes: a table of 255 slot records, the
// sample memory they describe and a table of file paths. Every address in
// them is 32 bits wide and little-endian, as the server writes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "se_address.h"

namespace sample {

static_assert(sizeof(void*) == 4, "table addresses are 32-bit: readers run in 32-bit processes");

constexpr int32_t kSlotCount = 255;
constexpr int32_t kNameLength = 512;

struct SampleSlot {
    uint32_t data;             // first sample of channel 1
    float rate_factor;         // sample rate of the sample / host sample rate
    int32_t channel2_offset;   // elements from data to channel 2; 0 = mono
    int32_t frames;            // samples per channel
    int32_t serial;            // identity of the loaded content; -1 = empty
    uint32_t start;            // byte addresses inside channel 1
    uint32_t end;
    uint32_t loop_start;
    uint32_t loop_end;
    uint32_t mode_bits;        // see the accessors below
    uint32_t loop_fraction;    // units of 2^-32 frame
    uint32_t name_table;       // record 0 only: the SampleNameTable
};

static_assert(sizeof(SampleSlot) == 48, "slot record layout");
static_assert(offsetof(SampleSlot, data) == 0, "slot record layout");
static_assert(offsetof(SampleSlot, rate_factor) == 4, "slot record layout");
static_assert(offsetof(SampleSlot, channel2_offset) == 8, "slot record layout");
static_assert(offsetof(SampleSlot, frames) == 12, "slot record layout");
static_assert(offsetof(SampleSlot, serial) == 16, "slot record layout");
static_assert(offsetof(SampleSlot, start) == 20, "slot record layout");
static_assert(offsetof(SampleSlot, end) == 24, "slot record layout");
static_assert(offsetof(SampleSlot, loop_start) == 28, "slot record layout");
static_assert(offsetof(SampleSlot, loop_end) == 32, "slot record layout");
static_assert(offsetof(SampleSlot, mode_bits) == 36, "slot record layout");
static_assert(offsetof(SampleSlot, loop_fraction) == 40, "slot record layout");
static_assert(offsetof(SampleSlot, name_table) == 44, "slot record layout");

struct SampleSlotTable {
    SampleSlot slots[kSlotCount];
};
static_assert(sizeof(SampleSlotTable) == 48 * 255, "slot table layout");

struct SampleNameTable {
    char names[kSlotCount][kNameLength];  // NUL-terminated paths, by slot
};
static_assert(sizeof(SampleNameTable) == 512 * 255, "name table layout");

// ---- mode_bits ----
enum : uint32_t {
    kPlayModeEnd = 3,
    kPlayModeLoopRelease = 4,
    kPlayModeOsc = 5,
};
constexpr uint32_t kLoopAlternateBit = 0x80000000u;
constexpr uint32_t kTopByteMask = 0xFF000000u;

constexpr uint32_t PlayMode(uint32_t modeBits) { return modeBits & 0xFFu; }
constexpr uint32_t ZeroCross(uint32_t modeBits) { return (modeBits >> 8) & 0xFFu; }
constexpr uint32_t Int16Data(uint32_t modeBits) { return (modeBits >> 16) & 0xFFu; }
// Bit 31 alone: 1 Alternate, 0 Forward.
constexpr uint32_t LoopAlternate(uint32_t modeBits) { return modeBits >> 31; }
// The whole top byte, kept in place (the one-output player's Alternate flag).
constexpr uint32_t AlternateByte(uint32_t modeBits) { return modeBits & kTopByteMask; }

constexpr uint32_t MakeModeBits(uint32_t playMode, bool zeroCross, bool int16Data, bool alternate) {
    return (playMode & 0xFFu) | (zeroCross ? 1u << 8 : 0u) | (int16Data ? 1u << 16 : 0u) |
           (alternate ? kLoopAlternateBit : 0u);
}

// ---- sample memory ----
constexpr int32_t ElementShift(uint32_t modeBits) { return Int16Data(modeBits) != 0 ? 1 : 2; }
constexpr int32_t ElementSize(uint32_t modeBits) { return 1 << ElementShift(modeBits); }

// One element past channel 1's last sample, as a 32-bit address.
inline uint32_t DataEnd(const SampleSlot& slot) {
    return slot.data + static_cast<uint32_t>(slot.frames) * static_cast<uint32_t>(ElementSize(slot.mode_bits));
}

// A channel-1 byte address as a signed element index counted from data.
inline int32_t ElementIndex(uint32_t address, uint32_t data, int32_t elementShift) {
    return static_cast<int32_t>(address - data) >> elementShift;
}

// A 16-bit sample v stands for v * 2^-15.
constexpr float kInt16Scale = 1.0f / 32768.0f;
constexpr float ScaleInt16(int16_t value) { return static_cast<float>(value) * kInt16Scale; }

// ---- 32-bit addresses ----
// Readers only read what the server publishes.
template <class T>
const T* AddressToPointer(uint32_t address) {
    return ::AddressToPointer<const T>(address);
}
using ::PointerToAddress;

}  // namespace sample
