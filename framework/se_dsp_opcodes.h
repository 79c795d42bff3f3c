// Commands from the host to a DSP object (DSPCMD_) and requests from a DSP
// object to the host (DSPREQ_). Unnamed arguments are 0.
#pragma once

#include <cstdint>

enum : int32_t {
    DSPCMD_START = 0,             // pin set-up and first process choice; result 0
    DSPCMD_SHUTDOWN = 1,          // OnShutdown, then the object deletes itself; result 1
    DSPCMD_SAMPLE_RATE = 2,       // float argument: the new rate
    DSPCMD_BLOCK_SIZE = 3,        // value argument: the new block size
    DSPCMD_DESCRIBE_PIN = 6,      // index, pointer to a cleared SEPinProperties; 1 if described
    DSPCMD_NOT_EXPECTED_7 = 7,    // never sent by a correct host
    DSPCMD_WAKE = 8,              // OnWake; OnReset(index) too when index > 0
    DSPCMD_NOT_EXPECTED_10 = 10,  // never sent by a correct host
    DSPCMD_GUI_MESSAGE = 12,      // value, index, pointer from the GUI object's GUIREQ_SEND_TO_DSP
    DSPCMD_PROCESS_INFO = 13,     // result: address of the library's SEProcessFunctionInfo
};

enum : int32_t {
    DSPREQ_PIN_STATUS = 0,         // index slot, value PS_ status, pointer the sample clock
    DSPREQ_PIN_CONNECTED = 1,      // index slot; nonzero when connected
    DSPREQ_SAMPLE_CLOCK = 3,       // result: the current sample clock
    DSPREQ_PIN_STATUS_AT = 4,      // as DSPREQ_PIN_STATUS, clock not earlier than now
    DSPREQ_PIN_BUFFER = 7,         // index slot; result: the pin's float buffer
    DSPREQ_PIN_BUFFER_CLOCK = 8,   // index slot; result: clock of the buffer's first element
    DSPREQ_SLEEP = 10,             // host stops calling the process function until DSPCMD_WAKE
    DSPREQ_FIRST_SIBLING = 12,     // pointer: receives the first instance's entry block, or null
    DSPREQ_NEXT_SIBLING = 13,      // sent through the instance just found: the next one, or null
    DSPREQ_PIN_COUNT = 14,         // result: number of pin slots
    DSPREQ_READ_INPUT_TEXT = 16,   // index slot, value buffer size, pointer 8-bit buffer
    DSPREQ_SEND_TO_GUI = 17,       // index, value, pointer; arrives as GUICMD_DSP_MESSAGE
    DSPREQ_INSTANCE_TAG = 18,      // result: tells this object's blocks apart from other instances'
    DSPREQ_QUEUE_EVENT = 19,       // pointer: an SETimedEvent the host copies
    DSPREQ_SHARED_BLOCK = 20,      // index: address of the receiving pointer, value words, pointer name, float -1
    DSPREQ_WRITE_OUTPUT_TEXT = 21, // index slot, pointer zero-terminated 8-bit text
    DSPREQ_PROCESS_CHANGED = 22,   // processCode changed
};
