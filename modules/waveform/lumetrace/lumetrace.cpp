// QV_Lumetrace2_GUI: shows the waveform of a WAV file, or of a section of
// it, on its panel. The DSP object decides what to load and show; the GUI
// object loads, converts and paints.
#include "display_dsp.h"
#include "display_gui.h"
#include "se_plugin.h"

namespace {

constexpr SEModuleFacts kFacts = {
    "QV_Lumetrace2_GUI", "Lumetrace2_GUI_QV2008",
    "Lumetrace_2\nVer:2.90\n\nDisplays Sample waves or Sections of samples\n\n"
    "*Note: The Display only updates when 'Playing' in SE",
    SDK_VERSION_2240, MODULE_FLAG_40, GUI_FLAG_DRAWS | GUI_FLAG_100};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, lumetrace::Module, lumetrace::GuiModule)
