// QV_Voxspread: unison detune. Each instance is one voice; when its gate
// rises it counts the other instances gated on exactly the same pitch, and
// that count is its unison index, which sets its detune offset.
// Det.Pitch = Pitch + Detune x (offset + Stretch x i^2).
#include "se_plugin.h"
#include "se_sleep_countdown.h"
#include "unison_offset.h"
#include "voxspread_pins.h"

namespace {

using namespace voxspread;

constexpr float kPitchBeforeFirstNote = -100.0f;

class Module : public SEModule<Module> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule(callback, hostReserved) {}

    void OnPinStatus(SEPin* pin) override {
        const int32_t streams = pin->Status() == PS_STREAMING ? 1 : 0;
        switch (pin->Index()) {
        case SlotOf(kGateIn):
            OnGate(pin->CurrentSample());
            break;
        case SlotOf(kPitchIn): m_pitchStreams = streams; break;
        case SlotOf(kDetune): m_detuneStreams = streams; break;
        case SlotOf(kStretch): m_stretchStreams = streams; break;
        case SlotOf(kVoices):
            m_emittedIndex = -1;  // put the outputs out again
            m_modScale = m_voices <= 1 ? 0.0f : 1.0f / static_cast<float>(m_voices - 1);
            m_effectiveMode = unison::EffectiveModeOf(m_detuneMode, m_voices);
            break;
        case SlotOf(kDetuneMode):
            m_effectiveMode = unison::EffectiveModeOf(m_detuneMode, m_voices);
            break;
        default:
            break;
        }
        // Common to every event: the pitch output's status, and a new sleep period.
        const bool anyStreams = m_pitchStreams + m_detuneStreams + m_stretchStreams != 0;
        m_sleepEnabled = anyStreams ? 0 : 1;
        m_pitchOutPin->SendStatus(SampleClock(), anyStreams ? PS_STREAMING : PS_ONE_CHANGE);
        m_sleepCountdown.Restart();
    }

    void OnStart() override {
        SEModule_base::OnStart();
        m_startBlockSize = CurrentBlockSize();
        m_offset = m_modValue = m_idValue = m_modScale = 0.0f;
        m_capturedPitch = kPitchBeforeFirstNote;
        m_gated = 0;
        m_emittedIndex = -1;
        m_voiceIndex = -1;
        m_sleepCountdown.SetRestartValue(m_startBlockSize);
        m_sleepCountdown.Restart();
        m_pitchOutPin = PinAt(SlotOf(kPitchOut));
        m_pitchInPin = PinAt(SlotOf(kPitchIn));
        m_idPin = PinAt(SlotOf(kIdOut));
        m_idConnected = m_idPin->HasConnection() ? 1 : 0;
        m_modPin = PinAt(SlotOf(kModOut));
        m_modConnected = m_modPin->HasConnection() ? 1 : 0;
        m_choicePin = PinAt(SlotOf(kChoiceOut));
        m_choiceConnected = m_choicePin->HasConnection() ? 1 : 0;
        ChooseProcessFunction(&Module::ProcessDetune);
    }

    void ProcessDetune(int32_t offset, int32_t count) {
        // Held at 0, so a host that keeps calling never wraps it.
        if (m_sleepEnabled != 0 && m_sleepCountdown.Tick(count)) SleepProcess();
        WriteDetunedPitch(offset, count);

        const int32_t i = m_voiceIndex;
        if (i != m_emittedIndex) {
            m_emittedIndex = i;
            m_choiceOut = static_cast<int16_t>(i);
            m_idValue = static_cast<float>(i * 0.1);  // the nearest float to i tenths
            m_modValue = static_cast<float>(i) * m_modScale;
            m_writeCountdown = m_startBlockSize;
            m_sleepCountdown.Restart();
            const uint32_t clock = SampleClock();
            if (m_idConnected != 0) m_idPin->SendStatus(clock, PS_ONE_CHANGE);
            if (m_modConnected != 0) m_modPin->SendStatus(clock, PS_ONE_CHANGE);
            if (m_choiceConnected != 0) m_choicePin->SendStatus(clock, PS_ONE_CHANGE);
        }
        // The Id and Mod values are written for one block after a change only.
        if (m_writeCountdown > 0) {
            m_writeCountdown -= count;
            for (int32_t n = offset; n < offset + count; ++n) {
                m_idOut[n] = m_idValue;
                m_modOut[n] = m_modValue;
            }
        }
    }

private:
    // A gate event: a rising gate captures the pitch and counts the voices in unison.
    void OnGate(float gate) {
        if (m_voices <= 1) {
            m_offset = 0.0f;
            m_voiceIndex = 0;
            m_gated = 0;
            return;
        }
        if (gate <= 0.0f) {
            m_gated = 0;  // a released voice keeps its index and offset
            return;
        }
        m_capturedPitch = m_pitchInPin->CurrentSample();
        m_voiceIndex = CountGatedOnSamePitch();
        m_offset = static_cast<float>(unison::Offset(m_effectiveMode, m_voiceIndex));
        m_gated = 1;
    }

    // Walks every instance of this module through the host. The host calls
    // instances one at a time, so their members can be read directly; this
    // instance never counts itself.
    int32_t CountGatedOnSamePitch() {
        int32_t count = 0;
        SEDspEntryBlock* block = nullptr;
        HostRequest(DSPREQ_FIRST_SIBLING, 0, 0, &block, 0.0f);
        while (block != nullptr) {
            Module* sibling = static_cast<Module*>(static_cast<SEModule_base*>(block->object));
            if (sibling != this && sibling->m_gated != 0 && sibling->m_capturedPitch == m_capturedPitch) ++count;
            block = nullptr;  // the end of the list, unless the host names a next instance
            sibling->HostRequest(DSPREQ_NEXT_SIBLING, 0, 0, &block, 0.0f);
        }
        return count;
    }

    void WriteDetunedPitch(int32_t offset, int32_t count) {
        const float* pitch = m_pitchIn + offset;
        const float* detune = m_detuneIn + offset;
        const float* stretch = m_stretchIn + offset;
        float* out = m_pitchOut + offset;
        const int32_t i = m_voiceIndex;
        if (m_stretchStreams != 0) {
            const float squared = static_cast<float>(i * i);
            for (int32_t n = 0; n < count; ++n) out[n] = (stretch[n] * squared + m_offset) * detune[n] + pitch[n];
            return;
        }
        // The block's constant parts are each rounded to a float once.
        const double index = i;
        const float stretchSteps = static_cast<float>(index * stretch[0] * index);
        if (m_detuneStreams != 0) {
            const float steps = m_offset + stretchSteps;
            for (int32_t n = 0; n < count; ++n) out[n] = detune[n] * steps + pitch[n];
        } else {
            const float shift = static_cast<float>((static_cast<double>(m_offset) + stretchSteps) * detune[0]);
            for (int32_t n = 0; n < count; ++n) out[n] = pitch[n] + shift;
        }
    }

    float* m_gateIn = nullptr;
    float* m_pitchIn = nullptr;
    float* m_pitchOut = nullptr;
    float* m_detuneIn = nullptr;
    float* m_stretchIn = nullptr;
    float m_offset = 0.0f;                          // detune steps of this voice
    float m_capturedPitch = kPitchBeforeFirstNote;  // read by the other instances
    int32_t m_gated = 0;                            // read by the other instances
    int32_t m_startBlockSize = 0;
    SESleepCountdown m_sleepCountdown;  // restarts from m_startBlockSize
    int32_t m_sleepEnabled = 0;
    int32_t m_writeCountdown = 0;
    int32_t m_pitchStreams = 0;
    int32_t m_detuneStreams = 0;
    int32_t m_stretchStreams = 0;
    float* m_idOut = nullptr;
    float* m_modOut = nullptr;
    float m_idValue = 0.0f;
    float m_modValue = 0.0f;
    float m_modScale = 0.0f;  // 1 / (voices - 1); 0 for one voice
    int32_t m_idConnected = 0;
    int32_t m_modConnected = 0;
    int32_t m_choiceConnected = 0;
    int32_t m_emittedIndex = -1;
    int32_t m_voiceIndex = -1;  // -1 until the first gate event
    SEPin* m_idPin = nullptr;
    SEPin* m_modPin = nullptr;
    SEPin* m_choicePin = nullptr;
    SEPin* m_pitchOutPin = nullptr;
    SEPin* m_pitchInPin = nullptr;
    int16_t m_voices = 1;
    int16_t m_choiceOut = 0;
    int16_t m_effectiveMode = unison::kClassic;
    int16_t m_detuneMode = 0;

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Gate_In", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_gateIn>},
        {"Pitch_In", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_pitchIn>},
        {"Unison Detune", DR_INPUT, DT_FSAMPLE, "0.000", nullptr, 0, SEBind<&Module::m_detuneIn>},
        {"Voices in Unison", DR_INPUT, DT_CHOICE, "1", "1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", 0,
         SEBind<&Module::m_voices>},
        {"Det.Pitch Out>", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_pitchOut>},
        {"Unison Id>", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_idOut>},
        {"Unison Mod>", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_modOut>},
        {"Unison Choice>", DR_OUT, DT_CHOICE, "0", nullptr, 0, SEBind<&Module::m_choiceOut>},
        {"Detune Mode", DR_INPUT, DT_CHOICE, "0", "Classic,Central A,Central B,Spread", 0,
         SEBind<&Module::m_detuneMode>},
        {"Detune Stretch", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_stretchIn>},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

constexpr const char* kAboutText =
    "VOXSPREAD *Plus*\n"
    "Ver:2.90\n"
    "\n"
    "To use insert directly after <Midi_to_CV: Gate,Pitch>\n"
    "\n"
    "Features:\n"
    "Unison Detune: Increases Pitch detune between voices in unison\n"
    "Detune Mode:-\n"
    "   Classic:- Rising detuning\n"
    "   Central A:- Centred around Root Note: Root Voice remains fixed pitch\n"
    "   Central B:- Centred around Root Note: Root Voice detunes\n"
    "   Spread:- Full evenly Balanced around Root Pitch\n"
    "Detune Stretch: Increases the Non-Linearity in successive detuned voices\n"
    "   This can help to make the sound more Fat/Analogue and less Clinical/Digital\n"
    "Unison ID: Unison Voice index number 0,1,2...x\n"
    "Unison MOD: Calibrated Unison value 0...10\n"
    "Unison CHOICE: Link Directly to Switch/Choice for Auto control\n";

constexpr SEModuleFacts kFacts = {"QV_Voxspread", "Voxspread_QV2003aPRO", kAboutText, SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module)
