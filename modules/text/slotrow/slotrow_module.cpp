// ZT_Slotrow-Text: up to 500 texts kept as one stored text, with each patch
// or once for all patches. The GUI object does all the work; the DSP object
// binds no pins and sleeps.
#include "se_plugin.h"
#include "se_sleeping_module.h"
#include "slotrow_gui.h"
#include "slotrow_pins.h"
#include "zt_facts.h"

namespace slotrow {
namespace {

constexpr int32_t kGuiPin = IO_UI_COMMUNICATION;
constexpr int32_t kPatchStorePin = IO_HOST_FLAG_20000 | IO_PATCH_STORE | IO_UI_COMMUNICATION | IO_PRIVATE;

class Module : public SESleepingModule<Module> {
public:
    using SESleepingModule::SESleepingModule;

    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Input", DR_INPUT, DT_STRING, nullptr, nullptr, kPatchStorePin | IO_GLOBAL_STORE},
        {"Input", DR_INPUT, DT_STRING, nullptr, nullptr, kPatchStorePin},
        {"Input", DR_INPUT, DT_STRING, nullptr, nullptr, kGuiPin},
        {"Read Index", DR_INPUT, DT_FLOAT32, nullptr, nullptr, kGuiPin},
        {"Write Index", DR_INPUT, DT_FLOAT32, nullptr, nullptr, kGuiPin},
        {"Write", DR_INPUT, DT_SWITCH, nullptr, nullptr, kGuiPin},
        {"Clear", DR_INPUT, DT_SWITCH, nullptr, nullptr, kGuiPin},
        {"Output", DR_INPUT, DT_STRING, nullptr, nullptr, kGuiPin},
        {"Output", DR_OUT, DT_STRING, nullptr, nullptr, kGuiPin},
        {"Mode", DR_SETTING, DT_CHOICE, nullptr, "Global,Per Patch", kGuiPin},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

constexpr char kName[] = "ZT_Slotrow-Text";
constexpr char kVersion[] = "1.0";
constexpr size_t kIdentifierBufferSize = 128;
// The about text's version is the module's release, a step past the identifier's.
constexpr SEModuleFacts kFacts =
    ZtModuleFacts<kName, kVersion, kIdentifierBufferSize>("ZT_Slotrow-Text module v1.0.1");

}  // namespace
}  // namespace slotrow

SE_DECLARE_PLUGIN(slotrow::kFacts, slotrow::Module, slotrow::GuiModule)
