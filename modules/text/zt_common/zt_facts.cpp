#include "zt_facts.h"

#include <cstdio>

const char* FormatZtUniqueId(char* buffer, size_t bufferSize, const char* name, const char* version) {
    std::snprintf(buffer, bufferSize, "kelbrun %s %s+", name, version);
    return buffer;
}
