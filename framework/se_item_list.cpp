#include "se_item_list.h"

std::string NumberItemList(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n) {
        if (n != first) text += ',';
        text += std::to_string(n);
    }
    return text;
}
