// The records the waveform display's two objects share: three host-named
// blocks per instance, the two messages from the DSP object to its GUI
// object, and the words shared by every display object in the process.
// Every address in them is 32 bits wide, as the blocks store it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sample_slot.h"
#include "se_address.h"

namespace lumetrace {

constexpr uint32_t kIdMagic = 0x76543210u;
constexpr uint32_t kDspOwnerBits = 0xFFFF0000u;
constexpr uint32_t kGuiOwnerBits = 0x0000FFFFu;

// "QVsmwvID %x": whether the blocks were set up, and which objects use them.
struct WaveIdBlock {
    uint32_t magic;
    uint32_t owners;  // bits 16-31 while a DSP object lives, bits 0-15 while a GUI object does
    uint32_t reserved;
};
static_assert(sizeof(WaveIdBlock) == 3 * 4, "identity block layout");

// "QVsmWvINFO %x": the loaded sample, described as a slot record. Only
// data, rate_factor, channel2_offset, frames and serial are used.
using WaveInfoBlock = sample::SampleSlot;

// "QVsmWvBUFF %x": the 16-bit sample buffer the loader allocated, 0 = none.
struct WaveBufferBlock {
    uint32_t buffer;
};
static_assert(sizeof(WaveBufferBlock) == 4, "buffer block layout");

constexpr int32_t kIdBlockWords = 3;
constexpr int32_t kInfoBlockWords = 12;
constexpr int32_t kBufferBlockWords = 1;
constexpr const char* kIdBlockName = "QVsmwvID %x";
constexpr const char* kInfoBlockName = "QVsmWvINFO %x";
constexpr const char* kBufferBlockName = "QVsmWvBUFF %x";

constexpr int32_t kPathBytes = 512;

// Message 1: load the file at path into the instance's blocks.
struct WaveLoadRequest {
    uint32_t path;          // 512-byte zero-terminated path
    uint32_t info;          // WaveInfoBlock
    uint32_t buffer_block;  // WaveBufferBlock
    float gain;             // normalise gain, 0 = off
    float host_rate;
    int32_t lofi;           // 1, 2, 4, 8 or 16
    int32_t stereo;         // 0 mono mix, 1 planar
    int32_t normalise;      // list index
    int32_t spare8;
    uint32_t id_block;
    uint32_t buffer_block_again;
    uint32_t info_block;
    int32_t spare12;
};
static_assert(sizeof(WaveLoadRequest) == 13 * 4, "load request layout");

// Message 0: what to show.
struct WaveDisplayUpdate {
    uint32_t data_start;      // first 16-bit sample
    uint32_t data_end;        // one past the last sample of channel 1
    uint32_t view_bits;       // Invert in bits 0-15, Reverse in bits 16-31
    int32_t channel2_offset;  // samples; 0 = mono
    uint32_t info;            // WaveInfoBlock, 0 = nothing loaded
};
static_assert(sizeof(WaveDisplayUpdate) == 5 * 4, "display update layout");

enum MessageIndex : int32_t {
    kDisplayUpdateMessage = 0,
    kLoadRequestMessage = 1,
};

// Reply values of the load.
constexpr int32_t kLoadSucceeded = 0;
constexpr int32_t kLoadFailed = -1;

// ---- shared by every display object of the library in the process ----
// 0 free, -1 taken by a DSP object, -2 a load is running.
enum : int32_t { kLockFree = 0, kLockTaken = -1, kLockLoading = -2 };
extern std::atomic<int32_t> g_waveLock;
// The serial of the next successful load.
extern int32_t g_loadCounter;
// The sample rate at the latest start of a display DSP object.
extern float g_hostRate;

using ::AddressToPointer;  // the display writes its own blocks
using ::PointerToAddress;

// The slot serial as the other side last wrote it.
inline int32_t LiveSerial(const WaveInfoBlock& info) {
    return *static_cast<const volatile int32_t*>(&info.serial);
}

}  // namespace lumetrace
