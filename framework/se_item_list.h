// Enumeration list texts whose items are consecutive numbers: "1,2,...,255"
// gives the items values 0 to 254 (a label without "=" counts on from the
// previous one, the first being 0).
#pragma once

#include <string>

// "first,first+1,...,last"; empty when last is below first.
std::string NumberItemList(int first, int last);

// The same text, built once per range and kept for pin descriptions.
template <int First, int Last>
const char* NumberItemListText() {
    static const std::string text = NumberItemList(First, Last);
    return text.c_str();
}
