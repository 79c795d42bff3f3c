// QV_GUI_Ext_Strata_16_Morph_x8: the morph bank with 8 presets.
#include "morph_dsp.h"
#include "morph_facts.h"
#include "morph_gui.h"

namespace {
// Binds a DSP class and a GUI class, both instantiated for 8 presets, to one facts record built at
// compile time.
constexpr SEModuleFacts kFacts = strata::MorphFacts("QV_GUI_Ext_Strata_16_Morph_x8",
                                                    "GUI_Ext_Strata_16_Morph_x8_QV2008");
}  // namespace

SE_DECLARE_PLUGIN(kFacts, strata::MorphModule<8>, strata::MorphGui<8>)
