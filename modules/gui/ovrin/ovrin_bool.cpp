// QV_Ovrin_Bool: the value display with a bool GUI pin.
#include "value_display.h"

namespace {
struct BoolDisplay {
    static constexpr value_display::Shows kShows = value_display::Shows::Bool;
    static constexpr int32_t kDataType = DT_SWITCH;
    static constexpr const char* kLabel = "Bool";
};

constexpr SEModuleFacts kFacts = {"QV_Ovrin_Bool", "Ovrin_Bool_QV2010", value_display::kAboutText, SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, value_display::Module<BoolDisplay>, value_display::GuiModule<BoolDisplay>)
