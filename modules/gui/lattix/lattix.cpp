// QV_GUI_Lattix_x8: a row of 64 on/off switches with 8 presets, set with the
// mouse on the GUI and held on 64 audio outputs.
#include "lattix_dsp.h"
#include "lattix_gui.h"
#include "se_plugin.h"

namespace {

constexpr SEModuleFacts kFacts = {"QV_GUI_Lattix_x8", "GUI_Lattix_64_x8_QV2012",
                                  "Lattix\n"
                                  "Ver:3.01\n"
                                  "\n"
                                  "Randomise: Shift+Ctrl+LeftMouse randomises all switches",
                                  SDK_VERSION_2240, MODULE_FLAG_40 | MODULE_FLAG_200, GUI_FLAG_DRAWS | GUI_FLAG_100};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, lattix::Module, lattix::GuiModule)
