// A running envelope stage of each shape: nanoseconds per sample of the
// stage's render loop, against the bare loop start + delta * phase with the
// phase stepped by its increment.
#include <cstdint>
#include <vector>

#include "bench_harness.h"
#include "stage_shapes.h"

namespace {

constexpr int32_t kBlock = 1024;

// The reference: the same arithmetic as a linear stage, written out.
void ReferenceLoop(float* out, int32_t count, float start, float delta, float& phase, float increment) {
    float p = phase;
    for (int32_t n = 0; n < count; ++n) {
        out[n] = start + delta * p;
        p += increment;
    }
    phase = p;
}

struct Family {
    const char* name;
    int32_t shape;
};

}  // namespace

int main() {
    std::vector<float> out(kBlock);
    // A stage of many blocks; the phase starts again each block so it stays in range.
    const float increment = 1.0f / (8.0f * kBlock);
    const double reference = bench::NanosecondsPerSample(
        [&] {
            float phase = 0.125f;
            ReferenceLoop(out.data(), kBlock, 0.1f, 0.8f, phase, increment);
            bench::KeepAlive(out[kBlock - 1]);
        },
        kBlock);

    const Family families[] = {
        {"Linear", contoura::kLinear},         {"power: Exp", contoura::kExp},
        {"power: Inv.Exp", contoura::kInvExp}, {"power: Exp2", contoura::kExp2},
        {"power: Inv.Exp2", contoura::kInvExp2}, {"root: Root", contoura::kRoot},
        {"root: Inv.Root", contoura::kInvRoot}, {"root: Exp.Root", contoura::kExpRoot},
        {"root: Inv.Exp.Root", contoura::kInvExpRoot}, {"S-curve: S_Crv", contoura::kSCurve},
        {"S-curve: Inv.S_Crv", contoura::kInvSCurve}, {"S-curve: S_Crv2", contoura::kSCurve2},
        {"S-curve: Inv.S_Crv2", contoura::kInvSCurve2}, {"Step", contoura::kStep},
    };
    for (const Family& family : families) {
        const double ns = bench::NanosecondsPerSample(
            [&] {
                float phase = 0.125f;
                contoura::RenderShape(family.shape, out.data(), kBlock, 0.1f, 0.8f, phase, increment);
                bench::KeepAlive(out[kBlock - 1]);
            },
            kBlock);
        bench::PrintRow(family.name, ns, reference);
    }
    return 0;
}
