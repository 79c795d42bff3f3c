// ZT_Folderscan1: the files of one folder as the item list of a choice pin,
// with the chosen file's full path and index. The GUI object does all the
// work; the DSP object binds no pins and sleeps.
#include "folderscan_gui.h"
#include "folderscan_pins.h"
#include "se_plugin.h"
#include "zt_descriptor.h"
#include "zt_sleeping_module.h"

namespace folderscan {
namespace {

constexpr int32_t kGuiPin = IO_UI_COMMUNICATION;
constexpr int32_t kStoredGuiPin = IO_UI_COMMUNICATION | IO_PATCH_STORE;

const ZtPinRow kPins[kPinCount] = {
    {"Selection", DR_INPUT, DT_CHOICE, kStoredGuiPin, nullptr, nullptr},
    {"Directory", DR_OUT, DT_STRING, kStoredGuiPin, nullptr, nullptr},
    {"File Extension", DR_INPUT, DT_STRING, kGuiPin, ".wav", nullptr},
    {"Path\\Filename", DR_INPUT, DT_STRING, kGuiPin, nullptr, nullptr},
    {"Path\\Filename", DR_OUT, DT_STRING, kGuiPin, nullptr, nullptr},
    {"Index", DR_OUT, DT_INT32, kGuiPin, nullptr, nullptr},
    {"Scroll Max", DR_INPUT, DT_FLOAT32, kGuiPin, nullptr, nullptr},
    {"Hide File Ext", DR_SETTING, DT_SWITCH, kGuiPin, nullptr, nullptr},
};

class Module : public ZtSleepingModule<kPinCount> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : ZtSleepingModule(callback, hostReserved, kPins) {}
};

constexpr size_t kIdentifierBufferSize = 250;

}  // namespace
}  // namespace folderscan

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    static char identifier[folderscan::kIdentifierBufferSize];
    FillZtDescriptor(descriptor, {"ZT_Folderscan1", "1.0.3", "ZT_Folderscan1 module v1.0.3"}, identifier,
                     sizeof identifier);
}

SE_DECLARE_PLUGIN(folderscan::Module, folderscan::GuiModule)
