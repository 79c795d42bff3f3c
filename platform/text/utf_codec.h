// UTF-8 <-> UTF-16, the one codec of the tree. Bad input never stops a
// conversion and never passes through: each byte that does not begin a
// well-formed UTF-8 sequence (an overlong form, a surrogate, a value above
// U+10FFFF, a stray continuation byte, a sequence cut short) and each lone
// UTF-16 surrogate becomes one U+FFFD REPLACEMENT CHARACTER, and reading
// goes on with the next byte or unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point from UTF-8 at bytes[i], advancing i past what it read.
inline char32_t DecodeUtf8(const unsigned char* bytes, size_t length, size_t& i) {
    const unsigned char lead = bytes[i++];
    if (lead < 0x80) return lead;
    size_t extra;
    char32_t value, minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, value = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, value = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, value = lead & 0x07u, minimum = 0x10000;
    } else {
        return kReplacementCharacter;
    }
    size_t j = i;
    for (size_t k = 0; k < extra; ++k, ++j) {
        if (j >= length || (bytes[j] & 0xC0) != 0x80) return kReplacementCharacter;
        value = (value << 6) | (bytes[j] & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacementCharacter;
    i = j;
    return value;
}

// One code point from UTF-16 at units[i], advancing i past what it read.
inline char32_t DecodeUtf16(const char16_t* units, size_t length, size_t& i) {
    const char32_t unit = units[i++];
    if (unit >= 0xD800 && unit <= 0xDBFF && i < length && units[i] >= 0xDC00 && units[i] <= 0xDFFF)
        return 0x10000 + ((unit - 0xD800) << 10) + (units[i++] - 0xDC00u);
    if (unit >= 0xD800 && unit <= 0xDFFF) return kReplacementCharacter;
    return unit;
}

// Hands the UTF-16 units of a code point to put(char16_t).
template <class Put>
void EncodeUtf16(char32_t c, Put&& put) {
    if (c >= 0x10000) {
        put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        put(static_cast<char16_t>(c));
    }
}

// Hands the UTF-8 bytes of a code point to put(char).
template <class Put>
void EncodeUtf8(char32_t c, Put&& put) {
    if (c < 0x80) {
        put(static_cast<char>(c));
    } else if (c < 0x800) {
        put(static_cast<char>(0xC0 | (c >> 6)));
        put(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        put(static_cast<char>(0xE0 | (c >> 12)));
        put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        put(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        put(static_cast<char>(0xF0 | (c >> 18)));
        put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        put(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

inline std::u16string Utf8ToUtf16(const char* text, size_t length) {
    std::u16string out;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length;) EncodeUtf16(DecodeUtf8(bytes, length, i), [&out](char16_t u) { out += u; });
    return out;
}
inline std::u16string Utf8ToUtf16(const std::string& text) { return Utf8ToUtf16(text.data(), text.size()); }

inline std::string Utf16ToUtf8(const char16_t* text, size_t length) {
    std::string out;
    for (size_t i = 0; i < length;) EncodeUtf8(DecodeUtf16(text, length, i), [&out](char b) { out += b; });
    return out;
}
inline std::string Utf16ToUtf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

}  // namespace platform
