// QV_Ovrin_Float: the value display with a float GUI pin.
#include "value_display.h"

namespace {
struct FloatDisplay {
    static constexpr value_display::Shows kShows = value_display::Shows::Float;
    static constexpr int32_t kDataType = DT_FLOAT32;
    static constexpr const char* kLabel = "Float";
    static constexpr const char* kModuleName = "QV_Ovrin_Float";
    static constexpr const char* kUniqueId = "Ovrin_Float_QV2010";
};
}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) { value_display::FillDescriptor<FloatDisplay>(descriptor); }

SE_DECLARE_PLUGIN(value_display::Module<FloatDisplay>, value_display::GuiModule<FloatDisplay>)
