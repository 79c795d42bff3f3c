// Number item lists for any range, including the ends of int.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "se_item_list.h"

namespace {

struct Case {
    int first;
    int last;
    const char* text;
};

TEST(NumberItemList, BuildsEveryRange) {
    const std::string max = std::to_string(INT_MAX);
    const std::string min = std::to_string(INT_MIN);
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

TEST(NumberItemList, StopsAtTheEndsOfInt) {
    EXPECT_EQ(NumberItemList(INT_MAX, INT_MAX), std::to_string(INT_MAX));
    EXPECT_EQ(NumberItemList(INT_MAX - 2, INT_MAX),
              std::to_string(INT_MAX - 2) + "," + std::to_string(INT_MAX - 1) + "," + std::to_string(INT_MAX));
    EXPECT_EQ(NumberItemList(INT_MIN, INT_MIN + 1), std::to_string(INT_MIN) + "," + std::to_string(INT_MIN + 1));
}

TEST(NumberItemList, KeptTextMatchesTheBuilder) {
    EXPECT_STREQ((NumberItemListText<1, 255>()), NumberItemList(1, 255).c_str());
}

}  // namespace
