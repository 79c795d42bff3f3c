// What the probe test plug-in reports about itself. It sends each report as
// a request with opcode PROBE_REPORT, so tests read them from the host's
// request log; the host answers 0.
#pragma once

#include <cstdint>

constexpr int32_t PROBE_REPORT = 1000;

// Index of a PROBE_REPORT: which operation ran.
enum ProbeOperation : int32_t {
    PROBE_CONSTRUCTED = 1,
    PROBE_ON_START = 2,
    PROBE_PIN_STATUS = 3,   // value: slot; number: status seen inside the handler
    PROBE_WAKE = 4,
    PROBE_RESET = 5,        // value: the index
    PROBE_GUI_MESSAGE = 6,  // value, then a second report PROBE_GUI_MESSAGE_INDEX with the index
    PROBE_GUI_MESSAGE_INDEX = 7,
    PROBE_PROCESS = 8,      // value: count; number: offset
    PROBE_SHUTDOWN = 9,
};
