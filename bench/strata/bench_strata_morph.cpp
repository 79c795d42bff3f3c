// The morph bank's smooth ramp with all 16 levels moving, against a bare
// loop doing its arithmetic: per level a double sum that adds the step each
// sample and is stored as a float into the level's buffer.
#include <cstdint>
#include <vector>

#include "bench_harness.h"
#include "morph_test_support.h"
#include "host.h"

namespace {

#if defined(_WIN32)
typedef void(__attribute__((thiscall)) * ProcessEntry)(void* object, int32_t offset, int32_t count);
#else
typedef void (*ProcessEntry)(void* object, int32_t offset, int32_t count);
#endif

constexpr int32_t kBlock = 1024;

}  // namespace

int main() {
    using namespace morph_test;
    host::Host h(44100.0f, kBlock);
    host::ModuleInstance& m = h.Add(kX32);
    Levels levels;
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = 0.05f * static_cast<float>(i + 1);
    m.SetGuiText(1, PresetText(levels), false);
    m.StartDsp();
    h.Run(kBlock);
    m.SetInput(kPins.morphMode, 2);
    m.SetInput(kPins.morphTime, 1e6);  // a ramp far longer than the benchmark
    m.SetInput(kPins.userPreset, 1);
    h.Run(kBlock);

    SEDspEntryBlock* dsp = m.Dsp();
    auto process = [&] {
        reinterpret_cast<ProcessEntry>(dsp->processCode)(dsp->object, 0, kBlock);
        m.ClearRecords();
    };
    std::vector<std::vector<float>> buffers(16, std::vector<float>(kBlock));
    double sums[16] = {};
    auto reference = [&] {
        for (int32_t level = 0; level < 16; ++level) {
            double sum = sums[level];
            float* out = buffers[static_cast<size_t>(level)].data();
            for (int32_t s = 0; s < kBlock; ++s) {
                sum += 1e-7;
                out[s] = static_cast<float>(sum);
            }
            sums[level] = sum;
        }
        bench::KeepAlive(buffers);
    };
    bench::PrintRow("strata morph, smooth ramp of 16 levels", bench::PerSample(process, kBlock),
                    bench::PerSample(reference, kBlock), 1.2);
    return 0;
}
