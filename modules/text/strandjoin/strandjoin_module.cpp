// xq_Strandjoin16: keeps one joined text and sixteen pieces in step. All the
// work is in the GUI object; the DSP object only sleeps.
#include "se_plugin.h"
#include "strandjoin_gui.h"
#include "strandjoin_pins.h"
#include "text_pieces.h"

namespace {

constexpr int32_t kGuiPin = IO_UI_COMMUNICATION;

class Module : public SEModule<Module> {
public:
    using SEModule::SEModule;

    // The xq_ order: the sleeping process first, then the base pin set-up.
    void OnStart() override {
        ChooseProcessFunction(&SEModule_base::SleepProcess);
        SEModule_base::OnStart();
    }

    static constexpr SEPinRow<Module> kPinTable[] = {
        {"16x", DR_INPUT, DT_STRING, nullptr, nullptr, kGuiPin | IO_HOST_FLAG_4},
        {"Seperator", DR_INPUT, DT_STRING, nullptr, nullptr, kGuiPin},
        {"Input", DR_OUT, DT_STRING, nullptr, nullptr, kGuiPin | IO_HOST_FLAG_4, {}, kPieceCount},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
    static_assert(kPinCount == kFirstPiecePin + kPieceCount, "a piece pin per piece");
};

constexpr SEModuleFacts kFacts = {
    "xq_Strandjoin16", "xq_Strandjoin16",
    "Join (and Split into) 16 text strings using seperator value\n-->seperator = *\n--a)hello\n--b)world\n"
    "--c)!!!\n<-->\n-->output = hello*world*!!!****(etc)",
    SDK_VERSION_2230, MODULE_FLAG_200, GUI_FLAG_100};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module, GuiModule)
