// Number item lists: any first and last. The text must hold exactly the
// numbers first..last in order, each label's value (counting on from 0) its
// position, and be empty when last is below first.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "se_item_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int32_t first = in.Int();
    // Lists of any length would only measure the allocator: the count is
    // kept small, but first may lie anywhere, up to the ends of int.
    const int64_t span = static_cast<int64_t>(in.Word() % 2000) - 2;
    const int64_t wanted = static_cast<int64_t>(first) + span;
    const int32_t last = wanted > INT32_MAX ? INT32_MAX : wanted < INT32_MIN ? INT32_MIN : static_cast<int32_t>(wanted);

    const std::string text = NumberItemList(first, last);
    const std::string where = "first " + std::to_string(first) + " last " + std::to_string(last);
    if (last < first) {
        FUZZ_CHECK(text.empty(), where + ": " + fuzz::Shown(text));
        return 0;
    }
    int64_t expected = first;
    size_t at = 0;
    for (;;) {
        const size_t comma = text.find(',', at);
        const std::string label = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        FUZZ_CHECK(label == std::to_string(expected), where + ": item " + fuzz::Shown(label) + " where " +
                                                          std::to_string(expected) + " belongs");
        FUZZ_CHECK(label.find('=') == std::string::npos, where);
        if (comma == std::string::npos) break;
        at = comma + 1;
        ++expected;
    }
    FUZZ_CHECK(expected == last, where + ": ends at " + std::to_string(expected));
    return 0;
}
