// How tests talk to the probe test plug-ins.
//
// Reports: the probe sends every operation the framework makes it run as a
// request PROBE_REPORT (index: the ProbeOperation, value: number of
// arguments), followed by one PROBE_ARG request per argument (value: the
// argument; pointers and float bits travel as 32-bit words). The host records
// them with every other request, so tests see them in order.
//
// Actions: a test makes the probe do something by sending the private
// command PROBE_COMMAND (index: a ProbeAction, value: its argument, pointer:
// a ProbeIo the probe reads further arguments from and writes results to).
// Both the DSP and the GUI object accept it; any other command goes to the
// framework's dispatcher.
//
// Scenarios: the host-reserved word of makeModule picks the pin table.
#pragma once

#include <cstdint>

constexpr int32_t PROBE_REPORT = 1000;
constexpr int32_t PROBE_ARG = 1001;
constexpr int32_t PROBE_COMMAND = 1000;

enum ProbeScenario : int32_t {
    SCENARIO_BASIC = 0,          // 0 audio in, 1 audio out, 2 GUI int
    SCENARIO_DSP_THEN_GUI = 1,   // DSP pins 0-4, GUI pins 5-9
    SCENARIO_MIXED = 2,          // DSP 0 float, 1 int, GUI 2 (0x400), DSP 3 switch, GUI+DSP 4 float (0x8400), GUI 5
    SCENARIO_REPEAT_AUDIO = 3,   // five DSP pins, the last audio with IO_REPEAT_TO_FILL
    SCENARIO_REPEAT_FLOAT = 4,   // the same with a float pin
    SCENARIO_REPEAT_ON_GUI = 5,  // five DSP pins, then a GUI pin with IO_REPEAT_TO_FILL
    SCENARIO_STORAGE = 6,        // every data type with and without a variable
    SCENARIO_PATCH_STORE_BAD = 7,  // an input with IO_PATCH_STORE alone
    SCENARIO_PATCH_STORE_OK = 8,   // the three allowed forms
    SCENARIO_GUI = 9,            // GUI pins of every type; constructor sends its panel size
};

// Pins of SCENARIO_STORAGE, by index (= slot: all are DSP-side).
enum StoragePin : int32_t {
    ST_CHOICE = 0, ST_SWITCH, ST_FSAMPLE, ST_FLOAT, ST_INT, ST_STRING,                // no variable
    ST_VAR_CHOICE, ST_VAR_SWITCH, ST_VAR_FSAMPLE, ST_VAR_FLOAT, ST_VAR_INT,          // variables
    ST_PATCH_TEXT,   // DT_STRING, 0x8500, char* variable
    ST_OUT_INT,      // DT_INT32 output, variable
    ST_OUT_FSAMPLE,  // audio output, variable
    ST_COUNT
};

// Pins of SCENARIO_GUI, by index.
enum GuiPin : int32_t {
    GP_INT = 0,      // "-1"
    GP_FLOAT,        // "2.5"
    GP_SWITCH,       // "1"
    GP_CHOICE,       // "2", list "A,B,C"
    GP_TEXT,         // "abc"
    GP_SHARED_INT,   // 0x8400, DSP variable, "4"  (slot 0)
    GP_SHARED_TEXT,  // 0x8500, DSP char*, "patch" (slot 1)
    GP_SHARED_FLOAT, // 0x8400, DSP variable, "1.5" (slot 2)
    GP_COUNT
};
constexpr int32_t kProbeGuiWidth = 120;
constexpr int32_t kProbeGuiHeight = 80;

enum ProbeOperation : int32_t {
    // DSP side
    PROBE_DESCRIBE = 1,    // index
    PROBE_ON_START,        //
    PROBE_PIN_STATUS,      // slot, status inside the handler, SampleClock, value bits (audio: CurrentSample)
    PROBE_EVENT,           // type, time stamp (before the base delivery)
    PROBE_WAKE,            //
    PROBE_RESET,           // index
    PROBE_TYPE2,           // time stamp, value A, value B
    PROBE_GUI_MESSAGE,     // value, index, pointer
    PROBE_PROCESS_A,       // offset, count
    PROBE_PROCESS_B,       // offset, count
    PROBE_DEFERRED,        // this
    PROBE_SHUTDOWN,        //
    // GUI side
    PROBE_GUI_START = 50,  // restored
    PROBE_GUI_SHUTDOWN,
    PROBE_DRAW,            // device context, area
    PROBE_POINTER_DOWN,    // area, key flags, x, y
    PROBE_POINTER_UP,
    PROBE_POINTER_MOVE,
    PROBE_NOTICE_8,        // pointer
    PROBE_NOTICE_9,
    PROBE_IDLE,            //
    PROBE_LINK_11,         // pin index
    PROBE_LINK_12,
    PROBE_DSP_MESSAGE,     // value, index, pointer
    PROBE_PIN_CHANGED,     // index, owner is this (1/0), address of the record, ignored (1: own write)
    PROBE_WRITE_BEGIN,     // pin
    PROBE_WRITE_END,       // pin
};

enum ProbeAction : int32_t {
    // DSP side
    ACT_IDENTITY = 1,      // fills identity
    ACT_RATE_AND_BLOCK,    // number = CurrentSampleRate, result = CurrentBlockSize
    ACT_SLOT,              // value slot: fills slot
    ACT_CHOOSE,            // value: a ProbeVariant
    ACT_CHOOSE_AFTER_RUN,  // value: a ProbeVariant, chosen at the end of the next process call
    ACT_QUEUE,             // a clock, b type, c value A, d value B, word pointer
    ACT_DEFER,             // a clock
    ACT_SEND_TO_GUI,       // value, a index, p pointer
    ACT_SEND_STATUS,       // value slot, a clock, b status
    ACT_SEND_STATUS_AT,    // the same through SendStatusAt
    ACT_CURRENT_SAMPLE,    // value slot: number
    ACT_HAS_CONNECTION,    // value slot: result
    ACT_SAMPLE_CLOCK,      // result
    ACT_READ_TEXT,         // value slot: text, result the host's answer
    ACT_WRITE_TEXT,        // value slot, p text
    ACT_SIBLINGS,          // words: the entry blocks found, count
    ACT_SET_OUT_INT,       // value: written into the int output's variable (SCENARIO_STORAGE)
    ACT_PIN_AT,            // value slot: result the SEPin's address
    ACT_QUEUE_IN_HANDLER,  // a offset from the handler's clock, b type, c value A, d value B: once, at the next pin status
    ACT_SHARED_BLOCK,      // value words, p name: words[0] the block, result the host's answer
    ACT_INSTANCE_TAG,      // result
    // GUI side
    ACT_GUI_IDENTITY = 100,  // identity (object, live GUI objects)
    ACT_PINREF,            // a, b: words[0] PinRef(a), words[1] PinRef(b); result index, words[2] owner
    ACT_READ_INT,          // value pin: result
    ACT_READ_FLOAT,        // value pin: number
    ACT_WRITE_INT,         // value pin, a value
    ACT_WRITE_FLOAT,       // value pin, f value
    ACT_READ_GUI_TEXT,     // value pin: text
    ACT_WRITE_GUI_TEXT,    // value pin, p text
    ACT_READ_WIDE,         // value pin: wide, count its length
    ACT_GUI_CONNECTED,     // value pin: result
    ACT_GUARDED_WRITE_INT, // value pin, a value: busy flag around the write
    ACT_CAPTURE,           // p area
    ACT_RELEASE,           // p area
    ACT_IS_CAPTURED,       // p area: result
    ACT_REDRAW,            //
    ACT_IDLE_TICKS,        // value 1 on, 0 off
    ACT_IDLE_RESULT,       // value: what OnIdleTick returns from now on (-1: the base's)
    ACT_SEND_TO_DSP,       // value, a index, p pointer
    ACT_RESERVED_8,        // value, a index, p pointer: result
    ACT_FULL_PATH,         // wide: a file name in, its full path out
    ACT_SET_CHOICE_LIST,   // value pin, p the item list
    ACT_ANSWER_NOTICES,    // value pin, a count: each of the next count notices writes the count left to the pin,
                           // between PROBE_WRITE_BEGIN and PROBE_WRITE_END
};

enum ProbeVariant : int32_t {
    VARIANT_A = 0,         // out = 2 * in (SCENARIO_BASIC)
    VARIANT_B = 1,         // out = 2 * in + 1
    VARIANT_SLEEP = 2,     // the framework's SleepProcess
    VARIANT_DEFAULT = 3,   // the framework's DefaultProcess
    VARIANT_ONCE = 4,      // out = 3, then sleeps
};

struct ProbeSlot {
    int32_t bound;
    int32_t index;
    int32_t status;
    int32_t datatype;
    void* variable;
    int32_t variableIsOwnStorage;
    uint32_t ownStorageBits;  // the own storage's 32 bits
};

struct ProbeIdentity {
    void* object;             // the object's own address
    void* defaultProcessCode; // code address of DefaultProcess
    void* processCodeA;
    void* processCodeB;
    void* sleepProcessCode;
    void* processReference;   // address of the stored process function
    int32_t liveDsp;          // DSP objects of this library alive
    int32_t liveGui;          // GUI objects of this library alive
    char staticText[32];      // a text built by the library's static initialisation
};

struct ProbeIo {
    int32_t a = 0, b = 0, c = 0, d = 0;
    float f = 0.0f;
    const void* p = nullptr;
    intptr_t word = 0;

    intptr_t result = 0;
    float number = 0.0f;
    int32_t count = 0;
    void* words[8] = {};
    ProbeSlot slot = {};
    ProbeIdentity identity = {};
    char text[4096] = {};
    char16_t wide[256] = {};
};
