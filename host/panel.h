// The host program's panel mode: starts a plug-in's GUI object, sets GUI
// pins and writes what it paints as a BMP file.
#pragma once

#include <string>
#include <vector>

namespace host {

// assignments: "pin=value", pin by index, the value read by the pin's type
// (an integer for choices, switches and integers, a number for floats, the
// text itself for texts). False with a reason in error on failure.
bool WritePanel(const std::string& pluginPath, const std::string& bmpPath, const std::vector<std::string>& assignments,
                std::string* error);

}  // namespace host
