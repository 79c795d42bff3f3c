// 8-bit pin texts seen as UTF-16: UTF-8 where the bytes are valid UTF-8,
// otherwise byte by byte (so preset texts with bytes 0x80 and above survive).
#pragma once

#include <string>

namespace host {
std::u16string DecodeToUtf16(const std::string& text);
}
