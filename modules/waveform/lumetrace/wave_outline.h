// The outline of one channel of the shown section, as polygon points: point
// 0 on the centre line at the start edge, points 1 to C the upper outline
// column by column, points C + 1 to 2C the lower outline back.
#pragma once

#include <cstdint>

#include "win32_types.h"

namespace lumetrace {

constexpr int32_t kMaxColumns = 800;
constexpr int32_t kMaxOutlinePoints = 2 * kMaxColumns + 3;

struct OutlineSource {
    const int16_t* view;      // first sample of the section, in channel 1
    int32_t viewSamples;      // samples in the section, at least 1
    int32_t channelOffset;    // 0, or the distance to the same place in channel 2
    float samplesPerColumn;
};

struct OutlineShape {
    int32_t columns;  // C, 1 to kMaxColumns
    int32_t centre;   // y of the channel's centre line
    float amplitude;  // pixels for full scale
    bool peak;        // Peak: each column's maximum and minimum; Quick: its first sample and the centre
    bool invert;
    bool reverse;
};

// Fills points[0 .. 2C].
void BuildOutline(const OutlineSource& source, const OutlineShape& shape, POINT* points);

}  // namespace lumetrace
