// The patch text array's stored items, parsed as the module parses its
// store (slots growing by 50 while there are at most 500). Any stored text
// parses into at most the slots there are; items that the stored form can
// carry (not empty, no ",," inside, not starting or ending with a comma)
// come back from their stored text exactly, in order, as many as fit 1000
// characters.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "item_store.h"

using namespace slotrow;

namespace {

// The module's slots: 100 at start, 50 more while there are at most 500.
struct Slots {
    std::vector<std::string> items = std::vector<std::string>(100);
    bool Grow() {
        if (items.size() > 500) return false;
        items.resize(items.size() + 50);
        return true;
    }
};

std::string ListShown(const std::vector<std::string>& items, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < items.size(); ++i) out += "[" + fuzz::Shown(items[i], 40) + "]";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    if (in.Byte() & 1) {
        const std::string text = in.Rest();
        Slots slots;
        const size_t count = ParseItems(text, slots.items, [&slots] { return slots.Grow(); });
        FUZZ_CHECK(count <= slots.items.size(), "text \"" + fuzz::Shown(text) + "\"");
        FUZZ_CHECK(slots.items.size() <= 600, "slots grew past their limit");
        bool cut = false;
        const std::string again = SerialiseItems(slots.items, count, &cut);
        FUZZ_CHECK(!again.empty() && again.back() == ';', "stored form without its end");
        return 0;
    }

    // Items cut from the input at 0xFF, as a user would write them.
    std::vector<std::string> written;
    while (in.Left() > 0 && written.size() < 550) written.push_back(in.Text(200));
    std::vector<std::string> items;
    for (const std::string& item : written) {
        if (item.empty() || item.find(",,") != std::string::npos || item.front() == ',' || item.back() == ',') continue;
        items.push_back(item);
    }
    bool cut = false;
    const std::string text = SerialiseItems(items, items.size(), &cut);
    FUZZ_CHECK(text.size() <= kStoredItemsLimit + 1, "stored text of " + std::to_string(text.size()) + " characters");
    size_t fitting = 0;
    for (size_t total = 0; fitting < items.size(); ++fitting) {
        total += items[fitting].size() + 2;
        if (total > kStoredItemsLimit) break;
    }
    FUZZ_CHECK(cut == (fitting < items.size()), "cut flag");

    Slots slots;
    const size_t count = ParseItems(text, slots.items, [&slots] { return slots.Grow(); });
    const std::string where = "items " + ListShown(items, fitting) + " stored as \"" + fuzz::Shown(text) + "\"";
    FUZZ_CHECK(count == fitting, where + ": parsed " + std::to_string(count) + " items " + ListShown(slots.items, count));
    for (size_t i = 0; i < count; ++i)
        FUZZ_CHECK(slots.items[i] == items[i], where + ": item " + std::to_string(i) + " came back \"" +
                                                   fuzz::Shown(slots.items[i]) + "\"");
    return 0;
}
