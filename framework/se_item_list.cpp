#include "se_item_list.h"

std::string NumberItemList(int first, int last) {
    std::string text;
    if (last < first) return text;
    // Stops on reaching last instead of stepping past it: last may be INT_MAX.
    for (int n = first;; ++n) {
        if (n != first) text += ',';
        text += std::to_string(n);
        if (n == last) break;
    }
    return text;
}
