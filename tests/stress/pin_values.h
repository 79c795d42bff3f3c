// The values the stress driver gives pins: ordinary ones, both ends of the
// pin's range, 0 and -0, huge, denormal, NaN and infinities for numbers;
// every item, out-of-list values and the ends of 16 bits for choices;
// empty, long, non-ASCII and separator-laden texts.
#pragma once

#include <cstdint>
#include <string>

#include "host.h"
#include "stress_random.h"

namespace stress {

struct PinValue {
    double number = 0.0;   // for numbers, choices, switches (exact for any float)
    uint32_t bits = 0;     // an audio pin's raw bits
    bool useBits = false;  // bits rather than number (NaN payloads, -0, denormals)
    std::string text;
    bool finite = true;    // false for NaN and infinities
    bool huge = false;     // a finite magnitude above 1e6
    std::string Shown(int32_t datatype) const;
};

// A value for the pin. Audio values are stream values (volts / 10).
PinValue ValueFor(const host::PinInfo& pin, Random& random);

// A text for a text pin: empty, 100 KB, non-ASCII, separators, commas, "=".
std::string TextValue(Random& random);

}  // namespace stress
