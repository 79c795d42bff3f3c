// The stored text of the patch text array: each item followed by ",,", and
// ";" after the last. Items are stored as they are, without escaping, so an
// empty item or one ending in a comma comes back changed; stored patches rely
// on exactly these rules.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace slotrow {

// Most characters the items of one stored text take, two per item for the
// separator included.
constexpr size_t kStoredItemsLimit = 1000;

// Items parsed from a stored text into slots 0 .. count - 1 of items; grow
// asks for more slots when the slots are full and answers whether it made
// any. Parsing stops when the slots are full and cannot grow. Returns count.
template <class Grow>
size_t ParseItems(const std::string& text, std::vector<std::string>& items, Grow grow) {
    size_t count = 0;
    size_t cursor = 0;
    size_t found = text.find(",,", cursor);
    while (found != std::string::npos && cursor < text.size()) {
        // ",,;" closing the text is the end mark after an empty last item,
        // which is dropped; a ";" anywhere else belongs to an item.
        if (cursor + 3 == text.size() && text[cursor + 2] == ';') break;
        if (found + 2 < text.size() && text[found + 2] == ',') ++found;  // an item ending in one comma keeps it
        if (count >= items.size() && !grow()) break;
        items[count] = text.substr(cursor, found - cursor);
        ++count;
        if (count >= items.size()) grow();
        cursor = found + 2;
        found = text.find(",,", cursor);
    }
    return count;
}

// The stored text of items 0 .. count - 1: items are taken while their total
// stays within the limit; *cut tells whether one was left out.
std::string SerialiseItems(const std::vector<std::string>& items, size_t count, bool* cut);

}  // namespace slotrow
