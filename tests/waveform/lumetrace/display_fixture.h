// The waveform display on our host, with both objects started, and what its
// host-named blocks hold.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host.h"
#include "lumetrace_pins.h"
#include "wav_fixture.h"

namespace display {

// The pins by their header's names: 0 to 8 are DSP pins (slot = index), the rest GUI pins.
constexpr int32_t kLink = lumetrace::kLinkPin, kSampleNumber = lumetrace::kSampleNumberPin,
                  kFileName = lumetrace::kFileNamePin, kStereoMode = lumetrace::kStereoModePin,
                  kNormalise = lumetrace::kNormalisePin, kLofi = lumetrace::kLofiPin, kInvert = lumetrace::kInvertPin,
                  kReverse = lumetrace::kReversePin, kUpdateRate = lumetrace::kUpdateRatePin;
constexpr int32_t kStartPercent = lumetrace::kStartPercentPin, kSizePercent = lumetrace::kSizePercentPin,
                  kLoopStartPercent = lumetrace::kLoopStartPercentPin, kLoopEndPercent = lumetrace::kLoopEndPercentPin,
                  kBackgroundRed = lumetrace::kBackgroundRedPin, kWaveRed = lumetrace::kWaveRedPin,
                  kLoopRed = lumetrace::kLoopRedPin, kDisplayMode = lumetrace::kDisplayModePin,
                  kWaveMode = lumetrace::kWaveModePin, kDisplayActive = lumetrace::kDisplayActivePin,
                  kFxMode = lumetrace::kFxModePin, kBackgroundAlpha = lumetrace::kBackgroundAlphaPin,
                  kWaveAlpha = lumetrace::kWaveAlphaPin, kLoopAlpha = lumetrace::kLoopAlphaPin,
                  kShadingRed = lumetrace::kShadingRedPin, kShadingAlpha = lumetrace::kShadingAlphaPin,
                  kShadingX = lumetrace::kShadingXPin, kShadingY = lumetrace::kShadingYPin;
enum Message : int32_t { kDisplayUpdate = 0, kLoadRequest = 1 };
constexpr int32_t kBlock = 64;

// Words 0 to 4 of the info block.
struct Info {
    uint32_t data;
    float rateFactor;
    int32_t channel2Offset;
    int32_t frames;
    int32_t serial;
};

class Display {
public:
    explicit Display(host::Host& h) : host(h), module(h.Add("QV_Lumetrace2_GUI")) {}
    ~Display() {
        // Whichever goes last frees the sample buffer; deleting an object twice is a no-op.
        module.Dsp().Shutdown();
        module.Gui().Shutdown();
    }

    void Start(const std::string& path = "") {
        module.Dsp().SetInputText(kFileName, path, PS_STATIC);
        module.Gui().Start(false);
        module.Dsp().Start();
    }
    // Two blocks: the load request and its answer, then the display pass.
    void Settle() {
        host.Run(kBlock);
        host.Run(kBlock);
        host.Run(kBlock);
    }
    void Load(const std::string& path) {
        module.Dsp().SetInputText(kFileName, path);
        Settle();
    }

    std::string Name(const char* format) const {
        char name[32];
        std::snprintf(name, sizeof name, format, static_cast<unsigned>(module.Dsp().InstanceTag()));
        return name;
    }
    std::vector<uint32_t>& Block(const char* format, int32_t words) const { return host.SharedBlock(Name(format), words); }
    Info InfoBlock() const {
        const std::vector<uint32_t>& words = Block("QVsmWvINFO %x", 12);
        Info info;
        std::memcpy(&info, words.data(), sizeof info);
        return info;
    }
    uint32_t Buffer() const { return Block("QVsmWvBUFF %x", 1)[0]; }
    uint32_t Owners() const { return Block("QVsmwvID %x", 3)[1]; }
    // Samples of the loaded buffer, from its start.
    std::vector<int16_t> Samples(int32_t count) const {
        const int16_t* data = reinterpret_cast<const int16_t*>(static_cast<uintptr_t>(InfoBlock().data));
        return std::vector<int16_t>(data, data + count);
    }

    // DSP-to-GUI messages of one kind sent since the last Records().Clear().
    std::vector<host::Request> Messages(int32_t index) const {
        std::vector<host::Request> found;
        for (const host::Request& r : module.Records().DspRequests())
            if (r.opcode == DSPREQ_SEND_TO_GUI && r.index == index) found.push_back(r);
        return found;
    }
    // Load results the GUI object sent.
    std::vector<int32_t> Results() const {
        std::vector<int32_t> found;
        for (const host::Request& r : module.Records().GuiRequests())
            if (r.opcode == GUIREQ_SEND_TO_DSP) found.push_back(r.value);
        return found;
    }

    host::Host& host;
    host::ModuleInstance& module;
};

}  // namespace display
