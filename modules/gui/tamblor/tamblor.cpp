// QV_GUI_Tamblor: a double-click reset for a GUI control wired to its
// "Mouse Down" and "Animation" pins, and three trigger inputs that
// randomise the control's value, reset it, or memorise it as the reset value.
#include <cstring>

#include "gui_random.h"
#include "gui/own_writes.h"
#include "kernel/tick_count.h"
#include "se_plugin.h"
#include "se_sleeping_module.h"
#include "tamblor_pins.h"

namespace tamblor {
namespace {

// DSP to GUI: one per rising trigger edge, the trigger's place (random, reset, memorise) + 1.
enum : int32_t {
    kRandomMessage = 1,
    kResetMessage = 2,
    kMemoriseMessage = 3,
};

constexpr int32_t kDefaultDoubleClickMs = 200;

// One generator for every instance in the process.
gui_common::GuiRandom& TamblorRandom() {
    static gui_common::GuiRandom random(gui_common::kResetRandomWords);
    return random;
}

// A trigger is low at 0 or below, judged by the sign bit, so -0.0 is low.
bool IsLow(float level) {
    int32_t bits;
    std::memcpy(&bits, &level, sizeof bits);
    return bits <= 0;
}

class Module : public SESleepingModule<Module> {
public:
    using SESleepingModule::SESleepingModule;

    void OnStart() override {
        SESleepingModule::OnStart();
        for (float& level : m_triggerLevel) level = 0.0f;
    }

    // Every status event of a trigger input compares the sample at its time
    // with the one seen at the previous event.
    void OnPinStatus(SEPin* pin) override {
        const int32_t trigger = pin->Index() - SlotOf(kRandomTriggerPin);
        if (trigger < 0 || trigger >= kTriggerCount) return;
        const float level = pin->CurrentSample();
        if (IsLow(m_triggerLevel[trigger]) && level > 0.0f) SendToGui(trigger + 1, 0, nullptr);
        m_triggerLevel[trigger] = level;
    }

private:
    float* m_randomTrigger = nullptr;
    float* m_resetTrigger = nullptr;
    float* m_memoriseTrigger = nullptr;
    float m_triggerLevel[kTriggerCount] = {};  // random, reset, memorise

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Random Trigger (button)", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0, SEBind<&Module::m_randomTrigger>},
        {"Reset Trigger (button)", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0, SEBind<&Module::m_resetTrigger>},
        {"Memorise Setting->Reset (button)", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0,
         SEBind<&Module::m_memoriseTrigger>},
        {"Reset Value", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_PATCH_STORE | IO_UI_COMMUNICATION},
        {"DblClick Time(ms)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Mouse Down", DR_OUT, DT_SWITCH, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Animation", DR_OUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
    static_assert(SlotOf(kMemoriseTriggerPin) - SlotOf(kRandomTriggerPin) + 1 == kTriggerCount,
                  "the triggers' slots follow each other");
};

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}

    void OnGuiStart(bool restored) override {
        SEGUI_base::OnGuiStart(restored);
        TamblorRandom().Seed();
        {
            platform::OwnWrites::Scope initialising(m_ignorePinChanges);
            m_animationValue = PinRef(kAnimationPin)->ReadFloat();
            m_resetValue = PinRef(kResetValuePin)->ReadFloat();
            m_doubleClickMs = PinRef(kDoubleClickTimePin)->ReadInt();
            if (m_doubleClickMs == 0) {
                m_doubleClickMs = kDefaultDoubleClickMs;
                PinRef(kDoubleClickTimePin)->WriteInt(kDefaultDoubleClickMs);
            }
        }
        m_lastPressTick = 0;
    }

    void OnDspMessage(int32_t value, int32_t, void*) override {
        switch (value) {
        case kMemoriseMessage: {
            platform::OwnWrites::Scope answering(m_ignorePinChanges);
            m_resetValue = m_animationValue;
            PinRef(kResetValuePin)->WriteFloat(m_resetValue);
            break;
        }
        case kResetMessage:
            SetAnimation(m_resetValue);
            break;
        case kRandomMessage:
            SetAnimation(TamblorRandom().Next());
            break;
        default:
            break;
        }
    }

    void OnGuiPinChanged(SEGuiPinRef* pin) override {
        if (m_ignorePinChanges.Active()) return;
        switch (pin->index) {
        case kResetValuePin:
            m_resetValue = pin->ReadFloat();
            break;
        case kDoubleClickTimePin:
            m_doubleClickMs = pin->ReadInt();  // 0 or less: no press is a double-click
            break;
        case kAnimationPin:
            m_animationValue = pin->ReadFloat();
            break;
        case kMouseDownPin:
            if (pin->ReadInt() != 0) OnPress();
            break;
        default:
            break;
        }
    }

private:
    // Every press starts a new interval, whether or not it was a double-click.
    void OnPress() {
        const uint32_t now = platform::TickCount();
        if (static_cast<int32_t>(now - m_lastPressTick) < m_doubleClickMs) {
            m_animationValue = m_resetValue;
            PinRef(kAnimationPin)->WriteFloat(m_animationValue);
        }
        m_lastPressTick = now;
    }

    void SetAnimation(float value) {
        platform::OwnWrites::Scope answering(m_ignorePinChanges);
        m_animationValue = value;
        PinRef(kAnimationPin)->WriteFloat(value);
    }

    platform::OwnWrites m_ignorePinChanges;
    uint32_t m_lastPressTick = 0;
    int32_t m_doubleClickMs = 0;
    float m_animationValue = 0.0f;
    float m_resetValue = 0.0f;
};

constexpr SEModuleFacts kFacts = {"QV_GUI_Tamblor", "GUI_Tamblor_QV2010",
                                  "GUI Tamblor\n"
                                  "Ver:3.00",
                                  SDK_VERSION_2240};

}  // namespace
}  // namespace tamblor

SE_DECLARE_PLUGIN(tamblor::kFacts, tamblor::Module, tamblor::GuiModule)
