/*
 * Turns a run of 16-bit samples into a closed polygon. Each column maps to a sample index, clamped
 * to the section, and that sample is read alone or as the end of a scan from the previous column's
 * index. The upper and lower points are written in one pass from opposite ends of the array, so
 * they already join in drawing order.
 */
#include "wave_outline.h"

#include "float_to_int.h"

namespace lumetrace {
namespace {

// Maps -32768 to exactly -1; 32767 ends just below 1.
constexpr float kSampleScale = 1.0f / 32768.0f;

}  // namespace

void BuildOutline(const OutlineSource& source, const OutlineShape& shape, POINT* points) {
    const int32_t c = shape.columns;
    const int32_t o = source.channelOffset;
    const int32_t last = source.viewSamples - 1 + o;  // never read past the section
    const float y0 = static_cast<float>(shape.centre);
    int32_t previous = o;
    // Stays on the centre line unless peak mode assigns it per column.
    int32_t low = shape.centre;
    for (int32_t i = 0; i < c; ++i) {
        int32_t k = SaturatingTruncate(static_cast<float>(i) * source.samplesPerColumn) + o;
        if (k > last) k = last;
        float hi;
        if (!shape.peak) {
            hi = source.view[k] * kSampleScale;
            if (shape.invert) hi = -hi;
        } else {
            hi = 0.0f;
            float lo = 0.0f;
            // Starts on the previous column's sample, so neighbouring columns share one sample and
            // none between them is skipped.
            for (int32_t j = previous; j <= k; ++j) {
                const float x = source.view[j] * kSampleScale;
                if (x >= 0.0f) {
                    if (x > hi) hi = x;
                } else if (x < lo) {
                    lo = x;
                }
            }
            if (shape.invert) {
                hi = -hi;
                lo = -lo;
            }
            low = SaturatingTruncate(y0 - lo * shape.amplitude);
        }
        previous = k;
        const int32_t high = SaturatingTruncate(y0 - hi * shape.amplitude);
        const int32_t x = shape.reverse ? c - 1 - i : i;
        points[1 + i] = POINT{x, high};
        // With c = 4, i = 0 fills points 1 and 8, and i = 3 fills points 4 and 5.
        points[2 * c - i] = POINT{x, low};
    }
    points[0] = POINT{shape.reverse ? c : 0, shape.centre};
    if (!shape.reverse) points[c + 1].x = c;
}

}  // namespace lumetrace
