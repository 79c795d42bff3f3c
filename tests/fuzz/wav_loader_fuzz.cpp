// The WAV loader on any file, with any LoFi factor, layout and gain, as the
// display's GUI object calls it. A load succeeds exactly when a plain
// reference chunk walk finds a usable "fmt " and a non-empty "data" chunk,
// with the frame count the reference computes; every sample of the loaded
// buffer can be read; a failed load frees the buffer and leaves the info
// block as it was.
//
// The reference walk reads RIFF as its writers pad it, and as writers that
// leave the pad out: after a chunk of odd size the next header stands one
// byte on when that byte could not begin an identifier (it is not
// printable) and four printable bytes follow it; otherwise right after the
// body, where every file without the pad has it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_file.h"
#include "fuzz_support.h"
#include "sample_converters.h"
#include "wav_loader.h"
#include "wave_records.h"
#include "kernel/shared_heap.h"

using namespace lumetrace;

namespace {

uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool Printable(const std::string& file, uint64_t at) {
    if (at + 4 > file.size()) return false;
    for (uint64_t i = at; i < at + 4; ++i)
        if (file[i] < 0x20 || file[i] > 0x7E) return false;
    return true;
}

// The next chunk from at: its id position and size; false past the end.
bool Chunk(const std::string& file, uint64_t& at, uint32_t& size, bool& complete) {
    if (at + 8 > file.size()) return false;
    size = Read32(reinterpret_cast<const uint8_t*>(file.data()) + at + 4);
    complete = at + 8 + size <= file.size();
    return true;
}

uint64_t After(const std::string& file, uint64_t at, uint32_t size) {
    const uint64_t end = at + 8 + size;
    const bool padByte = end < file.size() && (file[end] < 0x20 || file[end] > 0x7E);
    return size % 2 == 1 && padByte && Printable(file, end + 1) ? end + 1 : end;
}

// Frames the loader reports for the file, or -1 for a failed load.
int64_t ReferenceFrames(const std::string& file, int32_t lofi, bool planarWanted) {
    if (!IsLofiFactor(lofi)) return -1;
    if (file.size() < 12 || file.compare(8, 4, "WAVE") != 0) return -1;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(file.data());
    uint64_t at = 12;
    uint32_t size = 0;
    bool complete = false;
    for (;;) {
        if (!Chunk(file, at, size, complete)) return -1;
        if (file.compare(at, 4, "fmt ") == 0) break;
        if (!complete) return -1;
        at = After(file, at, size);
    }
    if (size < 16 || at + 8 + 16 > file.size()) return -1;
    const uint16_t tag = Read16(bytes + at + 8);
    const int16_t channels = static_cast<int16_t>(Read16(bytes + at + 10));
    const int16_t bits = static_cast<int16_t>(Read16(bytes + at + 22));
    if (channels < 1 || channels > 2 || (tag != 1 && tag != 3)) return -1;
    at = After(file, at, size);
    for (;;) {
        if (!Chunk(file, at, size, complete)) return -1;
        if (file.compare(at, 4, "data") == 0) break;
        if (!complete) return -1;
        at = After(file, at, size);
    }
    const uint64_t left = file.size() - (at + 8);
    const uint32_t dataSize = size < left ? size : static_cast<uint32_t>(left);
    if (dataSize == 0) return -1;
    int32_t bytesPerSample;
    if (tag == 3) {
        if (bits != 32) return -1;
        bytesPerSample = 4;
    } else if (bits == 16 || bits == 24 || bits == 32) {
        bytesPerSample = bits / 8;
    } else {
        return -1;
    }
    uint32_t n = dataSize / static_cast<uint32_t>(bytesPerSample) / static_cast<uint32_t>(lofi);
    if (channels == 2 && planarWanted) return n == 0 ? -1 : static_cast<int64_t>((n + 1) / 2);
    if (channels == 2) n /= 2;
    return n == 0 ? -1 : static_cast<int64_t>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 400000) return 0;
    fuzz::Input in(data, size);
    static const int32_t kFactors[] = {1, 2, 4, 8, 16, 1, 2, 0, 5, -1};
    const int32_t lofi = kFactors[in.Byte() % 10];
    const int32_t stereo = in.Byte() % 3;
    const float gain = (in.Byte() & 1) ? 0.0f : 1.0f;
    const std::string file = in.Rest();
    if (!fuzz::WriteScratch(file.data(), file.size())) return 0;

    char path[kPathBytes] = {};
    std::snprintf(path, sizeof path, "%s", fuzz::ScratchPath().c_str());
    WaveInfoBlock info;
    std::memset(&info, 0, sizeof info);
    info.frames = -77;
    // A buffer from an earlier load, which every outcome replaces or frees.
    WaveBufferBlock buffer{PointerToAddress(platform::SharedHeapAlloc(16))};
    WaveLoadRequest request{};
    request.path = PointerToAddress(path);
    request.info = PointerToAddress(&info);
    request.buffer_block = PointerToAddress(&buffer);
    request.gain = gain;
    request.host_rate = 44100.0f;
    request.lofi = lofi;
    request.stereo = stereo;

    const int32_t result = LoadWaveFile(request);
    const int64_t expected = ReferenceFrames(file, lofi, stereo == 1);
    const std::string where = "factor " + std::to_string(lofi) + " stereo " + std::to_string(stereo) + " file of " +
                              std::to_string(file.size()) + " bytes: \"" + fuzz::Shown(file, 120) + "\"";
    FUZZ_CHECK(g_waveLock.load() == kLockFree, where + ": the lock is still held");
    if (expected < 0) {
        FUZZ_CHECK(result == kLoadFailed, where + ": loaded " + std::to_string(info.frames) + " frames, expected a failure");
    } else {
        FUZZ_CHECK(result == kLoadSucceeded, where + ": failed, expected " + std::to_string(expected) + " frames");
        FUZZ_CHECK(info.frames == expected, where + ": " + std::to_string(info.frames) + " frames, expected " +
                                                std::to_string(expected));
    }
    if (result == kLoadFailed) {
        FUZZ_CHECK(buffer.buffer == 0, where + ": a failed load kept a buffer");
        FUZZ_CHECK(info.frames == -77, where + ": a failed load wrote the info block");
        return 0;
    }
    FUZZ_CHECK(buffer.buffer != 0 && info.data == buffer.buffer, where);
    const int16_t* samples = AddressToPointer<const int16_t>(info.data);
    int64_t sum = 0;
    const int64_t last = info.channel2_offset + static_cast<int64_t>(info.frames);
    for (int64_t i = 0; i < last; ++i) sum += samples[i];  // every sample the display may read
    FUZZ_CHECK(std::isfinite(info.rate_factor), where);
    (void)sum;
    platform::SharedHeapFree(AddressToPointer<void>(buffer.buffer));
    return 0;
}
