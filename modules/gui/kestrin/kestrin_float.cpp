// QV_Kestrin_Float: the value source with a float GUI pin.
#include "value_source.h"

namespace {
struct FloatSource {
    using Value = float;
    static constexpr int32_t kDataType = DT_FLOAT32;
    static constexpr const char* kLabel = "Float (PatchMem)";
    static constexpr const char* kModuleName = "QV_Kestrin_Float";
    static constexpr const char* kUniqueId = "Kestrin_Float_QV2010";
};
}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) { value_source::FillDescriptor<FloatSource>(descriptor); }

SE_DECLARE_PLUGIN(value_source::Module<FloatSource>, value_source::GuiModule<FloatSource>)
