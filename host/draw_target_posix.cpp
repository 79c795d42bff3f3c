// The recording surface renders only what can be drawn exactly without a
// rasteriser: solid rectangle fills, GDI ones opaque and GDI+ ones blended
// by their alpha. Everything else stays in the display list.
#include "draw_target.h"

#include <algorithm>
#include <map>

#include "bitmap_file.h"
#include "draw/recording/recorder.h"

namespace host {

namespace rec = platform::recording;

// Owns the recording surface, whose Id picks this target's calls out of the shared list.
struct DrawTarget::System {
    explicit System(int32_t width, int32_t height) : surface(width, height) {}
    rec::Surface surface;
};

// Sizes of 0 or below become 1. m_system is declared last in the class, so the clamped sizes are
// set before the surface is made from them.
DrawTarget::DrawTarget(int32_t width, int32_t height, uint32_t background)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1), m_background(background),
      m_system(new System(m_width, m_height)) {}

DrawTarget::~DrawTarget() { delete m_system; }

HDC DrawTarget::Dc() const { return m_system->surface.Dc(); }

namespace {

// Mixes each colour channel by the top byte of argb; the 127 rounds to nearest. Red at alpha 128
// (0x80FF0000) over black gives (255 * 128 + 127) / 255 = 128, so 0x800000. Alpha 0 keeps the old
// colour and 255 replaces it.
uint32_t Blend(uint32_t under, uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t a = (under >> shift) & 0xFF, b = (argb >> shift) & 0xFF;
        out |= ((b * alpha + a * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

// Replays the recorded calls in order over a fresh background, so later fills cover or blend with
// earlier ones.
std::vector<uint32_t> DrawTarget::Pixels() const {
    std::vector<uint32_t> pixels(static_cast<size_t>(m_width) * m_height, m_background & 0xFFFFFF);
    std::map<int32_t, const rec::Call*> made;
    auto fill = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, auto paint) {
        // Clipping keeps the index inside the vector; a range left empty paints nothing.
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, m_width);
        bottom = std::min(bottom, m_height);
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) {
                uint32_t& p = pixels[static_cast<size_t>(y) * m_width + x];
                p = paint(p);
            }
    };
    for (const rec::Call& call : rec::Calls()) {
        // Noted before the surface test, so a brush is found whichever surface its creation call
        // carries. A handle used again points to its latest creation, the one in force for the
        // fills that follow.
        if (call.created) made[call.created] = &call;
        if (call.surface != m_system->surface.Id()) continue;
        if (call.name == "FillRect" && call.result != 0 && call.ints.size() == 4) {
            const auto brush = made.find(call.objects.at(0));
            if (brush == made.end() || brush->second->name != "CreateSolidBrush") continue;
            const uint32_t c = static_cast<uint32_t>(brush->second->ints.at(0));
            // GDI colours hold red in the low byte, so red and blue swap places: 0x000000FF
            // becomes 0xFF0000.
            const uint32_t rgb = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
            // The right and bottom edges are exclusive whichever way round
            // the rectangle is given: upside down, rows bottom + 1 to top.
            const auto span = [](int64_t near, int64_t far, int32_t* from, int32_t* to) {
                *from = static_cast<int32_t>(near <= far ? near : far + 1);
                *to = static_cast<int32_t>(near <= far ? far : near + 1);
            };
            int32_t left, right, top, bottom;
            span(call.ints[0], call.ints[2], &left, &right);
            // A top of 10 and a bottom of 4 give from 5 and to 11, so rows 5 to 10 are filled.
            span(call.ints[1], call.ints[3], &top, &bottom);
            fill(left, top, right, bottom, [rgb](uint32_t) { return rgb; });
        } else if (call.name == "GdipFillRectangleI" && call.result == Gdiplus::Ok && call.objects.size() == 2) {
            const auto brush = made.find(call.objects[1]);
            if (brush == made.end() || brush->second->name != "GdipCreateSolidFill") continue;
            const uint32_t argb = static_cast<uint32_t>(brush->second->ints.at(0));
            const int32_t x = static_cast<int32_t>(call.ints[0]), y = static_cast<int32_t>(call.ints[1]);
            // Here the numbers are x, y, width and height, not edges: a width or height of 0 or
            // below fills nothing instead of being turned round.
            fill(x, y, x + static_cast<int32_t>(call.ints[2]), y + static_cast<int32_t>(call.ints[3]),
                 [argb](uint32_t under) { return Blend(under, argb); });
        }
    }
    return pixels;
}

uint32_t DrawTarget::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    // Each call renders the whole picture again; to read many pixels, call Pixels() once.
    return Pixels()[static_cast<size_t>(y) * m_width + x];
}

bool DrawTarget::WriteBmp(const std::string& path) const {
    return WriteBitmapFile(path, m_width, m_height, Pixels());
}

bool DrawTarget::WritePng(const std::string&) const { return false; }

bool DrawTarget::WritesPng() { return false; }

}  // namespace host
