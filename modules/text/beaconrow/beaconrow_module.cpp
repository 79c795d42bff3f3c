// ZT_Beaconrow_B: a float table of 351 columns shared by name between
// instances, in this process or another. The GUI object does all the work;
// the DSP object binds no pins and sleeps.
#include "beaconrow_gui.h"
#include "beaconrow_pins.h"
#include "se_plugin.h"
#include "se_sleeping_module.h"
#include "zt_facts.h"

namespace beaconrow {
namespace {

constexpr int32_t kGuiPin = IO_UI_COMMUNICATION;

class Module : public SESleepingModule<Module> {
public:
    using SESleepingModule::SESleepingModule;

    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Index", DR_INPUT, DT_FLOAT32, nullptr, nullptr, kGuiPin},
        {"Control#", DR_INPUT, DT_CHOICE, nullptr, "range:0,350", kGuiPin},
        {"Value", DR_OUT, DT_FLOAT32, nullptr, nullptr, kGuiPin},
        {"Array Size", DR_SETTING, DT_INT32, nullptr, nullptr, kGuiPin},
        {"Shared Memory ID", DR_SETTING, DT_STRING, nullptr, nullptr, kGuiPin},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

constexpr char kName[] = "ZT_Beaconrow_B";
constexpr char kVersion[] = "1.0";
constexpr size_t kIdentifierBufferSize = 128;
constexpr SEModuleFacts kFacts =
    ZtModuleFacts<kName, kVersion, kIdentifierBufferSize>("ZT_Beaconrow_B module v1.0");

}  // namespace
}  // namespace beaconrow

SE_DECLARE_PLUGIN(beaconrow::kFacts, beaconrow::Module, beaconrow::GuiModule)
