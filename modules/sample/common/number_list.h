// The "Sample #" list of every slot reader: "1,2,...,255", values 0 to 254.
#pragma once

#include "se_item_list.h"

namespace sample {

constexpr const char* SampleNumberList() { return NumberItemListText<1, 255>(); }

}  // namespace sample
