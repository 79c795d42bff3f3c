// The counter's process call over a pulse train, against a bare loop that
// only finds the rising edges of the same buffer (the same high test: sign
// clear and not zero). Goal: within 1.3x of that scan.
#include <cstdint>
#include <cstring>

#include "bench_harness.h"
#include "host.h"
#include "process_call.h"

namespace {

constexpr int32_t kBlock = 1024;
constexpr int32_t kPulseIn = 0, kActive = 7, kHumanise = 9, kGrooveMode = 11, kFirstShift = 15;

}  // namespace

int main() {
    host::Host h(48000.0f, kBlock);
    host::ModuleInstance& m = h.Add("QV_Tallyrun16");
    m.StartDsp();
    m.SetInput(kActive, 1);
    m.SetInput(kHumanise, 1.0);
    m.SetInput(kGrooveMode, 0);
    m.SetInput(kFirstShift + 1, 0.05);
    m.SetStreamAt(0, kPulseIn, [](uint32_t c) { return c % 100 < 50 ? 1.0f : -1.0f; });
    h.Run(kBlock);  // settles the pins and fills the pulse buffer

    SEDspEntryBlock* dsp = m.Dsp();
    auto process = [&] {
        host::CallProcessDirect(dsp, 0, kBlock);
        m.ClearRecords();
    };
    const float* pulse = m.Buffer(kPulseIn);
    int32_t edges = 0;
    auto reference = [&] {
        bool wasHigh = false;
        for (int32_t i = 0; i < kBlock; ++i) {
            int32_t bits;
            std::memcpy(&bits, &pulse[i], sizeof bits);
            const bool high = bits > 0;
            edges += high && !wasHigh;
            wasHigh = high;
        }
        bench::KeepAlive(edges);
    };
    bench::PrintRow("tallyrun16, edge every 100 samples", bench::PerSample(process, kBlock),
                    bench::PerSample(reference, kBlock), 1.3);
    return 0;
}
