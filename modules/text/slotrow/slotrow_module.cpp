// ZT_Slotrow-Text: up to 500 texts kept as one stored text, with each patch
// or once for all patches. The GUI object does all the work; the DSP object
// binds no pins and sleeps.
#include "se_plugin.h"
#include "slotrow_gui.h"
#include "slotrow_pins.h"
#include "zt_descriptor.h"
#include "zt_sleeping_module.h"

namespace slotrow {
namespace {

constexpr int32_t kGuiPin = IO_UI_COMMUNICATION;
constexpr int32_t kPatchStorePin = IO_HOST_FLAG_20000 | IO_PATCH_STORE | IO_UI_COMMUNICATION | IO_PRIVATE;

const ZtPinRow kPins[kPinCount] = {
    {"Input", DR_INPUT, DT_STRING, kPatchStorePin | IO_GLOBAL_STORE, nullptr, nullptr},
    {"Input", DR_INPUT, DT_STRING, kPatchStorePin, nullptr, nullptr},
    {"Input", DR_INPUT, DT_STRING, kGuiPin, nullptr, nullptr},
    {"Read Index", DR_INPUT, DT_FLOAT32, kGuiPin, nullptr, nullptr},
    {"Write Index", DR_INPUT, DT_FLOAT32, kGuiPin, nullptr, nullptr},
    {"Write", DR_INPUT, DT_SWITCH, kGuiPin, nullptr, nullptr},
    {"Clear", DR_INPUT, DT_SWITCH, kGuiPin, nullptr, nullptr},
    {"Output", DR_INPUT, DT_STRING, kGuiPin, nullptr, nullptr},
    {"Output", DR_OUT, DT_STRING, kGuiPin, nullptr, nullptr},
    {"Mode", DR_SETTING, DT_CHOICE, kGuiPin, nullptr, "Global,Per Patch"},
};

class Module : public ZtSleepingModule<kPinCount> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : ZtSleepingModule(callback, hostReserved, kPins) {}
};

constexpr size_t kIdentifierBufferSize = 128;

}  // namespace
}  // namespace slotrow

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    static char identifier[slotrow::kIdentifierBufferSize];
    FillZtDescriptor(descriptor, {"ZT_Slotrow-Text", "1.0", "ZT_Slotrow-Text module v1.0.1"}, identifier,
                     sizeof identifier);
}

SE_DECLARE_PLUGIN(slotrow::Module, slotrow::GuiModule)
