// The morph bank's DSP object: follows one preset, chosen by "User Preset",
// reading its levels from the preset's "ES" text, and moves the 16 level
// outputs to them at once, in a ramp stepped once per block, or in a smooth
// per-sample ramp of "Morph Time(ms)". It sleeps a block after they settle.
#pragma once

#include <cstdint>
#include <cstring>

#include "float_to_int.h"
#include "morph_pins.h"
#include "morph_preset_text.h"
#include "gui/fx_mode.h"
#include "se_item_list.h"
#include "se_plugin.h"
#include "se_sleep_countdown.h"

namespace strata {

constexpr char kOffItem[] = "OFF=-1";

template <int32_t Presets>
class MorphModule : public SEModule<MorphModule<Presets>> {
    static constexpr MorphPins kPins{Presets};
    static constexpr bool kChoosesPresets = Presets > 1;

public:
    MorphModule(SEHostCallback callback, int32_t hostReserved) : SEModule<MorphModule>(callback, hostReserved) {}

    void OnStart() override {
        SEModule_base::OnStart();
        m_sleepCountdown.SetRestartValue(this->CurrentBlockSize());
        m_msFactor = static_cast<float>(static_cast<double>(this->CurrentSampleRate()) * 0.01);
        for (int32_t i = 0; i < kLevels; ++i) {
            m_outputPins[i] = this->PinAt(MorphModule::SlotOf(kPins.firstOutput + i));
            m_currentLevel[i] = 0.0f;
            m_levelStep[i] = 0.0f;
        }
        m_morphActive = 0;
    }

    void OnPinStatus(SEPin* pin) override {
        const int32_t slot = pin->Index();  // equals the pin index for every DSP-side pin (asserted below)
        if (kPins.IsPresetText(slot)) {
            if (slot - kPins.firstPresetText == m_currentPreset) StartPresetChange();
        } else if (slot == kPins.userPreset) {
            const int32_t preset = m_userPreset;
            if (preset < 0 || preset >= Presets) return;
            m_currentPreset = preset;
            if (m_presetChangesGui != 0) this->SendToGui(preset, 0, nullptr);
            StartPresetChange();
        } else if (slot == kPins.highlightLevel) {
            this->SendToGui(HighlightMessage(m_highlightLevel), 0, nullptr);
        }
    }

    void ProcessJump(int32_t bufferOffset, int32_t sampleFrames) {
        if (m_morphActive != 0) {
            for (int32_t i = 0; i < kLevels; ++i) {
                if (SameBits(m_targetLevel[i], m_currentLevel[i])) continue;
                Fill(i, bufferOffset, sampleFrames, m_targetLevel[i]);
            }
            m_jumpOnOutputs = true;
        }
        if (CountDownToSleep(sampleFrames)) {
            m_morphActive = 0;
            std::memcpy(m_currentLevel, m_targetLevel, sizeof m_currentLevel);
        }
    }

    void ProcessBlockRamp(int32_t bufferOffset, int32_t sampleFrames) {
        if (m_morphActive != 0) {
            m_morphRemaining -= sampleFrames;
            float samples = static_cast<float>(sampleFrames);
            if (m_morphRemaining <= 0) {
                samples = 0.0f;
                std::memcpy(m_currentLevel, m_targetLevel, sizeof m_currentLevel);
            }
            const uint32_t clock = this->SampleClock();
            for (int32_t i = 0; i < kLevels; ++i) {
                if (m_levelStep[i] == 0.0f) continue;
                m_currentLevel[i] += samples * m_levelStep[i];
                Fill(i, bufferOffset, sampleFrames, m_currentLevel[i]);
                SendOutputStatus(i, clock, PS_ONE_CHANGE);
            }
        }
        if (m_morphRemaining < 0 && CountDownToSleep(sampleFrames)) m_morphActive = 0;
    }

    void ProcessSmooth(int32_t bufferOffset, int32_t sampleFrames) {
        if (m_morphActive != 0) {
            // The ramp's samples, then, once it has ended, the exact targets.
            int32_t ramped = 0;
            if (m_morphRemaining > 0) {
                ramped = m_morphRemaining < sampleFrames ? m_morphRemaining : sampleFrames;
                Ramp(bufferOffset, ramped);
                m_morphRemaining -= ramped;
                if (m_morphRemaining == 0) FinishRamp(this->SampleClock() + static_cast<uint32_t>(ramped));
            }
            for (int32_t i = 0; i < kLevels; ++i) {
                if (m_levelStep[i] != 0.0f) Fill(i, bufferOffset + ramped, sampleFrames - ramped, m_currentLevel[i]);
            }
            if (ramped == sampleFrames) return;  // no sample after the ramp yet
            if (m_morphRemaining < 0) {
                if (CountDownToSleep(sampleFrames)) m_morphActive = 0;
            } else {
                m_morphRemaining -= sampleFrames - ramped;
            }
            return;
        }
        if (m_morphRemaining < 0) {
            CountDownToSleep(sampleFrames);
        } else {
            m_morphRemaining -= sampleFrames;
        }
    }

private:
    void SendOutputStatus(int32_t level, uint32_t clock, int32_t status) {
        if (m_outputPins[level]) m_outputPins[level]->SendStatus(clock, status);
    }

    void Fill(int32_t level, int32_t bufferOffset, int32_t sampleFrames, float value) {
        if (m_outputs[level] == nullptr) return;
        float* out = m_outputs[level] + bufferOffset;
        for (int32_t s = 0; s < sampleFrames; ++s) out[s] = value;
    }

    // Counts the samples after a change; true (and a sleep request) once a
    // block's worth has gone out.
    bool CountDownToSleep(int32_t sampleFrames) {
        if (!m_sleepCountdown.Tick(sampleFrames)) return false;
        this->SleepProcess();
        return true;
    }

    // Each sample adds the step, then stores the sum; the sum itself runs
    // at double precision through the run.
    void Ramp(int32_t bufferOffset, int32_t sampleFrames) {
        for (int32_t i = 0; i < kLevels; ++i) {
            if (m_levelStep[i] == 0.0f || m_outputs[i] == nullptr) continue;
            const double step = m_levelStep[i];
            double sum = m_currentLevel[i];
            float* out = m_outputs[i] + bufferOffset;
            for (int32_t s = 0; s < sampleFrames; ++s) {
                sum += step;
                out[s] = static_cast<float>(sum);
            }
            m_currentLevel[i] = static_cast<float>(sum);
        }
    }

    // The ramp ended before `clock`: from there every changing level holds its target.
    void FinishRamp(uint32_t clock) {
        std::memcpy(m_currentLevel, m_targetLevel, sizeof m_currentLevel);
        for (int32_t i = 0; i < kLevels; ++i) {
            if (m_levelStep[i] != 0.0f) SendOutputStatus(i, clock, PS_ONE_CHANGE);
        }
    }

    // An unsettled jump that has run is overridden: its targets fill the
    // buffers only from where it began. A ramp starts from them. Another jump
    // does too, except on a level whose target stays: that keeps its value
    // from before, so the new jump writes the target over a whole block again.
    void StartFromJump(const float (&jumpTarget)[kLevels]) {
        const bool jumping = this->IsProcessFunction(&MorphModule::ProcessJump);
        for (int32_t i = 0; i < kLevels; ++i) {
            if (!jumping || !SameBits(m_targetLevel[i], jumpTarget[i])) m_currentLevel[i] = jumpTarget[i];
        }
    }

    void StartPresetChange() {
        // A jump not yet settled has put its targets on the outputs once it
        // has run; before that (two changes at one clock) they hold the old values.
        const bool overridesJump =
            m_morphActive != 0 && m_jumpOnOutputs && this->IsProcessFunction(&MorphModule::ProcessJump);
        m_jumpOnOutputs = false;
        float jumpTarget[kLevels];
        std::memcpy(jumpTarget, m_targetLevel, sizeof jumpTarget);
        DecodePresetText(m_presetText[m_currentPreset], m_targetLevel);
        const uint32_t clock = this->SampleClock();
        int32_t status = PS_ONE_CHANGE;
        int32_t rampLength = 1;
        if (clock != 0) {
            switch (m_morphMode) {
            case kMorphJump: this->ChooseProcessFunction(&MorphModule::ProcessJump); break;
            case kMorphBlockRamp: this->ChooseProcessFunction(&MorphModule::ProcessBlockRamp); break;
            case kMorphSmooth:
                this->ChooseProcessFunction(&MorphModule::ProcessSmooth);
                status = PS_STREAMING;
                break;
            default: break;  // keeps the variant chosen before
            }
            SEPin* timePin = this->PinAt(MorphModule::SlotOf(kPins.morphTime));
            const float milliseconds = timePin ? timePin->CurrentSample() : 0.0f;
            rampLength = SaturatingTruncate(milliseconds * m_msFactor);
        }
        if (rampLength <= 1) {
            rampLength = 1;
            status = PS_ONE_CHANGE;
            this->ChooseProcessFunction(&MorphModule::ProcessJump);
        }
        if (overridesJump) StartFromJump(jumpTarget);
        for (int32_t i = 0; i < kLevels; ++i) {
            if (SameBits(m_targetLevel[i], m_currentLevel[i])) {
                m_levelStep[i] = 0.0f;
                continue;
            }
            m_morphActive = -1;
            m_levelStep[i] = (m_targetLevel[i] - m_currentLevel[i]) / static_cast<float>(rampLength);
            SendOutputStatus(i, clock, status);
        }
        if (m_morphActive == -1) {
            m_morphRemaining = rampLength;
            m_sleepCountdown.Restart();
        } else {
            m_morphRemaining = -1;  // nothing moves: every variant goes back to sleep
        }
    }

    // Pin variables.
    const char* m_presetText[Presets] = {};
    float* m_morphTime = nullptr;
    int16_t m_morphMode = 0;
    int16_t m_userPreset = 0;
    int16_t m_presetChangesGui = 0;
    int16_t m_highlightLevel = -1;
    float* m_outputs[kLevels] = {};

    float m_targetLevel[kLevels] = {};
    float m_currentLevel[kLevels] = {};
    float m_levelStep[kLevels] = {};
    SESleepCountdown m_sleepCountdown;  // restarts at the block size
    int32_t m_morphActive = 0;
    bool m_jumpOnOutputs = false;  // the running jump has written its targets
    int32_t m_currentPreset = 0;
    int32_t m_morphRemaining = 0;
    SEPin* m_outputPins[kLevels] = {};
    float m_msFactor = 0.0f;

public:
    // One table for every build: the preset count sets the "ES" run and the
    // preset lists, and a single preset leaves the preset-selection pins out.
    static constexpr SEPinRow<MorphModule> kPinTable[] = {
        {"ES", DR_INPUT, DT_STRING, nullptr, nullptr, IO_UI_AND_DSP | IO_UI_COMMUNICATION | IO_PRIVATE,
         SEBind<&MorphModule::m_presetText>, Presets},
        {"Morph Time(ms)", DR_INPUT, DT_FSAMPLE, "250.00", "5000,0,5000,0", 0, SEBind<&MorphModule::m_morphTime>},
        {"Morph Mode", DR_INPUT, DT_CHOICE, "0", "OFF,Smooth=2", 0, SEBind<&MorphModule::m_morphMode>},
        SEPinRowIf<MorphModule>(kChoosesPresets, {"User Preset", DR_INPUT, DT_CHOICE, "0",
                                                  NumberItemListText<1, Presets>(), 0,
                                                  SEBind<&MorphModule::m_userPreset>}),
        SEPinRowIf<MorphModule>(kChoosesPresets, {"Preset Changes GUI_Preset?", DR_INPUT, DT_CHOICE, "1", "OFF,ON",
                                                  0, SEBind<&MorphModule::m_presetChangesGui>}),
        {"Highlight Level #", DR_INPUT, DT_CHOICE, "-1", NumberItemListText<1, kLevels, kOffItem>(), IO_HOST_FLAG_4000,
         SEBind<&MorphModule::m_highlightLevel>},
        {"Level %0.0f", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&MorphModule::m_outputs>, kLevels,
         SERunLabel::Numbered},
        // The GUI pins.
        SEPinRowIf<MorphModule>(kChoosesPresets, {"User Preset (Edit/Display)", DR_INPUT, DT_CHOICE, nullptr,
                                                  NumberItemListText<1, Presets>(), IO_UI_COMMUNICATION}),
        SEPinRowIf<MorphModule>(kChoosesPresets, {"Copy From Preset#", DR_INPUT, DT_CHOICE, nullptr,
                                                  NumberItemListText<1, Presets, kOffItem>(), IO_UI_COMMUNICATION}),
        {"Level %0.0f", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION, {}, kLevels, SERunLabel::Numbered},
        {"Display Mode", DR_INPUT, DT_CHOICE, nullptr, "OFF=-1,Solid,Gap 1, Gap 2", IO_UI_COMMUNICATION},
        {"Edit Resolution", DR_INPUT, DT_CHOICE, nullptr, "Normal,High,Ultra", IO_UI_COMMUNICATION},
        {"Display Start Level #", DR_INPUT, DT_CHOICE, nullptr, NumberItemListText<1, kLevels>(), IO_UI_COMMUNICATION},
        {"# Levels Displayed", DR_INPUT, DT_CHOICE, nullptr, "1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16",
         IO_UI_COMMUNICATION},
        {"Highlight Mode", DR_INPUT, DT_CHOICE, nullptr, "OFF=-1,Level,Bar A,Bar B", IO_UI_COMMUNICATION},
        {"Background Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Background Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Background Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Level Bars Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Level Bars Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Level Bars Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Highlight Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Highlight Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Highlight Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"%0.0f Level Name", DR_SETTING, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION, {}, kLevels,
         SERunLabel::Numbered},
        {platform::kFxModeLabel, DR_INPUT, DT_CHOICE, nullptr, platform::kFxModeList, IO_UI_COMMUNICATION},
        {"Background Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Level Bars Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Text Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Highlight Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading X%", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Shading Y%", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
    };
    static_assert(SEPinCount(kPinTable) == kPins.count, "a row for every pin the build numbers");
    // The DSP-side pins come first, so each one's slot is its index; the GUI pins follow the outputs.
    static_assert(SEPinSlotOf(kPinTable, kPins.firstOutput + kLevels - 1) == kPins.firstOutput + kLevels - 1 &&
                      SEPinSlotOf(kPinTable, kPins.firstOutput + kLevels) == -1,
                  "slots equal pin indices");
};

}  // namespace strata
