// ZT_Beaconrow_B: a float table of 351 columns shared by name between
// instances, in this process or another. The GUI object does all the work;
// the DSP object binds no pins and sleeps.
#include "beaconrow_gui.h"
#include "beaconrow_pins.h"
#include "se_plugin.h"
#include "zt_descriptor.h"
#include "zt_sleeping_module.h"

namespace beaconrow {
namespace {

constexpr int32_t kGuiPin = IO_UI_COMMUNICATION;

const ZtPinRow kPins[kPinCount] = {
    {"Index", DR_INPUT, DT_FLOAT32, kGuiPin, nullptr, nullptr},
    {"Control#", DR_INPUT, DT_CHOICE, kGuiPin, nullptr, "range:0,350"},
    {"Value", DR_OUT, DT_FLOAT32, kGuiPin, nullptr, nullptr},
    {"Array Size", DR_SETTING, DT_INT32, kGuiPin, nullptr, nullptr},
    {"Shared Memory ID", DR_SETTING, DT_STRING, kGuiPin, nullptr, nullptr},
};

class Module : public ZtSleepingModule<kPinCount> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : ZtSleepingModule(callback, hostReserved, kPins) {}
};

constexpr size_t kIdentifierBufferSize = 128;

}  // namespace
}  // namespace beaconrow

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    static char identifier[beaconrow::kIdentifierBufferSize];
    FillZtDescriptor(descriptor, {"ZT_Beaconrow_B", "1.0", "ZT_Beaconrow_B module v1.0"}, identifier,
                     sizeof identifier);
}

SE_DECLARE_PLUGIN(beaconrow::Module, beaconrow::GuiModule)
