// 8-bit pin texts seen as UTF-16: read as UTF-8, with the platform codec's
// rule for bytes that are not (platform/text/utf_codec.h).
#pragma once

#include <string>

namespace host {
std::u16string DecodeToUtf16(const std::string& text);
}
