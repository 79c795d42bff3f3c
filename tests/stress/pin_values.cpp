/*
 * Draws a random test value for a pin according to its data type and renders it for the action
 * log. ValueFor chooses the kind, FloatValue and TextValue supply the awkward numbers and texts,
 * and Number and Bits build the PinValue. They also set its finite and huge flags, from which a
 * caller can tell whether overflow downstream is to be expected. The random choices come from the
 * Random passed in, so the same generator state gives the same value.
 */
#include "pin_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace stress {
namespace {

float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t ToBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The float range text "max,min,max,min": the first two numbers, if any.
bool RangeOf(const host::PinInfo& pin, double* low, double* high) {
    if (!pin.hasExtraText || pin.extraText.empty()) return false;
    const char* text = pin.extraText.c_str();
    char* end = nullptr;
    const double a = std::strtod(text, &end);
    // A lone number such as "5" is no range. Since low and high are written only at the end, a
    // failed parse leaves the caller's defaults in place.
    if (end == text || *end != ',') return false;
    const char* second = end + 1;
    const double b = std::strtod(second, &end);
    if (end == second) return false;
    *low = a < b ? a : b;
    *high = a < b ? b : a;
    return true;
}

// The values of an item list "a=3,b,c": each label's value, counting on.
std::vector<int32_t> ItemValues(const std::string& list) {
    std::vector<int32_t> values;
    // Numbering starts at 0 and an explicit value restarts it: "x,y=10,z" gives 0, 10, 11. A
    // trailing comma adds an item with an empty label, so "a," gives 0 and 1.
    int64_t next = 0;
    size_t at = 0;
    while (at <= list.size() && !list.empty()) {
        const size_t comma = list.find(',', at);
        const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const size_t equals = item.find('=');
        if (equals != std::string::npos) next = std::strtoll(item.c_str() + equals + 1, nullptr, 10);
        values.push_back(static_cast<int32_t>(next));
        ++next;
        // Bounds the work on an overlong list: the loop ends after at most 2001 values.
        if (comma == std::string::npos || values.size() > 2000) break;
        at = comma + 1;
    }
    return values;
}

PinValue Number(double value) {
    PinValue v;
    v.number = value;
    v.finite = std::isfinite(value);
    // Strictly above one million: 1e6 itself is still ordinary, 1e9 is huge.
    v.huge = v.finite && std::fabs(value) > 1.0e6;
    return v;
}

PinValue Bits(uint32_t bits) {
    PinValue v;
    // The raw pattern is kept beside the number because a trip through double may alter it, for
    // instance by turning a signalling NaN into a quiet one.
    v.bits = bits;
    v.useBits = true;
    v.number = FromBits(bits);
    v.finite = std::isfinite(FromBits(bits));
    v.huge = v.finite && std::fabs(FromBits(bits)) > 1.0e6f;
    return v;
}

PinValue FloatValue(const host::PinInfo& pin, Random& random, double scale) {
    double low = -10.0, high = 10.0;
    const bool ranged = RangeOf(pin, &low, &high);
    // Cases 0 to 11 are special values with one chance in 16 each; the remaining four in 16 fall
    // to the default, an even draw within the range.
    switch (random.Below(16)) {
    case 0: return Number(low * scale);
    case 1: return Number(high * scale);
    case 2: return Bits(0x00000000u);
    case 3: return Bits(0x80000000u);  // -0
    case 4: return Number(random.Chance(50) ? 3.0e38 : -3.0e38);
    case 5: return Number(random.Chance(50) ? 1.0e9 : -1.0e9);
    case 6: return Bits(random.Chance(50) ? 0x00000001u : 0x807FFFFFu);  // denormals
    case 7: return Bits(random.Chance(50) ? 0x7FC00000u : 0xFFA00001u);  // quiet and signalling NaN
    case 8: return Bits(random.Chance(50) ? 0x7F800000u : 0xFF800000u);  // infinities
    // Lands below the range by at least 1 before scaling: for 0 to 10 and a Unit of 0.5 it gives
    // -51, or -5.1 at scale 0.1. Without a range the value is any negative one, unscaled.
    case 9: return Number(ranged ? (low - 1.0 - random.Unit() * 100.0) * scale : -random.Unit() * 1000.0);
    case 10: return Number(ranged ? (high + 1.0 + random.Unit() * 100.0) * scale : random.Unit() * 1000.0);
    case 11: return Number(static_cast<double>(random.Between(-3, 20)) * scale);
    default: return Number((low + (high - low) * random.Unit()) * scale);
    }
}

}  // namespace

std::string TextValue(Random& random) {
    // These mix list separators, path pieces, wildcards, printf conversions and bytes that are not
    // valid UTF-8, so that parsers of names and lists meet malformed input.
    static const std::vector<std::string> kTexts = {
        "", "a", "hello*there", "x,y,z", "a=1,b=2", "=", ",,", ";", "a,,b,,;", "ab;", "..\\Samples", "C:\\x",
        "\\lead", "sub\\", "*", "wav", ".wav", "*.*", "caf\xc3\xa9 \xe2\x82\xac", "\xff\xfe\x80", "Kick=7.wav",
        "p*q", "x*y", "  ", "%s%n%x", "\t\n",
    };
    switch (random.Below(10)) {
    case 0: {
        // About 100 KB, with separators inside.
        std::string big;
        const char* parts[] = {"abc", "*", ",", "=", ";", ",,", "\xc3\xa9", "\\"};
        while (big.size() < 100 * 1024) big += parts[random.Below(8)];
        return big;
    }
    case 1: {
        std::string joined;
        const int pieces = random.Between(1, 24);
        // The separator goes before every piece but the first, as in "17*402*9".
        for (int i = 0; i < pieces; ++i) joined += (i ? "*" : "") + std::to_string(random.Below(1000));
        return joined;
    }
    case 2: return std::string(static_cast<size_t>(random.Between(250, 600)), 'n');
    default: return random.Pick(kTexts);
    }
}

PinValue ValueFor(const host::PinInfo& pin, Random& random) {
    switch (pin.datatype) {
    case DT_FLOAT32: return FloatValue(pin, random, 1.0);
    case DT_FSAMPLE: return FloatValue(pin, random, 0.1);  // volts on the stream
    case DT_INT32: {
        static const std::vector<int32_t> kInts = {0, 1, -1, 2, 7, 100, 255, 256, 350, 351, 499, 500, 1000,
                                                   65535, -65536, INT32_MAX, INT32_MIN, INT32_MAX - 1};
        return random.Chance(70) ? Number(random.Pick(kInts)) : Number(random.Between(-20, 600));
    }
    case DT_CHOICE: {
        const std::vector<int32_t> items = ItemValues(pin.extraText);
        // The first few items often: the slots a sample server has loaded,
        // the ON of an OFF,ON switch, the first modes.
        if (!items.empty() && random.Chance(30))
            return Number(items[random.Below(static_cast<uint32_t>(std::min<size_t>(items.size(), 4)))]);
        if (!items.empty() && random.Chance(60)) return Number(random.Pick(items));
        static const std::vector<int32_t> kChoices = {-1, 0, 1, 127, 255, 256, 32767, -32768};
        return random.Chance(70) ? Number(random.Pick(kChoices)) : Number(random.Between(-5, 300));
    }
    case DT_SWITCH: return Number(random.Chance(10) ? 255 : random.Below(2));
    case DT_STRING: {
        PinValue v;
        v.text = TextValue(random);
        return v;
    }
    default: return Number(0.0);
    }
}

std::string PinValue::Shown(int32_t datatype) const {
    if (datatype == DT_STRING) {
        // Only the length is shown, so that a 100 KB text does not bury the other actions of a
        // report.
        if (text.size() > 60) return "text of " + std::to_string(text.size()) + " bytes";
        std::string out = "\"";
        // Read as unsigned so that bytes from 128 up compare above 127 and are escaped: an
        // accented e in UTF-8 appears as \xc3\xa9.
        for (unsigned char c : text) {
            if (c >= 32 && c < 127) {
                out += static_cast<char>(c);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            }
        }
        return out + "\"";
    }
    char shown[64];
    // Nine significant digits identify a float exactly, but not a NaN's payload, so the pattern is
    // printed as well.
    if (useBits) std::snprintf(shown, sizeof shown, "bits 0x%08x (%.9g)", bits, static_cast<double>(FromBits(bits)));
    else std::snprintf(shown, sizeof shown, "%.9g", number);
    (void)ToBits;
    return shown;
}

}  // namespace stress
