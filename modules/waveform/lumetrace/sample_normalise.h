// The loader's normalise: every sample scaled by one factor.
#pragma once

#include <cstdint>

namespace lumetrace {

// Every one of the n samples s becomes s x factor rounded to nearest (ties
// to even), held in the 16-bit range.
void NormaliseSamples(int16_t* samples, uint32_t n, double factor);

}  // namespace lumetrace
