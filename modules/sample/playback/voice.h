// The note a player plays: a 32.32 fixed-point position in a window of the
// sample, the rate it moves at and the direction an Alternate loop has set.
#pragma once

#include <cmath>
#include <cstdint>

#include "float_to_int.h"
#include "sample_runs.h"

namespace playback {

// A rate that is not finite counts as 0; a finite one is bounded so that no
// position arithmetic can overflow.
inline double SanitisedRate(double rate) {
    if (!std::isfinite(rate)) return 0.0;
    return rate > kMaxRate ? kMaxRate : (rate < -kMaxRate ? -kMaxRate : rate);
}

// |rate| x 2^32 rounded to nearest, ties to even.
inline uint64_t StepOf(double absRate) {
    return static_cast<uint64_t>(SaturatingTruncate64(std::nearbyint(absRate * 0x1p32)));
}

// The part of the sample a note moves in: [lower, upper).
struct NoteWindow {
    int32_t lower;
    int32_t upper;
};

struct Voice {
    int32_t position = 0;    // a signed element index from channel 1's first element
    uint32_t fraction = 0;   // units of 2^-32 element
    NoteWindow window{0, 0};
    double signedRate = 1.0;  // elements per output sample
    double absRate = 1.0;
    uint64_t step = 1ull << 32;  // |rate| x 2^32
    float playDirection = 1.0f;  // -1.0 while an Alternate loop plays backward

    // signedRate, absRate and step from a rate in elements per sample.
    void SetRate(double rate) {
        signedRate = SanitisedRate(rate);
        absRate = std::fabs(signedRate);
        step = StepOf(absRate);
    }
    // Forward through memory when the signs of the rate and of the play direction agree.
    bool MovesForward() const { return std::signbit(signedRate) == std::signbit(playDirection); }

    // A note's start or a jump: at element `at` of a new window, no fraction.
    void PlaceAt(int32_t at, NoteWindow noteWindow) {
        position = at;
        fraction = 0;
        window = noteWindow;
    }

    // The window a run moves in, its forward bound loopFraction beyond upper.
    Window RunWindow(uint32_t loopFraction) const { return {window.lower, window.upper, loopFraction}; }

    // After a Low run wrapped: its bound lay loopFraction beyond upper, so
    // take that off the position again (added going backward).
    void TakeOffLoopFraction(bool forward, uint32_t loopFraction) {
        int64_t joined = Join(position, fraction);
        joined += forward ? -static_cast<int64_t>(loopFraction) : static_cast<int64_t>(loopFraction);
        position = WholePart(joined);
        fraction = FractionPart(joined);
    }

    // How far the position has passed the bound it crossed.
    int64_t Overshoot(bool crossedForward) const {
        return static_cast<int64_t>(position) - (crossedForward ? window.upper : window.lower);
    }

    // An Alternate loop turns the voice round; the fraction is mirrored with it.
    void Reflect() {
        fraction = 0u - fraction;
        playDirection = -playDirection;
    }

    // Places the voice `overshoot` past the bound it enters the window from
    // (lower going forward, upper going backward); an overshoot that does
    // not land inside the window starts again at that bound.
    void PlaceInWindow(int64_t overshoot, bool forward) {
        if (forward) {
            const int64_t placed = window.lower + overshoot;
            if (placed >= window.upper || placed < window.lower) {
                position = window.lower;
                fraction = 0;
            } else {
                position = static_cast<int32_t>(placed);
            }
        } else {
            const int64_t placed = window.upper + overshoot;
            if (placed < window.lower || placed > window.upper) {
                position = window.upper;
                fraction = 0;
            } else {
                position = static_cast<int32_t>(placed);
            }
        }
    }
};

}  // namespace playback
