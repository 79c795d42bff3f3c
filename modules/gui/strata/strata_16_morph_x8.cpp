// QV_GUI_Ext_Strata_16_Morph_x8: the morph bank with 8 presets.
#include "morph_dsp.h"
#include "morph_gui.h"

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    strata::FillMorphDescriptor(descriptor, {"QV_GUI_Ext_Strata_16_Morph_x8", "GUI_Ext_Strata_16_Morph_x8_QV2008"});
}

SE_DECLARE_PLUGIN(strata::MorphModule<8>, strata::MorphGui<8>)
