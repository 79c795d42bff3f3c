// Enumeration list texts whose items are consecutive numbers: "1,2,...,255"
// gives the items values 0 to 254 (a label without "=" counts on from the
// previous one, the first being 0).
#pragma once

#include <cstddef>
#include <string>

// "first,first+1,...,last"; empty when last is below first.
std::string NumberItemList(int first, int last);

namespace se_item_list_detail {

constexpr size_t CharsOf(int n) {
    size_t chars = n < 0 ? 2 : 1;
    for (unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n); magnitude >= 10;
         magnitude /= 10)
        ++chars;
    return chars;
}

constexpr size_t NumberListLength(int first, int last) {
    if (last < first) return 0;
    size_t length = 0;
    for (int n = first;; ++n) {
        length += CharsOf(n) + (n != first ? 1 : 0);
        if (n == last) break;
    }
    return length;
}

// The head's length, or 0 without one. Chosen by specialisation rather than
// by comparing the address with null, which the compiler cannot do at compile
// time for an inline variable (one that a header may define).
template <const char* Head>
struct HeadLength {
    static constexpr size_t Of() {
        size_t length = 0;
        while (Head[length] != '\0') ++length;
        return length;
    }
    static constexpr size_t kValue = Of();
};
template <>
struct HeadLength<nullptr> {
    static constexpr size_t kValue = 0;
};

// Head, a comma when both are there, then the text of NumberItemList(First,
// Last), made by the compiler.
template <int First, int Last, const char* Head>
struct NumberListChars {
    static constexpr size_t kHead = HeadLength<Head>::kValue;
    static constexpr size_t kList = NumberListLength(First, Last);
    char text[kHead + (kHead > 0 && kList > 0 ? 1 : 0) + kList + 1] = {};

    constexpr NumberListChars() {
        size_t at = 0;
        for (; at < kHead; ++at) text[at] = Head[at];
        if (Last < First) return;
        for (int n = First;; ++n) {
            if (at > 0) text[at++] = ',';
            if (n < 0) text[at++] = '-';
            unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
            const size_t end = at + CharsOf(n) - (n < 0 ? 1 : 0);
            for (size_t i = end; i-- > at; magnitude /= 10) text[i] = static_cast<char>('0' + magnitude % 10);
            at = end;
            if (n == Last) break;
        }
    }
};

}  // namespace se_item_list_detail

template <int First, int Last, const char* Head = nullptr>
inline constexpr se_item_list_detail::NumberListChars<First, Last, Head> kNumberItemList{};

// The same text as a constant, usable in a constexpr pin table; with a Head
// (a constexpr char array at namespace scope, inline in a header) the items follow it:
//   static constexpr char kOff[] = "OFF=-1";
//   NumberItemListText<1, 8, kOff>()  // "OFF=-1,1,2,3,4,5,6,7,8"
template <int First, int Last, const char* Head = nullptr>
constexpr const char* NumberItemListText() {
    return kNumberItemList<First, Last, Head>.text;
}
