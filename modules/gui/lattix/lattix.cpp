// QV_GUI_Lattix_x8: a row of 64 on/off switches with 8 presets, set with the
// mouse on the GUI and held on 64 audio outputs.
#include "lattix_dsp.h"
#include "lattix_gui.h"
#include "se_plugin.h"

using lattix::GuiModule;
using lattix::Module;

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "QV_GUI_Lattix_x8";
    descriptor->uniqueId = "GUI_Lattix_64_x8_QV2012";
    descriptor->aboutText =
        "Lattix\n"
        "Ver:3.01\n"
        "\n"
        "Randomise: Shift+Ctrl+LeftMouse randomises all switches";
    descriptor->moduleFlags = MODULE_FLAG_40 | MODULE_FLAG_200;
    descriptor->guiFlags = GUI_FLAG_DRAWS | GUI_FLAG_100;
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(Module, GuiModule)
