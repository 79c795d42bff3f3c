// The counting range of the pulse counter and how each mode moves the index
// through it. All positions are 16-bit signed, like the index output.
#pragma once

#include <algorithm>
#include <cstdint>

struct TallyRange {
    int16_t low = 0;          // 0-based ends
    int16_t high = 0;
    int16_t step = 0;         // 0 when the step exceeds the range: the index stays put
    int16_t direction = 0;    // signed step of the ping-pong modes
    int16_t foldCounter = 0;  // hidden position of the fold modes, low .. foldLimit
    int16_t foldLimit = 1;    // 2·high − low + 1
    int16_t foldTop = 1;      // 2·high + 1
    float randomSpan = 0.0f;  // high − low

    // From the 1-based "Start" and "End" values, taken in either order.
    void SetBounds(int16_t start, int16_t end) {
        low = static_cast<int16_t>(std::min(start, end) - 1);
        high = static_cast<int16_t>(std::max(start, end) - 1);
        randomSpan = static_cast<float>(high - low);
        foldLimit = static_cast<int16_t>(2 * high - low + 1);
        foldTop = static_cast<int16_t>(2 * high + 1);
    }

    // A step wider than the range would jump past a single wrap, so it freezes instead.
    void SetStep(int16_t wanted) {
        step = high - low >= wanted ? wanted : 0;
        direction = static_cast<int16_t>(direction > 0 ? step : -step);
    }

    // After the range moved: positions left outside it would take many pulses
    // to wrap back, so they are brought to the nearest end.
    void KeepInside(int16_t& index) {
        index = std::clamp(index, low, high);
        foldCounter = std::clamp(foldCounter, low, foldLimit);
    }

    void AdvanceForward(int16_t& index) const {
        index = static_cast<int16_t>(index + step);
        if (index > high) index = static_cast<int16_t>(index - high + low - 1);
    }

    void AdvanceBack(int16_t& index) const {
        index = static_cast<int16_t>(index - step);
        if (index < low) index = static_cast<int16_t>(index - low + high + 1);
    }

    // Reflects at the ends, which are visited once per turn.
    void AdvancePingPong(int16_t& index) {
        const bool rising = direction >= 0;
        index = static_cast<int16_t>(index + direction);
        if (rising ? index >= high : index <= low) {
            index = static_cast<int16_t>(2 * (rising ? high : low) - index);
            direction = static_cast<int16_t>(-direction);
        }
    }

    // Counts up through low .. foldLimit and folds the upper half back down,
    // so that each end is reported twice in a row.
    void AdvanceFold(int16_t& index) {
        foldCounter = static_cast<int16_t>(foldCounter + step);
        if (foldCounter > foldLimit) foldCounter = static_cast<int16_t>(foldCounter - foldLimit + low - 1);
        index = foldCounter <= high ? foldCounter : static_cast<int16_t>(foldTop - foldCounter);
    }
};
