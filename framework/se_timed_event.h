// A timed event: delivered to a DSP object between two runs, exactly at its
// sample clock.
#pragma once

#include <cstddef>
#include <cstdint>

enum : int32_t {
    EVT_PIN_STATUS = 0,  // valueA the new status, pointer the pin's slot number
    EVT_TYPE2 = 2,       // low 16 bits of valueB taken as signed
    EVT_RESET = 6,
    EVT_CALL = 21,       // pointer the code address of a member function to call
};

struct SETimedEvent {
    uint32_t time_stamp;  // sample clock at which it takes effect
    int32_t type;         // EVT_ code
    int32_t valueA;
    int32_t valueB;
    intptr_t pointer;     // slot number, or a code address for EVT_CALL
    SETimedEvent* next;   // null from the framework; the host's own link
};
static_assert(sizeof(SETimedEvent) == 24, "event layout");
static_assert(offsetof(SETimedEvent, time_stamp) == 0, "event layout");
static_assert(offsetof(SETimedEvent, type) == 4, "event layout");
static_assert(offsetof(SETimedEvent, valueA) == 8, "event layout");
static_assert(offsetof(SETimedEvent, valueB) == 12, "event layout");
static_assert(offsetof(SETimedEvent, pointer) == 16, "event layout");
static_assert(offsetof(SETimedEvent, next) == 20, "event layout");

// Whether clock a is at or after clock b on the wrapping 32-bit sample clock:
// the unsigned distance from b to a is less than half the clock's range.
inline bool ClockNotBefore(uint32_t a, uint32_t b) { return static_cast<uint32_t>(a - b) < 0x80000000u; }
