// A running envelope stage of each shape: cost per sample of the stage's
// render loop, against the same curve written out by hand as a plain loop
// (start + delta * f(phase), single precision, the phase stepped by its
// increment, the root of 1 - phase kept off negative numbers as the module
// does for a phase carried past 1), checked to give the same output bits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_harness.h"
#include "stage_shapes.h"

namespace {

constexpr int32_t kBlock = 1024;
constexpr double kGoal = 1.2;
constexpr float kStart = 0.1f;
constexpr float kDelta = 0.8f;
constexpr float kFirstPhase = 0.125f;
// A stage of many blocks; the phase starts again each block so it stays below 1.
constexpr float kIncrement = 1.0f / (8.0f * kBlock);

// The root of 1 - phase, never of a negative number.
float SquareRootOfRest(float i) {
    const float rest = 1.0f - i;
    return std::sqrt(rest > 0.0f ? rest : 0.0f);
}

template <class Curve>
void Reference(float* out, Curve curve) {
    float p = kFirstPhase;
    for (int32_t n = 0; n < kBlock; ++n) {
        out[n] = kStart + kDelta * curve(p);
        p += kIncrement;
    }
    bench::KeepAlive(out[kBlock - 1]);
}

void Row(const char* name, int32_t shape, const std::function<void(float*)>& reference) {
    std::vector<float> out(kBlock), expected(kBlock);
    auto module = [&] {
        float phase = kFirstPhase;
        contoura::RenderShape(shape, out.data(), kBlock, kStart, kDelta, phase, kIncrement);
        bench::KeepAlive(out[kBlock - 1]);
    };
    module();
    reference(expected.data());
    if (std::memcmp(out.data(), expected.data(), kBlock * sizeof(float)) != 0)
        std::printf("%s: the reference loop's output differs from the module's\n", name);
    const double cost = bench::PerSample(module, kBlock);
    const double referenceCost = bench::PerSample([&] { reference(expected.data()); }, kBlock);
    bench::PrintRow(name, cost, referenceCost, kGoal);
}

}  // namespace

int main() {
    using namespace contoura;
    std::printf("One stage of %d samples per shape; reference: the same curve as a plain loop\n", kBlock);
    Row("Linear", kLinear, [](float* o) { Reference(o, [](float i) { return i; }); });
    Row("power: Exp", kExp, [](float* o) { Reference(o, [](float i) { return i * i; }); });
    Row("power: Inv.Exp", kInvExp, [](float* o) {
        Reference(o, [](float i) { const float r = 1.0f - i; return 1.0f - r * r; });
    });
    Row("power: Exp2", kExp2, [](float* o) { Reference(o, [](float i) { const float s = i * i; return s * s; }); });
    Row("power: Inv.Exp2", kInvExp2, [](float* o) {
        Reference(o, [](float i) { const float r = 1.0f - i; const float s = r * r; return 1.0f - s * s; });
    });
    Row("root: Root", kRoot, [](float* o) { Reference(o, [](float i) { return 1.0f - SquareRootOfRest(i); }); });
    Row("root: Inv.Root", kInvRoot, [](float* o) { Reference(o, [](float i) { return std::sqrt(i); }); });
    Row("root: Exp.Root", kExpRoot, [](float* o) {
        Reference(o, [](float i) { const float u = 1.0f - SquareRootOfRest(i); return u * u; });
    });
    Row("root: Inv.Exp.Root", kInvExpRoot, [](float* o) {
        Reference(o, [](float i) { const float u = 1.0f - std::sqrt(i); return 1.0f - u * u; });
    });
    Row("S-curve: S_Crv", kSCurve, [](float* o) {
        Reference(o, [](float i) { const float d = i - 0.5f; return 0.5f + 2.0f * d * std::fabs(d); });
    });
    Row("S-curve: Inv.S_Crv", kInvSCurve, [](float* o) {
        Reference(o, [](float i) { const float d = i - 0.5f; return i + d - 2.0f * d * std::fabs(d); });
    });
    Row("S-curve: S_Crv2", kSCurve2, [](float* o) {
        Reference(o, [](float i) { const float d = i - 0.5f; return 0.5f + 4.0f * d * d * d; });
    });
    Row("S-curve: Inv.S_Crv2", kInvSCurve2, [](float* o) {
        Reference(o, [](float i) {
            if (i < 0.5f) { const float s = 4.0f * i * i; return 0.5f * s * s; }
            const float r = 2.0f - 2.0f * i;
            const float s = r * r;
            return 1.0f - 0.5f * s * s;
        });
    });
    Row("Step", kStep, [](float* o) {
        for (int32_t n = 0; n < kBlock; ++n) o[n] = kStart;
        bench::KeepAlive(o[kBlock - 1]);
    });
    return 0;
}
