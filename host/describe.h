// The host program's describe mode: a plug-in's descriptor and pin table as text.
#pragma once

#include <string>

namespace host {
class PluginLibrary;
// Reads the descriptor and every pin through DSPCMD_DESCRIBE_PIN, each time
// with a cleared record; a library that cannot be read gives an error line.
std::string DescribeLibrary(PluginLibrary& library);
}  // namespace host
