// The outline of a box with cut corners. Each corner size is a fixed table of
// pixel offsets running from the left edge to the top edge, mirrored into all
// four corners; the cut does not grow with the box.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "draw/gdiplus_objects.h"

namespace tessera {

struct CornerOffset {
    int32_t x;
    int32_t y;
};

constexpr CornerOffset kCorner1Offsets[] = {{0, 10}, {1, 7}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {7, 1}, {10, 0}};
constexpr CornerOffset kCorner2Offsets[] = {{0, 20}, {1, 14}, {2, 10}, {3, 8}, {4, 6},  {5, 5},
                                            {6, 4},  {8, 3},  {10, 2}, {14, 1}, {20, 0}};

constexpr int32_t kOutlineCapacity = 50;

struct CornerOutline {
    std::array<platform::gp::Point, kOutlineCapacity> points;
    int32_t count = 0;
};

// Four points per table entry, from the top-left corner clockwise round a
// w × h box: top-left, top-right, bottom-right, bottom-left.
template <size_t E>
CornerOutline MakeCornerOutline(const CornerOffset (&offsets)[E], int32_t w, int32_t h) {
    static_assert(4 * E <= kOutlineCapacity, "the outline holds at most 50 points");
    constexpr int32_t n = static_cast<int32_t>(E);
    CornerOutline outline;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t x = offsets[k].x, y = offsets[k].y;
        outline.points[k] = platform::gp::Point(x, y);
        outline.points[2 * n - 1 - k] = platform::gp::Point(w - x, y);
        outline.points[2 * n + k] = platform::gp::Point(w - x, h - y);
        outline.points[4 * n - 1 - k] = platform::gp::Point(x, h - y);
    }
    outline.count = 4 * n;
    return outline;
}

}  // namespace tessera
