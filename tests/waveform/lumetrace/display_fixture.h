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
#include "wav_fixture.h"

namespace display {

enum Slot : int32_t {
    kLink = 0, kSampleNumber = 1, kFileName = 2, kStereoMode = 3, kNormalise = 4, kLofi = 5, kInvert = 6,
    kReverse = 7, kUpdateRate = 8,
};
enum GuiPin : int32_t {
    kStartPercent = 9, kSizePercent = 10, kLoopStartPercent = 11, kLoopEndPercent = 12,
    kBackgroundRed = 13, kWaveRed = 16, kLoopRed = 19, kDisplayMode = 22, kWaveMode = 23, kDisplayActive = 24,
    kFxMode = 25, kBackgroundAlpha = 26, kWaveAlpha = 27, kLoopAlpha = 28, kShadingRed = 29, kShadingAlpha = 32,
    kShadingX = 33, kShadingY = 34,
};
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
        // The DSP object first, so that the GUI object frees the sample buffer.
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
