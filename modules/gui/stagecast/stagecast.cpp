// QV_Stagecast#: carries a selection number chosen on the DSP side to a GUI
// pin, so that one choice can select what is played and what is shown.
#include "se_item_list.h"
#include "se_plugin.h"
#include "se_sleeping_module.h"
#include "stagecast_pins.h"

namespace stagecast {
namespace {

constexpr int32_t kItems = 128;

class Module : public SESleepingModule<Module> {
public:
    using SESleepingModule::SESleepingModule;

    void OnPinStatus(SEPin* pin) override {
        if (pin->Index() == SlotOf(kSelectionPin)) SendToGui(static_cast<int32_t>(m_selection), 0, nullptr);
    }

private:
    int16_t m_selection = 0;

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        // item values 0 to 127
        {"Envelope # / Sample #", DR_INPUT, DT_CHOICE, "0", NumberItemListText<1, kItems>(), IO_HOST_FLAG_4000,
         SEBind<&Module::m_selection>},
        {"Envelope # / Sample #", DR_OUT, DT_CHOICE, nullptr, nullptr, IO_UI_COMMUNICATION},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}

    void OnDspMessage(int32_t value, int32_t, void*) override { PinRef(kShownPin)->WriteInt(value); }
};

constexpr SEModuleFacts kFacts = {"QV_Stagecast#", "Stagecast#_QV2007",
                                  "Stagecast\nVer:2.90\n\nAllows you to select Envelope and Display by one option",
                                  SDK_VERSION_2240};

}  // namespace
}  // namespace stagecast

SE_DECLARE_PLUGIN(stagecast::kFacts, stagecast::Module, stagecast::GuiModule)
