// The waveform display's DSP object: it watches the pins, decides when the
// file must be loaded and when the display must hear about the loaded
// sample, and tells its GUI object so, one block at a time under the
// process-wide try-lock. It never waits for the lock and never reads the
// server's sample memory.
#pragma once

#include <cstdint>

#include "number_list.h"
#include "se_module.h"
#include "lumetrace_pins.h"
#include "slot_reader.h"
#include "wave_records.h"

namespace lumetrace {

class Module : public SEModule<Module> {
public:
    Module(SEHostCallback callback, int32_t hostReserved);
    ~Module() override;

    void OnStart() override;
    void OnPinStatus(SEPin* pin) override;
    void OnGuiMessage(int32_t value, int32_t index, void* pointer) override;

    void DisplayProcess(int32_t bufferOffset, int32_t sampleCount);

private:
    static constexpr int32_t kWaiting = 12345678;

    bool HasBlocks() const { return m_idBlock && m_infoBlock && m_bufferBlock; }
    // A link value was taken and names a table (0 is none).
    bool HasTable() const { return m_keptLink != 0 && m_keptLink != sample::kNoLinkYet; }
    void ObtainBlocks(int32_t tag);
    void FreeSampleAsLastObject();
    void Select();
    void SettingsTest();
    bool TakeFileName();
    void PostLoadRequest();
    void DisplayPass();

    int32_t m_filePinConnected = 0;
    int32_t m_linkConnected = 0;
    int32_t m_replyCountdown = 0;
    int32_t m_replyTimeout = 0;
    int32_t m_waitMarker = 0;
    float* m_linkBuffer = nullptr;
    const WaveInfoBlock* m_slot = nullptr;
    WaveLoadRequest m_loadRequest{};
    float m_gain = 0.0f;
    int32_t m_loadPending = 0;
    const char* m_fileName = nullptr;
    char m_pathBuffer[kPathBytes] = {};
    WaveIdBlock* m_idBlock = nullptr;
    WaveInfoBlock* m_infoBlock = nullptr;
    WaveBufferBlock* m_bufferBlock = nullptr;
    int16_t m_stereoMode = 1;
    int16_t m_lofi = 1;
    int16_t m_normalise = 0;
    int16_t m_keptStereoMode = -1;
    int16_t m_keptNormalise = -1;
    int16_t m_keptLofi = -1;
    WaveDisplayUpdate m_displayUpdate{};
    uint32_t m_keptLink = sample::kNoLinkYet;
    uint32_t m_dataStart = 0;
    uint32_t m_dataEnd = 0;
    int32_t m_channel2Offset = 0;
    int32_t m_keptSerial = -1;
    int32_t m_displayPending = 0;
    int16_t m_updateRate = 20;
    int16_t m_invert = 0;
    int16_t m_reverse = 0;
    int16_t m_sampleNumber = 0;
    int16_t m_keptIndex = -1;

public:
    // Pins 0 to 8 are the DSP object's; the rest are the GUI object's alone.
    static constexpr SEPinRow<Module> kPinTable[] = {
        {">QV_Vaultbank Link (Option 1)", DR_INPUT, DT_FSAMPLE, "", nullptr, 0, SEBind<&Module::m_linkBuffer>},
        {"Sample # (Option 1)", DR_INPUT, DT_CHOICE, "0", sample::SampleNumberList(), IO_HOST_FLAG_4000,
         SEBind<&Module::m_sampleNumber>},
        {"Sample Filename (Option 2)", DR_INPUT, DT_STRING, nullptr, "wav", IO_FILE_PATH,
         SEBind<&Module::m_fileName>},
        {"Stereo Mode", DR_INPUT, DT_CHOICE, "1", "Mono,Stereo", 0, SEBind<&Module::m_stereoMode>},
        {"Normalise (dBFS)", DR_INPUT, DT_CHOICE, "0", "OFF,0 dB,-6 dB,-12 dB,-18 dB,-24 dB", 0,
         SEBind<&Module::m_normalise>},
        {"LoFi", DR_INPUT, DT_CHOICE, "1", "OFF=1,1/2=2,1/4=4,1/8=8,1/16=16", 0, SEBind<&Module::m_lofi>},
        {"Invert", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0, SEBind<&Module::m_invert>},
        {"Reverse", DR_INPUT, DT_CHOICE, "0", "Foward,Reverse", 0, SEBind<&Module::m_reverse>},
        {"Update Rate (Hz)", DR_INPUT, DT_CHOICE, "20",
         "OFF,5Hz=5,10Hz=10,20Hz=20,30Hz=30,40Hz=40,50Hz=50,60Hz=60,70Hz=70,80Hz=80,90Hz=90,100Hz=100", 0,
         SEBind<&Module::m_updateRate>},
        {"Start % (Display)", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Size % (Display)", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Loop Start %", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Loop End % (* Not Size!)", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Background Red", DR_INPUT, DT_INT32, nullptr, "0", IO_UI_COMMUNICATION},
        {"Background Green", DR_INPUT, DT_INT32, nullptr, "0", IO_UI_COMMUNICATION},
        {"Background Blue", DR_INPUT, DT_INT32, nullptr, "0", IO_UI_COMMUNICATION},
        {"Waveform Red", DR_INPUT, DT_INT32, nullptr, "255", IO_UI_COMMUNICATION},
        {"Waveform Green", DR_INPUT, DT_INT32, nullptr, "255", IO_UI_COMMUNICATION},
        {"Waveform Blue", DR_INPUT, DT_INT32, nullptr, "255", IO_UI_COMMUNICATION},
        {"Loop Red", DR_INPUT, DT_INT32, nullptr, "255", IO_UI_COMMUNICATION},
        {"Loop Green", DR_INPUT, DT_INT32, nullptr, "255", IO_UI_COMMUNICATION},
        {"Loop Blue", DR_INPUT, DT_INT32, nullptr, "255", IO_UI_COMMUNICATION},
        {"Display Mode", DR_INPUT, DT_CHOICE, nullptr, "Solid,Line 1,Line 2, Line 3", IO_UI_COMMUNICATION},
        {"Wave Mode", DR_INPUT, DT_CHOICE, nullptr, "Quick, Peak", IO_UI_COMMUNICATION},
        {"Display Active", DR_INPUT, DT_CHOICE, nullptr, "OFF,ON", IO_UI_COMMUNICATION},
        {"GUI_FX_Mode", DR_INPUT, DT_CHOICE, nullptr, "OFF,Blend,Blend+Smooth", IO_UI_COMMUNICATION},
        {"Background Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Waveform Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Loop Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading X%", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Y%", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

}  // namespace lumetrace
