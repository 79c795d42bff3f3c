// Enumeration list texts that name consecutive numbers: "1,2,...,255" lets a
// "Sample #" pin's values run 0..254.
#pragma once

#include <string>

namespace sample {

std::string BuildNumberList(int first, int last);

// One text per range, built on first use and kept for the pin descriptions.
template <int First, int Last>
const char* NumberList() {
    static const std::string text = BuildNumberList(First, Last);
    return text.c_str();
}

// The list of every slot reader's "Sample #" pin.
inline const char* SampleNumberList() { return NumberList<1, 255>(); }

}  // namespace sample
