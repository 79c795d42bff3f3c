// Answers to what a DSP object asks of the host.
#include "dsp_driver.h"

#include <algorithm>
#include <cstring>

#include "host.h"
#include "host_internal.h"

namespace host {

using namespace internal;

// The value an output held when its status was reported.
uint32_t DspDriver::StatusValueBits(int32_t slot) const {
    const PinInfo& pin = Pins().OfSlot(slot);
    const PinState& state = Pins().StateOfSlot(slot);
    uint32_t bits = 0;
    if (pin.datatype == DT_FSAMPLE && !state.buffer.empty()) {
        const int64_t at = ClockDistance(OwnerHost().Clock(), m_blockStart);
        if (at >= 0 && at < kMaxBlockSize) bits = static_cast<uint32_t>(FloatBits(state.buffer[static_cast<size_t>(at)]));
    } else if (pin.variable) {
        switch (pin.datatype) {
        case DT_CHOICE: bits = static_cast<uint32_t>(static_cast<int32_t>(*static_cast<int16_t*>(pin.variable))); break;
        case DT_SWITCH: bits = *static_cast<uint8_t*>(pin.variable); break;
        case DT_FLOAT32:
        case DT_INT32: std::memcpy(&bits, pin.variable, 4); break;
        default: break;
        }
    }
    return bits;
}

intptr_t DspDriver::OnRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    Host& host = OwnerHost();
    auto hold = host.SidesLock();
    Records().AddDspRequest(Request{opcode, index, value, reinterpret_cast<intptr_t>(pointer), number, host.Clock()});
    const bool validSlot =
        Pins().FindOfSlot(index) != nullptr && index < std::max(Pins().SlotCount(), Pins().DescribedSlots());
    switch (opcode) {
    case DSPREQ_PIN_STATUS:
    case DSPREQ_PIN_STATUS_AT:
        Records().AddStatus(StatusReport{opcode, index, value, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)),
                                         host.Clock(), validSlot ? StatusValueBits(index) : 0});
        return 0;
    case DSPREQ_PIN_CONNECTED:
        return validSlot && Pins().StateOfSlot(index).connected ? 1 : 0;
    case DSPREQ_SAMPLE_CLOCK:
        return static_cast<intptr_t>(host.Clock());
    case DSPREQ_PIN_BUFFER:
        return validSlot ? reinterpret_cast<intptr_t>(Pins().StateOfSlot(index).buffer.data()) : 0;
    case DSPREQ_PIN_BUFFER_CLOCK:
        return static_cast<intptr_t>(m_blockStart);
    case DSPREQ_SLEEP:
        m_asleep = true;
        m_wakePending = false;
        return 0;
    case DSPREQ_FIRST_SIBLING:
    case DSPREQ_NEXT_SIBLING: {
        // The instances of this library in the order they were added.
        std::vector<DspDriver*> siblings;
        for (auto& module : host.Modules())
            if (&module->Library() == &m_instance.Library() && module->Dsp().Entry()) siblings.push_back(&module->Dsp());
        SEDspEntryBlock* result = nullptr;
        if (opcode == DSPREQ_FIRST_SIBLING) {
            if (!siblings.empty()) result = siblings.front()->Entry();
        } else {
            auto self = std::find(siblings.begin(), siblings.end(), this);
            if (self != siblings.end() && self + 1 != siblings.end()) result = (*(self + 1))->Entry();
        }
        if (pointer) *static_cast<SEDspEntryBlock**>(pointer) = result;
        return reinterpret_cast<intptr_t>(result);
    }
    case DSPREQ_PIN_COUNT:
        return Pins().SlotCount();
    case DSPREQ_READ_INPUT_TEXT: {
        if (pointer == nullptr || value <= 0) return 0;
        char* buffer = static_cast<char*>(pointer);
        const std::string text = validSlot ? Pins().StateOfSlot(index).text : std::string();
        const size_t length = std::min(text.size(), static_cast<size_t>(value - 1));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        return 1;
    }
    case DSPREQ_SEND_TO_GUI:
        Gui().PostDspMessage(index, value, pointer);
        return 0;
    case DSPREQ_INSTANCE_TAG:
        return InstanceTag();
    case DSPREQ_QUEUE_EVENT: {
        if (pointer == nullptr) return 0;
        const SETimedEvent event = *static_cast<const SETimedEvent*>(pointer);  // lives only during the request
        Records().AddQueuedEvent(event);
        Schedule(event.time_stamp, event, nullptr);
        return 0;
    }
    case DSPREQ_SHARED_BLOCK: {
        if (pointer == nullptr || index == 0) return 0;
        bool created = false;
        std::vector<uint32_t>& block = host.SharedBlock(static_cast<const char*>(pointer), value, &created);
        *reinterpret_cast<void**>(static_cast<intptr_t>(index)) = block.data();
        return created ? 1 : 0;  // nonzero: a new block, all zero
    }
    case DSPREQ_WRITE_OUTPUT_TEXT: {
        const std::string text = pointer ? static_cast<const char*>(pointer) : "";
        Records().SetOutputText(index, text);
        if (validSlot) {
            Pins().StateOfSlot(index).text = text;
            Pins().StateOfSlot(index).hasText = true;
        }
        return 0;
    }
    case DSPREQ_PROCESS_CHANGED:
        m_processCode = m_entry ? m_entry->processCode : nullptr;
        return 0;
    default:
        return 0;
    }
}

}  // namespace host
