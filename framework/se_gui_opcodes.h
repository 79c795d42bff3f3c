// Commands from the host to a GUI object (GUICMD_), requests from a GUI
// object to the host (GUIREQ_), and the records passed with them.
#pragma once

#include <cstdint>

enum : int32_t {
    GUICMD_START = 0,           // index 1: restored from a saved patch
    GUICMD_SHUTDOWN = 1,        // OnGuiShutdown, then the object deletes itself; result 1
    GUICMD_DRAW = 2,            // index the device context, pointer the SEDrawArea
    GUICMD_POINTER_DOWN = 3,    // x = index, y = value, key flags as the float's bits, pointer the area
    GUICMD_POINTER_UP = 4,
    GUICMD_POINTER_MOVE = 5,
    GUICMD_DSP_MESSAGE = 6,     // value, index, pointer from the DSP object's SendToGui
    GUICMD_PIN_CHANGED = 7,     // index: the pin index whose value changed
    GUICMD_NOTICE_8 = 8,
    GUICMD_NOTICE_9 = 9,
    GUICMD_IDLE = 10,           // result: OnIdleTick's
    GUICMD_LINK_NOTICE_11 = 11, // index: a pin index; wiring may have changed
    GUICMD_LINK_NOTICE_12 = 12,
};

enum : int32_t {
    GUIREQ_REDRAW = 0,
    GUIREQ_SEND_TO_DSP = 2,         // index, value, pointer; arrives as DSPCMD_GUI_MESSAGE
    GUIREQ_SET_SIZE = 3,            // index width, value height in pixels
    GUIREQ_WINDOW_OPTION = 4,       // index 1; sent right after GUIREQ_SET_SIZE
    GUIREQ_SET_PIN_TEXT = 6,        // index pin, pointer zero-terminated 8-bit text
    GUIREQ_GET_PIN_TEXT = 7,        // index pin; result: host-owned text, copy at once
    GUIREQ_RESERVED_8 = 8,
    GUIREQ_NOTICE_11 = 11,
    GUIREQ_GET_PIN_VALUE = 14,      // index pin, pointer a 32-bit cell the host fills
    GUIREQ_SET_PIN_VALUE = 15,      // index pin, value int/choice/switch, float for float pins
    GUIREQ_SET_CHOICE_LIST = 16,    // index pin, pointer the new item list
    GUIREQ_GET_PIN_TEXT_WIDE = 17,  // index pin, value capacity, pointer UTF-16 buffer or null
    GUIREQ_CAPTURE_MOUSE = 18,      // pointer the SEDrawArea
    GUIREQ_RELEASE_MOUSE = 19,
    GUIREQ_IS_MOUSE_CAPTURED = 20,
    GUIREQ_IDLE_TICKS = 22,         // index 1 start periodic GUICMD_IDLE, 0 stop
    GUIREQ_FULL_PATH = 24,          // value capacity in UTF-16 units, pointer in/out buffer
    GUIREQ_PIN_CONNECTED = 32,      // index pin; nonzero when wired
};

// Key state of the pointer commands.
enum : int32_t {
    KEY_SHIFT_FLAG = 0x4,
    KEY_CONTROL_FLAG = 0x8,
};

// Host-owned; the GUI side reads only the first two fields.
struct SEDrawArea {
    int32_t width;   // panel width in pixels
    int32_t height;  // panel height in pixels
};
