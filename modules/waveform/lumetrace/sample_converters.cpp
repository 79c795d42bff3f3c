#include "sample_converters.h"

#include <cmath>
#include <cstring>

#include "float_to_int.h"
#include "kernel/input_file.h"

namespace lumetrace {
namespace {

// v of one stored sample, in 16-bit units. The products are exact in double.
constexpr double kInt32To16 = 32767.0 / 2147483648.0;

struct Pcm16 {
    static constexpr uint32_t kBytes = 2;
    static constexpr uint32_t kBlock = 65536;
    static double Value(const uint8_t* p) {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
};
struct Pcm24 {
    static constexpr uint32_t kBytes = 3;
    static constexpr uint32_t kBlock = 65280;  // a multiple of 3, 6 and 96
    static double Value(const uint8_t* p) {
        const uint32_t bits = static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                              static_cast<uint32_t>(p[2]) << 24;
        return static_cast<int32_t>(bits) * kInt32To16;
    }
};
struct Pcm32 {
    static constexpr uint32_t kBytes = 4;
    static constexpr uint32_t kBlock = 65536;
    static double Value(const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return v * kInt32To16;
    }
};
struct Float32 {
    static constexpr uint32_t kBytes = 4;
    static constexpr uint32_t kBlock = 65536;
    static double Value(const uint8_t* p) {
        float v;
        std::memcpy(&v, p, sizeof v);
        return static_cast<double>(v) * 32767.0;
    }
};

// Nearest, ties to even, held in the 16-bit range.
inline int16_t ToSample(double value) { return SaturatingRoundInt16(value); }

template <bool TrackPeak>
inline void Track(double& peak, double value) {
    if (TrackPeak) {
        const double magnitude = std::fabs(value);
        if (magnitude > peak) peak = magnitude;
    }
}

template <class Format, int L, ChannelLayout Layout, bool TrackPeak>
void ConvertBlocks(Conversion& job) {
    constexpr uint32_t channels = Layout == ChannelLayout::Mono ? 1 : 2;
    constexpr uint32_t frameBytes = Format::kBytes * channels;
    constexpr uint32_t runBytes = frameBytes * L;
    static_assert(Format::kBlock % runBytes == 0, "a run never straddles two blocks");
    static_assert(runBytes <= kReadPadding, "the padding holds one run");
    constexpr double factor = Layout == ChannelLayout::MonoMix ? 1.0 / (2 * L) : 1.0 / L;
    // A plain copy when nothing is averaged.
    constexpr bool copies = L == 1 && Layout != ChannelLayout::MonoMix && Format::kBytes == 2;
    // Runs the output holds; planar runs fill two channels.
    const uint32_t room = Layout == ChannelLayout::Planar
                              ? (job.outCapacity > job.planarOffset ? job.outCapacity - job.planarOffset : 0)
                              : job.outCapacity;
    uint8_t* const buffer = job.readBuffer;
    int16_t* const out = job.out;
    float peak = 0.0f;
    uint32_t remaining = job.dataSize;
    uint32_t k = 0;
    while (remaining != 0) {
        const uint32_t got = job.file->Read(buffer, remaining < Format::kBlock ? remaining : Format::kBlock);
        if (got == 0) break;
        remaining -= got;
        // An incomplete last run is averaged with zeros, never with stale bytes.
        if (got < Format::kBlock) std::memset(buffer + got, 0, runBytes);
        uint32_t runs = (got + runBytes - 1) / runBytes;
        if (runs > room - k) runs = room - k;
        double blockPeak = peak;
        for (uint32_t r = 0; r < runs; ++r, ++k) {
            const uint8_t* run = buffer + r * runBytes;
            if (copies) {
                const double left = Format::Value(run);
                Track<TrackPeak>(blockPeak, left);
                out[k] = static_cast<int16_t>(left);
                if (Layout == ChannelLayout::Planar) {
                    const double right = Format::Value(run + Format::kBytes);
                    Track<TrackPeak>(blockPeak, right);
                    out[job.planarOffset + k] = static_cast<int16_t>(right);
                }
                continue;
            }
            double left = 0.0, right = 0.0;
            for (int f = 0; f < L; ++f) {
                left += Format::Value(run + f * frameBytes);
                if (channels == 2) right += Format::Value(run + f * frameBytes + Format::kBytes);
            }
            if (Layout == ChannelLayout::MonoMix) {
                const double mixed = (left + right) * factor;
                Track<TrackPeak>(blockPeak, mixed);
                out[k] = ToSample(mixed);
            } else {
                left *= factor;
                Track<TrackPeak>(blockPeak, left);
                out[k] = ToSample(left);
                if (Layout == ChannelLayout::Planar) {
                    right *= factor;
                    Track<TrackPeak>(blockPeak, right);
                    out[job.planarOffset + k] = ToSample(right);
                }
            }
        }
        peak = static_cast<float>(blockPeak);  // carried between blocks in single precision
    }
    if (TrackPeak) job.peak = peak;
}

template <class Format, int L>
void ConvertLayout(Conversion& job) {
    switch (job.layout) {
    case ChannelLayout::Mono:
        job.trackPeak ? ConvertBlocks<Format, L, ChannelLayout::Mono, true>(job)
                      : ConvertBlocks<Format, L, ChannelLayout::Mono, false>(job);
        break;
    case ChannelLayout::Planar:
        job.trackPeak ? ConvertBlocks<Format, L, ChannelLayout::Planar, true>(job)
                      : ConvertBlocks<Format, L, ChannelLayout::Planar, false>(job);
        break;
    case ChannelLayout::MonoMix:
        job.trackPeak ? ConvertBlocks<Format, L, ChannelLayout::MonoMix, true>(job)
                      : ConvertBlocks<Format, L, ChannelLayout::MonoMix, false>(job);
        break;
    }
}

template <class Format>
bool ConvertFormat(int32_t lofi, Conversion& job) {
    switch (lofi) {
    case 1: ConvertLayout<Format, 1>(job); return true;
    case 2: ConvertLayout<Format, 2>(job); return true;
    case 4: ConvertLayout<Format, 4>(job); return true;
    case 8: ConvertLayout<Format, 8>(job); return true;
    case 16: ConvertLayout<Format, 16>(job); return true;
    default: return false;
    }
}

}  // namespace

int32_t BytesPerSample(SampleFormat format) {
    switch (format) {
    case SampleFormat::Pcm16: return 2;
    case SampleFormat::Pcm24: return 3;
    default: return 4;
    }
}

bool IsLofiFactor(int32_t lofi) { return lofi == 1 || lofi == 2 || lofi == 4 || lofi == 8 || lofi == 16; }

bool ConvertSamples(SampleFormat format, int32_t lofi, Conversion& job) {
    switch (format) {
    case SampleFormat::Pcm16: return ConvertFormat<Pcm16>(lofi, job);
    case SampleFormat::Pcm24: return ConvertFormat<Pcm24>(lofi, job);
    case SampleFormat::Pcm32: return ConvertFormat<Pcm32>(lofi, job);
    case SampleFormat::Float32: return ConvertFormat<Float32>(lofi, job);
    }
    return false;
}

}  // namespace lumetrace
