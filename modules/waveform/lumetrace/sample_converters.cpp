#include "sample_converters.h"

#include <cmath>
#include <cstring>

#include "float_to_int.h"
#include "kernel/input_file.h"

namespace lumetrace {
namespace {

// v of one stored sample, in 16-bit units. The products are exact in double.
constexpr double kInt32To16 = 32767.0 / 2147483648.0;

// kInRange: every value, and every average of values, lies within the
// 16-bit range, so that rounding needs no test for NaN or for the range.
struct Pcm16 {
    static constexpr uint32_t kBytes = 2;
    static constexpr bool kInRange = true;
    static constexpr uint32_t kBlock = 65536;
    static double Value(const uint8_t* p) {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
};
struct Pcm24 {
    static constexpr uint32_t kBytes = 3;
    static constexpr bool kInRange = true;
    static constexpr uint32_t kBlock = 65280;  // a multiple of 3, 6 and 96
    // One 4-byte load (the byte after the sample is shifted out; the read
    // buffer's padding keeps it inside the buffer at a block's end).
    static double Value(const uint8_t* p) {
        uint32_t word;
        std::memcpy(&word, p, sizeof word);
        return static_cast<int32_t>(word << 8) * kInt32To16;
    }
};
struct Pcm32 {
    static constexpr uint32_t kBytes = 4;
    static constexpr bool kInRange = true;
    static constexpr uint32_t kBlock = 65536;
    static double Value(const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return v * kInt32To16;
    }
};
struct Float32 {
    static constexpr uint32_t kBytes = 4;
    static constexpr bool kInRange = false;  // any float, NaN included
    static constexpr uint32_t kBlock = 65536;
    static double Value(const uint8_t* p) {
        float v;
        std::memcpy(&v, p, sizeof v);
        return static_cast<double>(v) * 32767.0;
    }
};

// Nearest, ties to even, held in the 16-bit range.
template <class Format>
inline int16_t ToSample(double value) {
    if constexpr (Format::kInRange) return static_cast<int16_t>(std::lrint(value));
    else return SaturatingRoundInt16(value);
}

// 16-bit samples copied unchanged, one channel or the two of a planar
// stereo file, with the peak of their magnitudes kept in integers.
template <ChannelLayout Layout, bool TrackPeak>
void CopyRuns16(const uint8_t* block, uint32_t runs, int16_t* out, int16_t* outRight, double& peak) {
    int32_t high = 0;
    int32_t low = 0;
    for (uint32_t r = 0; r < runs; ++r) {
        int16_t left;
        std::memcpy(&left, block + r * (Layout == ChannelLayout::Planar ? 4 : 2), sizeof left);
        out[r] = left;
        if (TrackPeak) {
            high = left > high ? left : high;
            low = left < low ? left : low;
        }
        if (Layout == ChannelLayout::Planar) {
            int16_t right;
            std::memcpy(&right, block + r * 4 + 2, sizeof right);
            outRight[r] = right;
            if (TrackPeak) {
                high = right > high ? right : high;
                low = right < low ? right : low;
            }
        }
    }
    if (TrackPeak) {
        const double magnitude = high > -low ? high : -low;
        if (magnitude > peak) peak = magnitude;
    }
}

template <bool TrackPeak>
inline void Track(double& peak, double value) {
    if (TrackPeak) {
        const double magnitude = std::fabs(value);
        if (magnitude > peak) peak = magnitude;
    }
}

// A stereo 16-bit file mixed to mono without averaging over frames: the
// value is (left + right) x 0.5, exactly, so that its peak is kept as the
// largest magnitude of the integer sums.
template <bool TrackPeak>
void MixRuns16(const uint8_t* block, uint32_t runs, int16_t* out, double& peak) {
    int32_t high = 0;
    int32_t low = 0;
    for (uint32_t r = 0; r < runs; ++r) {
        int16_t left, right;  // two loads of 2 bytes: one of 4 would not vectorise
        std::memcpy(&left, block + r * 4, sizeof left);
        std::memcpy(&right, block + r * 4 + 2, sizeof right);
        const int32_t sum = left + right;
        out[r] = static_cast<int16_t>(std::lrint(sum * 0.5));
        if (TrackPeak) {
            high = sum > high ? sum : high;
            low = sum < low ? sum : low;
        }
    }
    if (TrackPeak) {
        const double magnitude = (high > -low ? high : -low) * 0.5;
        if (magnitude > peak) peak = magnitude;
    }
}

// Float samples without averaging over frames, for blocks within full scale
// (no sample beyond +-1.0, no NaN): the values then need no test before their
// rounding. Each loop converts the block as if it were such a block while it
// keeps the largest magnitude bits of its samples (they order as the
// magnitudes, NaN above every other, and stay below 2^31); a block that
// proves not to be returns false, and the caller converts it again with
// every test, over what was written.
constexpr int32_t kFullScaleBits = 0x3F800000;  // 1.0f

inline float FloatAt(const uint8_t* p, int32_t& largestBits) {
    float sample;
    std::memcpy(&sample, p, sizeof sample);
    int32_t bits;
    std::memcpy(&bits, p, sizeof bits);
    bits &= 0x7FFFFFFF;
    largestBits = bits > largestBits ? bits : largestBits;
    return sample;
}

// One channel, or the two of a planar stereo file. The peak of v = sample x
// 32767 is 32767 times the largest sample magnitude, each product being exact.
template <ChannelLayout Layout, bool TrackPeak>
bool FullScaleFloatRuns(const uint8_t* block, uint32_t runs, int16_t* out, int16_t* outRight, double& peak) {
    const auto round = [](float sample) { return static_cast<int16_t>(std::lrint(static_cast<double>(sample) * 32767.0)); };
    int32_t largest = 0;
    if (Layout == ChannelLayout::Planar) {
        for (uint32_t r = 0; r < runs; ++r) {
            out[r] = round(FloatAt(block + 8 * r, largest));
            outRight[r] = round(FloatAt(block + 8 * r + 4, largest));
        }
    } else {
        for (uint32_t r = 0; r < runs; ++r) out[r] = round(FloatAt(block + 4 * r, largest));
    }
    if (largest > kFullScaleBits) return false;
    if (TrackPeak) {
        float magnitude;
        std::memcpy(&magnitude, &largest, sizeof magnitude);
        const double v = static_cast<double>(magnitude) * 32767.0;
        if (v > peak) peak = v;
    }
    return true;
}

// A stereo file mixed to mono. The peak leaves a block in single precision,
// and rounding to float keeps the order of magnitudes, so the largest mixed
// magnitude rounded to float is the block's peak rounded to float; its bits
// are kept as an integer too.
template <bool TrackPeak>
bool FullScaleFloatMix(const uint8_t* block, uint32_t runs, int16_t* out, double& peak) {
    int32_t largest = 0;
    int32_t largestMixed = 0;
    for (uint32_t r = 0; r < runs; ++r) {
        const float left = FloatAt(block + 8 * r, largest);
        const float right = FloatAt(block + 8 * r + 4, largest);
        const double mixed = (static_cast<double>(left) * 32767.0 + static_cast<double>(right) * 32767.0) * 0.5;
        out[r] = static_cast<int16_t>(std::lrint(mixed));
        if (TrackPeak) {
            const float magnitude = static_cast<float>(std::fabs(mixed));
            int32_t bits;
            std::memcpy(&bits, &magnitude, sizeof bits);
            largestMixed = bits > largestMixed ? bits : largestMixed;
        }
    }
    if (largest > kFullScaleBits) return false;
    if (TrackPeak) {
        float magnitude;
        std::memcpy(&magnitude, &largestMixed, sizeof magnitude);
        if (magnitude > peak) peak = magnitude;
    }
    return true;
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
        if constexpr (copies) {
            CopyRuns16<Layout, TrackPeak>(buffer, runs, out + k, out + job.planarOffset + k, blockPeak);
            k += runs;
            runs = 0;
        } else if constexpr (L == 1 && Format::kBytes == 2) {
            MixRuns16<TrackPeak>(buffer, runs, out + k, blockPeak);
            k += runs;
            runs = 0;
        } else if constexpr (L == 1 && !Format::kInRange && Layout != ChannelLayout::MonoMix) {
            if (FullScaleFloatRuns<Layout, TrackPeak>(buffer, runs, out + k, out + job.planarOffset + k, blockPeak)) {
                k += runs;
                runs = 0;
            }
        } else if constexpr (L == 1 && !Format::kInRange) {
            if (FullScaleFloatMix<TrackPeak>(buffer, runs, out + k, blockPeak)) {
                k += runs;
                runs = 0;
            }
        }
        for (uint32_t r = 0; r < runs; ++r, ++k) {
            const uint8_t* run = buffer + r * runBytes;
            double left = 0.0, right = 0.0;
            for (int f = 0; f < L; ++f) {
                left += Format::Value(run + f * frameBytes);
                if (channels == 2) right += Format::Value(run + f * frameBytes + Format::kBytes);
            }
            if (Layout == ChannelLayout::MonoMix) {
                const double mixed = (left + right) * factor;
                Track<TrackPeak>(blockPeak, mixed);
                out[k] = ToSample<Format>(mixed);
            } else {
                left *= factor;
                Track<TrackPeak>(blockPeak, left);
                out[k] = ToSample<Format>(left);
                if (Layout == ChannelLayout::Planar) {
                    right *= factor;
                    Track<TrackPeak>(blockPeak, right);
                    out[job.planarOffset + k] = ToSample<Format>(right);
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
