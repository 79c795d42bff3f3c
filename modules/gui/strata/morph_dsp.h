// The morph bank's DSP object: follows one preset, chosen by "User Preset",
// reading its levels from the preset's "ES" text, and moves the 16 level
// outputs to them at once, in a ramp stepped once per block, or in a smooth
// per-sample ramp of "Morph Time(ms)". It sleeps a block after they settle.
#pragma once

#include <cstdint>
#include <cstring>

#include "float_to_int.h"
#include "morph_descriptor.h"
#include "morph_pins.h"
#include "morph_preset_text.h"
#include "se_plugin.h"

namespace strata {

template <int32_t Presets>
class MorphModule : public SEModule_base {
    static constexpr MorphPins kPins{Presets};

public:
    MorphModule(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        return DescribeMorphPin<Presets>(index, properties, [this](int32_t pin) { return VariableOf(pin); });
    }

    void OnStart() override {
        SEModule_base::OnStart();
        m_blockSize = CurrentBlockSize();
        m_msFactor = static_cast<float>(static_cast<double>(CurrentSampleRate()) * 0.01);
        for (int32_t i = 0; i < kLevels; ++i) {
            m_outputPins[i] = PinAt(kPins.firstOutput + i);
            m_currentLevel[i] = 0.0f;
            m_levelStep[i] = 0.0f;
        }
        m_morphActive = 0;
    }

    void OnPinStatus(SEPin* pin) override {
        const int32_t slot = pin->Index();  // equals the pin index for every DSP-side pin
        if (kPins.IsPresetText(slot)) {
            if (slot - kPins.firstPresetText == m_currentPreset) StartPresetChange();
        } else if (slot == kPins.userPreset) {
            const int32_t preset = m_userPreset;
            if (preset < 0 || preset >= Presets) return;
            m_currentPreset = preset;
            if (m_presetChangesGui != 0) SendToGui(preset, 0, nullptr);
            StartPresetChange();
        } else if (slot == kPins.highlightLevel) {
            SendToGui(HighlightMessage(m_highlightLevel), 0, nullptr);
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
            const uint32_t clock = SampleClock();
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
                if (m_morphRemaining == 0) FinishRamp(SampleClock() + static_cast<uint32_t>(ramped));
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
    void* VariableOf(int32_t pin) {
        if (kPins.IsPresetText(pin)) return &m_presetText[pin - kPins.firstPresetText];
        if (kPins.IsOutput(pin)) return &m_outputs[pin - kPins.firstOutput];
        if (pin == kPins.morphTime) return &m_morphTime;
        if (pin == kPins.morphMode) return &m_morphMode;
        if (pin == kPins.userPreset) return &m_userPreset;
        if (pin == kPins.presetChangesGui) return &m_presetChangesGui;
        if (pin == kPins.highlightLevel) return &m_highlightLevel;
        return nullptr;
    }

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
        m_sleepCountdown = m_sleepCountdown > sampleFrames ? m_sleepCountdown - sampleFrames : 0;
        if (m_sleepCountdown > 0) return false;
        HostRequest(DSPREQ_SLEEP, 0, 0, nullptr, 0.0f);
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
        const bool jumping = IsProcessFunction(&MorphModule::ProcessJump);
        for (int32_t i = 0; i < kLevels; ++i) {
            if (!jumping || !SameBits(m_targetLevel[i], jumpTarget[i])) m_currentLevel[i] = jumpTarget[i];
        }
    }

    void StartPresetChange() {
        // A jump not yet settled has put its targets on the outputs once it
        // has run; before that (two changes at one clock) they hold the old values.
        const bool overridesJump =
            m_morphActive != 0 && m_jumpOnOutputs && IsProcessFunction(&MorphModule::ProcessJump);
        m_jumpOnOutputs = false;
        float jumpTarget[kLevels];
        std::memcpy(jumpTarget, m_targetLevel, sizeof jumpTarget);
        DecodePresetText(m_presetText[m_currentPreset], m_targetLevel);
        const uint32_t clock = SampleClock();
        int32_t status = PS_ONE_CHANGE;
        int32_t rampLength = 1;
        if (clock != 0) {
            switch (m_morphMode) {
            case kMorphJump: ChooseProcessFunction(&MorphModule::ProcessJump); break;
            case kMorphBlockRamp: ChooseProcessFunction(&MorphModule::ProcessBlockRamp); break;
            case kMorphSmooth:
                ChooseProcessFunction(&MorphModule::ProcessSmooth);
                status = PS_STREAMING;
                break;
            default: break;  // keeps the variant chosen before
            }
            SEPin* timePin = PinAt(kPins.morphTime);
            const float milliseconds = timePin ? timePin->CurrentSample() : 0.0f;
            rampLength = SaturatingTruncate(milliseconds * m_msFactor);
        }
        if (rampLength <= 1) {
            rampLength = 1;
            status = PS_ONE_CHANGE;
            ChooseProcessFunction(&MorphModule::ProcessJump);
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
            m_sleepCountdown = m_blockSize;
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
    int32_t m_blockSize = 0;
    int32_t m_sleepCountdown = 0;
    int32_t m_morphActive = 0;
    bool m_jumpOnOutputs = false;  // the running jump has written its targets
    int32_t m_currentPreset = 0;
    int32_t m_morphRemaining = 0;
    SEPin* m_outputPins[kLevels] = {};
    float m_msFactor = 0.0f;
};

}  // namespace strata
