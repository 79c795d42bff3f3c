// Thin owners for GDI objects: each deletes its object when it goes, and a
// selection puts the context's previous object back first. Declare the
// object before its selection so that they end in that order.
#pragma once

#include <cstring>
#include <utility>

#include "gdi_api.h"

namespace platform {

template <class Handle>
class GdiObject {
public:
    explicit GdiObject(Handle handle = nullptr) : m_handle(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(GdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void Reset() {
        if (m_handle) DeleteObject(m_handle);
        m_handle = nullptr;
    }

private:
    Handle m_handle;
};

using GdiBrush = GdiObject<HBRUSH>;
using GdiPen = GdiObject<HPEN>;
using GdiFont = GdiObject<HFONT>;

inline GdiBrush MakeSolidBrush(COLORREF colour) { return GdiBrush(CreateSolidBrush(colour)); }

inline GdiPen MakeSolidPen(int32_t width, COLORREF colour) { return GdiPen(CreatePen(PS_SOLID, width, colour)); }

// A font described by its height alone (negative: character height in
// pixels) and its face name; every other field zero.
inline GdiFont MakeFont(int32_t height, const char* faceName) {
    LOGFONTA description;
    std::memset(&description, 0, sizeof description);
    description.lfHeight = height;
    if (faceName) std::strncpy(description.lfFaceName, faceName, sizeof description.lfFaceName - 1);
    return GdiFont(CreateFontIndirectA(&description));
}

// Selects an object into a context for the owner's lifetime.
class GdiSelection {
public:
    GdiSelection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object ? SelectObject(dc, object) : nullptr) {}
    ~GdiSelection() {
        if (m_previous) SelectObject(m_dc, m_previous);
    }
    GdiSelection(const GdiSelection&) = delete;
    GdiSelection& operator=(const GdiSelection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace platform
