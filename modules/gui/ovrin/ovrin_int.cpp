// QV_Ovrin_Int: the value display with an int GUI pin.
#include "value_display.h"

namespace {
struct IntDisplay {
    static constexpr value_display::Shows kShows = value_display::Shows::Int;
    static constexpr int32_t kDataType = DT_INT32;
    static constexpr const char* kLabel = "Int";
};

constexpr SEModuleFacts kFacts = {"QV_Ovrin_Int", "Ovrin_Int_QV2010", value_display::kAboutText, SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, value_display::Module<IntDisplay>, value_display::GuiModule<IntDisplay>)
