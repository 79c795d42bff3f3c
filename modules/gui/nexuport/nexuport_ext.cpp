// QV_Nexuport_Ext: the type hub with two outputs per type.
#include "type_hub.h"

namespace {
struct ExtendedHub {
    static constexpr int32_t kOutputsPerType = 2;
    static constexpr const char* kModuleName = "QV_Nexuport_Ext";
    static constexpr const char* kUniqueId = "GUI_Nexuport_Extended_QV2009";
};
}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) { type_hub::FillDescriptor<ExtendedHub>(descriptor); }

SE_DECLARE_PLUGIN(type_hub::Module<ExtendedHub>, type_hub::GuiModule<ExtendedHub>)
