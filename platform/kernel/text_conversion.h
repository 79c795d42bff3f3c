// 8-bit text <-> UTF-16, with the counts of MultiByteToWideChar and
// WideCharToMultiByte (code page CP_ACP, no flags, no default character).
// The 8-bit code page is the system's ANSI page on Windows, UTF-8 on POSIX.
// UTF-16 units are char16_t on every system. On POSIX, input that is not
// well-formed follows the codec's rule (platform/text/utf_codec.h).
//
// length -1: the input ends at its terminator, which is converted and
// counted too. outCapacity 0: only the needed count is returned. Otherwise
// the count written; 0 when the input is empty (length 0), a pointer is
// missing, or the output does not fit.
#pragma once

#include <cstdint>

namespace platform {

int32_t MultiByteToWide(const char* text, int32_t length, char16_t* out, int32_t outCapacity);
int32_t WideToMultiByte(const char16_t* text, int32_t length, char* out, int32_t outCapacity);

}  // namespace platform
