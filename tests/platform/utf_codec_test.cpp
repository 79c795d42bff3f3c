// The one UTF-8/UTF-16 codec: well-formed text both ways, and one
// replacement character for each byte or unit that cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "text/utf_codec.h"

namespace {

// One U+FFFD stands for each unreadable byte, not for each broken sequence: E2 82 before an "x"
// gives two of them and the "x" survives. In the overlong row C0 AF gives two and E0 80 AF three,
// five in all.
TEST(UtfCodec, Utf8ToUtf16) {
    struct Case {
        const char* name;
        std::string in;
        std::u16string out;
    } cases[] = {
        {"ascii", "abc", u"abc"},
        {"two and three bytes", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", u"Gr\u00F6\u00DFe \u20AC"},
        {"four bytes", "\xF0\x9F\x8E\xB9", u"\U0001F3B9"},
        {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"lone high byte", "a\xE9z", u"a\uFFFDz"},
        {"stray continuation", "\x80\xBF", u"\uFFFD\uFFFD"},
        {"cut short at the end", "ab\xE2\x82", u"ab\uFFFD\uFFFD"},
        {"cut short by ascii", "\xE2\x82x", u"\uFFFD\uFFFDx"},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes 0xF5 to 0xFF", "\xF5\xFF", u"\uFFFD\uFFFD"},
    };
    // The trace adds the case's name to a failure, which would otherwise show just the two
    // strings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::Utf8ToUtf16(c.in), c.out);
    }
}

// A surrogate without its partner becomes EF BF BD and uses up one unit. With D83C D83C DFB9 the
// first unit is replaced and the second still pairs with the third.
TEST(UtfCodec, Utf16ToUtf8) {
    struct Case {
        const char* name;
        std::u16string in;
        std::string out;
    } cases[] = {
        {"ascii", u"abc", "abc"},
        {"two and three bytes", u"\u00F6\u20AC", "\xC3\xB6\xE2\x82\xAC"},
        {"surrogate pair", u"\U0001F3B9", "\xF0\x9F\x8E\xB9"},
        {"lone high surrogate", std::u16string(1, u'\xD83C') + u"x", "\xEF\xBF\xBDx"},
        {"lone low surrogate", std::u16string(1, u'\xDF39'), "\xEF\xBF\xBD"},
        {"high surrogate at the end", u"a" + std::u16string(1, u'\xD83C'), "a\xEF\xBF\xBD"},
        {"two high surrogates", std::u16string{u'\xD83C', u'\xD83C', u'\xDFB9'}, "\xEF\xBF\xBD\xF0\x9F\x8E\xB9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::Utf16ToUtf8(c.in), c.out);
    }
}

TEST(UtfCodec, EveryCodePointSurvivesTheRoundTrip) {
    // Tries each value below 0x3000, which covers the one-byte and two-byte forms and the first
    // three-byte ones, then one in 97 to keep the run short.
    for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 97)) {
        // Surrogates are not characters and would come back as U+FFFD.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::u16string wide;
        // The callback runs once per unit, so values above 0xFFFF add two.
        platform::EncodeUtf16(c, [&wide](char16_t u) { wide += u; });
        const std::string bytes = platform::Utf16ToUtf8(wide);
        ASSERT_EQ(platform::Utf8ToUtf16(bytes), wide) << std::hex << static_cast<uint32_t>(c);
    }
}

}  // namespace
