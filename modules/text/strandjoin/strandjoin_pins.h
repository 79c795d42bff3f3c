// Pin indices of the join and split module; all are GUI text pins.
#pragma once

#include <cstdint>

constexpr int32_t kJoinedPin = 0;
constexpr int32_t kSeparatorPin = 1;
constexpr int32_t kFirstPiecePin = 2;   // pieces in order on pins 2 to 17
constexpr int32_t kPinCount = 18;
