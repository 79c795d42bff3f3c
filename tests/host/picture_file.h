// Pictures the host program writes, read back as 0x00RRGGBB pixels (top row
// first): its own 32-bit BMP files on both targets, PNG files through GDI+'s
// decoder on Windows.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#endif

namespace picture {

// Pixels lie row after row, so (x, y) is at y * width + x; in a picture 300 wide, (60, 2) is index
// 660.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int32_t x, int32_t y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

// Each byte passes through uint8_t so that values above 0x7F are not sign-extended into the higher
// bytes. The caller makes sure that at + 3 is inside the string.
inline uint32_t Le32(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// False for a file that is not a 32-bit BMP as the host writes them.
inline bool ReadBmp(const std::string& path, Picture* picture) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 14-byte file header and 40-byte info header must be there before the sizes at 18 and 22
    // are read. A file that did not open gives an empty string and ends here.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return false;
    picture->width = static_cast<int32_t>(Le32(bytes, 18));
    picture->height = static_cast<int32_t>(Le32(bytes, 22));
    const size_t count = static_cast<size_t>(picture->width) * picture->height;
    // Rows of 32-bit pixels need no padding, so the size is exact: 40 x 30 gives 54 + 1200 * 4 =
    // 4854 bytes. A negative height, which marks a top-down BMP, is refused.
    if (picture->width <= 0 || picture->height <= 0 || bytes.size() != 54 + count * 4) return false;
    picture->pixels.assign(count, 0);
    // With height 80, y = 0 takes stored row 79. The mask clears the fourth byte, leaving
    // 0x00RRGGBB.
    for (int32_t y = 0; y < picture->height; ++y)  // rows stored bottom-up
        for (int32_t x = 0; x < picture->width; ++x)
            picture->pixels[static_cast<size_t>(y) * picture->width + x] =
                Le32(bytes, 54 + (static_cast<size_t>(picture->height - 1 - y) * picture->width + x) * 4) & 0xFFFFFF;
    return true;
}

// Whether the file begins with the PNG signature.
inline bool IsPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    // A missing file or one under eight bytes leaves the stream failed, which gives false.
    return in && std::string(head, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}

#if defined(_WIN32)
inline bool ReadPng(const std::string& path, Picture* picture) {
    namespace flat = Gdiplus::DllExports;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool read = false;
    const std::wstring wide(path.begin(), path.end());
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (flat::GdipCreateBitmapFromFile(wide.c_str(), &bitmap) == Gdiplus::Ok) {
        UINT width = 0, height = 0;
        flat::GdipGetImageWidth(bitmap, &width);
        flat::GdipGetImageHeight(bitmap, &height);
        picture->width = static_cast<int32_t>(width);
        picture->height = static_cast<int32_t>(height);
        picture->pixels.assign(static_cast<size_t>(width) * height, 0);
        read = true;
        // The first pixel that cannot be fetched ends both loops and becomes the result.
        for (UINT y = 0; y < height && read; ++y)
            for (UINT x = 0; x < width && read; ++x) {
                Gdiplus::ARGB colour = 0;
                read = flat::GdipBitmapGetPixel(bitmap, static_cast<INT>(x), static_cast<INT>(y), &colour) ==
                       Gdiplus::Ok;
                // Alpha is dropped so that the values compare equal to those from ReadBmp.
                picture->pixels[static_cast<size_t>(y) * width + x] = colour & 0xFFFFFF;
            }
        // The bitmap has to go before GdiplusShutdown, since GDI+ objects must not outlive the
        // session.
        flat::GdipDisposeImage(bitmap);
    }
    Gdiplus::GdiplusShutdown(token);
    return read;
}
#endif

// Pixels of one colour.
inline size_t Count(const Picture& picture, uint32_t colour) {
    size_t count = 0;
    // The whole value is compared, so a colour with a nonzero top byte matches nothing the readers
    // store.
    for (uint32_t pixel : picture.pixels) count += pixel == colour;
    return count;
}

}  // namespace picture
