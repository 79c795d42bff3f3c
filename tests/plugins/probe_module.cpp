// A test-only module that reports what the framework makes it do and does
// what tests ask of it (probe_protocol.h). One source, built for each family.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "probe_protocol.h"
#include "se_plugin.h"

namespace {

// Built by the library's static initialisation: the library entry must
// still run the C runtime's start-up.
const std::string g_staticText = std::string("static") + " initialised";
// Numbers of DSP and GUI objects alive in this library. Constructors add and destructors subtract;
// a test reads both through the identity actions to see that the framework deletes what it
// creates.
int32_t g_liveDsp = 0;
int32_t g_liveGui = 0;

// Keeps the low 32 bits of a pointer, because report arguments are int32_t. In a 64-bit build the
// result serves to compare with another pointer cut the same way and cannot be turned back into
// one.
int32_t Word(const void* pointer) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(pointer)); }
// Copies the exact bit pattern, so 1.0f becomes 0x3F800000 and not 1. memcpy does this without
// breaking the aliasing rules.
int32_t Bits(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Which member of Module a pin row binds.
enum Binding { NONE, AUDIO_IN, AUDIO_OUT, CHOICE, SWITCH, FSAMPLE, FLOAT, INT, PATCH_TEXT, OUT_INT, OUT_AUDIO,
               SHARED_INT, SHARED_TEXT, SHARED_FLOAT };

// One pin as DescribePin hands it to the framework. The texts are string literals, so the pointers
// passed on stay valid while the library is loaded.
struct PinRow {
    int32_t direction;
    int32_t datatype;
    int32_t flags;
    const char* label;
    const char* initialText;
    const char* extraText;
    Binding binding;
};

constexpr int32_t GUI = IO_UI_COMMUNICATION;
constexpr int32_t GUI_DSP = IO_UI_COMMUNICATION | IO_UI_AND_DSP;

// Also the table for any scenario number that TableFor does not know. Its GUI pin binds no
// variable.
const PinRow kBasic[] = {
    {DR_INPUT, DT_FSAMPLE, 0, "Input", "0", nullptr, AUDIO_IN},
    {DR_OUT, DT_FSAMPLE, 0, "Output", nullptr, nullptr, AUDIO_OUT},
    {DR_INPUT, DT_INT32, GUI, "GUI Value", nullptr, nullptr, NONE},
};
// Five DSP pins followed by five GUI pins. The digit in each label is the pin's index in the whole
// table.
const PinRow kDspThenGui[] = {
    {DR_INPUT, DT_FLOAT32, 0, "D0", nullptr, nullptr, NONE}, {DR_INPUT, DT_FLOAT32, 0, "D1", nullptr, nullptr, NONE},
    {DR_INPUT, DT_FLOAT32, 0, "D2", nullptr, nullptr, NONE}, {DR_INPUT, DT_FLOAT32, 0, "D3", nullptr, nullptr, NONE},
    {DR_INPUT, DT_FLOAT32, 0, "D4", nullptr, nullptr, NONE}, {DR_INPUT, DT_INT32, GUI, "G5", nullptr, nullptr, NONE},
    {DR_INPUT, DT_INT32, GUI, "G6", nullptr, nullptr, NONE}, {DR_INPUT, DT_INT32, GUI, "G7", nullptr, nullptr, NONE},
    {DR_INPUT, DT_INT32, GUI, "G8", nullptr, nullptr, NONE}, {DR_INPUT, DT_INT32, GUI, "G9", nullptr, nullptr, NONE},
};
// DSP and GUI pins interleaved, so an index in the whole table differs from a position among one
// side's pins: G5 has index 5 but is the third row with the GUI flag, after G2 and GD4.
const PinRow kMixed[] = {
    {DR_INPUT, DT_FLOAT32, 0, "D0", nullptr, nullptr, NONE},
    {DR_SETTING, DT_INT32, 0, "D1", nullptr, nullptr, NONE},
    {DR_INPUT, DT_INT32, GUI, "G2", nullptr, nullptr, NONE},
    {DR_INPUT, DT_SWITCH, 0, "D3", nullptr, nullptr, NONE},
    {DR_INPUT, DT_FLOAT32, GUI_DSP, "GD4", nullptr, nullptr, NONE},
    {DR_INPUT, DT_INT32, GUI, "G5", nullptr, nullptr, NONE},
};
// The repeating pin is the last row, after four fixed ones, and has no variable.
const PinRow kRepeatAudio[] = {
    {DR_INPUT, DT_INT32, 0, "D0", nullptr, nullptr, NONE},   {DR_INPUT, DT_INT32, 0, "D1", nullptr, nullptr, NONE},
    {DR_INPUT, DT_INT32, 0, "D2", nullptr, nullptr, NONE},   {DR_INPUT, DT_INT32, 0, "D3", nullptr, nullptr, NONE},
    {DR_INPUT, DT_FSAMPLE, IO_REPEAT_TO_FILL, "Audio", nullptr, nullptr, NONE},
};
// The same layout with a number pin that repeats and is bound to m_float, so bound and unbound
// repetition can be compared.
const PinRow kRepeatFloat[] = {
    {DR_INPUT, DT_INT32, 0, "D0", nullptr, nullptr, NONE},   {DR_INPUT, DT_INT32, 0, "D1", nullptr, nullptr, NONE},
    {DR_INPUT, DT_INT32, 0, "D2", nullptr, nullptr, NONE},   {DR_INPUT, DT_INT32, 0, "D3", nullptr, nullptr, NONE},
    {DR_INPUT, DT_FLOAT32, IO_REPEAT_TO_FILL, "Number", nullptr, nullptr, FLOAT},
};
// Here the repeating pin lies on the GUI side, behind five DSP pins.
const PinRow kRepeatOnGui[] = {
    {DR_INPUT, DT_INT32, 0, "D0", nullptr, nullptr, NONE},   {DR_INPUT, DT_INT32, 0, "D1", nullptr, nullptr, NONE},
    {DR_INPUT, DT_INT32, 0, "D2", nullptr, nullptr, NONE},   {DR_INPUT, DT_INT32, 0, "D3", nullptr, nullptr, NONE},
    {DR_INPUT, DT_FSAMPLE, 0, "D4", nullptr, nullptr, NONE},
    {DR_INPUT, DT_FSAMPLE, GUI | IO_REPEAT_TO_FILL, "G5", nullptr, nullptr, NONE},
};
// The first six rows bind no variable, so a test can look at the slot's own storage for each
// datatype. The other eight bind a member of Module, five of them with an initial text whose
// parsed value can be checked.
const PinRow kStorage[] = {
    {DR_INPUT, DT_CHOICE, 0, "Choice", nullptr, "A,B", NONE},
    {DR_INPUT, DT_SWITCH, 0, "Switch", nullptr, nullptr, NONE},
    {DR_INPUT, DT_FSAMPLE, 0, "Audio", nullptr, nullptr, NONE},
    {DR_INPUT, DT_FLOAT32, 0, "Float", nullptr, nullptr, NONE},
    {DR_INPUT, DT_INT32, 0, "Int", nullptr, nullptr, NONE},
    {DR_INPUT, DT_STRING, 0, "Text", nullptr, nullptr, NONE},
    {DR_INPUT, DT_CHOICE, 0, "Var Choice", "1", "A,B", CHOICE},
    {DR_INPUT, DT_SWITCH, 0, "Var Switch", "1", nullptr, SWITCH},
    {DR_INPUT, DT_FSAMPLE, 0, "Var Audio", "5", nullptr, FSAMPLE},
    {DR_INPUT, DT_FLOAT32, 0, "Var Float", "2.5", nullptr, FLOAT},
    {DR_INPUT, DT_INT32, 0, "Var Int", "-3", nullptr, INT},
    {DR_INPUT, DT_STRING, GUI_DSP | IO_PRIVATE, "Patch Text", nullptr, nullptr, PATCH_TEXT},
    {DR_OUT, DT_INT32, 0, "Out Int", nullptr, nullptr, OUT_INT},
    {DR_OUT, DT_FSAMPLE, 0, "Out Audio", nullptr, nullptr, OUT_AUDIO},
};
// An input with the patch-store flag and neither the private nor the GUI flag, unlike the rows of
// the next table.
const PinRow kPatchStoreBad[] = {
    {DR_INPUT, DT_INT32, IO_PATCH_STORE, "Stored", nullptr, nullptr, NONE},
};
// The three other uses of the patch-store flag: together with private, together with GUI, and on
// an output.
const PinRow kPatchStoreOk[] = {
    {DR_INPUT, DT_STRING, IO_PATCH_STORE | IO_PRIVATE, "Private", nullptr, nullptr, NONE},
    {DR_INPUT, DT_INT32, IO_PATCH_STORE | GUI, "Gui", nullptr, nullptr, NONE},
    {DR_OUT, DT_INT32, IO_PATCH_STORE, "Out", nullptr, nullptr, OUT_INT},
};
// Five GUI-only pins, one for each datatype, then three that both sides share and that are bound
// to members of Module.
const PinRow kGui[] = {
    {DR_INPUT, DT_INT32, GUI, "Int", "-1", nullptr, NONE},
    {DR_INPUT, DT_FLOAT32, GUI, "Float", "2.5", nullptr, NONE},
    {DR_INPUT, DT_SWITCH, GUI, "Switch", "1", nullptr, NONE},
    {DR_INPUT, DT_CHOICE, GUI, "Choice", "2", "A,B,C", NONE},
    {DR_INPUT, DT_STRING, GUI, "Text", "abc", nullptr, NONE},
    {DR_INPUT, DT_INT32, GUI_DSP, "Shared Int", "4", nullptr, SHARED_INT},
    {DR_INPUT, DT_STRING, GUI_DSP | IO_PRIVATE, "Shared Text", "patch", nullptr, SHARED_TEXT},
    {DR_INPUT, DT_FLOAT32, GUI_DSP, "Shared Float", "1.5", nullptr, SHARED_FLOAT},
};

// Refers to one of the constant arrays above and owns nothing.
struct Table {
    const PinRow* rows;
    int32_t count;
};
// N is deduced from the array, so the count follows when a row is added.
template <size_t N>
constexpr Table TableOf(const PinRow (&rows)[N]) { return Table{rows, static_cast<int32_t>(N)}; }

Table TableFor(int32_t scenario) {
    switch (scenario) {
    case SCENARIO_DSP_THEN_GUI: return TableOf(kDspThenGui);
    case SCENARIO_MIXED: return TableOf(kMixed);
    case SCENARIO_REPEAT_AUDIO: return TableOf(kRepeatAudio);
    case SCENARIO_REPEAT_FLOAT: return TableOf(kRepeatFloat);
    case SCENARIO_REPEAT_ON_GUI: return TableOf(kRepeatOnGui);
    case SCENARIO_STORAGE: return TableOf(kStorage);
    case SCENARIO_PATCH_STORE_BAD: return TableOf(kPatchStoreBad);
    case SCENARIO_PATCH_STORE_OK: return TableOf(kPatchStoreOk);
    case SCENARIO_GUI: return TableOf(kGui);
    default: return TableOf(kBasic);
    }
}

// The DSP object under test. The host picks its pin table through hostReserved and gives it orders
// through HandleCommand; its overrides answer with Report, so a test sees which calls the
// framework made, in which order and with which arguments.
class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved)
        : SEModule_base(callback, hostReserved), m_scenario(hostReserved) {
        ++g_liveDsp;
    }
    ~Module() override { --g_liveDsp; }

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        // Stands before the range check, so a call with an index past the table is reported as
        // well and a test can see where the framework stops asking.
        Report(PROBE_DESCRIBE, {index});
        const Table table = TableFor(m_scenario);
        if (index < 0 || index >= table.count) return false;
        const PinRow& row = table.rows[index];
        // Null for a row with NONE, which leaves the pin without a variable of this module.
        properties->variable = VariableOf(row.binding);
        properties->direction = row.direction;
        properties->datatype = row.datatype;
        properties->label = row.label;
        properties->initialText = row.initialText;
        properties->extraText = row.extraText;
        properties->flags = row.flags;
        return true;
    }

    void OnStart() override {
        SEModule_base::OnStart();
        Report(PROBE_ON_START, {});
        // Chosen after the base class has started, so the choice made here is the one that
        // remains.
        ChooseProcessFunction(&Module::ProcessA);
    }

    void OnPinStatus(SEPin* pin) override {
        const uint32_t clock = SampleClock();
        Report(PROBE_PIN_STATUS, {pin->Index(), pin->Status(), static_cast<int32_t>(clock), ValueBits(pin)});
        if (m_queueInHandler) {
            // Cleared before the event is queued, so one order leads to one event even when
            // further pin changes follow.
            m_queueInHandler = false;
            // The time is relative to the clock read on entry: with a clock of 1000 and a = 16 the
            // event is due at 1016.
            QueueEvent(clock + static_cast<uint32_t>(m_queued.a), m_queued.b, m_queued.c, m_queued.d, 0);
        }
    }

    void OnEvent(SETimedEvent* event) override {
        // Reported before the base class handles the event, so in the log it stands ahead of
        // whatever that handling calls.
        Report(PROBE_EVENT, {event->type, static_cast<int32_t>(event->time_stamp)});
        SEModule_base::OnEvent(event);
    }

    int32_t HandleCommand(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) override {
        // Index carries the action and pointer the ProbeIo, which must not be null. Results go
        // into that block; the return value of 0 says nothing about them. Other opcodes are the
        // framework's own and must reach the base class.
        if (opcode != PROBE_COMMAND) return SEModule_base::HandleCommand(opcode, index, value, pointer, number);
        Act(index, value, *static_cast<ProbeIo*>(pointer));
        return 0;
    }

    void OnWake() override { Report(PROBE_WAKE, {}); }
    void OnReset(int32_t index) override { Report(PROBE_RESET, {index}); }
    void OnType2Event(int32_t timeStamp, int32_t valueA, int16_t valueB) override {
        Report(PROBE_TYPE2, {timeStamp, valueA, valueB});
    }
    void OnGuiMessage(int32_t value, int32_t index, void* pointer) override {
        Report(PROBE_GUI_MESSAGE, {value, index, Word(pointer)});
    }
    void OnShutdown() override { Report(PROBE_SHUTDOWN, {}); }

    // Writes count samples from offset on: offset 32 and count 16 fill 32 to 47 and leave the rest
    // of the block alone. The pointers are null in scenarios whose table binds no audio pins.
    void ProcessA(int32_t offset, int32_t count) {
        Report(PROBE_PROCESS_A, {offset, count});
        if (m_audioIn && m_audioOut)
            for (int32_t i = offset; i < offset + count; ++i) m_audioOut[i] = 2.0f * m_audioIn[i];
        // Done after the output is written, so a change of process function takes place inside a
        // run without altering that run.
        ChoosePending();
    }
    // The added 1 tells the two functions apart in the output: an input of 0.5 gives 1.0 from
    // ProcessA and 2.0 here.
    void ProcessB(int32_t offset, int32_t count) {
        Report(PROBE_PROCESS_B, {offset, count});
        if (m_audioIn && m_audioOut)
            for (int32_t i = offset; i < offset + count; ++i) m_audioOut[i] = 2.0f * m_audioIn[i] + 1.0f;
        ChoosePending();
    }
    // Fills one run with a constant and then goes to sleep from inside the process function. It
    // sends no report and does not take up a pending choice.
    void ProcessOnce(int32_t offset, int32_t count) {
        if (m_audioOut)
            for (int32_t i = offset; i < offset + count; ++i) m_audioOut[i] = 3.0f;
        SleepProcess();
    }
    // Sends its own address, so a test can tell that the deferred call arrived at the object that
    // posted it.
    void Deferred() { Report(PROBE_DEFERRED, {Word(this)}); }

private:
    // Sends one request with the operation and the number of arguments, then one request per
    // argument in order. {0, 64} thus makes three host calls, and the receiver needs the count to
    // know where the report ends.
    void Report(int32_t operation, std::initializer_list<int32_t> args) {
        HostRequest(PROBE_REPORT, operation, static_cast<int32_t>(args.size()), nullptr, 0.0f);
        for (int32_t arg : args) HostRequest(PROBE_ARG, 0, arg, nullptr, 0.0f);
    }

    // Returns the member's address, so for audio and text pins it is the address of a pointer that
    // the framework fills in. Each member's type must fit the datatype in the row that binds it.
    void* VariableOf(Binding binding) {
        switch (binding) {
        case AUDIO_IN: return &m_audioIn;
        case AUDIO_OUT: return &m_audioOut;
        case CHOICE: return &m_choice;
        case SWITCH: return &m_switch;
        case FSAMPLE: return &m_fsample;
        case FLOAT: return &m_float;
        case INT: return &m_int;
        case PATCH_TEXT: return &m_patchText;
        case OUT_INT: return &m_outInt;
        case OUT_AUDIO: return &m_audioOut;
        case SHARED_INT: return &m_sharedInt;
        case SHARED_TEXT: return &m_sharedText;
        case SHARED_FLOAT: return &m_sharedFloat;
        default: return nullptr;
        }
    }

    // The pin's value as the handler sees it, as 32 bits.
    int32_t ValueBits(SEPin* pin) {
        void* variable = pin->Variable();
        // A pin without a variable reports 0, which looks the same as a bound pin whose value is
        // 0.
        if (variable == nullptr) return 0;
        switch (pin->DataType()) {
        // An audio pin's variable is a pointer to a buffer, so the current sample is reported and
        // not the pointer.
        case DT_FSAMPLE: return Bits(pin->CurrentSample());
        // Choices are 16 bits wide and switches 8; reading four bytes would pick up the
        // neighbouring members.
        case DT_CHOICE: return *static_cast<int16_t*>(variable);
        case DT_SWITCH: return *static_cast<uint8_t*>(variable);
        // Text is reported as the low bits of its pointer, not by its contents.
        case DT_STRING: return Word(*static_cast<char**>(variable));
        // Covers integers and floats alike; a float gives its raw bits, so 2.5 appears as
        // 0x40200000.
        default: return *static_cast<int32_t*>(variable);
        }
    }

    void Choose(int32_t variant) {
        switch (variant) {
        case VARIANT_B: ChooseProcessFunction(&Module::ProcessB); break;
        case VARIANT_SLEEP: ChooseProcessFunction(&SEModule_base::SleepProcess); break;
        case VARIANT_DEFAULT: ChooseProcessFunction(&SEModule_base::DefaultProcess); break;
        case VARIANT_ONCE: ChooseProcessFunction(&Module::ProcessOnce); break;
        // ProcessA is also what an unknown variant selects.
        default: ChooseProcessFunction(&Module::ProcessA); break;
        }
    }
    void ChoosePending() {
        if (m_pendingChoice < 0) return;
        const int32_t variant = m_pendingChoice;
        // Reset before choosing, so the order is carried out once.
        m_pendingChoice = -1;
        Choose(variant);
    }

    // Carries out one order. Each case reads its inputs from value and io and writes its results
    // back into io. The cases that use PinAt(value) without a check need an index that exists.
    void Act(int32_t action, int32_t value, ProbeIo& io) {
        switch (action) {
        case ACT_IDENTITY:
            io.identity.object = this;
            io.identity.defaultProcessCode = CodeAddress(&SEModule_base::DefaultProcess);
            io.identity.processCodeA = CodeAddress(&Module::ProcessA);
            io.identity.processCodeB = CodeAddress(&Module::ProcessB);
            io.identity.sleepProcessCode = CodeAddress(&SEModule_base::SleepProcess);
            io.identity.processReference = ProcessReferenceAddress();
            io.identity.liveDsp = g_liveDsp;
            io.identity.liveGui = g_liveGui;
            // Hands out the text built during static initialisation, so a test can see that this
            // step ran when the library was loaded. snprintf cuts it to the field and terminates
            // it.
            std::snprintf(io.identity.staticText, sizeof io.identity.staticText, "%s", g_staticText.c_str());
            break;
        case ACT_RATE_AND_BLOCK:
            io.number = CurrentSampleRate();
            io.result = CurrentBlockSize();
            break;
        case ACT_SLOT: {
            SEPin* pin = PinAt(value);
            // Leaves io.slot as the caller set it, which is how a test can recognise an index
            // without a pin.
            if (pin == nullptr) break;
            io.slot.bound = pin->IsBound() ? 1 : 0;
            io.slot.index = pin->Index();
            io.slot.status = pin->Status();
            io.slot.datatype = pin->DataType();
            io.slot.variable = pin->Variable();
            io.slot.variableIsOwnStorage = pin->Variable() == pin->OwnStorage() ? 1 : 0;
            // Copies raw bits, whatever the pin's datatype; they are meant to be read together
            // with io.slot.datatype.
            std::memcpy(&io.slot.ownStorageBits, pin->OwnStorage(), sizeof io.slot.ownStorageBits);
            break;
        }
        case ACT_CHOOSE: Choose(value); break;
        case ACT_CHOOSE_AFTER_RUN: m_pendingChoice = value; break;
        case ACT_QUEUE: QueueEvent(static_cast<uint32_t>(io.a), io.b, io.c, io.d, io.word); break;
        case ACT_DEFER: PostDeferredCall(static_cast<uint32_t>(io.a), &Module::Deferred); break;
        case ACT_SEND_TO_GUI: SendToGui(value, io.a, const_cast<void*>(io.p)); break;
        case ACT_SEND_STATUS: PinAt(value)->SendStatus(static_cast<uint32_t>(io.a), io.b); break;
        case ACT_SEND_STATUS_AT: PinAt(value)->SendStatusAt(static_cast<uint32_t>(io.a), io.b); break;
        case ACT_CURRENT_SAMPLE: io.number = PinAt(value)->CurrentSample(); break;
        case ACT_HAS_CONNECTION: io.result = PinAt(value)->HasConnection() ? 1 : 0; break;
        case ACT_SAMPLE_CLOCK: io.result = static_cast<intptr_t>(SampleClock()); break;
        case ACT_READ_TEXT: {
            char buffer[512];
            // Filled with a known byte so that a test can see how much of the buffer the host
            // wrote. The whole buffer is copied back, past the text's end, so io.text must hold at
            // least 512 bytes.
            std::memset(buffer, 0x55, sizeof buffer);
            io.result = HostRequest(DSPREQ_READ_INPUT_TEXT, value, sizeof buffer, buffer, 0.0f);
            std::memcpy(io.text, buffer, sizeof buffer);
            break;
        }
        case ACT_WRITE_TEXT: HostRequest(DSPREQ_WRITE_OUTPUT_TEXT, value, 0, const_cast<void*>(io.p), 0.0f); break;
        case ACT_SIBLINGS: {
            SEDspEntryBlock* found = nullptr;
            HostRequest(DSPREQ_FIRST_SIBLING, 0, 0, &found, 0.0f);
            io.count = 0;
            // Stops at the end of the chain or after eight entries. The first sibling is asked for
            // by this object, but each further one is asked for through the sibling just found, so
            // the host must take the caller as the position in the chain.
            while (found != nullptr && io.count < 8) {
                io.words[io.count++] = found;
                SEModule_base* sibling = static_cast<SEModule_base*>(found->object);
                // Starts as null, so the loop ends when the host writes no successor.
                SEDspEntryBlock* next = nullptr;
                sibling->HostRequest(DSPREQ_NEXT_SIBLING, 0, 0, &next, 0.0f);
                found = next;
            }
            break;
        }
        // Changes the variable alone; telling connected pins about it takes a separate
        // ACT_SEND_STATUS.
        case ACT_SET_OUT_INT: m_outInt = value; break;
        case ACT_PIN_AT: io.result = reinterpret_cast<intptr_t>(PinAt(value)); break;
        case ACT_SHARED_BLOCK:
            io.result = HostRequest(DSPREQ_SHARED_BLOCK, static_cast<int32_t>(reinterpret_cast<intptr_t>(&io.words[0])),
                                    value, const_cast<void*>(io.p), -1.0f);
            break;
        case ACT_INSTANCE_TAG: io.result = HostRequest(DSPREQ_INSTANCE_TAG, 0, 0, nullptr, 0.0f); break;
        case ACT_QUEUE_IN_HANDLER:
            // A copy, because the event is queued later, from OnPinStatus, when the caller's block
            // may have changed.
            m_queued = io;
            m_queueInHandler = true;
            break;
        default: break;
        }
    }

    int32_t m_scenario;
    // The variant to take up after the next run; -1 means none, so variants must not be negative.
    int32_t m_pendingChoice = -1;
    bool m_queueInHandler = false;
    // Has meaning only while m_queueInHandler is true.
    ProbeIo m_queued;

    // The members from here on are the variables that VariableOf hands out. They start as null or
    // zero, and their widths match what ValueBits reads.
    float* m_audioIn = nullptr;
    float* m_audioOut = nullptr;
    int16_t m_choice = 0;
    uint8_t m_switch = 0;
    float* m_fsample = nullptr;
    float m_float = 0.0f;
    int32_t m_int = 0;
    char* m_patchText = nullptr;
    int32_t m_outInt = 0;
    int32_t m_sharedInt = 0;
    char* m_sharedText = nullptr;
    float m_sharedFloat = 0.0f;
};

// The GUI object under test, built like Module: orders come in through HandleCommand, and the
// overrides report their calls and arguments. It paints nothing, so OnDraw shows just that the
// host asked.
class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {
        ++g_liveGui;
        // Like a drawing module: the panel size from the constructor.
        if (hostReserved == SCENARIO_GUI) {
            HostRequest(GUIREQ_SET_SIZE, kProbeGuiWidth, kProbeGuiHeight, nullptr, 0.0f);
            HostRequest(GUIREQ_WINDOW_OPTION, 1, 0, nullptr, 0.0f);
        }
    }
    ~GuiModule() override { --g_liveGui; }

    int32_t HandleCommand(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) override {
        if (opcode != PROBE_COMMAND) return SEGUI_base::HandleCommand(opcode, index, value, pointer, number);
        // The same convention as in Module: index is the action, and pointer must lead to a
        // ProbeIo.
        Act(index, value, *static_cast<ProbeIo*>(pointer));
        return 0;
    }

    void OnGuiStart(bool restored) override {
        // The base class goes first, so its own start has run before the report appears in the
        // log.
        SEGUI_base::OnGuiStart(restored);
        Report(PROBE_GUI_START, {restored ? 1 : 0});
    }
    void OnGuiShutdown() override { Report(PROBE_GUI_SHUTDOWN, {}); }
    void OnDraw(HDC dc, SEDrawArea* area) override { Report(PROBE_DRAW, {Word(dc), Word(area)}); }
    void OnPointerDown(SEDrawArea* area, int32_t flags, POINT point) override {
        Report(PROBE_POINTER_DOWN, {Word(area), flags, static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)});
    }
    void OnPointerUp(SEDrawArea* area, int32_t flags, POINT point) override {
        Report(PROBE_POINTER_UP, {Word(area), flags, static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)});
    }
    void OnPointerMove(SEDrawArea* area, int32_t flags, POINT point) override {
        Report(PROBE_POINTER_MOVE, {Word(area), flags, static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)});
    }
    void OnNotice8(void* pointer) override { Report(PROBE_NOTICE_8, {Word(pointer)}); }
    void OnNotice9(void* pointer) override { Report(PROBE_NOTICE_9, {Word(pointer)}); }
    bool OnIdleTick() override {
        Report(PROBE_IDLE, {});
        // A negative m_idleResult passes on the base class's answer; otherwise 0 gives false and
        // any other value true.
        return m_idleResult < 0 ? SEGUI_base::OnIdleTick() : m_idleResult != 0;
    }
    void OnLinkNotice11(int32_t index) override { Report(PROBE_LINK_11, {index}); }
    void OnLinkNotice12(int32_t index) override { Report(PROBE_LINK_12, {index}); }
    void OnDspMessage(int32_t value, int32_t index, void* pointer) override {
        Report(PROBE_DSP_MESSAGE, {value, index, Word(pointer)});
    }
    // Guarded like every module that writes its own pins: a notice that
    // arrives during its own write is not user input.
    void OnGuiPinChanged(SEGuiPinRef* pin) override {
        // The last argument tells whether the notice arrived during a guarded write, so a test can
        // see from the log that the host echoes a write before it returns.
        Report(PROBE_PIN_CHANGED, {pin->index, pin->owner == this ? 1 : 0, Word(pin), m_busy ? 1 : 0});
        if (m_answers <= 0) return;
        // Counted down before the write, because WriteInt may bring the next notice into this
        // method before it returns. With two answers the first notice writes 1, the nested one
        // writes 0, and the one after that finds none left.
        const int32_t left = --m_answers;
        // The begin and end reports enclose the write, so a notice nested inside it shows up
        // between them.
        Report(PROBE_WRITE_BEGIN, {m_answerPin});
        PinRef(m_answerPin)->WriteInt(left);
        Report(PROBE_WRITE_END, {m_answerPin});
    }

private:
    void Report(int32_t operation, std::initializer_list<int32_t> args) {
        HostRequest(PROBE_REPORT, operation, static_cast<int32_t>(args.size()), nullptr, 0.0f);
        for (int32_t arg : args) HostRequest(PROBE_ARG, 0, arg, nullptr, 0.0f);
    }

    void Act(int32_t action, int32_t value, ProbeIo& io) {
        // Meant for the three mouse-capture actions. Others use the same field for text or message
        // data, so area must not be used there.
        SEDrawArea* area = static_cast<SEDrawArea*>(const_cast<void*>(io.p));
        switch (action) {
        case ACT_GUI_IDENTITY:
            io.identity.object = this;
            io.identity.liveDsp = g_liveDsp;
            io.identity.liveGui = g_liveGui;
            break;
        // Takes both references before looking at either and reports both addresses. A test can
        // thus see whether a second PinRef call returns another object or the same one; owner and
        // index are read from the second.
        case ACT_PINREF: {
            SEGuiPinRef* first = PinRef(io.a);
            SEGuiPinRef* second = PinRef(io.b);
            io.words[0] = first;
            io.words[1] = second;
            io.words[2] = second->owner;
            io.result = second->index;
            break;
        }
        case ACT_READ_INT: io.result = PinRef(value)->ReadInt(); break;
        case ACT_READ_FLOAT: io.number = PinRef(value)->ReadFloat(); break;
        case ACT_WRITE_INT: PinRef(value)->WriteInt(io.a); break;
        case ACT_WRITE_FLOAT: PinRef(value)->WriteFloat(io.f); break;
        case ACT_READ_GUI_TEXT: {
            const std::string text = PinRef(value)->ReadText();
            std::snprintf(io.text, sizeof io.text, "%s", text.c_str());
            // The full length, even when the text was cut to fit io.text, so a test can notice the
            // cut.
            io.count = static_cast<int32_t>(text.size());
            break;
        }
        case ACT_WRITE_GUI_TEXT: PinRef(value)->WriteText(static_cast<const char*>(io.p)); break;
        case ACT_READ_WIDE: {
            const std::u16string text = PinRef(value)->ReadTextWide();
            io.count = static_cast<int32_t>(text.size());
            // Leaves a unit for the zero: a text of 300 units gives a count of 300 but 255 copied
            // units, with the zero at index 255.
            const size_t n = text.size() < 255 ? text.size() : 255;
            std::memcpy(io.wide, text.data(), n * sizeof(char16_t));
            io.wide[n] = u'\0';
            break;
        }
        case ACT_GUI_CONNECTED: io.result = PinRef(value)->HasConnection() ? 1 : 0; break;
        case ACT_GUARDED_WRITE_INT:
            // Stays set until the end report is out, so notices caused by this write carry a busy
            // mark of 1 while later ones carry 0.
            m_busy = true;
            Report(PROBE_WRITE_BEGIN, {value});
            PinRef(value)->WriteInt(io.a);
            Report(PROBE_WRITE_END, {value});
            m_busy = false;
            break;
        // Just arms the answers; the first write happens when the next notice arrives in
        // OnGuiPinChanged.
        case ACT_ANSWER_NOTICES:
            m_answerPin = value;
            m_answers = io.a;
            break;
        case ACT_CAPTURE: CaptureMouse(area); break;
        case ACT_RELEASE: ReleaseMouse(area); break;
        case ACT_IS_CAPTURED: io.result = IsMouseCaptured(area) ? 1 : 0; break;
        case ACT_REDRAW: HostRequest(GUIREQ_REDRAW, 0, 0, nullptr, 0.0f); break;
        case ACT_IDLE_TICKS: HostRequest(GUIREQ_IDLE_TICKS, value, 0, nullptr, 0.0f); break;
        case ACT_IDLE_RESULT: m_idleResult = value; break;
        case ACT_SEND_TO_DSP: HostRequest(GUIREQ_SEND_TO_DSP, io.a, value, const_cast<void*>(io.p), 0.0f); break;
        case ACT_RESERVED_8: io.result = Reserved8(io.a, value, const_cast<void*>(io.p)); break;
        // Asks for up to 256 wide units straight into io.wide, the same room that ACT_READ_WIDE
        // uses.
        case ACT_FULL_PATH: io.result = HostRequest(GUIREQ_FULL_PATH, 0, 256, io.wide, 0.0f); break;
        case ACT_SET_CHOICE_LIST: HostRequest(GUIREQ_SET_CHOICE_LIST, value, 0, const_cast<void*>(io.p), 0.0f); break;
        default: break;
        }
    }

    bool m_busy = false;
    // -1 leaves the answer to the base class until a test sets another one.
    int32_t m_idleResult = -1;
    int32_t m_answerPin = 0;
    int32_t m_answers = 0;
};

constexpr SEModuleFacts kFacts = {"Probe", "Probe_Test", "Test module\nreports what it is made to do",
                                  SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module, GuiModule)
