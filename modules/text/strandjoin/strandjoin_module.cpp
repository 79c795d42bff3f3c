// xq_Strandjoin16: keeps one joined text and sixteen pieces in step. All the
// work is in the GUI object; the DSP object only sleeps.
#include "se_plugin.h"
#include "strandjoin_gui.h"
#include "strandjoin_pins.h"

namespace {

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        if (index < 0 || index >= kPinCount) return false;
        properties->datatype = DT_STRING;
        if (index == kJoinedPin) {
            properties->direction = DR_INPUT;
            properties->label = "16x";
            properties->flags = IO_UI_COMMUNICATION | IO_HOST_FLAG_4;
        } else if (index == kSeparatorPin) {
            properties->direction = DR_INPUT;
            properties->label = "Seperator";
            properties->flags = IO_UI_COMMUNICATION;
        } else {
            properties->direction = DR_OUT;
            properties->label = "Input";
            properties->flags = IO_UI_COMMUNICATION | IO_HOST_FLAG_4;
        }
        return true;
    }

    void OnStart() override {
        ChooseProcessFunction(&SEModule_base::SleepProcess);
        SEModule_base::OnStart();
    }
};

}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "xq_Strandjoin16";
    descriptor->uniqueId = "xq_Strandjoin16";
    descriptor->aboutText =
        "Join (and Split into) 16 text strings using seperator value\n-->seperator = *\n--a)hello\n--b)world\n"
        "--c)!!!\n<-->\n-->output = hello*world*!!!****(etc)";
    descriptor->moduleFlags = MODULE_FLAG_200;
    descriptor->guiFlags = GUI_FLAG_100;
    descriptor->sdkVersion = SDK_VERSION_2230;
}

SE_DECLARE_PLUGIN(Module, StrandjoinGui)
