/*
 * Builds the whole file in one byte vector, headers first and then pixels, and writes it in one
 * go. Put16 and Put32 append the lowest byte first, so the little-endian layout BMP needs comes
 * out on any machine, with no struct padding.
 */
#include "bitmap_file.h"

#include <cstdio>

namespace host {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

bool WriteBitmapFile(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    // The exact size match keeps the pixel loop's index inside the vector.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    // Four bytes per pixel make every row a multiple of four, so no row padding is needed.
    const uint32_t imageBytes = static_cast<uint32_t>(pixels.size()) * 4u;
    const uint32_t headerBytes = 14 + 40;
    std::vector<uint8_t> file;
    file.reserve(headerBytes + imageBytes);
    file.push_back('B');
    file.push_back('M');
    Put32(file, headerBytes + imageBytes);
    Put32(file, 0);
    Put32(file, headerBytes);
    Put32(file, 40);                            // info header size
    Put32(file, static_cast<uint32_t>(width));
    Put32(file, static_cast<uint32_t>(height)); // positive: rows stored bottom-up
    Put16(file, 1);                             // planes
    Put16(file, 32);                            // bits per pixel
    Put32(file, 0);                             // BI_RGB
    Put32(file, imageBytes);
    Put32(file, 2835);                          // 72 dpi
    Put32(file, 2835);
    Put32(file, 0);
    Put32(file, 0);
    for (int32_t y = height - 1; y >= 0; --y)
        for (int32_t x = 0; x < width; ++x) Put32(file, pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    // fclose runs even after a short write, and its result counts because buffered bytes may fail
    // only then.
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace host
