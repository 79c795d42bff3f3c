#include "sample_normalise.h"

#include <cmath>

#include "float_to_int.h"

namespace lumetrace {

// Below 2^16 a finite factor keeps every product of a 16-bit sample inside
// 32 bits, and none is NaN, so that rounding to a 32-bit integer and
// clamping it gives what the saturating rounding gives; that loop the
// compiler vectorises. (A larger factor comes only from a peak below one
// half, when every sample is 0.) Its own file, so that it is compiled as a
// loop of its own and not folded into the loader.
void NormaliseSamples(int16_t* samples, uint32_t n, double factor) {
    if (std::isfinite(factor) && std::fabs(factor) < 65536.0) {
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t v = static_cast<int32_t>(std::lrint(samples[i] * factor));
            samples[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
        }
        return;
    }
    for (uint32_t i = 0; i < n; ++i) samples[i] = SaturatingRoundInt16(samples[i] * factor);
}

}  // namespace lumetrace
