/*
 * Joins consecutive integers into comma-separated text.
 */
#include "number_list.h"

namespace sample {

// Both ends count: 3, 5 gives 3,4,5; first above last gives empty text.
std::string BuildNumberList(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n) {
        if (n != first) text += ',';
        text += std::to_string(n);
    }
    return text;
}

}  // namespace sample
