// The names in the folder list's item text, which follows every name with a
// comma, the last one included.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folderscan_test {

inline std::vector<std::string> Items(const std::string& listText) {
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma; (comma = listText.find(',', start)) != std::string::npos; start = comma + 1)
        items.push_back(listText.substr(start, comma - start));
    EXPECT_EQ(start, listText.size()) << "every item ends with a comma";
    return items;
}

}  // namespace folderscan_test
