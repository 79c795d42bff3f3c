// Small WAV files for the display's tests, built byte by byte so that a test
// can also write broken ones, into a temporary folder of the test's own.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace wav {

inline std::string U16(uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
inline std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// A chunk: identifier, size (the body's own unless declared), body.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t declaredSize = -1) {
    return id.substr(0, 4) + U32(static_cast<uint32_t>(declaredSize < 0 ? body.size() : declaredSize)) + body;
}

struct Format {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
};

inline std::string FmtBody(const Format& f) {
    const uint32_t align = f.channels * (f.bits / 8u);
    return U16(f.tag) + U16(f.channels) + U32(f.rate) + U32(f.rate * align) + U16(align) + U16(f.bits);
}
inline std::string Fmt(const Format& f) { return Chunk("fmt ", FmtBody(f)); }

// The RIFF header and the chunks.
inline std::string File(const std::string& chunks, const std::string& riff = "RIFF", const std::string& form = "WAVE") {
    return riff + U32(static_cast<uint32_t>(4 + chunks.size())) + form + chunks;
}

// Sample data, interleaved as given.
inline std::string Pcm16(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t s : samples) bytes += U16(static_cast<uint16_t>(s));
    return bytes;
}
inline std::string Pcm32(const std::vector<int32_t>& samples) {
    std::string bytes;
    for (int32_t s : samples) bytes += U32(static_cast<uint32_t>(s));
    return bytes;
}
inline std::string Float32(const std::vector<float>& samples) {
    std::string bytes;
    for (float s : samples) {
        uint32_t bits;
        std::memcpy(&bits, &s, 4);
        bytes += U32(bits);
    }
    return bytes;
}

// A whole file of one format with its samples.
inline std::string Simple(const Format& f, const std::string& data) { return File(Fmt(f) + Chunk("data", data)); }

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("qv_lumetrace_" + std::to_string(random()) + "_" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = m_path / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    std::string PathOf(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace wav
