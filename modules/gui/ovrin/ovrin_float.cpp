// QV_Ovrin_Float: the value display with a float GUI pin.
#include "value_display.h"

namespace {
struct FloatDisplay {
    static constexpr value_display::Shows kShows = value_display::Shows::Float;
    static constexpr int32_t kDataType = DT_FLOAT32;
    static constexpr const char* kLabel = "Float";
};

constexpr SEModuleFacts kFacts = {"QV_Ovrin_Float", "Ovrin_Float_QV2010", value_display::kAboutText, SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, value_display::Module<FloatDisplay>, value_display::GuiModule<FloatDisplay>)
