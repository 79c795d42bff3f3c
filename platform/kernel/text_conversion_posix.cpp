/*
 * Decodes one code point at a time and encodes it into a sink that counts every unit but stores
 * only those that fit. The same loop therefore serves the measuring call and the writing call, and
 * Finish() turns the count into the result.
 */
#include "text_conversion.h"

#include "text/utf_codec.h"

namespace platform {
namespace {

int32_t InputLength(const char* text, int32_t length) {
    if (length >= 0) return length;
    int32_t n = 0;
    while (text[n]) ++n;
    // "ab" with length -1 gives 3.
    return n + 1;  // the terminator is converted too
}

int32_t InputLength(const char16_t* text, int32_t length) {
    if (length >= 0) return length;
    int32_t n = 0;
    while (text[n]) ++n;
    return n + 1;
}

// Writes what fits; the caller compares the count with the capacity.
template <class Unit>
struct Sink {
    Unit* out;
    int32_t capacity;
    int32_t count = 0;
    void Put(Unit unit) {
        // The count runs on past the capacity; that is how Finish() learns that the output did not
        // fit.
        if (out && count < capacity) out[count] = unit;
        ++count;
    }
};

int32_t Finish(int32_t count, int32_t capacity) {
    if (capacity == 0) return count;
    // Count 3 with capacity 4 gives 3; with capacity 2 it gives 0, although two units are already
    // in the buffer.
    return count <= capacity ? count : 0;
}

}  // namespace

int32_t MultiByteToWide(const char* text, int32_t length, char16_t* out, int32_t outCapacity) {
    if (!text || length == 0 || length < -1 || outCapacity < 0 || (outCapacity > 0 && !out)) return 0;
    const size_t n = static_cast<size_t>(InputLength(text, length));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    Sink<char16_t> sink{outCapacity > 0 ? out : nullptr, outCapacity};
    for (size_t i = 0; i < n;) EncodeUtf16(DecodeUtf8(bytes, n, i), [&sink](char16_t unit) { sink.Put(unit); });
    return Finish(sink.count, outCapacity);
}

int32_t WideToMultiByte(const char16_t* text, int32_t length, char* out, int32_t outCapacity) {
    if (!text || length == 0 || length < -1 || outCapacity < 0 || (outCapacity > 0 && !out)) return 0;
    const size_t n = static_cast<size_t>(InputLength(text, length));
    Sink<char> sink{outCapacity > 0 ? out : nullptr, outCapacity};
    for (size_t i = 0; i < n;) EncodeUtf8(DecodeUtf16(text, n, i), [&sink](char byte) { sink.Put(byte); });
    return Finish(sink.count, outCapacity);
}

}  // namespace platform
