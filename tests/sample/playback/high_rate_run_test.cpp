// The per-sample-rate runs, bit for bit: every format and layout over a table
// of runs (both directions, wraps with and without a loop fraction, a rate that
// changes sign, rates that are not finite or too large, reads clamped at the
// channel ends, positions outside the window or far from 0, other rounding
// modes at open). The expected hashes were recorded from the first version of
// these loops; any change to them that alters one output bit, the position,
// the fraction, the rate at a wrap or the restored rounding mode fails here.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "sample_runs.h"
#include "output_hash.h"

namespace {

using namespace playback;

// Channel 1 takes elements 0 to 63 and channel 2 elements 70 to 133, so the arrays are 134 long.
// Elements 64 to 69 belong to neither channel but hold noise as well, so a run that reads past the
// end of channel 1 picks up a foreign value and its hash changes.
constexpr int32_t kFrames = 64;
constexpr int32_t kChannel2 = 70;  // channel 2 lies a little past channel 1's end

// Advances the caller's state and returns all 32 bits of it; the unsigned arithmetic wraps modulo
// 2^32. Both constants are odd, so the lowest bit merely alternates from call to call, which is
// why callers favour the upper bits. The constants are baked into the recorded hashes: other ones
// would give other samples and rates.
uint32_t Lcg(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

// The sample data shared by every case and variant, once as int16 and once as float. Both arrays
// draw from one state in turn, int16 first, so swapping the two draws or splitting the loop in two
// would change the data and with it the expected hashes.
struct Slot {
    std::vector<int16_t> int16;
    std::vector<float> floats;
    Slot() : int16(kChannel2 + kFrames), floats(kChannel2 + kFrames) {
        uint32_t state = 99;
        for (size_t k = 0; k < int16.size(); ++k) {
            // The upper half of the word becomes the sample, and values from 32768 up turn
            // negative. The first draw from seed 99 is 99 * 1664525 + 1013904223 = 1178692198,
            // which shifted right by 16 gives 17985.
            int16[k] = static_cast<int16_t>(Lcg(state) >> 16);
            // Reading the word as signed and scaling by 2^-31 gives -1 to 1: 0x40000000 becomes
            // 0.5 and 0x80000000 becomes -1. The upper end is included, because an integer just
            // below 2^31 rounds up to 2^31 on its way to float.
            floats[k] = static_cast<float>(static_cast<int32_t>(Lcg(state))) * 0x1p-31f;
        }
        // The edge values replace noise after the loop, so they leave the generator's sequence
        // undisturbed. All of them sit in channel 1. 2^-140 lies below the smallest normal float,
        // 2^-126, and would become 0 if subnormals were flushed.
        int16[5] = -32768;
        int16[6] = 32767;
        floats[7] = 1.0f;
        floats[8] = -1.0f;
        floats[9] = 0x1p-140f;  // subnormal
    }
};

enum class Pattern {
    Constant,    // every sample `value`
    Flip,        // `value` up to sample `at`, then -`value`
    Noise,       // uniform in [-value, value)
    Specials,    // NaN, infinities, subnormals and too large rates among `value`
};

// One run as data. The two scales have the same magnitude and differ in sign only for a backward
// play direction, as in -10.0 and 10.0. `at` matters to Pattern::Flip alone, while `count` is both
// the number of rates generated and the number of outputs asked for.
struct Case {
    const char* name;
    int32_t position;
    uint32_t fraction;
    Window window;
    double scale;        // with the play direction
    double signedScale;  // without it
    Pattern pattern;
    float value;
    int32_t at;
    int32_t count;
    int openRounding;
};

// This is 2^30, far outside the 64 samples of data. Floats near it are 128 apart, so a position
// held in single precision could not advance by one sample. The window from -kBig to kBig + 5
// spans 2147483653, which does not fit a signed 32-bit difference.
constexpr int32_t kBig = 1 << 30;

// Row order is fixed by kExpected, which is matched by index and not by name. The two loop
// fraction rows form a pair, taking fractions as parts of 2^32: from 30, ten steps of 0.25 land
// exactly on 32.5, the end 32 plus 0x80000000. Twenty steps of 0.125 also land on 32.5, but there
// the fraction is 0x80000001, so the position is one unit short.
const Case kCases[] = {
    {"forward, no wrap", 3, 0x12345678u, {0, 60, 0}, 10.0, 10.0, Pattern::Constant, 0.0317f, 0, 100, FE_TONEAREST},
    {"forward wrap", 10, 0, {5, 40, 0}, 10.0, 10.0, Pattern::Constant, 0.0731f, 0, 200, FE_TONEAREST},
    {"forward wrap on the loop fraction", 30, 0, {20, 32, 0x80000000u}, 1.0, 1.0, Pattern::Constant, 0.25f, 0, 100,
     FE_TONEAREST},
    {"forward, fraction just short", 30, 0, {20, 32, 0x80000001u}, 1.0, 1.0, Pattern::Constant, 0.125f, 0, 100,
     FE_TONEAREST},
    {"backward wrap", 50, 0x9abcdef0u, {8, 56, 0x40000000u}, -10.0, 10.0, Pattern::Constant, 0.0437f, 0, 300,
     FE_TONEAREST},
    {"negative rate, forward direction", 40, 0x00000001u, {2, 62, 0}, 7.5, 7.5, Pattern::Constant, -0.0913f, 0, 500,
     FE_TONEAREST},
    {"rate changes sign", 10, 0x80000000u, {4, 60, 0}, 10.0, 10.0, Pattern::Flip, 0.05f, 20, 400, FE_TONEAREST},
    {"rate changes sign, backward direction", 30, 0x3u, {1, 63, 0x10000000u}, -10.0, 10.0, Pattern::Flip, 0.031f, 37,
     400, FE_TONEAREST},
    {"random walk over the whole channel", 32, 0, {0, kFrames, 0}, 10.0, 10.0, Pattern::Noise, 0.2f, 0, 512,
     FE_TONEAREST},
    {"random walk with a loop fraction", 32, 0xfffffffeu, {0, kFrames, 0xc0000000u}, 3.3, 3.3, Pattern::Noise, 0.9f,
     0, 512, FE_TONEAREST},
    {"random walk, slow", 20, 0x7fffffffu, {16, 24, 0x00000100u}, 0.01, 0.01, Pattern::Noise, 0.5f, 0, 512,
     FE_TONEAREST},
    {"rates not finite or too large", 20, 0, {0, kFrames, 0}, 10.0, 10.0, Pattern::Specials, 0.013f, 0, 300,
     FE_TONEAREST},
    {"too large a rate", 20, 0, {0, kFrames, 0}, 10.0, 10.0, Pattern::Constant, 1.0e6f, 0, 10, FE_TONEAREST},
    {"too large a negative rate", 20, 0, {0, kFrames, 0}, 10.0, 10.0, Pattern::Constant, -1.0e6f, 0, 10,
     FE_TONEAREST},
    {"standing still", 17, 0xffffffffu, {0, kFrames, 0}, 10.0, 10.0, Pattern::Constant, 0.0f, 0, 50, FE_TONEAREST},
    {"standing still on -0.0", 17, 0x00000003u, {0, kFrames, 0}, 10.0, 10.0, Pattern::Constant, -0.0f, 0, 50,
     FE_TONEAREST},
    {"reads at the end of the channel", 62, 0x40000000u, {0, kFrames, 0x20000000u}, 1.0, 1.0, Pattern::Constant,
     0.3f, 0, 40, FE_TONEAREST},
    {"reads at the start of the channel", 1, 0, {0, kFrames, 0}, -1.0, 1.0, Pattern::Constant, 0.3f, 0, 40,
     FE_TONEAREST},
    {"position above the window", 70, 0x11111111u, {0, 40, 0}, 10.0, 10.0, Pattern::Constant, 0.05f, 0, 20,
     FE_TONEAREST},
    {"position above the window, moving back", 70, 0x11111111u, {0, 40, 0}, -10.0, 10.0, Pattern::Constant, 0.25f, 0,
     200, FE_TONEAREST},
    {"position below the window", -5, 0x22222222u, {0, 40, 0}, -10.0, 10.0, Pattern::Constant, 0.05f, 0, 20,
     FE_TONEAREST},
    {"position below the window, moving up", -5, 0x22222222u, {0, 40, 0}, 10.0, 10.0, Pattern::Constant, 0.25f, 0,
     200, FE_TONEAREST},
    {"far from 0", kBig + 10, 0x5u, {kBig, kBig + 40, 0x1u}, 10.0, 10.0, Pattern::Noise, 0.4f, 0, 512, FE_TONEAREST},
    {"near the top of the index range", 2147483600, 0x5u, {2147483590, 2147483630, 0}, 10.0, 10.0, Pattern::Noise,
     0.4f, 0, 512, FE_TONEAREST},
    {"near the bottom of the index range", -2147483600, 0x5u, {-2147483630, -2147483590, 0}, 10.0, 10.0,
     Pattern::Noise, 0.4f, 0, 512, FE_TONEAREST},
    {"a window wider than 2^30", 1000, 0, {-kBig, kBig + 5, 0}, 10.0, 10.0, Pattern::Noise, 0.3f, 0, 300,
     FE_TONEAREST},
    {"opened rounding upward", 12, 0x76543210u, {3, 50, 0x30000000u}, 10.0, 10.0, Pattern::Noise, 0.6f, 0, 512,
     FE_UPWARD},
    {"opened rounding toward zero", 40, 0x76543211u, {3, 50, 0x30000000u}, -10.0, 10.0, Pattern::Noise, 0.6f, 0, 512,
     FE_TOWARDZERO},
    {"opened rounding downward", 40, 0xfffffff1u, {3, 50, 0}, 10.0, 10.0, Pattern::Constant, 0.0999f, 0, 512,
     FE_DOWNWARD},
    {"large scale", 30, 0, {0, kFrames, 0}, 1.0e30, 1.0e30, Pattern::Noise, 1.0e-30f, 0, 100, FE_TONEAREST},
};

// Builds the rates of a case. The generator restarts from 7 on each call, so every variant runs on
// the same rates. Call it while rounding is to nearest: the Noise product rounds, and under
// another mode the input would shift too, so the hash would no longer show the run's own rounding
// alone.
std::vector<float> RatesOf(const Case& c) {
    std::vector<float> rates(static_cast<size_t>(c.count));
    uint32_t state = 7;
    for (int32_t k = 0; k < c.count; ++k) {
        float r = c.value;
        switch (c.pattern) {
        case Pattern::Constant: break;
        // The rate at index `at` is the first one negated: with at = 20, rates 0 to 19 keep the
        // sign and those from 20 on have the opposite one.
        case Pattern::Flip: r = k < c.at ? c.value : -c.value; break;
        // The shift leaves 24 bits, which a float holds exactly, so only the product with `value`
        // rounds. A shifted draw of 0xC00000 gives 1.5 - 1 = 0.5, and with value 0.2 a rate of
        // about 0.1.
        case Pattern::Noise: r = c.value * (static_cast<float>(Lcg(state) >> 8) * 0x1p-23f - 1.0f); break;
        case Pattern::Specials: {
            static const float kSpecials[] = {std::numeric_limits<float>::quiet_NaN(),
                                              std::numeric_limits<float>::infinity(),
                                              -std::numeric_limits<float>::infinity(), 0x1p-140f, -0x1p-140f,
                                              -std::numeric_limits<float>::quiet_NaN()};
            // Puts one special value into each group of seven rates and cycles through the six: k
            // = 3 gives NaN, 10 infinity, 17 negative infinity, and k = 45 starts over with NaN.
            // The ordinary rates in between show whether a run recovers after each of them.
            if (k % 7 == 3) r = kSpecials[(k / 7) % 6];
            // A finite rate close to the float maximum of about 3.4e38; times the scale of 10 it
            // exceeds the float range but not that of double. 250 % 7 is 5, so it does not replace
            // one of the specials.
            if (k == 250) r = 3.0e38f;
            break;
        }
        }
        rates[static_cast<size_t>(k)] = r;
    }
    return rates;
}

// The starting value these tables were recorded with.
struct Hash : test_support::OutputHash {
    // This start value goes into every entry of kExpected. The player tests use OutputHash with
    // its default start, so hashes of the two tests cannot be compared with each other.
    Hash() : OutputHash(1469598103934665603ull) {}
};

// Runs one case through one instantiation of RunHigh and folds everything observable into a single
// number: output samples, end state, position, fraction, rate and rounding mode. Inputs are
// prepared under to-nearest rounding, the case's mode is in force just around the run, and hashing
// comes last. The order of the Add calls is part of the recorded values.
template <class Format, Layout L, bool kBothBounds>
uint64_t HashOfRun(const Slot& slot, const Case& c) {
    SampleView view;
    if constexpr (sizeof(typename Format::Element) == 2) view.data = slot.int16.data();
    else view.data = slot.floats.data();
    view.frames = kFrames;
    view.channel2 = kChannel2;
    // Layout::One is pointed at channel 2, so its runs test a nonzero read offset; the other
    // layouts start from channel 1.
    view.readOffset = L == Layout::One ? kChannel2 : 0;
    const std::vector<float> rates = RatesOf(c);
    // Each buffer has one element more than the run may write, and all start at 99. A write past
    // `count` alters the last element, and outputs left unwritten by a run that stops early stay
    // at 99, so both show in the hash.
    std::vector<float> first(static_cast<size_t>(c.count) + 1, 99.0f), second(first);
    int32_t position = c.position;
    uint32_t fraction = c.fraction;
    // A marker no case would produce as a plain default: if a run does not set the rate, 123 goes
    // into the hash, so setting it at the wrong time is noticed as well.
    double signedRate = 123.0;
    std::fesetround(c.openRounding);
    const HighRate rate{rates.data(), c.scale, c.signedScale, c.openRounding};
    const RunEnd end = RunHigh<Format, L, kBothBounds>(view, position, fraction, c.window, rate, signedRate,
                                                         {first.data(), second.data()}, c.count);
    // The mode must be read before the next line resets it. That reset matters to everything after
    // it on this thread, above all to the next call of RatesOf.
    const int roundingAfter = std::fegetround();
    std::fesetround(FE_TONEAREST);
    Hash hash;
    // Raw bytes are hashed, not values, so 0.0 and -0.0 count as different and so do two NaNs with
    // different bits. The second buffer is added only for layouts that write it.
    hash.Add(first.data(), first.size() * sizeof(float));
    if (WritesSecondOutput(L)) hash.Add(second.data(), second.size() * sizeof(float));
    hash.Add(end.produced);
    hash.Add(static_cast<uint8_t>(end.wrapped));
    hash.Add(static_cast<uint8_t>(end.forward));
    hash.Add(position);
    hash.Add(fraction);
    hash.Add(signedRate);
    // Only the comparison is hashed, since the numeric values of the FE_ constants are up to the
    // platform.
    hash.Add(static_cast<uint8_t>(roundingAfter == c.openRounding));
    // The variable only has to exist; its content is not looked at. The rate is printed with 17
    // significant digits, enough to restore the exact double.
    if (std::getenv("QV_SHOW_RUNS"))
        std::printf("%-45s produced %3d wrapped %d forward %d position %d fraction %08x rate %.17g\n", c.name,
                    end.produced, end.wrapped, end.forward, position, fraction, signedRate);
    return hash.h;
}

struct Variant {
    const char* name;
    uint64_t (*run)(const Slot&, const Case&);
};

// The order here is the column order of kExpected. The last template argument is true for the two
// layouts Both and Stereo and false for One and Sum.
const Variant kVariants[] = {
    {"16-bit one channel", HashOfRun<Int16Samples, Layout::One, false>},
    {"16-bit sum", HashOfRun<Int16Samples, Layout::Sum, false>},
    {"16-bit mono to both", HashOfRun<Int16Samples, Layout::Both, true>},
    {"16-bit stereo", HashOfRun<Int16Samples, Layout::Stereo, true>},
    {"float one channel", HashOfRun<FloatSamples, Layout::One, false>},
    {"float sum", HashOfRun<FloatSamples, Layout::Sum, false>},
    {"float mono to both", HashOfRun<FloatSamples, Layout::Both, true>},
    {"float stereo", HashOfRun<FloatSamples, Layout::Stereo, true>},
};

// Both counts size kExpected. A case added without a row still compiles, because missing rows are
// filled with zeros; its hashes are then compared with 0 and fail until the row is recorded. A
// surplus row does not compile.
constexpr size_t kCaseCount = sizeof kCases / sizeof kCases[0];
constexpr size_t kVariantCount = sizeof kVariants / sizeof kVariants[0];

// kExpected[case][variant]
const uint64_t kExpected[kCaseCount][kVariantCount] = {
    {0xea98b09bc65f30d6ull, 0x6781d6ad5e01c72cull, 0x5b394edb70388dd7ull, 0x8df31a68a61a5837ull, 0x3fd31cf98375e594ull, 0x25728ade60103be4ull, 0x0987152134777b0bull, 0xd9c09f66dc577178ull},  // forward, no wrap
    {0x18edcb54af496eb2ull, 0xe40098b0d01fdcb3ull, 0xf692bc505fc57509ull, 0x81f06203434b6d1cull, 0x488145f1cc4c587eull, 0x961ec75341feaab4ull, 0x82ba8f57fb36b769ull, 0x6fa6619a28272277ull},  // forward wrap
    {0xce930883bcbc3d3cull, 0x3c6d73f69099dbc9ull, 0x04d84607d3afe475ull, 0xf7b1502e1bcfdb72ull, 0x2c87d8cdce74000cull, 0xbce760fe451bc254ull, 0xe76736df3417fe31ull, 0x9cdbeebbd7c38bf1ull},  // forward wrap on the loop fraction
    {0xf61366abca1985baull, 0x8304f8afd2d57f97ull, 0x413e502b82d18080ull, 0xd1c06f47fd6107e1ull, 0x98fbe45c260ced63ull, 0x3fa10825af98ecfaull, 0x38ad9125467a2a9cull, 0x3dae54823c37e11eull},  // forward, fraction just short
    {0x950ee0a61cb8c0bbull, 0x700f96a4ab0ab393ull, 0x7dfdb2fdd756711bull, 0x7b9c6e656d10f35bull, 0xe4da4904939f1047ull, 0x66a2f984b77682b7ull, 0xd2a4e06f1dfa3053ull, 0xed2194ce48eb7bf2ull},  // backward wrap
    {0x1b8f68488742c049ull, 0x6da9886a9f48cc61ull, 0xe0210076e446aa16ull, 0x87bfe7db74f358b3ull, 0x19cb0a4f8751f6dfull, 0xc8d351180020bad3ull, 0x323b3b65f2d401eeull, 0x7c47171d8c9a8f33ull},  // negative rate, forward direction
    {0xe0c0ac467d5d64f2ull, 0xb23b25f6e76c6bf7ull, 0x83a176e8b12a315cull, 0x9baa14a3b240c259ull, 0x3da51b304d67becdull, 0xa8328b093b6287edull, 0x7732a20b33ea60d4ull, 0x02a085f021f4f313ull},  // rate changes sign
    {0x28878530f2171dfdull, 0x2e264b019f8b6678ull, 0x82b01877f92abb0eull, 0x0c592d3066f20144ull, 0x165794eee19066bdull, 0x615dc5d08e1169ebull, 0x360c256580835bceull, 0xc42e7f8cfbe9bf70ull},  // rate changes sign, backward direction
    {0xc38c37c2ee99ac97ull, 0x446593525f353488ull, 0x1afdb5a30fa17748ull, 0x7f0b6f6156e943fdull, 0xb317335201113b96ull, 0xd539c1157f7bb5f7ull, 0xf0d19a4fa7b919f8ull, 0x15711669e1422584ull},  // random walk over the whole channel
    {0x5aa77905ac05fee7ull, 0xb59af87b5e67d386ull, 0x48036f2abb6f45e4ull, 0x35e98ed56637cb68ull, 0x39765d9be8fe690eull, 0xc89640953ac84005ull, 0xbf656d0db0c04694ull, 0x318c6f63b408b35cull},  // random walk with a loop fraction
    {0x3cbeec9dee7ec497ull, 0x19c373e928503cb7ull, 0x6744545af10708c2ull, 0x0ced9e280c9cb30dull, 0x97fb2a3d58614036ull, 0x6c15b2dd04834c0aull, 0x9f28de2d4b50d7eeull, 0x1410d68bd47780b2ull},  // random walk, slow
    {0x63133bfe5e4fd6e2ull, 0xd7b1d9f42ca2294bull, 0x2ccf8c08c904fab7ull, 0xa356e3910be10308ull, 0x65f3469479c067b8ull, 0xe58553515e3720fbull, 0x3d7fed7840a61b4full, 0x5c5f2cd8e832e700ull},  // rates not finite or too large
    {0x4781d1e403ecc26eull, 0x1cda18c3b998bdacull, 0x8d7c6aae52600958ull, 0x435ca70f283d8794ull, 0x9466f9d8e57c3943ull, 0xf1212f8002c9006dull, 0x40823b73a60008c0ull, 0x001ac41d3cb4c1d8ull},  // too large a rate
    {0x38efa34a733debd6ull, 0x58baddd7c2d97cfcull, 0xd173171c64c52d68ull, 0xae18dbfb02787fe4ull, 0xc0f410550ab91b2full, 0x5ef8b3162c4cf281ull, 0x26c2266137fc6390ull, 0xe9f07382e7b328e8ull},  // too large a negative rate
    {0x8091e9e4c97a3527ull, 0x7d036df5379d0d47ull, 0x6e5b1f3d94ce9597ull, 0x1e6ebde60128eea3ull, 0x5c74f354dd072c93ull, 0x91fba2b168a9fd97ull, 0xc7603d43e7cd8627ull, 0x4f0c56f6ecc55b9full},  // standing still
    {0xe8a954c7dfacdbb2ull, 0x8ac0e5f9aeb537eeull, 0x6ff7e1806c3fdc8eull, 0x12d2f6b4d7cac6e2ull, 0xf8a44657275a499aull, 0xa72e1c270273585aull, 0x2a12b3c3597d92beull, 0x129de335a8d8a3e6ull},  // standing still on -0.0
    {0xa67d658ddd04763eull, 0xb6ae2a41b654f790ull, 0xfd641d01a1967288ull, 0xcca2a1c15e4d0813ull, 0xf9b9674a9b1485bfull, 0x77dcc7b63d920215ull, 0x9a71a6dc7a159edcull, 0x4d35438789063741ull},  // reads at the end of the channel
    {0x5a1f54dc15f0a8ecull, 0x7f07b21d4385b2ceull, 0x41a570a6d4665ea5ull, 0x2f4a89d1e27a02d0ull, 0x914858678524d604ull, 0x80bd209bf8b9bd35ull, 0x6db542d9584d03d5ull, 0x811a0ce04e2d36f2ull},  // reads at the start of the channel
    {0x8cc9725f887c83dcull, 0xad52255ec6810affull, 0x3a9c5c6997957305ull, 0x9be211b4d788034full, 0xae5faa9b4db17216ull, 0x0f212498247e31aaull, 0xe42f2f83532c2ac9ull, 0x486d660b2f32bf8dull},  // position above the window
    {0x1735bc9c6f0bdc70ull, 0xa96f1915ff461ef5ull, 0x94b1a9ae0e9f8e71ull, 0x8bce9ddfe0f2137full, 0x4bcd7bd32df2ec48ull, 0x6629109eda4dce7dull, 0x1a99525b62dc99a5ull, 0x373936821d2f8f49ull},  // position above the window, moving back
    {0x51787946b440591eull, 0x6d782fb08ca6595eull, 0x09e6fb4fcec70b16ull, 0xc51c5c7a31132e27ull, 0xa5abd8ffcb6b7529ull, 0x948a31fb09c5fdd5ull, 0x445af4d235de369eull, 0x34dde19704e48a8aull},  // position below the window
    {0x890b8b60842c83feull, 0x9a3f4714a4e65298ull, 0xf9642d1c04450894ull, 0x390ef8880ee6f80dull, 0x545afdeaeb86a777ull, 0x7a9b627f6069fba8ull, 0x0bd22d96315b2b2cull, 0x0afc22cc52e00298ull},  // position below the window, moving up
    {0x808ae51b29f9e28aull, 0xccfccdd9ece328caull, 0x5fb83a116e79ca9eull, 0x3a0e2fdd8c569586ull, 0x8351da936b04af4aull, 0xc6d461b5fa48e582ull, 0x904d34cdaecd690eull, 0xa774c43579ce0e0eull},  // far from 0
    {0x446e1ed035aa1790ull, 0xc625751187649650ull, 0x0f38892ac212f6dcull, 0x7dbecbab679e22d4ull, 0x2d747c3e06f0bbd0ull, 0x698f10f85582de38ull, 0xf8a58824551c88ecull, 0x0fcd178c201d2decull},  // near the top of the index range
    {0xc97a172279814ce6ull, 0x72d268f508d43349ull, 0xa41aa7e6b5e24534ull, 0x39e594150d351848ull, 0xff5e0677ced3ccf9ull, 0xdd1ed432914230c1ull, 0x3dbff7cd33fe719cull, 0x85d79f441f20f9d4ull},  // near the bottom of the index range
    {0xc3ba6a3954732121ull, 0x0154384faec77aa1ull, 0x5386fa2e9bd66e1dull, 0xe03597c22a0bdb25ull, 0x9106d2208cb4c241ull, 0x5e6003c345586ab9ull, 0xbdc441709c27238dull, 0x41684bf3266ed5adull},  // a window wider than 2^30
    {0x250f7d29e26e9b26ull, 0x6136e27d0629abf4ull, 0x4cab11c440db01eaull, 0xb0dda7939be8ad5bull, 0x437bdfbc641a5760ull, 0x698f3dec71e3626dull, 0x20b20b8464bfaf4aull, 0x002e7470fa138b35ull},  // opened rounding upward
    {0x4a89ed3659a62fc1ull, 0x4cffa3f269ddfa88ull, 0x3466a89c6771fc69ull, 0xe0c79c53dd281e07ull, 0x717d3f589d50deb4ull, 0xfce2d0772c87ab16ull, 0x16af83d3ba275461ull, 0x2f7c4dffe036a750ull},  // opened rounding toward zero
    {0x0bd486bbe09d4b51ull, 0x70b1c902cbec589eull, 0x93ca1bb53eb628edull, 0x117c649a5da7374aull, 0x434e7f019ab19c09ull, 0x29f6df23216b0084ull, 0x2f1dd513ddd71901ull, 0x0ecc74f8aab33f5aull},  // opened rounding downward
    {0x297d3e9076c5a4efull, 0x9327e26fe398586full, 0xcb09d01064260fc4ull, 0x737eae5d315519c6ull, 0x08b9898078861bd4ull, 0x13ac719ae2eef759ull, 0x88d0ec578715d794ull, 0xa8174fe7dc3b6e40ull},  // large scale
};

TEST(HighRateRun, OutputsStayBitIdentical) {
    const Slot slot;
    // When this variable exists, the test prints its hashes as rows ready to paste into kExpected
    // and compares nothing, so a passing recording run says nothing about the loops.
    bool record = std::getenv("QV_RECORD_HASHES") != nullptr;
    for (size_t c = 0; c < kCaseCount; ++c) {
        if (record) std::printf("    {");
        for (size_t v = 0; v < kVariantCount; ++v) {
            const uint64_t h = kVariants[v].run(slot, kCases[c]);
            if (record) std::printf("0x%016llxull%s", static_cast<unsigned long long>(h), v + 1 < kVariantCount ? ", " : "");
            else EXPECT_EQ(h, kExpected[c][v]) << kCases[c].name << ", " << kVariants[v].name;
        }
        if (record) std::printf("},  // %s\n", kCases[c].name);
    }
}

}  // namespace
