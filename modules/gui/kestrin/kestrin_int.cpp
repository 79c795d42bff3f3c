// QV_Kestrin_Int: the value source with an int GUI pin.
#include "value_source.h"

namespace {

struct IntSource {
    using Value = int32_t;
    static constexpr int32_t kDataType = DT_INT32;
    static constexpr const char* kLabel = "Int (PatchMem)";
};

constexpr SEModuleFacts kFacts = {"QV_Kestrin_Int", "Kestrin_Int_QV2010", value_source::kAboutText,
                                  SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, value_source::Module<IntSource>, value_source::GuiModule)
