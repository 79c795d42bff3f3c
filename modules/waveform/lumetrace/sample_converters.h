// The sample converters: a WAV "data" chunk, read from the open file in
// blocks, becomes 16-bit samples, every run of L frames averaged into one
// value per channel, mono, planar stereo or a mono mix of stereo.
#pragma once

#include <cstdint>

namespace platform {
class InputFile;
}

namespace lumetrace {

enum class SampleFormat { Pcm16, Pcm24, Pcm32, Float32 };

enum class ChannelLayout {
    Mono,     // a mono file
    Planar,   // a stereo file: left from out[0], right from out[planarOffset]
    MonoMix,  // a stereo file mixed to one channel
};

// Bytes a read block may hold beyond its 64 KiB: the zero padding of a
// last, incomplete run (at most 16 frames of two 4-byte samples).
constexpr uint32_t kReadPadding = 128;
constexpr uint32_t kReadBufferBytes = 65536 + kReadPadding;

struct Conversion {
    platform::InputFile* file;  // at the first byte of the chunk body
    uint32_t dataSize;          // bytes to read
    ChannelLayout layout;
    bool trackPeak;
    uint8_t* readBuffer;        // kReadBufferBytes
    int16_t* out;
    uint32_t outCapacity;       // samples the output buffer holds
    uint32_t planarOffset;
    double peak;                // the largest output magnitude before rounding, when tracked
};

// Bytes of one stored sample.
int32_t BytesPerSample(SampleFormat format);
// True for the LoFi factors there are converters for: 1, 2, 4, 8, 16.
bool IsLofiFactor(int32_t lofi);
// Runs the converter of the format and LoFi factor; false (nothing
// converted) for another factor.
bool ConvertSamples(SampleFormat format, int32_t lofi, Conversion& job);

}  // namespace lumetrace
