// The record an envelope display reads: the envelope's stage count and live
// settings. Its address is published on the int GUI pin "QV_Envelope Info>"
// with a counter 0 to 3 in the two low bits; readers clear those bits.
#pragma once

#include <cstddef>
#include <cstdint>

struct EnvelopeInfo {
    int32_t stage_count;        // 16 or 8
    float start_level;          // "Start Level" as a stream value (1.0 = 10 V)
    float* levels;              // float[stage_count], "Level 1" onwards, stream values
    float* times;               // float[stage_count], "Time 1" onwards, in the "Time Mode" unit
    int16_t* shapes;            // int16[stage_count], the Shape k choices 0 to 13
    int32_t sustain_stage;      // -1 OFF, else the point 1 to stage_count - 1
    int32_t repeat_from_stage;  // -1 OFF, 0 Start, else 1 to stage_count - 2; -1 when at or above the sustain point
    int32_t reserved;           // 0
};
static_assert(sizeof(EnvelopeInfo) == 32, "envelope info layout");
static_assert(offsetof(EnvelopeInfo, stage_count) == 0, "envelope info layout");
static_assert(offsetof(EnvelopeInfo, start_level) == 4, "envelope info layout");
static_assert(offsetof(EnvelopeInfo, levels) == 8, "envelope info layout");
static_assert(offsetof(EnvelopeInfo, times) == 12, "envelope info layout");
static_assert(offsetof(EnvelopeInfo, shapes) == 16, "envelope info layout");
static_assert(offsetof(EnvelopeInfo, sustain_stage) == 20, "envelope info layout");
static_assert(offsetof(EnvelopeInfo, repeat_from_stage) == 24, "envelope info layout");
static_assert(offsetof(EnvelopeInfo, reserved) == 28, "envelope info layout");
static_assert(alignof(EnvelopeInfo) >= 4, "the counter lives in the address's two low bits");
