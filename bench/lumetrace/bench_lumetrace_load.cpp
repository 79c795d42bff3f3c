// QV_Lumetrace2_GUI: nanoseconds per sample frame of loading a ten-second
// stereo WAV file (16-bit and 24-bit, planar and mono mix, LoFi 1 and 4,
// normalised), against reading the same file's bytes in 64 KiB blocks.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_harness.h"
#include "host.h"

namespace {

enum : int32_t { kFileName = 2, kStereoMode = 3, kNormalise = 4, kLofi = 5 };
constexpr int32_t kFrames = 441000;

std::string U16(uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

std::string StereoFile(uint16_t bits) {
    const uint32_t bytes = bits / 8u;
    std::string data;
    data.reserve(static_cast<size_t>(kFrames) * 2 * bytes);
    uint32_t noise = 0x12345678u;
    for (int32_t i = 0; i < kFrames * 2; ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        for (uint32_t b = 0; b < bytes; ++b) data += static_cast<char>(noise >> (8 * b));
    }
    const std::string fmt = U16(1) + U16(2) + U32(44100) + U32(44100 * 2 * bytes) + U16(2 * bytes) + U16(bits);
    const std::string chunks = "fmt " + U32(16) + fmt + "data" + U32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

double ReadOnly(const std::string& path) {
    std::vector<char> block(65536);
    return bench::NanosecondsPerSample(
        [&] {
            std::ifstream in(path, std::ios::binary);
            while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
                bench::KeepAlive(block[0]);
                if (in.gcount() < static_cast<std::streamsize>(block.size())) break;
            }
        },
        kFrames, 3);
}

double Load(const std::string& path, int16_t stereo, int16_t lofi) {
    host::Host h(44100.0f, 64);
    host::ModuleInstance& m = h.Add("QV_Lumetrace2_GUI");
    m.Dsp().SetInputText(kFileName, path, PS_STATIC);
    m.Dsp().SetInput(kStereoMode, stereo, PS_STATIC);
    m.Dsp().SetInput(kLofi, lofi, PS_STATIC);
    m.Gui().Start(false);
    m.Dsp().Start();
    h.Run(192);
    int16_t level = 1;
    const double ns = bench::NanosecondsPerSample(
        [&] {
            level = level == 1 ? 2 : 1;  // a new setting: one more load
            m.Dsp().SetInput(kNormalise, level);
            h.Run(64);
            h.Run(64);
        },
        kFrames, 3);
    m.Dsp().Shutdown();
    m.Gui().Shutdown();
    return ns;
}

}  // namespace

int main() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv_bench_lumetrace";
    std::filesystem::create_directories(folder);
    for (uint16_t bits : {uint16_t{16}, uint16_t{24}}) {
        const std::string path = (folder / ("stereo" + std::to_string(bits) + ".wav")).string();
        const std::string bytes = StereoFile(bits);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const double reference = ReadOnly(path);
        std::printf("-- %u-bit stereo, %d frames (reference: reading the file)\n", bits, kFrames);
        bench::PrintRow("planar, LoFi 1, normalised", Load(path, 1, 1), reference);
        bench::PrintRow("mono mix, LoFi 1, normalised", Load(path, 0, 1), reference);
        bench::PrintRow("planar, LoFi 4, normalised", Load(path, 1, 4), reference);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
