// QV_Nexuport: the type hub with one output per type.
#include "type_hub.h"

namespace {

struct SingleHub {
    static constexpr int32_t kOutputsPerType = 1;
};

constexpr SEModuleFacts kFacts = {"QV_Nexuport", "GUI_Nexuport_QV2009", type_hub::kAboutText, SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, type_hub::Module<SingleHub>, type_hub::GuiModule<SingleHub>)
