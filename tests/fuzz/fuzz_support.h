// What the fuzz targets share: reading typed values off the fuzzer's bytes,
// and a check that stops the run (libFuzzer then keeps the input as a crash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

// Values taken from the front of the input; once it runs out every value is 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Left() const { return m_size - m_at; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(Byte()) << (8 * i);
        return w;
    }
    int32_t Int() { return static_cast<int32_t>(Word()); }
    float Float() {
        const uint32_t bits = Word();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Up to the byte 0xFF (dropped) or the end, at most limit bytes.
    std::string Text(size_t limit = 4096) {
        std::string text;
        while (m_at < m_size && text.size() < limit) {
            const uint8_t b = m_data[m_at++];
            if (b == 0xFF) break;
            text += static_cast<char>(b);
        }
        return text;
    }
    // Everything that is left.
    std::string Rest() {
        std::string text(reinterpret_cast<const char*>(m_data + m_at), m_size - m_at);
        m_at = m_size;
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Printable form of a text for a failure message.
inline std::string Shown(const std::string& text, size_t limit = 200) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

[[noreturn]] inline void Fail(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n%s\n", condition, file, line, detail.c_str());
    std::abort();
}

}  // namespace fuzz

// Stops the run when the condition does not hold; detail is a std::string.
#define FUZZ_CHECK(condition, detail) \
    do { \
        if (!(condition)) ::fuzz::Fail(__FILE__, __LINE__, #condition, (detail)); \
    } while (0)
