// The build's stage count, from CONTOURA_STAGES, and where its pins lie.
#pragma once

#include <cstdint>

#include "envelope_pins.h"

#ifndef CONTOURA_STAGES
#error "CONTOURA_STAGES selects the build: 16 or 8"
#endif

namespace contoura {

constexpr int32_t N = CONTOURA_STAGES;
static_assert(N == 16 || N == 8, "the envelope is built with 16 or 8 stages");

constexpr EnvelopePins kPins{N};

}  // namespace contoura
