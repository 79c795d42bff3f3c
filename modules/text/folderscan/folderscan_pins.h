// Pin indices of ZT_Folderscan1; both objects use them. Every pin is a GUI
// pin, so the DSP side binds none.
#pragma once

#include <cstdint>

namespace folderscan {

enum Pin : int32_t {
    kSelection = 0,      // choice; item list set at run time
    kDirectory = 1,      // sub-folder of the default folder
    kFileExtension = 2,  // filter, with or without a leading "."
    kPathIn = 3,         // "Path\Filename" in
    kPathOut = 4,        // "Path\Filename" out
    kIndex = 5,
    kScrollMax = 6,      // names found - 1
    kHideFileExt = 7,
    kPinCount = 8,
};

}  // namespace folderscan
