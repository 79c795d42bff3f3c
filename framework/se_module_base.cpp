#include "se_module_base.h"

#include <new>

#include "se_contract.h"

namespace {

SEProcessFunctionInfo g_processInfo;  // one per library: symbols are hidden

int32_t DspEntryDispatch(SEDspEntryBlock* block, int32_t opcode, int32_t index, int32_t value,
                         void* pointer, float number) {
    return static_cast<SEModule_base*>(block->object)->HandleCommand(opcode, index, value, pointer, number);
}

void DspEventEntry(void* object, SETimedEvent* event) {
    static_cast<SEModule_base*>(object)->OnEvent(event);
}

constexpr int32_t LayoutCode(int words) { return words == 2 ? 1002 : 0; }

}  // namespace

SEModule_base::SEModule_base(SEHostCallback callback, int32_t hostReserved)
    : m_hostCallback(callback),
      m_sampleRate(DEFAULT_SAMPLE_RATE),
      m_blockSize(DEFAULT_BLOCK_SIZE),
      m_pins(nullptr),
      m_pinCount(0) {
    std::memset(&m_process, 0, sizeof m_process);
    m_process.function = &SEModule_base::DefaultProcess;
    std::memset(&m_entry, 0, sizeof m_entry);
    m_entry.magic = DSP_ENTRY_MAGIC;
    m_entry.version = 1;
    m_entry.hostReserved = hostReserved;
    m_entry.object = this;
    m_entry.dispatch = &DspEntryDispatch;
    m_entry.processCode = CodeAddress(m_process.function);
    m_entry.eventEntry = &DspEventEntry;
}

SEModule_base::~SEModule_base() { delete[] m_pins; }

void SEModule_base::OnPinStatus(SEPin*) {}

void SEModule_base::OnEvent(SETimedEvent* event) {
    SE_CONTRACT(event->time_stamp == SampleClock(), "e->time_stamp == SampleClock()", "SEModule_base.cpp", 276);
    switch (event->type) {
    case EVT_PIN_STATUS:
        if (SEPin* pin = PinAt(static_cast<int32_t>(event->pointer)); pin != nullptr && pin->IsBound())
            pin->ApplyStatus(event->valueA);
        break;
    case EVT_TYPE2:
        OnType2Event(static_cast<int32_t>(event->time_stamp), event->valueA,
                     static_cast<int16_t>(static_cast<uint16_t>(event->valueB & 0xFFFF)));
        break;
    case EVT_CALL: {
        void (SEModule_base::*function)() = nullptr;
        void* code = reinterpret_cast<void*>(event->pointer);
        std::memset(&function, 0, sizeof function);
        std::memcpy(&function, &code, sizeof code);
        if (code != nullptr) (this->*function)();
        break;
    }
    default:
        break;  // EVT_RESET and unknown types: nothing here
    }
}

int32_t SEModule_base::HandleCommand(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    switch (opcode) {
    case DSPCMD_START:
        OnStart();
        return 0;
    case DSPCMD_SHUTDOWN:
        OnShutdown();
        delete this;  // nothing of the object may be touched after this
        return 1;
    case DSPCMD_SAMPLE_RATE:
        ApplySampleRate(number);
        return 0;
    case DSPCMD_BLOCK_SIZE:
        ApplyBlockSize(value);
        return 0;
    case DSPCMD_DESCRIBE_PIN: {
        if (pointer == nullptr) return 0;
        const bool described = DescribePin(index, static_cast<SEPinProperties*>(pointer));
        SE_CONTRACT((((SEPinProperties*)pointer)->flags & IO_PATCH_STORE) == 0 ||
                        (((SEPinProperties*)pointer)->flags & IO_PRIVATE) != 0 ||
                        ((SEPinProperties*)pointer)->direction == DR_OUT ||
                        (((SEPinProperties*)pointer)->flags & IO_UI_COMMUNICATION) != 0,
                    "(((SEPinProperties*)ptr)->flags & IO_PATCH_STORE) == 0 || "
                    "(((SEPinProperties*)ptr)->flags & IO_PRIVATE) != 0 || "
                    "((SEPinProperties*)ptr)->direction == DR_OUT || "
                    "( ( (SEPinProperties*)ptr)->flags & IO_UI_COMMUNICATION) != 0",
                    "SEModule_base.cpp", 80);
        return described ? 1 : 0;
    }
    case DSPCMD_NOT_EXPECTED_7:
        SE_CONTRACT(false, "false", "SEModule_base.cpp", 99);
        return 0;
    case DSPCMD_WAKE:
        OnWake();
        if (index > 0) OnReset(index);
        return 0;
    case DSPCMD_NOT_EXPECTED_10:
        SE_CONTRACT(false, "false", "SEModule_base.cpp", 119);
        return 0;
    case DSPCMD_GUI_MESSAGE:
        OnGuiMessage(value, index, pointer);
        return 0;
    case DSPCMD_PROCESS_INFO:
        FillProcessInfo();
        return static_cast<int32_t>(reinterpret_cast<intptr_t>(&g_processInfo));
    default:
        return 0;
    }
}

void SEModule_base::OnStart() {
    const intptr_t reported = HostRequest(DSPREQ_PIN_COUNT, 0, 0, nullptr, 0.0f);
    const int32_t count = reported > 0 ? static_cast<int32_t>(reported) : 0;
    delete[] m_pins;
    m_pins = nullptr;
    m_pinCount = 0;
    if (count > 0) {
        m_pins = new (std::nothrow) SEPin[count];
        if (m_pins == nullptr) return;  // bind nothing
        m_pinCount = count;
    }

    SEPinProperties properties;
    int32_t pinIndex = 0;
    int32_t slot = 0;
    for (;; ++pinIndex) {
        if (!QueryPin(pinIndex, &properties) || slot >= count) break;
        if (IsDspSidePin(properties.flags)) {
            m_pins[slot].Bind(this, slot, properties.datatype, properties.variable);
            ++slot;
        }
    }

    // The last pin read may ask to be repeated over the remaining slots.
    QueryPin(pinIndex - 1, &properties);
    if (IsDspSidePin(properties.flags) && (properties.flags & IO_REPEAT_TO_FILL) != 0) {
        for (; slot < count; ++slot) m_pins[slot].Bind(this, slot, properties.datatype, nullptr);
    }
}

void SEModule_base::OnShutdown() {}
void SEModule_base::Reserved6() {}
void SEModule_base::ApplySampleRate(float sampleRate) { m_sampleRate = sampleRate; }
void SEModule_base::ApplyBlockSize(int32_t blockSize) { m_blockSize = blockSize; }
float SEModule_base::CurrentSampleRate() { return m_sampleRate; }
int32_t SEModule_base::CurrentBlockSize() { return m_blockSize; }
bool SEModule_base::DescribePin(int32_t, SEPinProperties*) { return false; }
int32_t SEModule_base::Reserved12() { return 0; }
int32_t SEModule_base::Reserved13() { return 0; }
void SEModule_base::OnWake() {}
void SEModule_base::OnReset(int32_t) {}
void SEModule_base::OnType2Event(int32_t, int32_t, int16_t) {}
void SEModule_base::OnGuiMessage(int32_t, int32_t, void*) {}

intptr_t SEModule_base::HostRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    if (m_hostCallback == nullptr) return 0;
    return m_hostCallback(&m_entry, opcode, index, value, pointer, number);
}

uint32_t SEModule_base::SampleClock() {
    return static_cast<uint32_t>(HostRequest(DSPREQ_SAMPLE_CLOCK, 0, 0, nullptr, 0.0f));
}

bool SEModule_base::QueryPin(int32_t index, SEPinProperties* properties) {
    std::memset(properties, 0, sizeof *properties);
    return DescribePin(index, properties);
}

SEPin* SEModule_base::PinAt(int32_t slot) {
    SE_CONTRACT(m_pins != 0, "m_pins != 0", "SEModule_base.cpp", 150);
    if (m_pins == nullptr || slot < 0 || slot >= m_pinCount) return nullptr;
    return &m_pins[slot];
}

void SEModule_base::ChooseProcessFunction(ProcessFunction function) {
    StoredProcess chosen;
    std::memset(&chosen, 0, sizeof chosen);
    chosen.function = function;
    if (std::memcmp(&chosen, &m_process, sizeof chosen) == 0) return;
    m_process = chosen;
    m_entry.processCode = CodeAddress(function);
    HostRequest(DSPREQ_PROCESS_CHANGED, 0, 0, nullptr, 0.0f);
}

bool SEModule_base::IsProcessFunction(ProcessFunction function) const { return m_process.function == function; }

void SEModule_base::DefaultProcess(int32_t, int32_t) {}

void SEModule_base::SleepProcess(int32_t, int32_t) { HostRequest(DSPREQ_SLEEP, 0, 0, nullptr, 0.0f); }

void SEModule_base::QueueEvent(uint32_t p_time_stamp, int32_t type, int32_t valueA, int32_t valueB, intptr_t pointer) {
    SE_CONTRACT(ClockNotBefore(p_time_stamp, SampleClock()), "p_time_stamp >= SampleClock()", "SEModule_base.cpp", 340);
    SETimedEvent event{p_time_stamp, type, valueA, valueB, pointer, nullptr};
    HostRequest(DSPREQ_QUEUE_EVENT, 0, 0, &event, 0.0f);
}

void SEModule_base::PostDeferredCallCode(uint32_t p_time_stamp, void* code) {
    QueueEvent(p_time_stamp, EVT_CALL, 0, 0, reinterpret_cast<intptr_t>(code));
}

void SEModule_base::SendToGui(int32_t value, int32_t index, void* pointer) {
    HostRequest(DSPREQ_SEND_TO_GUI, index, value, pointer, 0.0f);
}

void SEModule_base::FillProcessInfo() {
    g_processInfo.format = 1;
    g_processInfo.pointerSize = static_cast<int32_t>(sizeof m_process);
    g_processInfo.pointerAddress = ProcessReferenceAddress();
    g_processInfo.layoutCode = LayoutCode(SE_PROCESS_REF_WORDS);
}
