// What GUICMD_DRAW paints into. On Windows a memory device context holding
// a 32-bit top-down DIB section, so panels draw real pixels; elsewhere the
// recording stand-in's surface, whose display list tests read, with the
// solid rectangle fills rendered for a rough picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32_types.h"

namespace host {

class DrawTarget {
public:
    // Starts filled with the colour (0x00RRGGBB).
    DrawTarget(int32_t width, int32_t height, uint32_t background = 0x000000);
    ~DrawTarget();
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

    HDC Dc() const;
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // The pixel as 0x00RRGGBB; 0 outside the target.
    uint32_t Pixel(int32_t x, int32_t y) const;
    // Every pixel, rows from the top, each 0x00RRGGBB.
    std::vector<uint32_t> Pixels() const;
    // A 32-bit BMP file of the pixels; false when it cannot be written.
    bool WriteBmp(const std::string& path) const;
    // A PNG file of the pixels, through GDI+'s own encoder: only the Windows
    // build has one (false elsewhere, see WritesPng).
    bool WritePng(const std::string& path) const;
    static bool WritesPng();

private:
    int32_t m_width;
    int32_t m_height;
    uint32_t m_background;
    struct System;
    System* m_system;
};

}  // namespace host
