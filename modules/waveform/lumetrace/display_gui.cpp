#include "display_gui.h"

#include "float_to_int.h"
#include "lumetrace_pins.h"
#include "draw/gdi_objects.h"
#include "gui/fx_mode.h"
#include "kernel/shared_heap.h"
#include "wav_loader.h"

namespace lumetrace {
namespace {

using platform::ColourPinIndices;
using platform::PinColour;
using platform::Switchable;
namespace gp = platform::gp;

// The shown section and the loop region, in samples from the first sample.
struct Span {
    int64_t from;
    int64_t to;
};

}  // namespace

GuiModule::GuiModule(SEHostCallback callback, int32_t hostReserved)
    : SEGUI_base(callback, hostReserved),
      m_loop(ColourPinIndices{kLoopRedPin, kLoopGreenPin, kLoopBluePin, kLoopAlphaPin}, Switchable::Yes),
      m_background(ColourPinIndices{kBackgroundRedPin, kBackgroundGreenPin, kBackgroundBluePin, kBackgroundAlphaPin},
                   Switchable::Yes),
      m_wave(ColourPinIndices{kWaveRedPin, kWaveGreenPin, kWaveBluePin, kWaveAlphaPin}, Switchable::No),
      m_shadingColour(ColourPinIndices{kShadingRedPin, kShadingGreenPin, kShadingBluePin, kShadingAlphaPin},
                      Switchable::No) {
    HostRequest(GUIREQ_SET_SIZE, 200, 100, nullptr, 0.0f);
    HostRequest(GUIREQ_WINDOW_OPTION, 1, 0, nullptr, 0.0f);
}

GuiModule::~GuiModule() {
    if (!m_requestIdBlock) return;
    m_requestIdBlock->owners &= kDspOwnerBits;
    if (m_requestIdBlock->owners != 0 || !m_requestBufferBlock || m_requestBufferBlock->buffer == 0) return;
    platform::SharedHeapFree(AddressToPointer<void>(m_requestBufferBlock->buffer));
    m_requestBufferBlock->buffer = 0;
    // The info block must not describe the freed buffer to a later object of this instance.
    if (m_requestInfo) m_requestInfo->serial = -1;
}

void GuiModule::OnGuiStart(bool restored) {
    SEGUI_base::OnGuiStart(restored);
    ReadPercent(kStartPercentPin, m_startTenth);
    ReadPercent(kSizePercentPin, m_sizeTenth);
    ReadPercent(kLoopStartPercentPin, m_loopStartTenth);
    ReadPercent(kLoopEndPercentPin, m_loopEndTenth);
    m_cachedColumns = m_cachedHeight = -1;
    m_background.ReadAll(*this);
    m_wave.ReadAll(*this);
    m_loop.ReadAll(*this);
    m_displayMode = PinRef(kDisplayModePin)->ReadInt();
    m_waveMode = PinRef(kWaveModePin)->ReadInt();
    m_displayActive = PinRef(kDisplayActivePin)->ReadInt();
    m_fxMode = PinRef(kFxModePin)->ReadInt();
    m_shadingColour.ReadAll(*this);
    m_shading.ReadAtStart(*this, kShadingXPin, kShadingYPin);
    m_invert = 0;
    m_reverse = 0;
    m_info = nullptr;
    m_seenSerial = -2;
}

// A percent pin as a tenth (0 to 10). A value outside 0 to 100 is written
// back in range and taken in range at once: a host may report the corrected
// value late or never.
void GuiModule::ReadPercent(int32_t pin, float& field) {
    float v = PinRef(pin)->ReadFloat() * 0.1f;
    if (v < 0.0f) {
        v = 0.0f;
        PinRef(pin)->WriteFloat(0.0f);
    } else if (v > 10.0f) {
        v = 10.0f;
        PinRef(pin)->WriteFloat(100.0f);
    }
    field = v;
}

void GuiModule::OnGuiPinChanged(SEGuiPinRef* pin) {
    const int32_t index = pin->index;
    switch (index) {
    case kStartPercentPin: ReadPercent(index, m_startTenth); break;
    case kSizePercentPin: ReadPercent(index, m_sizeTenth); break;
    case kLoopStartPercentPin: ReadPercent(index, m_loopStartTenth); break;
    case kLoopEndPercentPin: ReadPercent(index, m_loopEndTenth); break;
    case kDisplayModePin:
        m_displayMode = PinRef(index)->ReadInt();
        if (m_waveMode != 0 && m_displayMode != 0) SetDisplayModeSolid();
        break;
    case kWaveModePin:
        m_waveMode = PinRef(index)->ReadInt();
        if (m_waveMode != 0) SetDisplayModeSolid();  // Peak draws Solid
        break;
    case kDisplayActivePin: m_displayActive = PinRef(index)->ReadInt(); break;
    case kFxModePin: m_fxMode = PinRef(index)->ReadInt(); break;
    case kShadingXPin: m_shading.x = PinRef(index)->ReadInt(); break;
    case kShadingYPin: m_shading.y = PinRef(index)->ReadInt(); break;
    default:
        m_background.OnPinChanged(*this, index) || m_wave.OnPinChanged(*this, index) ||
            m_loop.OnPinChanged(*this, index) || m_shadingColour.OnPinChanged(*this, index);
        break;
    }
    RequestRedraw();
}

// Taken at once, not when the host reports the write, which it may do late or never.
void GuiModule::SetDisplayModeSolid() {
    m_displayMode = 0;
    PinRef(kDisplayModePin)->WriteInt(0);
}

void GuiModule::RequestRedraw() {
    if (m_redraw.Request(*this)) m_cacheInvalid = true;
}

void GuiModule::OnDspMessage(int32_t value, int32_t index, void*) {
    const uint32_t address = static_cast<uint32_t>(value);
    if (index == kLoadRequestMessage) OnLoadRequest(AddressToPointer<const WaveLoadRequest>(address));
    else OnDisplayUpdate(AddressToPointer<const WaveDisplayUpdate>(address));
}

void GuiModule::OnLoadRequest(const WaveLoadRequest* request) {
    int32_t result = kLoadFailed;
    if (request) {
        m_requestIdBlock = AddressToPointer<WaveIdBlock>(request->id_block);
        m_requestBufferBlock = AddressToPointer<WaveBufferBlock>(request->buffer_block_again);
        m_requestInfo = AddressToPointer<WaveInfoBlock>(request->info_block);
        if (m_requestIdBlock) m_requestIdBlock->owners |= kGuiOwnerBits;
        result = LoadWaveFile(*request);
        WaveInfoBlock* info = AddressToPointer<WaveInfoBlock>(request->info);
        if (result == kLoadSucceeded && info) info->serial = g_loadCounter++;
    } else {
        g_waveLock.store(kLockFree);  // the lock passed to a load that cannot run
    }
    SendLoadResult(result);
    m_cacheInvalid = true;
    HostRequest(GUIREQ_REDRAW, 0, 0, nullptr, 0.0f);
}

void GuiModule::SendLoadResult(int32_t result) { HostRequest(GUIREQ_SEND_TO_DSP, 0, result, nullptr, 0.0f); }

void GuiModule::OnDisplayUpdate(const WaveDisplayUpdate* update) {
    if (!update) return;
    m_dataStart = update->data_start;
    m_dataEnd = update->data_end;
    m_invert = static_cast<int32_t>(update->view_bits & 0xFFFFu);
    m_reverse = update->view_bits & 0xFFFF0000u;
    m_channel2Offset = update->channel2_offset;
    m_info = AddressToPointer<const WaveInfoBlock>(update->info);
    m_framesTenth = static_cast<double>(m_dataEnd - m_dataStart) * 0.5 * 0.1;
    const int32_t serial = m_info ? LiveSerial(*m_info) : -1;
    m_seenSerial = serial != -1 ? serial : -2;
    RequestRedraw();
}

void GuiModule::OnDraw(HDC dc, SEDrawArea* area) {
    m_redraw.Painted();
    if (!area) return;
    const int32_t columns = area->width < kMaxColumns ? area->width : kMaxColumns;
    const int32_t height = area->height;
    if (columns < 1 || height < 1) return;  // nothing to paint on
    if (columns != m_cachedColumns || height != m_cachedHeight) m_cacheInvalid = true;
    Paint(dc, columns, height);
}

void GuiModule::Paint(HDC dc, int32_t c, int32_t h) {
    const int32_t mid = SaturatingTruncate(h * 0.5);
    const int32_t q1 = mid / 2;
    const int32_t q3 = mid + q1;

    // The section shown, moved back to end at the sample's end when it would pass it.
    const int64_t total = (m_dataEnd - m_dataStart) / 2;
    Span view{SaturatingTruncate64(m_startTenth * m_framesTenth), 0};
    int64_t z = SaturatingTruncate64(m_sizeTenth * m_framesTenth);
    if (z == 0) z = 1;
    view.to = view.from + z;
    if (view.to > total) {
        view.from = total - z < 0 ? 0 : total - z;
        view.to = total;
    }
    const Span loop{SaturatingTruncate64(m_loopStartTenth * m_framesTenth),
                    SaturatingTruncate64(m_loopEndTenth * m_framesTenth)};
    const float spc = static_cast<float>(view.to - view.from) / static_cast<float>(c);

    const bool gdi = !platform::FxUsesGdiplus(m_fxMode);
    gp::Graphics graphics(dc);
    platform::ApplyFxQuality(graphics, m_fxMode);

    if (!m_background.IsOff()) {
        if (gdi) {
            platform::GdiBrush brush = platform::MakeSolidBrush(m_background.gdi);
            const RECT all{0, 0, c + 1, h + 1};
            FillRect(dc, &all, brush.Get());
        } else {
            gp::SolidBrush brush(m_background.argb);
            graphics.FillRectangle(brush, 0, 0, c + 1, h + 1);
        }
    }

    // Nothing loaded, a load under way or failed, or an update that describes an older sample.
    if (m_displayActive == 0 || !m_info) return;
    const int32_t serial = LiveSerial(*m_info);
    if (serial == -1 || serial != m_seenSerial || view.to <= view.from) return;

    if (!m_loop.IsOff() && loop.to > loop.from && view.from < loop.to && loop.from < view.to) {
        const int32_t x0 = loop.from < view.from ? 0 : SaturatingTruncate((loop.from - view.from) / spc);
        const int32_t x1 = loop.to > view.to ? c + 1 : SaturatingTruncate((loop.to - view.from) / spc);
        const int32_t left = m_reverse ? c - x1 - 1 : x0;
        const int32_t right = m_reverse ? c - x0 : x1 + 1;
        if (gdi) {
            platform::GdiBrush brush = platform::MakeSolidBrush(m_loop.gdi);
            const RECT region{left, 0, right, h + 1};
            FillRect(dc, &region, brush.Get());
        } else {
            gp::SolidBrush brush(m_loop.argb);
            graphics.FillRectangle(brush, left, 0, right - left, h + 1);
        }
    }

    const bool stereo = m_channel2Offset != 0;
    const int32_t centres[3] = {mid, q1, q3};
    const int32_t lines = stereo ? 3 : 1;
    const int32_t penWidth = m_displayMode != 0 ? m_displayMode : 1;
    const bool solid = m_displayMode == 0;

    struct Channel {
        int32_t centre;
        float amplitude;
        POINT* points;
        int32_t offset;
    };
    const Channel channels[2] = {
        {stereo ? q1 : mid, stereo ? h * 0.25f : h * 0.5f, m_pointsA, 0},
        {q3, h * 0.25f, m_pointsB, m_channel2Offset},
    };
    const int32_t channelCount = stereo ? 2 : 1;
    const int16_t* const first = AddressToPointer<const int16_t>(m_dataStart) + view.from;
    auto rebuild = [&](const Channel& channel) {
        if (!m_cacheInvalid) return;
        BuildOutline(OutlineSource{first, static_cast<int32_t>(view.to - view.from), channel.offset, spc},
                     OutlineShape{c, channel.centre, channel.amplitude, m_waveMode != 0, m_invert != 0,
                                  m_reverse != 0},
                     channel.points);
    };

    if (gdi) {
        {
            platform::GdiPen pen = platform::MakeSolidPen(1, m_wave.gdi);
            platform::GdiSelection selected(dc, pen.Get());
            for (int32_t line = 0; line < lines; ++line) {
                MoveToEx(dc, 0, centres[line], nullptr);
                LineTo(dc, c, centres[line]);
            }
        }
        platform::GdiPen pen = platform::MakeSolidPen(penWidth, m_wave.gdi);
        platform::GdiBrush brush = platform::MakeSolidBrush(m_wave.gdi);
        platform::GdiSelection penSelected(dc, pen.Get());
        platform::GdiSelection brushSelected(dc, brush.Get());
        for (int32_t i = 0; i < channelCount; ++i) {
            rebuild(channels[i]);
            if (solid) Polygon(dc, channels[i].points, 2 * c + 1);
            else Polyline(dc, channels[i].points + 1, c);
        }
    } else {
        gp::Pen centrePen(m_wave.argb, 1.0f);
        for (int32_t line = 0; line < lines; ++line) graphics.DrawLine(centrePen, 0, centres[line], c, centres[line]);
        gp::Pen pen(m_wave.argb, static_cast<float>(penWidth));
        const gp::Point origin(0, 0);
        gp::LineGradientBrush brush =
            platform::MakeShadingBrush(origin, m_shading.End(origin, c, h), m_wave.argb, m_shadingColour.argb);
        gp::Point points[kMaxOutlinePoints];
        for (int32_t i = 0; i < channelCount; ++i) {
            rebuild(channels[i]);
            for (int32_t p = 0; p <= 2 * c; ++p) points[p] = gp::Point(channels[i].points[p].x, channels[i].points[p].y);
            if (solid) graphics.FillPolygon(brush, points, 2 * c + 1);
            else graphics.DrawCurve(pen, points + 1, c, 0.0f);
        }
    }
    if (m_cacheInvalid) {
        m_cachedColumns = c;
        m_cachedHeight = h;
        m_cacheInvalid = false;
    }
}

}  // namespace lumetrace
