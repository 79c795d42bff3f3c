// Pin indices of ZT_Beaconrow_B; both objects use them. Every pin is a GUI
// pin, so the DSP side binds none.
#pragma once

#include <cstdint>

namespace beaconrow {

enum Pin : int32_t {
    kIndex = 0,           // current row, for every instance of the table
    kControl = 1,         // "Control#": this instance's column
    kValue = 2,           // this column's value in the current row
    kArraySize = 3,       // rows
    kSharedMemoryId = 4,  // name of the table
    kPinCount = 5,
};

}  // namespace beaconrow
