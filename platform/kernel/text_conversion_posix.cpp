#include "text_conversion.h"

#include <string>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;  // what the Windows calls put for bytes they cannot read

int32_t InputLength(const char* text, int32_t length) {
    if (length >= 0) return length;
    int32_t n = 0;
    while (text[n]) ++n;
    return n + 1;  // the terminator is converted too
}

int32_t InputLength(const char16_t* text, int32_t length) {
    if (length >= 0) return length;
    int32_t n = 0;
    while (text[n]) ++n;
    return n + 1;
}

// One code point from UTF-8 at text[i], advancing i; malformed input gives
// one replacement per bad byte.
char32_t DecodeUtf8(const unsigned char* text, int32_t length, int32_t& i) {
    const unsigned char lead = text[i++];
    if (lead < 0x80) return lead;
    int32_t extra;
    char32_t value, minimum;
    if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; value = lead & 0x1F; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; value = lead & 0x0F; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; value = lead & 0x07; minimum = 0x10000; }
    else return kReplacement;
    int32_t j = i;
    for (int32_t k = 0; k < extra; ++k, ++j) {
        if (j >= length || (text[j] & 0xC0) != 0x80) return kReplacement;
        value = (value << 6) | (text[j] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
    i = j;
    return value;
}

// Writes what fits; the caller compares the count with the capacity.
template <class Unit>
struct Sink {
    Unit* out;
    int32_t capacity;
    int32_t count = 0;
    void Put(Unit unit) {
        if (out && count < capacity) out[count] = unit;
        ++count;
    }
};

int32_t Finish(int32_t count, int32_t capacity) {
    if (capacity == 0) return count;
    return count <= capacity ? count : 0;
}

}  // namespace

int32_t MultiByteToWide(const char* text, int32_t length, char16_t* out, int32_t outCapacity) {
    if (!text || length == 0 || length < -1 || outCapacity < 0 || (outCapacity > 0 && !out)) return 0;
    const int32_t n = InputLength(text, length);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    Sink<char16_t> sink{outCapacity > 0 ? out : nullptr, outCapacity};
    for (int32_t i = 0; i < n;) {
        const char32_t c = DecodeUtf8(bytes, n, i);
        if (c >= 0x10000) {
            sink.Put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            sink.Put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            sink.Put(static_cast<char16_t>(c));
        }
    }
    return Finish(sink.count, outCapacity);
}

int32_t WideToMultiByte(const char16_t* text, int32_t length, char* out, int32_t outCapacity) {
    if (!text || length == 0 || length < -1 || outCapacity < 0 || (outCapacity > 0 && !out)) return 0;
    const int32_t n = InputLength(text, length);
    Sink<char> sink{outCapacity > 0 ? out : nullptr, outCapacity};
    for (int32_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;  // a lone surrogate
        }
        if (c < 0x80) {
            sink.Put(static_cast<char>(c));
        } else if (c < 0x800) {
            sink.Put(static_cast<char>(0xC0 | (c >> 6)));
            sink.Put(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            sink.Put(static_cast<char>(0xE0 | (c >> 12)));
            sink.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            sink.Put(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            sink.Put(static_cast<char>(0xF0 | (c >> 18)));
            sink.Put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            sink.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            sink.Put(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return Finish(sink.count, outCapacity);
}

}  // namespace platform
