// QV_Ovrin_Int: the value display with an int GUI pin.
#include "value_display.h"

namespace {
struct IntDisplay {
    static constexpr value_display::Shows kShows = value_display::Shows::Int;
    static constexpr int32_t kDataType = DT_INT32;
    static constexpr const char* kLabel = "Int";
    static constexpr const char* kModuleName = "QV_Ovrin_Int";
    static constexpr const char* kUniqueId = "Ovrin_Int_QV2010";
};
}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) { value_display::FillDescriptor<IntDisplay>(descriptor); }

SE_DECLARE_PLUGIN(value_display::Module<IntDisplay>, value_display::GuiModule<IntDisplay>)
