// The host's answer to GUIREQ_FULL_PATH: a file name resolved against the
// host's default folder, in the Windows form modules expect (backslashes).
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The current directory with backslash separators and a closing backslash.
std::string CurrentFolderWindowsForm();

// Puts folder + the name already in the buffer into the buffer of capacity
// UTF-16 units, cut to fit and terminated. Returns the units written before
// the terminator; 0 for a missing buffer or no capacity.
int32_t AnswerFullPath(const std::string& folder, char16_t* buffer, int32_t capacity);

}  // namespace host
