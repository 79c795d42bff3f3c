// Answers to what a DSP object asks of the host, and the records kept of it.
#include "host.h"

#include <algorithm>
#include <cstring>

#include "host_internal.h"

namespace host {

using namespace internal;

// valueBits carries no type: OnDspRequest stores float bits for DT_FSAMPLE and DT_FLOAT32 pins and
// an integer for DT_CHOICE, DT_SWITCH and DT_INT32, so the caller picks Float or Int by the pin's
// datatype.
float StatusReport::Float() const { return BitsFloat(static_cast<int32_t>(valueBits)); }
int32_t StatusReport::Int() const { return static_cast<int32_t>(valueBits); }

std::vector<StatusReport> ModuleInstance::StatusesOf(int32_t slot) const {
    std::vector<StatusReport> result;
    for (const StatusReport& report : m_statuses)
        if (report.slot == slot) result.push_back(report);
    return result;
}

int32_t ModuleInstance::CountDsp(int32_t opcode) const {
    return static_cast<int32_t>(std::count_if(m_dspRequests.begin(), m_dspRequests.end(),
                                              [opcode](const Request& r) { return r.opcode == opcode; }));
}

// Forgets the records but not the pending work: events that were queued stay in m_events and are
// still delivered.
void ModuleInstance::ClearRecords() {
    auto hold = SidesLock();
    m_statuses.clear();
    m_dspRequests.clear();
    m_queuedEvents.clear();
    m_guiRequests.clear();
    for (PinState& state : m_state) state.history.clear();
}

intptr_t ModuleInstance::OnDspRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    auto hold = SidesLock();
    // Recorded before the opcode is looked at, so CountDsp also counts unknown requests. The
    // pointer is kept as a number, since its target may be gone later.
    m_dspRequests.push_back(Request{opcode, index, value, reinterpret_cast<intptr_t>(pointer), number, m_host->m_clock});
    const bool validSlot = FindPinOfSlot(index) != nullptr && index < std::max(m_slotCount, DescribedSlots());
    switch (opcode) {
    case DSPREQ_PIN_STATUS:
    case DSPREQ_PIN_STATUS_AT: {
        // The low 32 bits of the pointer argument stand as the value unless the pin can be read
        // below.
        StatusReport report{opcode, index, value, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)),
                            m_host->m_clock, 0};
        if (validSlot) {
            const PinInfo& pin = PinOfSlot(index);
            PinState& state = StateOfSlot(index);
            if (pin.datatype == DT_FSAMPLE && !state.buffer.empty()) {
                // The sample at the current clock: at clock 1030 in a block that starts at 1000,
                // this reads buffer[30].
                const int64_t at = ClockDistance(m_host->m_clock, m_blockStart);
                if (at >= 0 && at < kMaxBlockSize) report.valueBits = static_cast<uint32_t>(FloatBits(state.buffer[static_cast<size_t>(at)]));
            } else if (pin.variable) {
                switch (pin.datatype) {
                // Widened through int32_t to keep the sign: a stored -1 becomes 0xFFFFFFFF and Int
                // gives -1 again.
                case DT_CHOICE: report.valueBits = static_cast<uint32_t>(static_cast<int32_t>(*static_cast<int16_t*>(pin.variable))); break;
                case DT_SWITCH: report.valueBits = *static_cast<uint8_t*>(pin.variable); break;
                case DT_FLOAT32:
                case DT_INT32: std::memcpy(&report.valueBits, pin.variable, 4); break;
                default: break;
                }
            }
        }
        m_statuses.push_back(report);
        return 0;
    }
    case DSPREQ_PIN_CONNECTED:
        return validSlot && StateOfSlot(index).connected ? 1 : 0;
    case DSPREQ_SAMPLE_CLOCK:
        return static_cast<intptr_t>(m_host->m_clock);
    case DSPREQ_PIN_BUFFER:
        return validSlot ? reinterpret_cast<intptr_t>(StateOfSlot(index).buffer.data()) : 0;
    case DSPREQ_PIN_BUFFER_CLOCK:
        return static_cast<intptr_t>(m_blockStart);
    case DSPREQ_SLEEP:
        m_asleep = true;
        // Drops a wake left by an event delivered earlier, even the one being handled now; it
        // takes a later event to make CallProcess wake the object.
        m_wakePending = false;
        return 0;
    case DSPREQ_FIRST_SIBLING:
    case DSPREQ_NEXT_SIBLING: {
        // The instances of this library in the order they were added.
        std::vector<ModuleInstance*> siblings;
        // Collected anew for each request, so it follows the present module list. With A, B and C
        // of one library, the first sibling is A, the next after B is C, and the next after C is
        // null.
        for (auto& module : m_host->m_modules)
            if (module->m_library == m_library && module->m_dsp) siblings.push_back(module.get());
        SEDspEntryBlock* result = nullptr;
        if (opcode == DSPREQ_FIRST_SIBLING) {
            if (!siblings.empty()) result = siblings.front()->m_dsp;
        } else {
            auto self = std::find(siblings.begin(), siblings.end(), this);
            if (self != siblings.end() && self + 1 != siblings.end()) result = (*(self + 1))->m_dsp;
        }
        if (pointer) *static_cast<SEDspEntryBlock**>(pointer) = result;
        return reinterpret_cast<intptr_t>(result);
    }
    case DSPREQ_PIN_COUNT:
        return m_slotCount;
    case DSPREQ_READ_INPUT_TEXT: {
        // value is the buffer size with the terminator: size 5 and the text "volume" give min(6,
        // 4) = 4 characters, "volu", and the zero. An unknown slot yields an empty text, still
        // answered with 1.
        if (pointer == nullptr || value <= 0) return 0;
        char* buffer = static_cast<char*>(pointer);
        const std::string text = validSlot ? StateOfSlot(index).text : std::string();
        const size_t length = std::min(text.size(), static_cast<size_t>(value - 1));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        return 1;
    }
    case DSPREQ_SEND_TO_GUI:
        // The pointer is queued as it is, so its target has to last until PumpGui hands the
        // message over.
        m_dspMessages.push_back(DspMessage{value, index, pointer});
        return 0;
    case DSPREQ_INSTANCE_TAG:
        return m_serial;
    case DSPREQ_QUEUE_EVENT: {
        if (pointer == nullptr) return 0;
        const SETimedEvent event = *static_cast<const SETimedEvent*>(pointer);  // lives only during the request
        m_queuedEvents.push_back(event);
        Schedule(event.time_stamp, event, nullptr);
        return 0;
    }
    case DSPREQ_SHARED_BLOCK: {
        // index is no slot here: it holds the address of the caller's pointer variable, which
        // receives the block.
        if (pointer == nullptr || index == 0) return 0;
        bool created = false;
        std::vector<uint32_t>& block = m_host->SharedBlock(static_cast<const char*>(pointer), value, &created);
        *reinterpret_cast<void**>(static_cast<intptr_t>(index)) = block.data();
        return created ? 1 : 0;  // nonzero: a new block, all zero
    }
    case DSPREQ_WRITE_OUTPUT_TEXT:
        // Kept under the index even when no pin has that slot, so OutputText can still show it.
        m_outputTexts[index] = pointer ? static_cast<const char*>(pointer) : "";
        if (validSlot) {
            StateOfSlot(index).text = m_outputTexts[index];
            StateOfSlot(index).hasText = true;
        }
        return 0;
    case DSPREQ_PROCESS_CHANGED:
        // CallProcess uses this copy, so a new process function takes effect with the next call
        // after this request.
        m_processCode = m_dsp ? m_dsp->processCode : nullptr;
        return 0;
    default:
        return 0;
    }
}

}  // namespace host
