// Every deliverable's descriptor and pin table, as `host describe` prints
// them, against the recorded listing: any change to a name, an about text,
// a flag or a pin row of any module shows here, line by line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "describe.h"
#include "plugin_library.h"

namespace {

// A file that can't be opened gives an empty list, the same as an empty file; the callers assert
// that the list isn't empty.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        // The file is read in binary, so a listing saved with CR LF line ends keeps its CR here.
        // Dropping it lets the same recording match on both kinds of system.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

TEST(DescribeGolden, EveryDeliverableAsRecorded) {
    const std::string folder = host::ExecutableFolder();
    const std::vector<std::string> deliverables = ReadLines(folder + "deliverables.txt");
    ASSERT_FALSE(deliverables.empty()) << "no deliverables.txt next to the test";
    std::string listing;
    for (const std::string& file : deliverables) {
        if (file.empty()) continue;
        std::string error;
        auto library = host::PluginLibrary::Open(folder + file, &error);
        ASSERT_TRUE(library) << file << ": " << error;
        // The listing follows the order of deliverables.txt, so the recording must be made in that
        // same order.
        listing += host::DescribeLibrary(*library);
    }
    const std::vector<std::string> expected = ReadLines(folder + "describe_golden.txt");
    ASSERT_FALSE(expected.empty()) << "no describe_golden.txt next to the test";
    const std::vector<std::string> actual = SplitLines(listing);
    const size_t common = std::min(expected.size(), actual.size());
    int shown = 0;
    // Lines are compared by position, so one added row makes the lines after it differ as well.
    // The first difference is the one to look at; the limit of 20 keeps the rest from flooding the
    // output.
    for (size_t i = 0; i < common && shown < 20; ++i) {
        if (expected[i] != actual[i]) {
            ADD_FAILURE() << "line " << i + 1 << "\n  recorded: " << expected[i] << "\n  now:      " << actual[i];
            ++shown;
        }
    }
    EXPECT_EQ(actual.size(), expected.size()) << "the listing has another number of lines";
}

}  // namespace
