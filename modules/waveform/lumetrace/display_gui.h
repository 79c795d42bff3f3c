// The waveform display's GUI object: it loads the file its DSP object asks
// for, keeps the last display update, and paints the background, the loop
// region, the centre lines and the waveform of the chosen section with GDI
// or GDI+ as "GUI_FX_Mode" selects.
#pragma once

#include <cstdint>

#include "draw/gdiplus_objects.h"
#include "gui/colour_pins.h"
#include "gui/redraw_counter.h"
#include "gui/shading.h"
#include "se_gui_base.h"
#include "wave_outline.h"
#include "wave_records.h"

namespace lumetrace {

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved);
    ~GuiModule() override;

    void OnGuiStart(bool restored) override;
    void OnGuiPinChanged(SEGuiPinRef* pin) override;
    void OnDspMessage(int32_t value, int32_t index, void* pointer) override;
    void OnDraw(HDC dc, SEDrawArea* area) override;

private:
    struct Section;

    void OnLoadRequest(const WaveLoadRequest* request);
    void OnDisplayUpdate(const WaveDisplayUpdate* update);
    void SendLoadResult(int32_t result);
    void ReadPercent(int32_t pin, float& field);
    void SetDisplayModeSolid();
    void RequestRedraw();
    void Paint(HDC dc, int32_t columns, int32_t height);

    platform::gp::Session m_gdiplus;
    platform::RedrawCounter m_redraw;
    int32_t m_invert = 0;
    uint32_t m_reverse = 0;
    int32_t m_displayMode = 0;
    int32_t m_waveMode = 0;
    int32_t m_displayActive = 0;
    int32_t m_fxMode = 0;
    int32_t m_cachedColumns = -1;
    int32_t m_cachedHeight = -1;
    platform::PinColour m_loop;
    platform::PinColour m_background;
    platform::PinColour m_wave;
    platform::PinColour m_shadingColour;
    platform::ShadingPercentages m_shading;
    const WaveInfoBlock* m_info = nullptr;
    int32_t m_seenSerial = -2;
    int32_t m_channel2Offset = 0;
    bool m_cacheInvalid = true;
    POINT m_pointsA[kMaxOutlinePoints] = {};
    POINT m_pointsB[kMaxOutlinePoints] = {};
    double m_framesTenth = 0.0;
    float m_startTenth = 0.0f;
    float m_sizeTenth = 0.0f;
    float m_loopStartTenth = 0.0f;
    float m_loopEndTenth = 0.0f;
    uint32_t m_dataStart = 0;
    uint32_t m_dataEnd = 0;
    WaveInfoBlock* m_requestInfo = nullptr;
    WaveBufferBlock* m_requestBufferBlock = nullptr;
    WaveIdBlock* m_requestIdBlock = nullptr;
};

}  // namespace lumetrace
