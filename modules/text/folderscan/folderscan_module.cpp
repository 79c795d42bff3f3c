// ZT_Folderscan1: the files of one folder as the item list of a choice pin,
// with the chosen file's full path and index. The GUI object does all the
// work; the DSP object binds no pins and sleeps.
#include "folderscan_gui.h"
#include "folderscan_pins.h"
#include "se_plugin.h"
#include "se_sleeping_module.h"
#include "zt_facts.h"

namespace folderscan {
namespace {

constexpr int32_t kGuiPin = IO_UI_COMMUNICATION;
constexpr int32_t kStoredGuiPin = IO_UI_COMMUNICATION | IO_PATCH_STORE;

class Module : public SESleepingModule<Module> {
public:
    using SESleepingModule::SESleepingModule;

    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Selection", DR_INPUT, DT_CHOICE, nullptr, nullptr, kStoredGuiPin},
        {"Directory", DR_OUT, DT_STRING, nullptr, nullptr, kStoredGuiPin},
        {"File Extension", DR_INPUT, DT_STRING, ".wav", nullptr, kGuiPin},
        {"Path\\Filename", DR_INPUT, DT_STRING, nullptr, nullptr, kGuiPin},
        {"Path\\Filename", DR_OUT, DT_STRING, nullptr, nullptr, kGuiPin},
        {"Index", DR_OUT, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Scroll Max", DR_INPUT, DT_FLOAT32, nullptr, nullptr, kGuiPin},
        {"Hide File Ext", DR_SETTING, DT_SWITCH, nullptr, nullptr, kGuiPin},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

constexpr char kName[] = "ZT_Folderscan1";
constexpr char kVersion[] = "1.0.3";
constexpr size_t kIdentifierBufferSize = 250;
constexpr SEModuleFacts kFacts =
    ZtModuleFacts<kName, kVersion, kIdentifierBufferSize>("ZT_Folderscan1 module v1.0.3");

}  // namespace
}  // namespace folderscan

SE_DECLARE_PLUGIN(folderscan::kFacts, folderscan::Module, folderscan::GuiModule)
