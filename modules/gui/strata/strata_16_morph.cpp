// QV_GUI_Ext_Strata_16_Morph: the morph bank with one preset.
#include "morph_dsp.h"
#include "morph_facts.h"
#include "morph_gui.h"

namespace {
constexpr SEModuleFacts kFacts = strata::MorphFacts("QV_GUI_Ext_Strata_16_Morph",
                                                    "GUI_Ext_Strata_16_Morph_QV2008");
}  // namespace

SE_DECLARE_PLUGIN(kFacts, strata::MorphModule<1>, strata::MorphGui<1>)
