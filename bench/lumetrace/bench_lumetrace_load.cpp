// QV_Lumetrace2_GUI: cost per sample frame of loading a stereo WAV file
// (16-bit, 24-bit and float; 1 s and 60 s; planar and mono mix; LoFi 1;
// normalised to 0 dB and -6 dB by turns, each call one load), against
// libsndfile reading the same file followed by the same conversion to 16-bit
// samples and the same normalise, written plainly. Both results are compared
// sample for sample once per row.
//
// libsndfile is a benchmark-only dependency (Debian: libsndfile1-dev:i386);
// without it this benchmark compares against reading the file's bytes alone.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_harness.h"
#include "float_to_int.h"
#include "host.h"

#if QV_BENCH_SNDFILE
#include <sndfile.h>
#endif

namespace {

enum : int32_t { kFileName = 2, kStereoMode = 3, kNormalise = 4, kLofi = 5 };
constexpr int32_t kRate = 44100;
// A gain of 0 makes Reference::Load skip normalising. The rows switch between levels 1 and 2 only,
// so each timed load includes the normalise step.
constexpr float kGains[] = {0.0f, 1.0f, 0.5f};  // by "Normalise (dBFS)": OFF, 0 dB, -6 dB
constexpr double kGoal = 1.0;                   // at least as fast as the reference

// The sample format decides how StereoFile writes its bytes and which libsndfile read and scaling
// Reference::Load uses.
enum class Kind { Pcm16, Pcm24, Float32 };

// WAV fields are little-endian, so the low byte goes first whatever the machine's byte order:
// U16(0x1234) gives the bytes 34 12. U32 likewise puts its low half first.
std::string U16(uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

uint16_t BitsOf(Kind kind) { return kind == Kind::Pcm24 ? 24 : (kind == Kind::Pcm16 ? 16 : 32); }

// Noise at about -3 dBFS, so that normalising moves every sample.
std::string StereoFile(Kind kind, int32_t frames) {
    const uint32_t bytes = BitsOf(kind) / 8u;
    std::string data;
    data.reserve(static_cast<size_t>(frames) * 2 * bytes);
    // The fixed seed gives the same noise on every run. It must not be 0, because the shifts and
    // XORs below would then yield only zeros.
    uint32_t noise = 0x12345678u;
    for (int32_t i = 0; i < frames * 2; ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // Dividing before multiplying keeps the product inside int32: the largest magnitude is
        // 2^31 / 4 * 3 = 1610612736, or 0.75 of full scale.
        const int32_t v = static_cast<int32_t>(noise) / 4 * 3;
        if (kind == Kind::Float32) {
            const float f = static_cast<float>(v) * 0x1p-31f;
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            data += U32(bits);
        } else {
            // Keeps the top bytes of v, lowest first. For 24-bit, b runs from 1 to 3 and drops
            // bits 0 to 7; for 16-bit, b runs over 2 and 3.
            for (uint32_t b = 4 - bytes; b < 4; ++b) data += static_cast<char>(static_cast<uint32_t>(v) >> (8 * b));
        }
    }
    // In a WAV header, tag 3 means IEEE float and tag 1 integer PCM.
    const uint16_t tag = kind == Kind::Float32 ? 3 : 1;
    // After tag and channel count come the sample rate, bytes per second, bytes per frame and bits
    // per sample: 16 bytes in all, the size written in the chunk header below.
    const std::string fmt = U16(tag) + U16(2) + U32(kRate) + U32(kRate * 2 * bytes) + U16(2 * bytes) + U16(BitsOf(kind));
    const std::string chunks = "fmt " + U32(16) + fmt + "data" + U32(static_cast<uint32_t>(data.size())) + data;
    // The RIFF size leaves out its own 8-byte header, hence 4 for "WAVE" plus the chunks. Two
    // channels make the data size even, so no pad byte is needed.
    return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The display module with a file loaded; each Reload() loads it again.
class Display {
public:
    // The pins are set before the GUI and DSP halves start. The host then runs 192 samples, three
    // of its 64-sample blocks, before any reload is timed.
    Display(const std::string& path, int16_t stereo) : m_module(m_host.Add("QV_Lumetrace2_GUI")) {
        m_module.SetInputText(kFileName, path, PS_STATIC);
        m_module.SetInput(kStereoMode, stereo, PS_STATIC);
        m_module.SetInput(kLofi, 1, PS_STATIC);
        m_module.SetInput(kNormalise, m_level, PS_STATIC);
        m_module.StartGui(false);
        m_module.StartDsp();
        m_host.Run(192);
    }
    ~Display() {
        m_module.ShutdownDsp();
        m_module.ShutdownGui();
    }
    // A new normalise setting: one more load.
    void Reload() {
        // Alternating between 1 and 2 makes every call a real change of the pin value.
        m_level = m_level == 1 ? 2 : 1;
        m_module.SetInput(kNormalise, m_level);
        m_host.Run(64);
        m_host.Run(64);
    }
    int16_t Level() const { return m_level; }
    // The loaded samples: n for a mono mix; left, the 0 sample and right for planar.
    std::vector<int16_t> Samples() {
        char name[32];
        std::snprintf(name, sizeof name, "QVsmWvINFO %x", static_cast<unsigned>(m_module.InstanceTag()));
        const std::vector<uint32_t>& info = m_host.SharedBlock(name, 12);
        // The block's first word holds the address of the samples as a 32-bit number, so this
        // works only where pointers fit in 32 bits.
        const int16_t* data = reinterpret_cast<const int16_t*>(static_cast<uintptr_t>(info[0]));
        int32_t channel2;
        int32_t frames;
        std::memcpy(&channel2, &info[2], 4);
        std::memcpy(&frames, &info[3], 4);
        // In planar layout channel2 is the index where the right channel starts. With 44100 frames
        // that is 44101, so n = 88201, the length Reference::Load returns; in mono it must be 0,
        // leaving n = frames.
        const int32_t n = channel2 + frames;  // planar: left, the 0 sample, right
        return data ? std::vector<int16_t>(data, data + n) : std::vector<int16_t>();
    }

private:
    // Declared before m_module because the constructor takes that reference from m_host.Add, and
    // members are initialised in declaration order.
    host::Host m_host{44100.0f, 64};
    host::ModuleInstance& m_module;
    int16_t m_level = 1;
};

#if QV_BENCH_SNDFILE
// libsndfile's read, then the display's arithmetic written plainly: each
// sample in 16-bit units (24-bit: x 32767 / 2^31; float: x 32767, rounded
// and held in range), the peak of the values before rounding, and the
// normalise to 32766 x gain.
inline void Peak(double& peak, double value) {
    const double magnitude = std::fabs(value);
    if (magnitude > peak) peak = magnitude;
}

// Load opens and reads the file anew on each call, so file access is part of the reference cost.
class Reference {
public:
    Reference(const std::string& path, Kind kind, bool planar) : m_path(path), m_kind(kind), m_planar(planar) {}

    std::vector<int16_t> Load(float gain) {
        SF_INFO info{};
        SNDFILE* file = sf_open(m_path.c_str(), SFM_READ, &info);
        if (!file) return {};
        const sf_count_t frames = info.frames;
        const size_t n = m_planar ? static_cast<size_t>(2 * frames + 1) : static_cast<size_t>(frames);
        // The vector starts zeroed, and in planar layout no branch writes out[frames]. That keeps
        // the 0 sample between the channels, and normalising leaves it 0.
        std::vector<int16_t> out(n + 5);
        const size_t right = m_planar ? static_cast<size_t>(frames + 1) : 0;
        double peak = 0.0;
        if (m_kind == Kind::Pcm16) {
            std::vector<int16_t> in(static_cast<size_t>(2 * frames));
            sf_readf_short(file, in.data(), frames);
            for (sf_count_t i = 0; i < frames; ++i) {
                const double l = in[2 * i], r = in[2 * i + 1];
                if (m_planar) {
                    Peak(peak, l);
                    Peak(peak, r);
                    out[i] = in[2 * i];
                    out[right + i] = in[2 * i + 1];
                } else {
                    // The mix can end in .5: samples 1 and 4 give 2.5. The peak takes 2.5, while
                    // lrint in the default rounding mode stores the even neighbour 2.
                    const double mixed = (l + r) * 0.5;
                    Peak(peak, mixed);
                    out[i] = static_cast<int16_t>(std::lrint(mixed));
                }
            }
        } else if (m_kind == Kind::Pcm24) {
            std::vector<int32_t> in(static_cast<size_t>(2 * frames));
            sf_readf_int(file, in.data(), frames);
            // sf_readf_int scales samples to the full 32-bit range, hence the division by 2^31.
            // Half scale, 2^30, becomes 16383.5. No result exceeds 32767 in magnitude, so plain
            // lrint is enough here.
            constexpr double kTo16 = 32767.0 / 2147483648.0;
            for (sf_count_t i = 0; i < frames; ++i) {
                const double l = in[2 * i] * kTo16, r = in[2 * i + 1] * kTo16;
                if (m_planar) {
                    Peak(peak, l);
                    Peak(peak, r);
                    out[i] = static_cast<int16_t>(std::lrint(l));
                    out[right + i] = static_cast<int16_t>(std::lrint(r));
                } else {
                    const double mixed = (l + r) * 0.5;
                    Peak(peak, mixed);
                    out[i] = static_cast<int16_t>(std::lrint(mixed));
                }
            }
        } else {
            std::vector<float> in(static_cast<size_t>(2 * frames));
            sf_readf_float(file, in.data(), frames);
            for (sf_count_t i = 0; i < frames; ++i) {
                // Float files may hold values beyond 1.0, so the stored sample is saturated while
                // the peak keeps the unclamped value.
                const double l = in[2 * i] * 32767.0, r = in[2 * i + 1] * 32767.0;
                if (m_planar) {
                    Peak(peak, l);
                    Peak(peak, r);
                    out[i] = SaturatingRoundInt16(l);
                    out[right + i] = SaturatingRoundInt16(r);
                } else {
                    const double mixed = (l + r) * 0.5;
                    Peak(peak, mixed);
                    out[i] = SaturatingRoundInt16(mixed);
                }
            }
        }
        sf_close(file);
        // The detour through float matters for the exact comparison: a factor from the double peak
        // could round some samples differently.
        const double kept = static_cast<float>(peak);  // the display carries its peak in single precision
        // A silent file has peak 0 and is left alone, which avoids dividing by zero.
        if (gain != 0.0f && kept != 0.0) {
            const double factor = 32766.0 / kept * gain;
            for (size_t i = 0; i < n; ++i) {
                // Scales the already rounded sample, so it can pass the target. If the largest mix
                // is 1.5, it is stored as 2; at gain 1 the factor is 21844 and 2 becomes 43688,
                // which the next line limits to 32767.
                const long v = std::lrint(out[i] * factor);
                out[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
            }
        }
        out.resize(n);
        return out;
    }

private:
    std::string m_path;
    Kind m_kind;
    bool m_planar;
};
#else
double ReadOnly(const std::string& path, int32_t frames) {
    std::vector<char> block(65536);
    return bench::PerSample(
        [&] {
            std::ifstream in(path, std::ios::binary);
            // The last, shorter read fails but still has a count, so gcount keeps it in the loop.
            // A 70000-byte file gives 65536 bytes, then 4464, then the break.
            while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
                bench::KeepAlive(block[0]);
                if (in.gcount() < static_cast<std::streamsize>(block.size())) break;
            }
        },
        frames, 3);
}
#endif

void Row(const std::string& path, Kind kind, int32_t frames, bool planar, const char* name) {
    Display display(path, planar ? 1 : 0);
    // Passing frames as the sample count makes the result a cost per stereo frame. PerSample runs
    // at least 16 loads a round, so three rounds keep the 60 s files bearable.
    const double loader = bench::PerSample([&] { display.Reload(); }, frames, 3);
#if QV_BENCH_SNDFILE
    Reference reference(path, kind, planar);
    int16_t level = 1;
    const double cost = bench::PerSample(
        [&] {
            // Switches levels just as Reload does, so each group of 16 calls has eight loads at
            // either gain on both sides.
            level = level == 1 ? 2 : 1;
            bench::KeepAlive(reference.Load(kGains[level]));
        },
        frames, 3);
    bench::PrintRow(name, loader, cost, kGoal, "frame");
    // The display still holds its last timed load, so the reference is loaded once more at that
    // same level before comparing.
    const bool same = display.Samples() == reference.Load(kGains[display.Level()]);
    if (!same) std::printf("  results DIFFER from the reference\n");
#else
    bench::PrintRow(name, loader, ReadOnly(path, frames));
#endif
}

}  // namespace

// The filter is a plain substring match on the row name: "24-bit" keeps four rows, two lengths in
// two layouts.
int main(int argc, char** argv) {
    // An argument keeps only the rows whose name holds it.
    const char* only = argc > 1 ? argv[1] : nullptr;
#if QV_BENCH_SNDFILE
    std::printf("reference: libsndfile's read plus the same conversion and normalise; results compared\n");
#else
    std::printf("built without libsndfile (Debian: libsndfile1-dev:i386): its comparison is left out;\n"
                "reference: reading the file's bytes\n");
#endif
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv_bench_lumetrace";
    std::filesystem::create_directories(folder);
    struct Format {
        Kind kind;
        const char* name;
    };
    for (const Format format : {Format{Kind::Pcm16, "16-bit"}, Format{Kind::Pcm24, "24-bit"}, Format{Kind::Float32, "float "}}) {
        for (const int32_t seconds : {1, 60}) {
            const int32_t frames = seconds * kRate;
            const std::string path =
                (folder / ("stereo" + std::to_string(BitsOf(format.kind)) + "_" + std::to_string(seconds) + ".wav")).string();
            // The file is generated only when a row survives the filter, and the planar and mono
            // rows then share it.
            bool written = false;
            for (const bool planar : {true, false}) {
                char name[80];
                std::snprintf(name, sizeof name, "%s stereo %2d s, %s, normalised", format.name, seconds,
                              planar ? "planar" : "mono mix");
                if (only && !std::strstr(name, only)) continue;
                if (!written) {
                    const std::string bytes = StereoFile(format.kind, frames);
                    // The temporary stream is destroyed at the end of this statement, which
                    // flushes and closes the file before Row opens it.
                    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                    written = true;
                }
                Row(path, format.kind, frames, planar, name);
            }
            // Deleting each file before the next is made limits disk use. If the filter skipped
            // both rows, there is no file and remove just returns false.
            std::filesystem::remove(path);
        }
    }
    std::error_code ignored;
    // With an error_code this overload reports failure there instead of throwing, so a failed
    // cleanup does not end the finished run with an error.
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
