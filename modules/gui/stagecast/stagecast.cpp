// QV_Stagecast#: carries a selection number chosen on the DSP side to a GUI
// pin, so that one choice can select what is played and what is shown.
#include "se_item_list.h"
#include "se_plugin.h"

namespace {

enum : int32_t { kSelectionPin = 0, kShownPin = 1 };
enum : int32_t { kSelectionSlot = 0 };
constexpr int32_t kItems = 128;

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        switch (index) {
        case kSelectionPin:
            properties->variable = &m_selection;
            properties->direction = DR_INPUT;
            properties->datatype = DT_CHOICE;
            properties->label = "Envelope # / Sample #";
            properties->initialText = "0";
            properties->extraText = NumberItemListText<1, kItems>();  // item values 0 to 127
            properties->flags = IO_HOST_FLAG_4000;
            return true;
        case kShownPin:
            properties->direction = DR_OUT;
            properties->datatype = DT_CHOICE;
            properties->label = "Envelope # / Sample #";
            properties->flags = IO_UI_COMMUNICATION;
            return true;
        default:
            return false;
        }
    }

    void OnStart() override {
        SEModule_base::OnStart();
        ChooseProcessFunction(&SEModule_base::SleepProcess);
    }

    void OnPinStatus(SEPin* pin) override {
        if (pin->Index() == kSelectionSlot) SendToGui(static_cast<int32_t>(m_selection), 0, nullptr);
    }

private:
    int16_t m_selection = 0;
};

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}

    void OnDspMessage(int32_t value, int32_t, void*) override { PinRef(kShownPin)->WriteInt(value); }
};

}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "QV_Stagecast#";
    descriptor->uniqueId = "Stagecast#_QV2007";
    descriptor->aboutText = "Stagecast\nVer:2.90\n\nAllows you to select Envelope and Display by one option";
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(Module, GuiModule)
