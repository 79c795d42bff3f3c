// Number item lists for any range, including the ends of int.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "se_item_list.h"

// Heads as a header defines them, with external linkage: an inline variable
// and a class's constant.
namespace header_heads {
inline constexpr char kInlineHead[] = "1=1";
struct HeadOwner {
    static constexpr char kHead[] = "OFF=-1";
};
}  // namespace header_heads

namespace {

struct Case {
    int first;
    int last;
    const char* text;
};

// A first value above the last is valid input. From INT_MAX to INT_MIN the difference does not fit
// an int, so a length computed as last - first would overflow.
TEST(NumberItemList, BuildsEveryRange) {
    const Case cases[] = {
        {1, 3, "1,2,3"},
        {0, 0, "0"},
        {-2, 1, "-2,-1,0,1"},
        {3, 2, ""},
        {INT_MAX, INT_MIN, ""},
        {1, INT_MIN, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberItemList(c.first, c.last), c.text) << c.first << ".." << c.last;
    }
}

// The builder has to stop on reaching the last value: counting one past INT_MAX is signed
// overflow, and a loop testing i <= INT_MAX would never end.
TEST(NumberItemList, StopsAtTheEndsOfInt) {
    EXPECT_EQ(NumberItemList(INT_MAX, INT_MAX), std::to_string(INT_MAX));
    EXPECT_EQ(NumberItemList(INT_MAX - 2, INT_MAX),
              std::to_string(INT_MAX - 2) + "," + std::to_string(INT_MAX - 1) + "," + std::to_string(INT_MAX));
    EXPECT_EQ(NumberItemList(INT_MIN, INT_MIN + 1), std::to_string(INT_MIN) + "," + std::to_string(INT_MIN + 1));
}

// The run-time builder serves as the reference for the text made at compile time, across changes
// in digit count and sign.
TEST(NumberItemList, ConstantTextMatchesTheBuilder) {
    EXPECT_STREQ((NumberItemListText<1, 255>()), NumberItemList(1, 255).c_str());
    EXPECT_STREQ((NumberItemListText<0, 256>()), NumberItemList(0, 256).c_str());
    EXPECT_STREQ((NumberItemListText<-12, 3>()), NumberItemList(-12, 3).c_str());
    EXPECT_STREQ((NumberItemListText<7, 7>()), "7");
    EXPECT_STREQ((NumberItemListText<2, 1>()), "");
    EXPECT_STREQ((NumberItemListText<INT_MAX - 1, INT_MAX>()), NumberItemList(INT_MAX - 1, INT_MAX).c_str());
    EXPECT_STREQ((NumberItemListText<INT_MIN, INT_MIN + 1>()), NumberItemList(INT_MIN, INT_MIN + 1).c_str());
    // In "1,2,3" index 2 is the second number. A static_assert compiles only if the text is a
    // constant expression.
    static_assert(NumberItemListText<1, 16>()[2] == '2', "made by the compiler");
}

constexpr char kOff[] = "OFF=-1";
constexpr char kNothing[] = "";

// The comma belongs between head and numbers only: the range 1 to 0 has no numbers, so the head
// stands alone without a trailing comma.
TEST(NumberItemList, ConstantTextAfterAHead) {
    EXPECT_STREQ((NumberItemListText<1, 8, kOff>()), "OFF=-1,1,2,3,4,5,6,7,8");
    EXPECT_STREQ((NumberItemListText<1, 1, kOff>()), "OFF=-1,1");
    EXPECT_STREQ((NumberItemListText<1, 0, kOff>()), "OFF=-1");
    EXPECT_STREQ((NumberItemListText<-1, 1, kNothing>()), "-1,0,1");
}

TEST(NumberItemList, ConstantTextAfterAHeadDefinedInAHeader) {
    // The head "1=1" fills indexes 0 to 2, so the joining comma is at 3.
    static_assert(NumberItemListText<2, 4, header_heads::kInlineHead>()[3] == ',', "made by the compiler");
    EXPECT_STREQ((NumberItemListText<2, 4, header_heads::kInlineHead>()), "1=1,2,3,4");
    EXPECT_STREQ((NumberItemListText<1, 2, header_heads::HeadOwner::kHead>()), "OFF=-1,1,2");
}

}  // namespace
