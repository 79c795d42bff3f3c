#include "se_pin_table.h"

#include <cstdio>

const char* SEFormatRunLabel(const char* format, int32_t number) {
    static char label[64];  // one per library: symbols are hidden
    std::snprintf(label, sizeof label, format, static_cast<double>(number));
    return label;
}
