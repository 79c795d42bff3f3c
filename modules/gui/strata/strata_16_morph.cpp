// QV_GUI_Ext_Strata_16_Morph: the morph bank with one preset.
#include "morph_dsp.h"
#include "morph_gui.h"

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    strata::FillMorphDescriptor(descriptor, {"QV_GUI_Ext_Strata_16_Morph", "GUI_Ext_Strata_16_Morph_QV2008"});
}

SE_DECLARE_PLUGIN(strata::MorphModule<1>, strata::MorphGui<1>)
