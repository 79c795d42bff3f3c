// QV_Nexuport: the type hub with one output per type.
#include "type_hub.h"

namespace {
struct SingleHub {
    static constexpr int32_t kOutputsPerType = 1;
    static constexpr const char* kModuleName = "QV_Nexuport";
    static constexpr const char* kUniqueId = "GUI_Nexuport_QV2009";
};
}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) { type_hub::FillDescriptor<SingleHub>(descriptor); }

SE_DECLARE_PLUGIN(type_hub::Module<SingleHub>, type_hub::GuiModule<SingleHub>)
