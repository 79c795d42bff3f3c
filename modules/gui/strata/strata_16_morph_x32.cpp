// QV_GUI_Ext_Strata_16_Morph_x32: the morph bank with 32 presets.
#include "morph_dsp.h"
#include "morph_gui.h"

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    strata::FillMorphDescriptor(descriptor, {"QV_GUI_Ext_Strata_16_Morph_x32", "GUI_Ext_Strata_16_Morph_x32_QV2008"});
}

SE_DECLARE_PLUGIN(strata::MorphModule<32>, strata::MorphGui<32>)
