/*
 * Hands pin text to the platform's UTF-8 decoder unchanged.
 */
#include "text_codec.h"

#include "text/utf_codec.h"

namespace host {

std::u16string DecodeToUtf16(const std::string& text) { return platform::Utf8ToUtf16(text); }

}  // namespace host
