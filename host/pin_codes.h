// Names of the pin codes, for printing descriptions.
#pragma once

#include <cstdint>
#include <string>

namespace host {
std::string DirectionName(int32_t direction);
std::string DataTypeName(int32_t datatype);
std::string FlagNames(int32_t flags);  // "IO_UI_COMMUNICATION|IO_PATCH_STORE", "0" for none
}  // namespace host
