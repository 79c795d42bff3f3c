// QV_Ovrin_Bool: the value display with a bool GUI pin.
#include "value_display.h"

namespace {
struct BoolDisplay {
    static constexpr value_display::Shows kShows = value_display::Shows::Bool;
    static constexpr int32_t kDataType = DT_SWITCH;
    static constexpr const char* kLabel = "Bool";
    static constexpr const char* kModuleName = "QV_Ovrin_Bool";
    static constexpr const char* kUniqueId = "Ovrin_Bool_QV2010";
};
}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) { value_display::FillDescriptor<BoolDisplay>(descriptor); }

SE_DECLARE_PLUGIN(value_display::Module<BoolDisplay>, value_display::GuiModule<BoolDisplay>)
