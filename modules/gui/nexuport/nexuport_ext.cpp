// QV_Nexuport_Ext: the type hub with two outputs per type.
#include "type_hub.h"

namespace {

struct ExtendedHub {
    static constexpr int32_t kOutputsPerType = 2;
};

constexpr SEModuleFacts kFacts = {"QV_Nexuport_Ext", "GUI_Nexuport_Extended_QV2009", type_hub::kAboutText,
                                  SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, type_hub::Module<ExtendedHub>, type_hub::GuiModule<ExtendedHub>)
