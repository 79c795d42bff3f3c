// The host program's run mode: a small patch described line by line in a
// text file, run through the host, with what it asks to print.
#pragma once

#include <iosfwd>
#include <string>

namespace host {
// Runs the patch; false (with a message naming the line) on a line it cannot
// carry out. Plug-ins are loaded from next to the executable.
bool RunPatch(std::istream& patch, std::ostream& out, std::string* error);
}  // namespace host
