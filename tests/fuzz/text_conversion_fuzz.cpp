// The 8-bit / UTF-16 conversion (UTF-8 on POSIX). For any input: the count
// asked with no buffer is what a buffer of exactly that size receives, one
// unit less fits nothing and nothing is written past it; well-formed text
// survives the round trip exactly, and the UTF-8 count agrees with a plain
// reference decoder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kernel/text_conversion.h"

namespace {

// Code points of well-formed UTF-8, or false.
bool ReferenceDecode(const std::string& text, std::u32string* out) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0) return false;
        char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= text.size()) return false;
            const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            value = value << 6 | (next & 0x3F);
        }
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (value < minimum[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        out->push_back(value);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

size_t Utf16Units(const std::u32string& points) {
    size_t units = 0;
    for (char32_t c : points) units += c >= 0x10000 ? 2 : 1;
    return units;
}

template <class Unit, class Convert>
std::vector<Unit> Exactly(Convert convert, int32_t needed, const std::string& where) {
    // Heap blocks of the exact size, so a write past them is caught.
    std::unique_ptr<Unit[]> exact(new Unit[static_cast<size_t>(needed)]);
    FUZZ_CHECK(convert(exact.get(), needed) == needed, where + ": a buffer of the asked size was refused");
    if (needed > 1) {
        std::unique_ptr<Unit[]> shorter(new Unit[static_cast<size_t>(needed - 1)]);
        FUZZ_CHECK(convert(shorter.get(), needed - 1) == 0, where + ": a buffer one unit short was accepted");
    }
    return std::vector<Unit>(exact.get(), exact.get() + needed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 100000) return 0;
    fuzz::Input in(data, size);
    const bool terminated = in.Byte() & 1;
    const bool wideFirst = in.Byte() & 1;
    std::string text = in.Rest();
    if (terminated) text = text.c_str();  // up to the first NUL
    const int32_t length = terminated ? -1 : static_cast<int32_t>(text.size());
    if (text.empty() && !terminated) return 0;

    if (!wideFirst) {
        const std::string where = "8-bit \"" + fuzz::Shown(text) + "\"";
        const int32_t needed = platform::MultiByteToWide(text.c_str(), length, nullptr, 0);
        std::u32string points;
        const bool wellFormed = ReferenceDecode(text, &points);
        if (wellFormed)
            FUZZ_CHECK(static_cast<size_t>(needed) == Utf16Units(points) + (terminated ? 1 : 0),
                       where + ": needs " + std::to_string(needed));
        if (needed <= 0) return 0;
        const std::vector<char16_t> wide = Exactly<char16_t>(
            [&](char16_t* out, int32_t capacity) { return platform::MultiByteToWide(text.c_str(), length, out, capacity); },
            needed, where);
        const int32_t back = platform::WideToMultiByte(wide.data(), needed, nullptr, 0);
        FUZZ_CHECK(back > 0, where + ": its UTF-16 form does not convert back");
        const std::vector<char> narrow = Exactly<char>(
            [&](char* out, int32_t capacity) { return platform::WideToMultiByte(wide.data(), needed, out, capacity); },
            back, where);
        if (wellFormed) {
            std::string expected = text;
            if (terminated) expected.push_back('\0');
            FUZZ_CHECK(std::string(narrow.begin(), narrow.end()) == expected, where + ": round trip changed it");
        }
        return 0;
    }

    std::u16string wide;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i]) | static_cast<unsigned char>(text[i + 1]) << 8));
    if (terminated) wide = wide.c_str();
    const int32_t wideLength = terminated ? -1 : static_cast<int32_t>(wide.size());
    if (wide.empty() && !terminated) return 0;
    bool wellFormed = true;
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t u = wide[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) ++i;
        else if (u >= 0xD800 && u <= 0xDFFF) wellFormed = false;
    }
    const std::string where = "UTF-16 of " + std::to_string(wide.size()) + " units";
    const int32_t needed = platform::WideToMultiByte(wide.c_str(), wideLength, nullptr, 0);
    if (needed <= 0) return 0;
    const std::vector<char> narrow = Exactly<char>(
        [&](char* out, int32_t capacity) { return platform::WideToMultiByte(wide.c_str(), wideLength, out, capacity); },
        needed, where);
    if (!wellFormed) return 0;
    const int32_t back = platform::MultiByteToWide(narrow.data(), needed, nullptr, 0);
    const std::vector<char16_t> again = Exactly<char16_t>(
        [&](char16_t* out, int32_t capacity) { return platform::MultiByteToWide(narrow.data(), needed, out, capacity); },
        back, where);
    std::u16string expected = wide;
    if (terminated) expected.push_back(u'\0');
    FUZZ_CHECK(std::u16string(again.begin(), again.end()) == expected, where + ": round trip changed it");
    return 0;
}
