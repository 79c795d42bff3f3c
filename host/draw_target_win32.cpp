#include "draw_target.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cwchar>
#include <vector>

#include "bitmap_file.h"

namespace host {

namespace {

namespace flat = Gdiplus::DllExports;

// The class id of the encoder GDI+ offers for a MIME type.
bool FindEncoder(const wchar_t* mimeType, CLSID* found) {
    UINT count = 0, bytes = 0;
    if (flat::GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<unsigned char> storage(bytes);
    Gdiplus::ImageCodecInfo* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (flat::GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, mimeType) == 0) {
            *found = codecs[i].Clsid;
            return true;
        }
    return false;
}

}  // namespace

struct DrawTarget::System {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;  // BGRA, top row first
};

DrawTarget::DrawTarget(int32_t width, int32_t height, uint32_t background)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1), m_background(background),
      m_system(new System) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_system->dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_system->bitmap = CreateDIBSection(m_system->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_system->bits = static_cast<uint32_t*>(bits);
    if (m_system->dc && m_system->bitmap) m_system->previous = SelectObject(m_system->dc, m_system->bitmap);
    if (m_system->bits)
        for (int32_t i = 0; i < m_width * m_height; ++i) m_system->bits[i] = background & 0xFFFFFF;
}

DrawTarget::~DrawTarget() {
    if (m_system->previous) SelectObject(m_system->dc, m_system->previous);
    if (m_system->bitmap) DeleteObject(m_system->bitmap);
    if (m_system->dc) DeleteDC(m_system->dc);
    delete m_system;
}

HDC DrawTarget::Dc() const { return m_system->dc; }

uint32_t DrawTarget::Pixel(int32_t x, int32_t y) const {
    if (!m_system->bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    GdiFlush();
    return m_system->bits[static_cast<size_t>(y) * m_width + x] & 0xFFFFFF;
}

std::vector<uint32_t> DrawTarget::Pixels() const {
    std::vector<uint32_t> pixels(static_cast<size_t>(m_width) * m_height, 0);
    if (!m_system->bits) return pixels;
    GdiFlush();
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = m_system->bits[i] & 0xFFFFFF;
    return pixels;
}

bool DrawTarget::WriteBmp(const std::string& path) const {
    return WriteBitmapFile(path, m_width, m_height, Pixels());
}

bool DrawTarget::WritePng(const std::string& path) const {
    std::vector<uint32_t> pixels = Pixels();  // the alpha byte cleared: the panel is opaque
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (wideLength <= 0) return false;
    std::vector<wchar_t> widePath(static_cast<size_t>(wideLength));
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath.data(), wideLength);

    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool written = false;
    CLSID png;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (FindEncoder(L"image/png", &png) &&
        flat::GdipCreateBitmapFromScan0(m_width, m_height, m_width * 4, PixelFormat32bppRGB,
                                        reinterpret_cast<BYTE*>(pixels.data()), &bitmap) == Gdiplus::Ok) {
        written = flat::GdipSaveImageToFile(bitmap, widePath.data(), &png, nullptr) == Gdiplus::Ok;
        flat::GdipDisposeImage(bitmap);
    }
    Gdiplus::GdiplusShutdown(token);
    return written;
}

bool DrawTarget::WritesPng() { return true; }

}  // namespace host
