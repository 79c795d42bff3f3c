#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "host.h"
#include "phasewell_pins.h"
#include "pin_rows.h"

namespace {

using namespace phasewell;  // pin indices, which are the slot numbers too

constexpr int32_t kStaticTime = 0;
constexpr int32_t kModulatedTime = 1;
constexpr int32_t kMilliseconds = 1;
constexpr int32_t kSamples = 2;

std::function<float(uint32_t)> Constant(float value) {
    return [value](uint32_t) { return value; };
}

// One all-pass on a host, its delay time given in samples.
struct Phasewell {
    host::Host h;
    host::ModuleInstance& m;

    explicit Phasewell(float sampleRate = 44100.0f, int32_t blockSize = 64, bool initialEvents = true)
        : h(sampleRate, blockSize), m(h.Add("QV_Phasewell")) {
        m.StartDsp(initialEvents);
        if (initialEvents) m.SetInput(kTimeMode, kSamples);
    }
    void DelaySamples(double samples) { m.SetInput(kDelayTime, samples / 10.0); }
    void Impulse(uint32_t clock = 0) { m.SetSamplesAt(clock, kAudioIn, {1.0f, 0.0f}); }
    const std::vector<float>& Out() { return m.Output(kDelayOut); }
};

// The all-pass recursion on signals, for a delay of at least one sample:
// v[n] = A[n-D], z[n] = (1-d) v[n] + d z[n-1], A[n] = x[n] + g z[n], y[n] = v[n] - g A[n].
std::vector<double> ImpulseResponse(int delay, double g, double d, size_t length) {
    std::vector<double> written(length), y(length);
    double z = 0.0;
    for (size_t n = 0; n < length; ++n) {
        const double v = n >= static_cast<size_t>(delay) ? written[n - static_cast<size_t>(delay)] : 0.0;
        z = (1.0 - d) * v + d * z;
        written[n] = (n == 0 ? 1.0 : 0.0) + g * z;
        y[n] = v - g * written[n];
    }
    return y;
}

void ExpectResponse(const std::vector<float>& out, const std::vector<double>& expected, const std::string& what) {
    ASSERT_GE(out.size(), expected.size()) << what;
    for (size_t n = 0; n < expected.size(); ++n) EXPECT_NEAR(out[n], expected[n], 2e-6) << what << " sample " << n;
}

TEST(Phasewell, DescribesItselfAndItsPins) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_Phasewell");
    EXPECT_STREQ(m.Descriptor().moduleName, "QV_Phasewell");
    EXPECT_STREQ(m.Descriptor().uniqueId, "Phasewell_QV2004");
    EXPECT_EQ(m.Descriptor().sdkVersion, 2240);
    const std::string about = m.Descriptor().aboutText;
    EXPECT_EQ(about.rfind("Phasewell\nVer:2.90\n\nFeatures:\nDelay time in (s), (ms) or Samples\n", 0), 0u);
    EXPECT_NE(about.find("\nVariable Max Delay Time  (Samples Presumes 44.1Khz system)\n"), std::string::npos);
    EXPECT_NE(about.find("\nGate(Poly Reset): Link if used in a Polyphonic chain\n"), std::string::npos);

    const std::vector<test_support::PinRow> rows = {
        {"Audio_In", DR_INPUT, DT_FSAMPLE, "0", nullptr, IO_HOST_FLAG_200},
        {"Delay Time", DR_INPUT, DT_FSAMPLE, "1.000", "2.73,0,2.73,0", 0},
        {"Fbk +/-10", DR_INPUT, DT_FSAMPLE, "0.000", "10,-10,10,-10", 0},
        {"Damping 0-10", DR_INPUT, DT_FSAMPLE, "0.0", "10,0,10,0", 0},
        {"Dly_Out", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Mode", DR_INPUT, DT_CHOICE, "1", "Static Time,Modulated Time", 0},
        {"Time Mode", DR_INPUT, DT_CHOICE, "0", "Time(s),Time(ms),Samples", 0},
        {"Active", DR_INPUT, DT_CHOICE, "1", "OFF,ON", 0},
        {"Max Delay(s)", DR_SETTING, DT_CHOICE, "2",
         "10.920=0,5.460,2.730,1.360,0.680,0.340,0.170,0.085 (4096sm),0.040 (2048sm),0.020 (1024sm),0.010 "
         "(512sm),0.005 (256sm)",
         0},
        {"Midi_to_CV:Mono Mode(Poly Reset)", DR_INPUT, DT_CHOICE, "0", "On=1,Off=0", 0},
        {"Midi_to_CV:Gate(Poly Reset)", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0},
    };
    ASSERT_EQ(m.Pins().size(), rows.size());
    ASSERT_EQ(m.Pins().size(), static_cast<size_t>(kPinCount));  // the pins header agrees
    EXPECT_TRUE(test_support::PinsMatch(m, rows));
    for (const host::PinInfo& pin : m.Pins()) EXPECT_NE(pin.variable, nullptr) << pin.label;
}

TEST(Phasewell, ImpulseResponseIsTheDampedAllpass) {
    struct Case {
        int delay;
        float g, d;
        std::vector<std::pair<int, double>> anchors;  // worked by hand
    };
    const Case cases[] = {
        // No damping: -g, then (1 - g^2) g^(k-1) at every multiple k of the delay, 0 elsewhere.
        {4, 0.5f, 0.0f, {{0, -0.5}, {1, 0.0}, {4, 0.75}, {8, 0.375}, {12, 0.1875}, {13, 0.0}}},
        {7, -0.6f, 0.0f, {{0, 0.6}, {7, 0.64}, {14, -0.384}, {21, 0.2304}}},
        {1, 0.5f, 0.0f, {{0, -0.5}, {1, 0.75}, {2, 0.375}}},
        // Half damping smears the feedback between the multiples.
        {4, 0.5f, 0.5f, {{0, -0.5}, {4, 0.875}, {5, -0.0625}, {6, -0.03125}, {7, -0.015625}, {8, 0.2109375}}},
        // Full damping holds the state at 0: a plain delay minus g times the input.
        {5, 0.8f, 1.0f, {{0, -0.8}, {5, 1.0}, {10, 0.0}}},
        {3, -1.0f, 0.25f, {{0, 1.0}}},
    };
    for (const Case& c : cases) {
        const std::string what = "D=" + std::to_string(c.delay) + " g=" + std::to_string(c.g) + " d=" + std::to_string(c.d);
        Phasewell p;
        p.m.SetInput(kMode, kStaticTime);
        p.DelaySamples(c.delay);
        p.m.SetInput(kFeedback, c.g);
        p.m.SetInput(kDamping, c.d);
        p.Impulse();
        p.h.Run(256);
        ExpectResponse(p.Out(), ImpulseResponse(c.delay, c.g, c.d, 256), what);
        for (const auto& [n, value] : c.anchors) EXPECT_NEAR(p.Out()[static_cast<size_t>(n)], value, 1e-6) << what << " sample " << n;
    }
}

TEST(Phasewell, EveryVariantGivesTheSameResponse) {
    struct Config {
        const char* name;
        int32_t mode;
        bool delayStreams, feedbackStreams, dampingStreams;
        float g;
    };
    const Config configs[] = {
        {"static, feedback streams", kStaticTime, false, true, false, 0.5f},
        {"static, damping streams", kStaticTime, true, false, true, 0.5f},
        {"static, fixed", kStaticTime, false, false, false, 0.5f},
        {"static, plain (damping streams)", kStaticTime, false, false, true, 0.0f},
        {"modulated, streams", kModulatedTime, true, false, true, 0.5f},
        {"modulated, fixed", kModulatedTime, true, false, false, 0.5f},
        {"modulated, plain", kModulatedTime, true, false, false, 0.0f},
        {"held, fixed", kModulatedTime, false, false, false, 0.5f},
        {"held, plain (damping streams)", kModulatedTime, false, false, true, 0.0f},
    };
    const int delay = 4;
    const float d = 0.5f;
    for (const Config& c : configs) {
        Phasewell p(44100.0f, 16);
        p.m.SetInput(kMode, c.mode);
        if (c.delayStreams) p.m.SetStreamAt(0, kDelayTime, Constant(delay / 10.0f));
        else p.DelaySamples(delay);
        if (c.feedbackStreams) p.m.SetStreamAt(0, kFeedback, Constant(c.g));
        else p.m.SetInput(kFeedback, c.g);
        if (c.dampingStreams) p.m.SetStreamAt(0, kDamping, Constant(d));
        else p.m.SetInput(kDamping, d);
        p.Impulse();
        p.h.Run(128);
        ExpectResponse(p.Out(), ImpulseResponse(delay, c.g, d, 128), c.name);
    }
}

TEST(Phasewell, ZeroDelayReadsTheSampleJustWritten) {
    // v is the input itself: out = x - g (x + g x) without damping.
    for (int32_t mode : {kStaticTime, kModulatedTime}) {
        for (float g : {0.0f, 0.5f, -0.25f}) {
            Phasewell p;
            p.m.SetInput(kMode, mode);
            p.DelaySamples(0);
            p.m.SetInput(kFeedback, g);
            p.m.SetInput(kAudioIn, 0.5);
            p.h.Run(200);
            const double expected = 0.5 * (1.0 - g - g * g);
            for (size_t n = 0; n < p.Out().size(); ++n) ASSERT_NEAR(p.Out()[n], expected, 1e-6) << "g " << g << " n " << n;
        }
    }
}

TEST(Phasewell, ModulatedTimeInterpolatesBetweenSamples) {
    // On a ramp, linear interpolation is exact: out[n] = ramp(n - delay[n]).
    const auto ramp = [](uint32_t n) { return 0.001f * static_cast<float>(n); };
    struct Case {
        const char* name;
        bool streams;
        std::function<double(uint32_t)> delay;
    };
    const Case cases[] = {
        {"held 2.5", false, [](uint32_t) { return 2.5; }},
        {"streaming 2.5", true, [](uint32_t) { return 2.5; }},
        {"sweep", true, [](uint32_t n) { return 2.0 + n / 64.0; }},
    };
    for (const Case& c : cases) {
        Phasewell p;
        p.m.SetInput(kMode, kModulatedTime);
        p.m.SetInput(kFeedback, 0.0);
        p.m.SetStreamAt(0, kAudioIn, ramp);
        if (c.streams) p.m.SetStreamAt(0, kDelayTime, [&c](uint32_t n) { return static_cast<float>(c.delay(n) / 10.0); });
        else p.DelaySamples(c.delay(0));
        p.h.Run(512);
        for (uint32_t n = 16; n < 512; ++n)
            ASSERT_NEAR(p.Out()[n], 0.001 * (n - c.delay(n)), 1e-5) << c.name << " n " << n;
    }
}

TEST(Phasewell, StaticTimeTakesTheDelayOncePerBlock) {
    Phasewell p(44100.0f, 64);
    p.m.SetInput(kMode, kStaticTime);
    p.m.SetInput(kFeedback, 0.0);
    p.m.SetStreamAt(0, kAudioIn, [](uint32_t n) { return 0.001f * static_cast<float>(n); });
    // 2.7 samples in the first block, rising by 1/32 sample per sample.
    p.m.SetStreamAt(0, kDelayTime, [](uint32_t n) { return static_cast<float>((2.7 + n / 32.0) / 10.0); });
    p.h.Run(256);
    for (uint32_t n = 8; n < 256; ++n) {
        const uint32_t blockStart = n - n % 64;
        const int whole = static_cast<int>(static_cast<float>((2.7 + blockStart / 32.0) / 10.0) * 10.0f);
        ASSERT_NEAR(p.Out()[n], 0.001 * (n - whole), 1e-5) << "n " << n;
    }
}

TEST(Phasewell, LineSizeFollowsMaxDelayAndSampleRate) {
    struct Case {
        float sampleRate;
        int32_t maxDelayIndex;
        int32_t size;
    };
    const Case cases[] = {
        {44100.0f, 2, 131072},  {48000.0f, 2, 131072},  {48001.0f, 2, 262144},   {96000.0f, 2, 262144},
        {96001.0f, 2, 524288},  {192000.0f, 2, 524288}, {192001.0f, 2, 1048576}, {384000.0f, 0, 4194304},
        {44100.0f, 11, 256},    {44100.0f, 7, 4096},    {96000.0f, 11, 512},
        // Outside the list: the nearest end of it.
        {44100.0f, 99, 256},    {44100.0f, -5, 524288},
    };
    // A delay of the line size reads the entry being written (the impulse
    // comes straight out); half of it reads an older, still silent entry.
    // Together they pin a power-of-two size exactly.
    for (const Case& c : cases) {
        for (int32_t delay : {c.size, c.size / 2}) {
            Phasewell p(c.sampleRate, 64);
            p.m.SetInput(kMode, kStaticTime);
            p.m.SetInput(kFeedback, 0.0);
            p.m.SetInput(kMaxDelay, c.maxDelayIndex);
            p.DelaySamples(delay);
            p.Impulse();
            p.h.Run(1);
            EXPECT_EQ(p.Out()[0], delay == c.size ? 1.0f : 0.0f)
                << c.sampleRate << " Hz, index " << c.maxDelayIndex << ", delay " << delay;
        }
    }
}

TEST(Phasewell, GateClearsTheLineWithMonoModeOff) {
    struct Case {
        float gate;
        bool clears;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.001f, true}, Case{0.0f, false}, Case{-1.0f, false}}) {
        Phasewell p;
        p.m.SetInput(kMode, kStaticTime);
        p.DelaySamples(100);
        p.m.SetInput(kFeedback, 0.5);
        p.Impulse();
        p.m.SetInputAt(50, kGate, c.gate);
        p.h.Run(256);
        // The write position does not move: what is left arrives on time.
        EXPECT_FLOAT_EQ(p.Out()[100], c.clears ? 0.0f : 0.75f) << "gate " << c.gate;
        EXPECT_FLOAT_EQ(p.Out()[200], c.clears ? 0.0f : 0.375f) << "gate " << c.gate;
    }
}

TEST(Phasewell, GateClearsTheLineInMonoModeOnlyOnceAfterAWake) {
    Phasewell p;
    p.m.SetInput(kMode, kStaticTime);
    p.DelaySamples(100);
    p.m.SetInput(kFeedback, 0.0);
    p.m.SetInput(kMonoMode, 1);
    p.Impulse(0);
    p.m.SetInputAt(50, kGate, 1.0);  // not armed: no wake yet
    p.h.Run(128);
    EXPECT_EQ(p.Out()[100], 1.0f);

    p.m.Wake();
    p.Impulse(200);
    p.m.SetInputAt(250, kGate, 1.0);  // the first gate after the wake clears
    p.Impulse(400);
    p.m.SetInputAt(440, kGate, 0.0);
    p.m.SetInputAt(450, kGate, 1.0);  // a later one does not
    p.h.Run(512 - 128);
    EXPECT_EQ(p.Out()[300], 0.0f);
    EXPECT_EQ(p.Out()[500], 1.0f);
}

TEST(Phasewell, ActiveOffOutputsSilenceSleepsAndRestartsSilent) {
    Phasewell p(44100.0f, 64);
    p.h.Run(0);
    ASSERT_FALSE(p.m.StatusesOf(kDelayOut).empty());
    EXPECT_EQ(p.m.StatusesOf(kDelayOut).back().status, PS_STREAMING);
    p.m.SetInput(kMode, kStaticTime);
    p.DelaySamples(100);
    p.m.SetInput(kFeedback, 0.5);
    p.m.SetStreamAt(0, kAudioIn, Constant(0.25f));
    p.m.SetInputAt(64, kActive, 0.0);
    p.h.Run(128 + 64);
    for (size_t n = 64; n < p.Out().size(); ++n) ASSERT_EQ(p.Out()[n], 0.0f) << n;
    const std::vector<host::StatusReport> off = p.m.StatusesOf(kDelayOut);
    EXPECT_EQ(off.back().status, PS_ONE_CHANGE);
    EXPECT_EQ(off.back().clock, 64u);
    EXPECT_TRUE(p.m.Asleep());
    EXPECT_GE(p.m.CountDsp(DSPREQ_SLEEP), 1);

    // Back on: a new, silent line; nothing of the old delay comes out.
    p.m.SetInput(kAudioIn, 0.0, PS_STREAMING);
    p.m.SetInput(kActive, 1.0);
    p.h.Run(256);
    EXPECT_FALSE(p.m.Asleep());
    EXPECT_EQ(p.m.StatusesOf(kDelayOut).back().status, PS_STREAMING);
    for (size_t n = 192; n < p.Out().size(); ++n) ASSERT_EQ(p.Out()[n], 0.0f) << n;
}

TEST(Phasewell, FeedbackZeroRunsPlainAndTheDampingStateStartsAgainFromZero) {
    Phasewell p(44100.0f, 64);
    p.m.SetInput(kMode, kStaticTime);
    p.DelaySamples(4);
    p.m.SetInput(kFeedback, 0.5);
    p.m.SetInput(kDamping, 0.9);
    p.Impulse();
    p.m.SetInputAt(64, kFeedback, 0.0);
    p.m.SetInputAt(128, kFeedback, 0.5);
    p.h.Run(192);
    const std::vector<double> damped = ImpulseResponse(4, 0.5, 0.9, 64);
    ASSERT_NE(damped[63], 0.0);
    // Feedback 0: a plain delay of what the line holds, the damping ignored.
    for (size_t n = 64; n < 68; ++n) EXPECT_NE(p.Out()[n], 0.0f) << n;
    for (size_t n = 68; n < 192; ++n) ASSERT_EQ(p.Out()[n], 0.0f) << n;
}

TEST(Phasewell, EachStartSetsTheTimeFactorsOfAllInstances) {
    host::Host h(44100.0f, 64);
    host::ModuleInstance& first = h.Add("QV_Phasewell");
    first.StartDsp();
    first.SetInput(kMode, kStaticTime);
    first.SetInput(kTimeMode, kMilliseconds);
    first.SetInput(kDelayTime, 0.1);  // 1 ms: 44 samples
    first.SetInput(kFeedback, 0.0);
    first.SetSamplesAt(0, kAudioIn, {1.0f, 0.0f});
    h.Run(128);
    EXPECT_EQ(first.Output(kDelayOut)[44], 1.0f);

    // Another instance starting at 88200 Hz changes the factor the first one
    // takes at its next "Time Mode" event.
    h.SetSampleRate(88200.0f);
    host::ModuleInstance& second = h.Add("QV_Phasewell");
    second.StartDsp();
    first.SetInput(kTimeMode, kMilliseconds);
    first.SetSamplesAt(128, kAudioIn, {1.0f, 0.0f});
    h.Run(128);
    EXPECT_EQ(first.Output(kDelayOut)[128 + 88], 1.0f);
}

// Below: inputs and orders of events the module must survive.

TEST(Phasewell, NoDelayVariantRunsBeforeTheLineExists) {
    // Events that arrive before "Active" select nothing that needs a line.
    Phasewell p(44100.0f, 64, /*initialEvents=*/false);
    p.m.SetInput(kTimeMode, kSamples);
    p.m.SetInput(kDelayTime, 0.4);
    p.m.SetInput(kFeedback, 0.5);
    p.m.SetStreamAt(0, kAudioIn, Constant(0.5f));
    p.h.Run(128);
    for (float sample : p.Out()) ASSERT_EQ(sample, 0.0f);

    p.m.SetInput(kActive, 1.0);
    p.Impulse(128);
    p.h.Run(64);
    EXPECT_NEAR(p.Out()[128], -0.5f, 1e-6);
    EXPECT_NEAR(p.Out()[132], 0.75f, 1e-6);
}

TEST(Phasewell, NanAndHugeDelaysSaturate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float delay;   // raw pin value
        bool passes;   // reads the sample just written (0 samples, or a whole number of lines)
    };
    // NaN: 0 samples. Huge positive: the longest delay, so still silence.
    // Huge negative: a whole number of lines, the sample just written.
    for (const Case& c : {Case{nan, true}, Case{1e30f, false}, Case{inf, false}, Case{-1e30f, true}, Case{-inf, true}}) {
        for (int32_t mode : {kStaticTime, kModulatedTime}) {
            for (bool streams : {false, true}) {
                Phasewell p;
                p.m.SetInput(kMode, mode);
                p.m.SetInput(kFeedback, 0.0);
                if (streams) p.m.SetStreamAt(0, kDelayTime, Constant(c.delay));
                else p.m.SetInput(kDelayTime, c.delay);
                p.m.SetStreamAt(0, kAudioIn, [](uint32_t n) { return 0.001f * static_cast<float>(n + 1); });
                p.h.Run(128);
                for (uint32_t n = 0; n < 128; ++n)
                    ASSERT_EQ(p.Out()[n], c.passes ? 0.001f * static_cast<float>(n + 1) : 0.0f)
                        << "delay " << c.delay << " mode " << mode << " streams " << streams << " n " << n;
            }
        }
    }
}

TEST(Phasewell, SubnormalDampingStateIsFlushedToZero) {
    // A subnormal input with half damping leaves a subnormal state; an
    // enormous gain would make it visible. Flushed, the feedback is 0 and
    // out = x - g x at every sample.
    const float x = 1e-39f;
    const float g = 1e30f;
    ASSERT_LT(x, std::numeric_limits<float>::min());
    Phasewell p;
    p.m.SetInput(kMode, kStaticTime);
    p.DelaySamples(0);
    p.m.SetInput(kFeedback, g);
    p.m.SetInput(kDamping, 0.5);
    p.m.SetStreamAt(0, kAudioIn, Constant(x));
    p.h.Run(64);
    const float expected = x - x * g;
    for (float sample : p.Out()) ASSERT_FLOAT_EQ(sample, expected);
}

}  // namespace
