// QV_Kestrin_Float: the value source with a float GUI pin.
#include "value_source.h"

namespace {

struct FloatSource {
    using Value = float;
    static constexpr int32_t kDataType = DT_FLOAT32;
    static constexpr const char* kLabel = "Float (PatchMem)";
};

constexpr SEModuleFacts kFacts = {"QV_Kestrin_Float", "Kestrin_Float_QV2010", value_source::kAboutText,
                                  SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, value_source::Module<FloatSource>, value_source::GuiModule)
