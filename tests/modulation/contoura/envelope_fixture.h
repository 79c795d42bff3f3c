// A Contoura envelope on our host, with its pins by name. At the default
// 1000 Hz one volt of time is 1000 samples in Time(s) mode and 1 sample in
// Time(ms) mode, so stage lengths in samples are whole numbers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host.h"
#include "envelope_pins.h"

namespace contoura_test {

struct Build {
    const char* plugin;
    int32_t stages;
};
inline std::string BuildName(const testing::TestParamInfo<Build>& info) {
    return "Stages" + std::to_string(info.param.stages);
}
const Build kBuilds[] = {{"QV_Contoura_16", 16}, {"QV_Contoura_8", 8}};

// Pin indices by stage count; every pin but the last has a slot of the same number.
using Pins = contoura::EnvelopePins;

enum Shape { kLinear = 0, kExp, kInvExp, kExp2, kInvExp2, kRoot, kInvRoot, kExpRoot, kInvExpRoot,
             kSCurve, kInvSCurve, kSCurve2, kInvSCurve2, kStep };

class Envelope {
public:
    explicit Envelope(const Build& build, float sampleRate = 1000.0f, int32_t blockSize = 64)
        : host(sampleRate, blockSize), m(host.Add(build.plugin)), pins{build.stages} {
        m.StartDsp();
        m.SetInput(pins.Active(), 1);
        UseMilliseconds();
    }

    // Stream values: 1.0 is 10 V.
    void Set(int32_t slot, double value) { m.SetInput(slot, value); }
    void SetAt(uint32_t clock, int32_t slot, double value) { m.SetInputAt(clock, slot, value); }
    void Volts(int32_t slot, double volts) { m.SetInput(slot, volts / 10.0); }
    void Choice(int32_t slot, int32_t value) { m.SetInput(slot, value); }
    // Time k lasting this many samples in the mode chosen (Time(ms) by default).
    void Samples(int32_t k, double samples) { m.SetInput(pins.Time(k), samples / timeUnitSamplesPerVolt / 10.0); }
    void UseSeconds() {
        Choice(pins.TimeMode(), 0);
        timeUnitSamplesPerVolt = host.SampleRate();
    }
    void UseMilliseconds() {
        Choice(pins.TimeMode(), 1);
        timeUnitSamplesPerVolt = host.SampleRate() / 1000.0;
    }
    void GateAt(uint32_t clock, double value) { m.SetInputAt(clock, contoura::kPinGate, value); }

    // Out()[i] is the output at clock i (the clock is 0 at start).
    const std::vector<float>& Out() { return m.Output(contoura::kPinOut); }
    std::vector<host::StatusReport> StatusesFrom(uint32_t clock) const {
        std::vector<host::StatusReport> result;
        for (const host::StatusReport& r : m.StatusesOf(contoura::kPinOut))
            if (r.clock >= clock) result.push_back(r);
        return result;
    }
    std::vector<uint32_t> RequestClocks(int32_t opcode, uint32_t from = 0) const {
        std::vector<uint32_t> clocks;
        for (const host::Request& r : m.DspRequests())
            if (r.opcode == opcode && r.clock >= from) clocks.push_back(r.clock);
        return clocks;
    }

    host::Host host;
    host::ModuleInstance& m;
    Pins pins;
    double timeUnitSamplesPerVolt = 1.0;
};

struct StatusAt {
    uint32_t clock;
    int32_t status;
};
inline std::vector<StatusAt> Simplify(const std::vector<host::StatusReport>& reports) {
    std::vector<StatusAt> result;
    for (const host::StatusReport& r : reports) result.push_back({r.clock, r.status});
    return result;
}
inline bool operator==(const StatusAt& a, const StatusAt& b) { return a.clock == b.clock && a.status == b.status; }
inline std::ostream& operator<<(std::ostream& os, const StatusAt& s) {
    return os << "{" << s.clock << ", " << s.status << "}";
}

inline bool AllFinite(const std::vector<float>& samples) {
    for (float s : samples)
        if (!std::isfinite(s)) return false;
    return true;
}

}  // namespace contoura_test
