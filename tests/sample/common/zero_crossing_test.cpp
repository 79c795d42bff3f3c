#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "zero_crossing.h"

namespace {

static_assert(sample::ScaleInt16(-32768) == -1.0f, "full scale");
static_assert(sample::ScaleInt16(16384) == 0.5f, "2^-15 per step");
static_assert(sample::ElementSize(sample::MakeModeBits(3, false, true, false)) == 2, "16-bit elements");
static_assert(sample::ElementSize(sample::MakeModeBits(3, true, false, true)) == 4, "float elements");
static_assert(sample::LoopAlternate(0x80000000u) == 1 && sample::AlternateByte(0x81000004u) == 0x81000000u,
              "alternate flags");

using sample::ChannelSamples;

// Samples are given as signs: '-' negative, '+' non-negative, 'z' -0.0, '0' +0.0.
std::vector<float> FloatsOf(const char* signs) {
    std::vector<float> samples;
    for (const char* c = signs; *c; ++c) {
        switch (*c) {
        case '-': samples.push_back(-0.5f); break;
        case 'z': samples.push_back(-0.0f); break;
        case '0': samples.push_back(0.0f); break;
        default: samples.push_back(0.25f); break;
        }
    }
    return samples;
}

std::vector<int16_t> Int16sOf(const char* signs) {
    std::vector<int16_t> samples;
    for (const char* c = signs; *c; ++c) samples.push_back(*c == '-' ? int16_t(-3) : (*c == '0' ? int16_t(0) : int16_t(7)));
    return samples;
}

struct SearchCase {
    const char* signs;
    int32_t p;
    int32_t bound;  // -1: the natural bound (0 backward, frames forward)
    int32_t backward;
    int32_t forward;
};

// Index:                0123456789
const SearchCase kCases[] = {
    {"++++++++", 5, -1, 0, 8},        // all non-negative: the bounds
    {"--------", 5, -1, 0, 8},        // all negative: the bounds as well
    {"---+++--++", 4, -1, 3, 8},      // inside a non-negative run; forward past the next negative run
    {"---+++--++", 3, -1, 3, 3},      // p on the crossing: both give p
    {"---+++--++", 7, -1, 3, 8},      // inside a negative run: back over it to the run before
    {"+--+++--++", 2, -1, 0, 3},      // the run before reaches the bound
    {"-+--", 1, -1, 0, 1},            // the negative run before reaches the bound: backward gives it
    {"+-+", 2, -1, 2, 2},             // p right after a negative element
    {"--z0++", 3, -1, 3, 3},          // -0.0 is negative, +0.0 is not
    {"--zz--", 3, -1, 0, 6},          // only -0.0 and negatives: no crossing
    {"---+++--++", 0, -1, 0, 3},      // p at the lower bound
    {"---+++--++", 10, -1, 8, 10},    // p at the data end: clamped into the data
    {"---+++--++", 50, -1, 8, 10},    // p beyond the data end
    {"---+++--++", -7, -1, 0, 3},     // p before the data
    {"---+++--++", 9, 6, 8, 6},       // forward bound below p; backward bound above the crossing
    {"---+++--++", 4, 40, 9, 8},     // bounds beyond the data are clamped
};

TEST(ZeroCrossingSearch, FloatAndInt16Cases) {
    for (const SearchCase& c : kCases) {
        const std::vector<float> floats = FloatsOf(c.signs);
        const std::vector<int16_t> ints = Int16sOf(c.signs);
        const int32_t frames = static_cast<int32_t>(floats.size());
        ChannelSamples f;
        f.data = floats.data();
        f.frames = frames;
        ChannelSamples i = f;
        i.data = ints.data();
        i.int16 = true;
        const int32_t lower = c.bound < 0 ? 0 : c.bound;
        const int32_t upper = c.bound < 0 ? frames : c.bound;
        SCOPED_TRACE(testing::Message() << c.signs << " p=" << c.p << " bound=" << c.bound);
        EXPECT_EQ(sample::SearchBackward(f, c.p, lower), c.backward);
        EXPECT_EQ(sample::SearchForward(f, c.p, upper), c.forward);
        if (std::strchr(c.signs, 'z') == nullptr) {  // int16 has no -0
            EXPECT_EQ(sample::SearchBackward(i, c.p, lower), c.backward);
            EXPECT_EQ(sample::SearchForward(i, c.p, upper), c.forward);
        }
    }
}

TEST(ZeroCrossingSearch, ReadsOnlyItsChannel) {
    // Channel 1 has no crossing, channel 2 one at element 2; the reads of a
    // channel-2 search stay inside channel 2 even at the bounds.
    const std::vector<float> planar = FloatsOf("++++" "--++");
    ChannelSamples second;
    second.data = planar.data();
    second.frames = 4;
    second.channelOffset = 4;
    EXPECT_EQ(sample::SearchBackward(second, 3, 0), 2);
    EXPECT_EQ(sample::SearchForward(second, 1, 4), 2);
    EXPECT_EQ(sample::SearchForward(second, 4, 4), 4);
    ChannelSamples first = second;
    first.channelOffset = 0;
    EXPECT_EQ(sample::SearchBackward(first, 3, 0), 0);
    EXPECT_EQ(sample::SearchForward(first, 1, 4), 4);
}

TEST(ZeroCrossingSearch, EmptyDataReadsNothing) {
    ChannelSamples none;
    EXPECT_EQ(sample::SearchBackward(none, 5, 0), 0);
    EXPECT_EQ(sample::SearchForward(none, 5, 9), 0);
}

}  // namespace
