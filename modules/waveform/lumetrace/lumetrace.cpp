// QV_Lumetrace2_GUI: shows the waveform of a WAV file, or of a section of
// it, on its panel. The DSP object decides what to load and show; the GUI
// object loads, converts and paints.
#include "display_dsp.h"
#include "display_gui.h"
#include "se_plugin.h"

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "QV_Lumetrace2_GUI";
    descriptor->uniqueId = "Lumetrace2_GUI_QV2008";
    descriptor->aboutText =
        "Lumetrace_2\nVer:2.90\n\nDisplays Sample waves or Sections of samples\n\n"
        "*Note: The Display only updates when 'Playing' in SE";
    descriptor->moduleFlags = MODULE_FLAG_40;
    descriptor->guiFlags = GUI_FLAG_DRAWS | GUI_FLAG_100;
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(lumetrace::Module, lumetrace::GuiModule)
