// The waveform display's DSP object: it watches the pins, decides when the
// file must be loaded and when the display must hear about the loaded
// sample, and tells its GUI object so, one block at a time under the
// process-wide try-lock. It never waits for the lock and never reads the
// server's sample memory.
#pragma once

#include <cstdint>

#include "se_module_base.h"
#include "slot_reader.h"
#include "wave_records.h"

namespace lumetrace {

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved);
    ~Module() override;

    bool DescribePin(int32_t index, SEPinProperties* properties) override;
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
};

}  // namespace lumetrace
