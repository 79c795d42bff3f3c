// QV_Kestrin_Int: the value source with an int GUI pin.
#include "value_source.h"

namespace {
struct IntSource {
    using Value = int32_t;
    static constexpr int32_t kDataType = DT_INT32;
    static constexpr const char* kLabel = "Int (PatchMem)";
    static constexpr const char* kModuleName = "QV_Kestrin_Int";
    static constexpr const char* kUniqueId = "Kestrin_Int_QV2010";
};
}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) { value_source::FillDescriptor<IntSource>(descriptor); }

SE_DECLARE_PLUGIN(value_source::Module<IntSource>, value_source::GuiModule<IntSource>)
