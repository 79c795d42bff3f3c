// Every sample converter and LoFi factor on any data chunk: the output
// stays inside the buffer the loader allocates for the chunk, and each whole
// run agrees with a plain reference (the average of the run's values,
// rounded to nearest, ties to even; PCM 32 and float within one step, whose
// scaling is not exact in double). Float samples beyond full scale, whose
// value the converters leave unsettled, are kept out of the comparison.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "fuzz_support.h"
#include "sample_converters.h"
#include "kernel/input_file.h"

using namespace lumetrace;

namespace {

double Value(SampleFormat format, const uint8_t* p) {
    switch (format) {
    case SampleFormat::Pcm16: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case SampleFormat::Pcm24: {
        const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                               static_cast<uint32_t>(p[2]) << 24);
        return static_cast<long double>(v) * 32767.0L / 2147483648.0L;
    }
    case SampleFormat::Pcm32: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<long double>(v) * 32767.0L / 2147483648.0L;
    }
    case SampleFormat::Float32: {
        float v;
        std::memcpy(&v, p, 4);
        return static_cast<double>(v) * 32767.0;
    }
    }
    return 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 300000) return 0;
    fuzz::Input in(data, size);
    const SampleFormat format = static_cast<SampleFormat>(in.Byte() % 4);
    static const int32_t kFactors[] = {1, 2, 4, 8, 16, 3, 0};
    const uint8_t pick = in.Byte();
    const int32_t lofi = kFactors[pick % 7];
    const ChannelLayout layout = static_cast<ChannelLayout>(in.Byte() % 3);
    const bool trackPeak = in.Byte() & 1;
    const uint32_t sizeSlack = in.Byte();  // a size field beyond the bytes there are
    const std::string body = in.Rest();
    if (!fuzz::WriteScratch(body.data(), body.size())) return 0;

    // The buffer as the loader sizes it.
    const uint32_t dataSize = static_cast<uint32_t>(body.size());
    const uint32_t bytes = static_cast<uint32_t>(BytesPerSample(format));
    uint32_t n = lofi > 0 ? dataSize / bytes / static_cast<uint32_t>(lofi) : 0;
    uint32_t planarOffset = 0;
    if (layout == ChannelLayout::Planar) planarOffset = n / 2 + 1;
    else if (layout == ChannelLayout::MonoMix) n /= 2;
    if (n == 0) return 0;
    const uint32_t capacity = n + 5;
    std::unique_ptr<int16_t[]> out(new int16_t[capacity]);
    for (uint32_t i = 0; i < capacity; ++i) out[i] = 0x5A5A;
    std::unique_ptr<uint8_t[]> readBuffer(new uint8_t[kReadBufferBytes]);

    platform::InputFile file;
    if (!file.Open(fuzz::ScratchPath().c_str())) return 0;
    Conversion job{&file, dataSize + (sizeSlack & 1 ? sizeSlack : 0), layout, trackPeak, readBuffer.get(),
                   out.get(), capacity, planarOffset, 0.0};
    const bool converted = ConvertSamples(format, lofi, job);
    FUZZ_CHECK(converted == IsLofiFactor(lofi), "factor " + std::to_string(lofi));
    if (!converted) {
        for (uint32_t i = 0; i < capacity; ++i) FUZZ_CHECK(out[i] == 0x5A5A, "an unknown factor wrote output");
        return 0;
    }
    FUZZ_CHECK(!trackPeak || (std::isfinite(job.peak) || format == SampleFormat::Float32), "peak not finite");

    const uint32_t channels = layout == ChannelLayout::Mono ? 1 : 2;
    const uint32_t runBytes = bytes * channels * static_cast<uint32_t>(lofi);
    const uint32_t wholeRuns = dataSize / runBytes;
    const double factor = layout == ChannelLayout::MonoMix ? 1.0 / (2 * lofi) : 1.0 / lofi;
    const bool exact = format != SampleFormat::Float32;  // integer values and their sums are exact in double
    const std::string where = "format " + std::to_string(static_cast<int>(format)) + " factor " +
                              std::to_string(lofi) + " layout " + std::to_string(static_cast<int>(layout)) +
                              " bytes " + std::to_string(dataSize);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(body.data());
    for (uint32_t k = 0; k < wholeRuns; ++k) {
        const uint8_t* run = raw + static_cast<size_t>(k) * runBytes;
        long double left = 0, right = 0;
        bool inRange = true;
        for (int32_t f = 0; f < lofi; ++f) {
            const double l = Value(format, run + static_cast<size_t>(f) * bytes * channels);
            const double r = channels == 2 ? Value(format, run + static_cast<size_t>(f) * bytes * channels + bytes) : 0.0;
            if (!(std::fabs(l) <= 32767.0) || !(std::fabs(r) <= 32767.0)) inRange = false;
            left += l;
            right += r;
        }
        if (!inRange) continue;
        struct Expected {
            uint32_t at;
            long double value;
        };
        std::vector<Expected> expected;
        if (layout == ChannelLayout::MonoMix) {
            expected.push_back({k, (left + right) * factor});
        } else {
            expected.push_back({k, left * factor});
            if (layout == ChannelLayout::Planar) expected.push_back({planarOffset + k, right * factor});
        }
        for (const Expected& e : expected) {
            if (e.at >= capacity) continue;  // runs past the loader's count are not the sample's
            const long double rounded = std::nearbyint(e.value);
            const double diff = std::fabs(static_cast<double>(out[e.at]) - static_cast<double>(rounded));
            FUZZ_CHECK(exact ? diff == 0.0 : diff <= 1.0,
                       where + ": output " + std::to_string(e.at) + " is " + std::to_string(out[e.at]) + ", expected " +
                           std::to_string(static_cast<double>(e.value)));
        }
    }
    return 0;
}
