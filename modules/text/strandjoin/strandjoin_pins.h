// Pin indices of xq_Strandjoin16; both objects use them. Every pin is a GUI
// text pin, so the DSP side binds none.
#pragma once

#include <cstdint>

enum Pin : int32_t {
    kJoinedPin = 0,      // "16x": the pieces joined with the separator
    kSeparatorPin = 1,   // "Seperator"
    kFirstPiecePin = 2,  // "Input": the pieces in order, pins 2 to 17
    kPinCount = 18,
};
