// QV_GUI_Tamblor: a double-click reset for a GUI control wired to its
// "Mouse Down" and "Animation" pins, and three trigger inputs that
// randomise the control's value, reset it, or memorise it as the reset value.
#include <cstring>

#include "gui_random.h"
#include "gui/own_writes.h"
#include "kernel/tick_count.h"
#include "se_plugin.h"

namespace {

constexpr int32_t kTriggerCount = 3;  // random, reset, memorise: slots 0-2

enum : int32_t {
    kResetValuePin = 3,
    kDoubleClickTimePin = 4,
    kMouseDownPin = 5,
    kAnimationPin = 6,
};

// DSP to GUI: one per rising trigger edge, the trigger's slot + 1.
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

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        static const char* const triggerLabels[kTriggerCount] = {
            "Random Trigger (button)", "Reset Trigger (button)", "Memorise Setting->Reset (button)"};
        if (index >= 0 && index < kTriggerCount) {
            properties->variable = &m_triggers[index];
            properties->direction = DR_INPUT;
            properties->datatype = DT_FSAMPLE;
            properties->label = triggerLabels[index];
            properties->initialText = "0";
            return true;
        }
        switch (index) {
        case kResetValuePin:
            properties->direction = DR_INPUT;
            properties->datatype = DT_FLOAT32;
            properties->label = "Reset Value";
            properties->flags = IO_PATCH_STORE | IO_UI_COMMUNICATION;
            return true;
        case kDoubleClickTimePin:
            properties->direction = DR_INPUT;
            properties->datatype = DT_INT32;
            properties->label = "DblClick Time(ms)";
            properties->flags = IO_UI_COMMUNICATION;
            return true;
        case kMouseDownPin:
            properties->direction = DR_OUT;
            properties->datatype = DT_SWITCH;
            properties->label = "Mouse Down";
            properties->flags = IO_UI_COMMUNICATION;
            return true;
        case kAnimationPin:
            properties->direction = DR_OUT;
            properties->datatype = DT_FLOAT32;
            properties->label = "Animation";
            properties->flags = IO_UI_COMMUNICATION;
            return true;
        default:
            return false;
        }
    }

    void OnStart() override {
        SEModule_base::OnStart();
        ChooseProcessFunction(&SEModule_base::SleepProcess);
        for (float& level : m_triggerLevel) level = 0.0f;
    }

    // Every status event of a trigger input compares the sample at its time
    // with the one seen at the previous event.
    void OnPinStatus(SEPin* pin) override {
        const int32_t slot = pin->Index();
        if (slot < 0 || slot >= kTriggerCount) return;
        const float level = pin->CurrentSample();
        if (IsLow(m_triggerLevel[slot]) && level > 0.0f) SendToGui(slot + 1, 0, nullptr);
        m_triggerLevel[slot] = level;
    }

private:
    float* m_triggers[kTriggerCount] = {};
    float m_triggerLevel[kTriggerCount] = {};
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

}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "QV_GUI_Tamblor";
    descriptor->uniqueId = "GUI_Tamblor_QV2010";
    descriptor->aboutText =
        "GUI Tamblor\n"
        "Ver:3.00";
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(Module, GuiModule)
