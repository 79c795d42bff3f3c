// The selection-number bridge's pin indices. The choice is a DSP-side pin
// (slot 0); the pin that shows it is a GUI pin.
#pragma once

#include <cstdint>

namespace stagecast {

enum Pin : int32_t {
    kSelectionPin = 0,  // the choice made on the DSP side
    kShownPin = 1,      // the same choice, on the GUI side
    kPinCount,
};

}  // namespace stagecast
