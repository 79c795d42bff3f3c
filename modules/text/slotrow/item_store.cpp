/*
 * Joins items into one stored text that ends in ";" even when no item fits.
 */
#include "item_store.h"

namespace slotrow {

std::string SerialiseItems(const std::vector<std::string>& items, size_t count, bool* cut) {
    std::string text;
    size_t total = 0;
    *cut = false;
    for (size_t i = 0; i < count && i < items.size(); ++i) {
        // The closing ";" is not counted, so the text can reach 1001 characters.
        total += items[i].size() + 2;
        if (total > kStoredItemsLimit) {
            *cut = true;
            break;
        }
        text += items[i];
        text += ",,";
    }
    text += ';';
    return text;
}

}  // namespace slotrow
