/*
 * Drives voice instances inside a test host and checks what their pins deliver: sample values,
 * status reports, sleep requests and pin descriptions. The Unison fixture puts its voices in one
 * host, sets their inputs, starts them and runs one settling block; a test then gates voices one
 * at a time and reads the results back. Gating order matters, because a voice's index is normally
 * the number of other voices already gated on the same pitch, and its offset and unison outputs
 * follow from that index. The voices share one clock, so a Gate call moves time on for all of
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host.h"
#include "voxspread_pins.h"
#include "pin_rows.h"

namespace {

using namespace voxspread;  // pin indices, which are the slot numbers too

// Positions in the choice list of the Detune Mode pin, so the order must match that list.
enum : int32_t { kClassic = 0, kCentralA = 1, kCentralB = 2, kSpread = 3 };

// 0.5 is exact in binary, and so is 0.5 plus 0.25 times a small whole number. Offsets can
// therefore be compared with EXPECT_EQ.
constexpr float kPitch = 0.5f;
constexpr float kDetuneStep = 0.25f;  // Det.Pitch = 0.5 + 0.25 x offset, exactly

// A patch of unison voices, one instance each, configured before they start
// as a host reports a patch's values.
struct Unison {
    host::Host h{44100.0f, 64};
    // Plain pointers to what h.Add returned. They are used after later Add calls, so the instances
    // must stay at a fixed address.
    std::vector<host::ModuleInstance*> voices;

    // count is how many instances exist; voicesInUnison is only the value sent to their pin. The
    // two may differ, as in 14 instances set to 16.
    Unison(int count, int32_t voicesInUnison, int32_t detuneMode,
           const std::function<void(host::ModuleInstance&, int)>& beforeStart = nullptr) {
        for (int k = 0; k < count; ++k) {
            host::ModuleInstance& m = h.Add("QV_Voxspread");
            // Runs ahead of StartDsp so that a test can change connections first. Values it gave
            // to the five inputs below would be overwritten.
            if (beforeStart) beforeStart(m, k);
            m.SetInput(kVoices, voicesInUnison);
            m.SetInput(kDetuneMode, detuneMode);
            m.SetInput(kDetune, kDetuneStep);
            m.SetInput(kPitchIn, kPitch);
            m.SetInput(kStretch, 0.0);
            m.StartDsp();
            voices.push_back(&m);
        }
        // The settling block covers clocks 0 to 63, so the first Gate call acts at clock 64.
        h.Run(64);
    }
    host::ModuleInstance& operator[](size_t k) { return *voices.at(k); }
    // A gate event on one voice, then a block.
    void Gate(size_t k, float gate = 1.0f, float pitch = kPitch) {
        // Pitch goes first so that the new value is in place when the gate rises and voices are
        // matched by pitch.
        voices.at(k)->SetInput(kPitchIn, pitch);
        voices.at(k)->SetInput(kGateIn, gate);
        h.Run(64);
    }
    // Needs at least one recorded sample, so run a block after ClearRecords before calling it.
    float Last(size_t k, int32_t slot) { return voices.at(k)->Output(slot).back(); }
    // Solves the pitch formula for the offset: an output of -0.25 gives (-0.25 - 0.5) / 0.25 = -3.
    // This holds only with Stretch at 0, the pitch at kPitch and the detune at kDetuneStep.
    float Offset(size_t k) { return (Last(k, kPitchOut) - kPitch) / kDetuneStep; }
    int32_t Choice(size_t k) { return voices.at(k)->Variable<int16_t>(kChoiceOut); }
};

TEST(Voxspread, DescribesItselfAndItsPins) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_Voxspread");
    EXPECT_STREQ(m.Descriptor().moduleName, "QV_Voxspread");
    EXPECT_STREQ(m.Descriptor().uniqueId, "Voxspread_QV2003aPRO");
    EXPECT_EQ(m.Descriptor().sdkVersion, 2240);
    const std::string about = m.Descriptor().aboutText;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(about.rfind("VOXSPREAD *Plus*\nVer:2.90\n\nTo use insert directly after <Midi_to_CV: Gate,Pitch>\n\nFeatures:\n", 0), 0u);
    EXPECT_NE(about.find("\n   This can help to make the sound more Fat/Analogue and less Clinical/Digital\n"), std::string::npos);
    EXPECT_NE(about.find("\nUnison CHOICE: Link Directly to Switch/Choice for Auto control\n"), std::string::npos);

    const std::vector<test_support::PinRow> rows = {
        {"Gate_In", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Pitch_In", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Unison Detune", DR_INPUT, DT_FSAMPLE, "0.000", nullptr, 0},
        {"Voices in Unison", DR_INPUT, DT_CHOICE, "1", "1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", 0},
        {"Det.Pitch Out>", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Unison Id>", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Unison Mod>", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Unison Choice>", DR_OUT, DT_CHOICE, "0", nullptr, 0},
        {"Detune Mode", DR_INPUT, DT_CHOICE, "0", "Classic,Central A,Central B,Spread", 0},
        {"Detune Stretch", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0},
    };
    // ASSERT ends the test on a wrong pin count, before the row by row match.
    ASSERT_EQ(m.Pins().size(), rows.size());
    EXPECT_TRUE(test_support::PinsMatch(m, rows));
    for (const host::PinInfo& pin : m.Pins()) EXPECT_NE(pin.variable, nullptr) << pin.label;
}

TEST(Voxspread, IndicesOffsetsAndOutputsForEveryModeAndOneToFiveVoices) {
    struct Mode {
        const char* name;
        int32_t detuneMode;
        // Parity matters in Spread alone: three voices sit at 0, 1, -1 around a centre voice,
        // while four sit at -1, 1, -2, 2 with none at 0.
        int offsetsOdd[5];   // by index, with an odd voice count
        int offsetsEven[5];  // by index, with an even voice count
    };
    const Mode modes[] = {
        {"Classic", kClassic, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        {"Central A", kCentralA, {0, -1, 2, -3, 4}, {0, -1, 2, -3, 4}},
        {"Central B", kCentralB, {1, -1, 2, -2, 3}, {1, -1, 2, -2, 3}},
        {"Spread", kSpread, {0, 1, -1, 2, -2}, {-1, 1, -2, 2, -3}},
        {"outside the list", 9, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
    };
    for (const Mode& mode : modes) {
        for (int count = 1; count <= 5; ++count) {
            const std::string what = std::string(mode.name) + ", " + std::to_string(count) + " voices";
            Unison u(count, count, mode.detuneMode);
            // Gating in ascending order gives voice k the index k, since it finds k voices already
            // on the pitch.
            for (int k = 0; k < count; ++k) u.Gate(static_cast<size_t>(k));
            for (int k = 0; k < count; ++k) {
                const size_t voice = static_cast<size_t>(k);
                // One voice in unison: index 0, offset 0, whatever the mode.
                const int offset = count == 1 ? 0 : (count % 2 ? mode.offsetsOdd : mode.offsetsEven)[k];
                EXPECT_EQ(u.Offset(voice), static_cast<float>(offset)) << what << ", voice " << k;
                EXPECT_EQ(u.Choice(voice), k) << what;
                EXPECT_EQ(u.Last(voice, kIdOut), static_cast<float>(k) * 0.1f) << what;
                // A single voice gets scale 0, which avoids dividing by zero. The index is
                // multiplied by the rounded reciprocal, not divided, so that the comparison can be
                // exact.
                const float modScale = count == 1 ? 0.0f : 1.0f / static_cast<float>(count - 1);
                EXPECT_EQ(u.Last(voice, kModOut), static_cast<float>(k) * modScale) << what;
            }
        }
    }
}

TEST(Voxspread, ModOutputRunsFromZeroToOneOverTheVoices) {
    Unison u(4, 4, kClassic);
    const float expected[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (size_t k = 0; k < 4; ++k) u.Gate(k);
    // The tolerance is for the rounded reciprocal: 2 x (1/3) need not equal 2/3 to the last bit.
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(u.Last(k, kModOut), expected[k], 1e-7) << k;
}

TEST(Voxspread, IdOutputIsTheNearestFloatToTheIndexInTenths) {
    // Index 9 and 13 are where a single-precision tenth times the index
    // would land one bit off.
    Unison u(14, 16, kClassic);
    for (size_t k = 0; k < 14; ++k) u.Gate(k);
    for (size_t k = 0; k < 14; ++k) EXPECT_EQ(u.Last(k, kIdOut), static_cast<float>(static_cast<double>(k) / 10.0)) << k;
}

TEST(Voxspread, OnlyVoicesGatedOnExactlyTheSamePitchCount) {
    Unison u(4, 4, kClassic);
    u.Gate(0);
    u.Gate(1, 1.0f, std::nextafter(kPitch, 1.0f));  // one bit apart: a voice of its own
    EXPECT_EQ(u.Choice(1), 0);
    u.Gate(2);
    // Voice 0 is counted and voice 1 is not, which makes 1.
    EXPECT_EQ(u.Choice(2), 1);
    // A released voice is no longer counted but keeps its own index and offset.
    u.Gate(0, 0.0f);
    EXPECT_EQ(u.Choice(0), 0);
    u.Gate(3);
    // Only voice 2 is still gated on this pitch, so voice 3 also gets 1. An index is a count, not
    // a reserved place, and two voices can share one.
    EXPECT_EQ(u.Choice(3), 1);
    EXPECT_EQ(u.Offset(0), 0.0f);
    EXPECT_EQ(u.Last(0, kIdOut), 0.0f);
}

TEST(Voxspread, AVoiceWithOneVoiceInUnisonStaysUngatedForTheOthers) {
    Unison u(2, 2, kClassic);
    // Only voice 0 is set to one voice. If its gate were counted, voice 1 below would get index 1
    // instead of 0.
    u[0].SetInput(kVoices, 1);
    u.Gate(0);
    EXPECT_EQ(u.Choice(0), 0);
    EXPECT_EQ(u.Offset(0), 0.0f);
    u.Gate(1);
    EXPECT_EQ(u.Choice(1), 0);
}

TEST(Voxspread, DetunedPitchIsPitchPlusDetuneTimesOffsetAndStretch) {
    // These inputs are functions of the host clock, so the expected value can be worked out again
    // for any sample. Pitch moves by about 1e-4 per sample, so reading it one sample off would
    // exceed the 1e-6 tolerance.
    const auto pitch = [](uint32_t n) { return 0.3f + 1e-4f * static_cast<float>(n); };
    const auto detune = [](uint32_t n) { return 0.02f + 1e-5f * static_cast<float>(n % 97); };
    const auto stretch = [](uint32_t n) { return 0.5f - 1e-4f * static_cast<float>(n % 53); };
    struct Branch {
        const char* name;
        bool detuneStreams, stretchStreams;
    };
    const Branch branches[] = {
        {"stretch streams", false, true},
        {"stretch and detune stream", true, true},
        {"detune streams", true, false},
        {"both static", false, false},
    };
    for (const Branch& b : branches) {
        for (bool gated : {true, false}) {
            // Voice 3 of four in Classic mode: offset 3, i^2 = 9. Before any
            // note: index -1, offset 0, i^2 = 1.
            Unison u(4, 4, kClassic);
            if (gated) {
                for (size_t k = 0; k < 4; ++k) u.Gate(k);
            }
            host::ModuleInstance& m = u[3];
            const uint32_t from = u.h.Clock();
            const float offset = gated ? 3.0f : 0.0f;
            // With index -1 the square is 1, so Stretch already acts before a note: the output is
            // pitch + d x s, not the bare pitch.
            const float squared = gated ? 9.0f : 1.0f;
            m.SetStreamAt(from, kPitchIn, pitch);
            // A static input is held at its value for clock from, which the expected value below
            // uses for the whole run.
            if (b.detuneStreams) m.SetStreamAt(from, kDetune, detune);
            else m.SetInputAt(from, kDetune, detune(from));
            if (b.stretchStreams) m.SetStreamAt(from, kStretch, stretch);
            else m.SetInputAt(from, kStretch, stretch(from));
            // Drops the samples of earlier blocks so that out[0] belongs to clock from.
            m.ClearRecords();
            u.h.Run(256);
            const std::vector<float>& out = m.Output(kPitchOut);
            ASSERT_EQ(out.size(), 256u);
            for (uint32_t n = 0; n < 256; ++n) {
                const uint32_t clock = from + n;
                const float d = b.detuneStreams ? detune(clock) : detune(from);
                const float s = b.stretchStreams ? stretch(clock) : stretch(from);
                ASSERT_NEAR(out[n], pitch(clock) + d * (offset + s * squared), 1e-6)
                    << b.name << (gated ? ", voice 3" : ", before a note") << ", sample " << n;
            }
        }
    }
}

TEST(Voxspread, StaticStretchStepsAreRoundedOnce) {
    // i x Stretch x i for voice 3 rounds once to a float: 9 x s here differs
    // in its last bit from (3 x s) x 3 rounded twice.
    const float stretch = 0.499998987f;
    // The product is formed in double, where it is exact, so the cast is the only rounding.
    const float stretchSteps = static_cast<float>(9.0 * stretch);
    // Guards the chosen number: if both ways of rounding agreed, the comparison below would prove
    // nothing.
    ASSERT_NE(stretchSteps, (stretch * 3.0f) * 3.0f);
    for (bool detuneStreams : {false, true}) {
        Unison u(4, 4, kClassic);
        for (size_t k = 0; k < 4; ++k) u.Gate(k);
        host::ModuleInstance& m = u[3];
        m.SetInput(kStretch, stretch);
        // A detune of 1 leaves the bracket unchanged, so the last bit of the stretch steps is not
        // hidden by another multiplication.
        if (detuneStreams) m.SetStreamAt(u.h.Clock(), kDetune, [](uint32_t) { return 1.0f; });
        else m.SetInput(kDetune, 1.0);
        u.h.Run(64);
        EXPECT_EQ(u.Last(3, kPitchOut), kPitch + (3.0f + stretchSteps)) << (detuneStreams ? "detune streams" : "static");
    }
}

TEST(Voxspread, StatusGoesOnlyToOutputsConnectedAtStart) {
    // Connections are changed in the callback because they count as they stand when the voice
    // starts. Mod stays connected on voice 0 to show that the others are skipped one by one.
    Unison u(2, 2, kClassic, [](host::ModuleInstance& m, int k) {
        if (k == 0) {
            m.SetConnected(kIdOut, false);
            m.SetConnected(kChoiceOut, false);
        }
    });
    // Removes the reports of the settling block, so the counts below cover the gates alone.
    u[0].ClearRecords();
    u[1].ClearRecords();
    u.Gate(0);
    u.Gate(1);
    EXPECT_TRUE(u[0].StatusesOf(kIdOut).empty());
    EXPECT_TRUE(u[0].StatusesOf(kChoiceOut).empty());
    ASSERT_EQ(u[0].StatusesOf(kModOut).size(), 1u);
    EXPECT_EQ(u[0].StatusesOf(kModOut)[0].status, PS_ONE_CHANGE);

    // Fully connected: Id, Mod and Choice in that order, at the clock of the change.
    std::vector<int32_t> order;
    // The range test relies on Id, Mod and Choice having neighbouring slots; it leaves out reports
    // for the pitch output.
    for (const host::StatusReport& r : u[1].Statuses())
        if (r.slot >= kIdOut && r.slot <= kChoiceOut) {
            order.push_back(r.slot);
            EXPECT_EQ(r.status, PS_ONE_CHANGE);
            // The settling block and the gate on voice 0 take 64 samples each, so voice 1 is gated
            // at clock 128.
            EXPECT_EQ(r.clock, 128u);
        }
    EXPECT_EQ(order, (std::vector<int32_t>{kIdOut, kModOut, kChoiceOut}));
}

TEST(Voxspread, SleepsAfterOneBlockUnlessAnInputStreams) {
    Unison u(1, 2, kClassic);
    host::ModuleInstance& m = u[0];
    EXPECT_EQ(m.StatusesOf(kPitchOut).back().status, PS_ONE_CHANGE);
    u.h.Run(64);
    EXPECT_TRUE(m.Asleep());

    m.ClearRecords();
    // The voice has had no note, yet Stretch still reaches its pitch output through the squared
    // index of 1.
    m.SetStreamAt(u.h.Clock(), kStretch, [](uint32_t n) { return 0.001f * static_cast<float>(n); });
    u.h.Run(512);
    EXPECT_EQ(m.StatusesOf(kPitchOut).back().status, PS_STREAMING);
    EXPECT_FALSE(m.Asleep());
    // Counts sleep requests over all eight blocks, so a brief request in between would show too.
    EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 0);
}

TEST(Voxspread, ModeAndVoiceCountChangesApplyAtTheNextNote) {
    Unison u(3, 3, kSpread);
    for (size_t k = 0; k < 3; ++k) u.Gate(k);
    EXPECT_EQ(u.Offset(2), -1.0f);  // Spread, odd count

    // Four voices: the outputs are sent again with the new scale; the held offset stays.
    u[2].ClearRecords();
    u[2].SetInput(kVoices, 4);
    u.h.Run(64);
    EXPECT_EQ(u[2].StatusesOf(kIdOut).size(), 1u);
    EXPECT_EQ(u[2].StatusesOf(kModOut).size(), 1u);
    EXPECT_EQ(u[2].StatusesOf(kChoiceOut).size(), 1u);
    // Index 2 is kept and only the scale changes, from 1/2 to 1/3.
    EXPECT_EQ(u.Last(2, kModOut), 2.0f * (1.0f / 3.0f));
    EXPECT_EQ(u.Offset(2), -1.0f);
    u.Gate(2, 0.0f);
    u.Gate(2);
    // Voices 0 and 1 are still gated, so the index is 2 again; the even Spread row gives -2 for
    // it, where the odd row gave -1.
    EXPECT_EQ(u.Offset(2), -2.0f);  // Spread, even count

    // A mode change does not move voice 1 until its next note.
    u[1].SetInput(kDetuneMode, kCentralB);
    u.h.Run(64);
    EXPECT_EQ(u.Offset(1), 1.0f);
    u.Gate(1, 0.0f);
    u.Gate(1);
    EXPECT_EQ(u.Choice(1), 2);  // voices 0 and 2 are still gated
    // Index 2 in Central B is offset 2. In Spread with three voices it would be -1, so this shows
    // that the new mode is in use.
    EXPECT_EQ(u.Offset(1), 2.0f);
}

// Below: faults the module must not have.

TEST(Voxspread, AVoiceNeverCountsItself) {
    // A second rising gate while still gated.
    Unison u(2, 3, kClassic);
    u.Gate(0);
    // The voice is still gated here; counting itself would give 1.
    u.Gate(0);
    EXPECT_EQ(u.Choice(0), 0);
    u.Gate(1);
    u.Gate(1);
    EXPECT_EQ(u.Choice(1), 1);
    u.Gate(0);
    // A repeated gate counts afresh: voice 1 is now gated, so voice 0 moves from index 0 to 1.
    EXPECT_EQ(u.Choice(0), 1);
}

TEST(Voxspread, IdAndModOutputsAreWrittenForOneBlockOnly) {
    // A change in the middle of a block: the countdown passes 0 without
    // reaching it, and still ends.
    Unison u(1, 3, kClassic);
    host::ModuleInstance& m = u[0];
    // The constant stream keeps the module running. Asleep, it would leave the buffers alone and
    // the check below would pass for the wrong reason.
    m.SetStreamAt(u.h.Clock(), kPitchIn, [](uint32_t) { return kPitch; });  // no sleep
    // The gate comes 10 samples into a block, leaving 54. A count of 64 samples taken down block
    // by block would go 64, 10, -54.
    m.SetInputAt(u.h.Clock() + 10, kGateIn, 1.0);
    u.h.Run(128);
    ASSERT_EQ(u.Choice(0), 0);
    // Neither output can produce 9 here, since index 0 gives 0 on both. A sample that still reads
    // 9 was not written.
    const float sentinel = 9.0f;
    std::fill(m.Buffer(kIdOut), m.Buffer(kIdOut) + 64, sentinel);
    std::fill(m.Buffer(kModOut), m.Buffer(kModOut) + 64, sentinel);
    m.ClearRecords();
    u.h.Run(64);
    EXPECT_FALSE(m.Asleep());
    for (size_t n = 0; n < 64; ++n) {
        ASSERT_EQ(m.Output(kIdOut)[n], sentinel) << n;
        ASSERT_EQ(m.Output(kModOut)[n], sentinel) << n;
    }
}

}  // namespace
