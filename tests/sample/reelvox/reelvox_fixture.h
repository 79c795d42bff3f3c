// A one-output player on our host, wired to the test sample server.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host.h"
#include "reelvox_pins.h"
#include "sample_server.h"

namespace reelvox_test {

using namespace reelvox;

// s[i] = i + 1: an output value tells the position it was read at.
inline std::vector<float> Ramp(int32_t frames, float first = 1.0f) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = first + static_cast<float>(i);
    return samples;
}

// A started player on a host of its own, linked to a sample server: for a
// table of cases that each need a fresh one.
struct Player {
    explicit Player(int32_t blockSize = 64) : h(44100.0f, blockSize), m(h.Add("QV_Reelvox_KRV2")) {
        m.StartDsp();
        server.Connect(m, kLink);
    }

    host::Host h;
    host::ModuleInstance& m;
    host::SampleServer server;
};

class PlayerTest : public ::testing::Test, protected Player {
protected:
    explicit PlayerTest(int32_t blockSize = 64) : Player(blockSize) {}

    // Loads slot 0 and switches the player on; points cover the whole sample.
    void Load(const std::vector<float>& samples, uint32_t modeBits = sample::kPlayModeEnd, float rateFactor = 1.0f) {
        server.LoadFloat(0, samples, {}, modeBits, rateFactor);
        m.SetInput(kActive, 1);
        h.Run(0);
    }
    void Loop(int32_t start, int32_t end, int32_t loopStart, int32_t loopEnd, uint32_t loopFraction = 0) {
        server.BeginLoad(0);
        server.SetPoints(0, start, end, loopStart, loopEnd);
        server.Slot(0).loop_fraction = loopFraction;
        server.FinishLoad(0);
        h.Run(0);
    }
    // A static ratio in volts (1.0 = the slot's own speed).
    void Rate(float ratio) { m.SetInput(kRate, ratio / 10.0f); }
    void GateAt(uint32_t clock, float value) { m.SetInputAt(clock, kGate, value); }
    std::vector<float> Run(uint32_t samples) {
        m.ClearRecords();
        h.Run(samples);
        return m.Output(kOut);
    }
};

}  // namespace reelvox_test
