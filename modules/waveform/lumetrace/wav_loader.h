// The WAV loader: reads the file a load request names into one buffer of
// 16-bit samples and describes it in the instance's info block.
#pragma once

#include <cstdint>

#include "wave_records.h"

namespace lumetrace {

// kLoadSucceeded or kLoadFailed. On success the info block's words 0 to 3
// describe the new buffer (its serial is the caller's); on failure the
// instance's previous buffer is freed as well and the info block untouched.
int32_t LoadWaveFile(const WaveLoadRequest& request);

}  // namespace lumetrace
