/*
 * Checks the pointers and the capacity, then leaves the conversion, its counts and its failure
 * result of 0 to the Windows API.
 */
#include "text_conversion.h"

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units are 16 bits on Windows");

namespace platform {

int32_t MultiByteToWide(const char* text, int32_t length, char16_t* out, int32_t outCapacity) {
    if (!text || (outCapacity > 0 && !out) || outCapacity < 0) return 0;
    // A length of 0 is passed on: the API rejects it and returns 0, as the header promises.
    return MultiByteToWideChar(CP_ACP, 0, text, length, reinterpret_cast<wchar_t*>(out), outCapacity);
}

int32_t WideToMultiByte(const char16_t* text, int32_t length, char* out, int32_t outCapacity) {
    if (!text || (outCapacity > 0 && !out) || outCapacity < 0) return 0;
    return WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(text), length, out, outCapacity,
                               nullptr, nullptr);
}

}  // namespace platform
