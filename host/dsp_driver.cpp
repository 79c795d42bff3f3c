// The DSP side's commands, start and inputs.
#include "dsp_driver.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "host.h"
#include "host_internal.h"

namespace host {

using namespace internal;

DspDriver::DspDriver(ModuleInstance& instance) : m_instance(instance) {}

Host& DspDriver::OwnerHost() const { return m_instance.Owner(); }
PinStore& DspDriver::Pins() const { return m_instance.Pins(); }
Recorder& DspDriver::Records() const { return m_instance.Records(); }
GuiDriver& DspDriver::Gui() const { return m_instance.Gui(); }

int32_t DspDriver::InstanceTag() const { return m_instance.Serial(); }

void DspDriver::Adopt(SEDspEntryBlock* entry) {
    m_entry = entry;
    m_processCode = entry->processCode;
}

int32_t DspDriver::Command(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    if (m_entry == nullptr || m_closing) return 0;  // nothing reaches an object that is deleting itself
    SEDspEntryBlock* block = m_entry;
    m_closing = opcode == DSPCMD_SHUTDOWN;
    const int32_t result = block->dispatch(block, opcode, index, value, pointer, number);
    if (opcode == DSPCMD_SHUTDOWN) {
        // Requests from OnShutdown and the destructors were still answered;
        // from here on the block is dead.
        Registry().erase(block);
        m_entry = nullptr;
        m_started = false;
        m_closing = false;
    }
    return result;
}

void DspDriver::Start(bool initialEvents) {
    if (m_entry == nullptr) return;
    Host& host = OwnerHost();
    Command(DSPCMD_SAMPLE_RATE, 0, 0, nullptr, host.SampleRate());
    Command(DSPCMD_BLOCK_SIZE, 0, host.BlockSize(), nullptr, 0.0f);
    m_blockStart = host.Clock();
    m_blockLength = host.BlockSize();
    // Initial values and buffer addresses, before the module reads them.
    for (const PinInfo& pin : Pins().All()) {
        if (pin.slot < 0) continue;
        if (pin.datatype == DT_FSAMPLE) {
            PinState& state = Pins().State(pin.index);
            if (pin.IsInput()) std::fill(state.buffer.begin(), state.buffer.end(), BitsFloat(state.bits));
            if (pin.variable) *static_cast<float**>(pin.variable) = state.buffer.data();
        } else if (pin.IsInput()) {
            Pins().LoadVariable(pin);  // an output's variable is the module's own
        }
    }
    m_started = true;
    Command(DSPCMD_START);
    if (!initialEvents) return;
    // Each first event carries the pin's value again, as every status event
    // does: a module's OnStart may have set the variable meanwhile.
    for (const std::vector<PinInfo>* pins : {&Pins().All(), &Pins().RepeatPins()}) {
        for (const PinInfo& pin : *pins) {
            if (pin.slot < 0 || pin.slot >= Pins().SlotCount() || !pin.IsInput()) continue;
            std::function<void()> before;
            if (pin.variable != nullptr && pin.datatype != DT_FSAMPLE) {
                const int32_t slot = pin.slot;
                before = [this, slot] { Pins().LoadVariable(Pins().OfSlot(slot)); };
            }
            SchedulePinStatus(host.Clock(), pin.slot, PS_STATIC, std::move(before));
        }
    }
}

void DspDriver::Shutdown() {
    if (m_entry == nullptr) return;
    Command(DSPCMD_SHUTDOWN);
}

void DspDriver::Recreate() {
    Shutdown();
    Adopt(static_cast<SEDspEntryBlock*>(m_instance.MakeObject(MODULE_TYPE_DSP)));
    Pins().Rebind(m_entry);
    m_asleep = false;
    m_wakePending = false;
    m_events.clear();
    Gui().DropDspMessages();  // the old object's records are gone
}

void DspDriver::Schedule(uint32_t clock, SETimedEvent event, std::function<void()> before) {
    event.time_stamp = clock;
    event.next = nullptr;
    m_events.push_back(Scheduled{clock, m_sequence++, event, std::move(before)});
}

void DspDriver::SchedulePinStatus(uint32_t clock, int32_t slot, int32_t status, std::function<void()> before) {
    SETimedEvent event{clock, EVT_PIN_STATUS, status, 0, slot, nullptr};
    Schedule(clock, event, std::move(before));
}

void DspDriver::ShareGuiPin(const PinInfo& pin) {
    if (OwnerHost().TwoThreads() && !TakingGuiTraffic()) {
        const int32_t index = pin.index;
        FromGui([this, index] { ShareGuiPin(Pins().Info(index)); });
        return;
    }
    if (pin.slot < 0 || m_entry == nullptr || !m_started) return;
    const int32_t slot = pin.slot;
    SchedulePinStatus(OwnerHost().Clock(), slot, PS_ONE_CHANGE, [this, slot] { Pins().LoadVariable(Pins().OfSlot(slot)); });
}

void DspDriver::FromGui(std::function<void()> deliver) {
    auto hold = OwnerHost().SidesLock();
    m_fromGui.push_back(std::move(deliver));
}

void DspDriver::TakeGuiTraffic() {
    std::vector<std::function<void()>> traffic;
    {
        auto hold = OwnerHost().SidesLock();
        traffic.swap(m_fromGui);
    }
    TakingGuiTraffic() = true;
    for (auto& deliver : traffic) deliver();
    TakingGuiTraffic() = false;
}

// Where an input's new value must reach in the current buffer: the rest of the
// block, and at least the event's own sample (an event delivered between two
// runs may be read with CurrentSample before the next block is prepared).
int64_t DspDriver::FillEnd(int64_t from) const {
    return std::min<int64_t>(kMaxBlockSize, std::max<int64_t>(m_blockLength, from + 1));
}

void DspDriver::SetInput(int32_t slot, double value, int32_t status) {
    SetInputAt(OwnerHost().Clock(), slot, value, status);
}

void DspDriver::SetInputAt(uint32_t clock, int32_t slot, double value, int32_t status) {
    const PinInfo& pin = Pins().OfSlot(slot);
    std::function<void()> before;
    if (pin.datatype == DT_FSAMPLE) {
        const float held = static_cast<float>(value);
        Pins().StateOfSlot(slot).segments.push_back(Segment{clock, [held](uint32_t) { return held; }});
        // Samples from the event's clock on already in this block's buffer.
        before = [this, slot, held, clock] {
            PinState& state = Pins().StateOfSlot(slot);
            state.bits = FloatBits(held);
            const int64_t from = ClockDistance(clock, m_blockStart);
            for (int64_t i = std::max<int64_t>(from, 0); i < FillEnd(from); ++i) state.buffer[static_cast<size_t>(i)] = held;
        };
    } else {
        before = [this, slot, value] {
            const PinInfo& target = Pins().OfSlot(slot);
            Pins().Write(target, value);
            if (target.IsGuiPin()) Gui().NotifyPinFromDsp(target.index);
        };
    }
    SchedulePinStatus(clock, slot, status, std::move(before));
}

void DspDriver::SetInputBitsAt(uint32_t clock, int32_t slot, uint32_t bits, int32_t status) {
    SchedulePinStatus(clock, slot, status, [this, slot, bits, clock] {
        PinState& state = Pins().StateOfSlot(slot);
        // Segments that have begun compute floats; from here the pin holds the bits.
        state.segments.erase(std::remove_if(state.segments.begin(), state.segments.end(),
                                            [clock](const Segment& s) { return ClockDistance(clock, s.from) >= 0; }),
                             state.segments.end());
        state.bits = static_cast<int32_t>(bits);
        const int64_t from = ClockDistance(clock, m_blockStart);
        for (int64_t i = std::max<int64_t>(from, 0); i < FillEnd(from); ++i)
            std::memcpy(&state.buffer[static_cast<size_t>(i)], &bits, sizeof bits);
    });
}

void DspDriver::SetStreamAt(uint32_t clock, int32_t slot, std::function<float(uint32_t)> source, int32_t status) {
    Pins().StateOfSlot(slot).segments.push_back(Segment{clock, source});
    SchedulePinStatus(clock, slot, status, [this, slot, source, clock] {
        PinState& state = Pins().StateOfSlot(slot);
        const int64_t from = ClockDistance(clock, m_blockStart);
        for (int64_t i = std::max<int64_t>(from, 0); i < FillEnd(from); ++i)
            state.buffer[static_cast<size_t>(i)] = source(m_blockStart + static_cast<uint32_t>(i));
    });
}

void DspDriver::SetSamplesAt(uint32_t clock, int32_t slot, std::vector<float> samples, int32_t status) {
    auto shared = std::make_shared<std::vector<float>>(std::move(samples));
    SetStreamAt(clock, slot, [shared, clock](uint32_t now) {
        if (shared->empty()) return 0.0f;
        const int64_t i = ClockDistance(now, clock);
        if (i < 0) return shared->front();
        return (*shared)[std::min<size_t>(static_cast<size_t>(i), shared->size() - 1)];
    }, status);
}

void DspDriver::SetInputText(int32_t slot, const std::string& text, int32_t status) {
    SetInputTextAt(OwnerHost().Clock(), slot, text, status);
}

void DspDriver::SetInputTextAt(uint32_t clock, int32_t slot, const std::string& text, int32_t status) {
    SchedulePinStatus(clock, slot, status, [this, slot, text] {
        const PinInfo& pin = Pins().OfSlot(slot);
        PinState& state = Pins().StateOfSlot(slot);
        state.text = text;
        state.hasText = true;
        if (pin.variable) {
            state.dspTextCopy = text;
            *static_cast<const char**>(pin.variable) = state.dspTextCopy.c_str();
        }
        if (pin.IsGuiPin()) Gui().NotifyPinFromDsp(pin.index);
    });
}

void DspDriver::SendEventAt(uint32_t clock, int32_t type, int32_t valueA, int32_t valueB, intptr_t pointer) {
    SETimedEvent event{clock, type, valueA, valueB, pointer, nullptr};
    Schedule(clock, event, nullptr);
}

void DspDriver::SendReset() { SendEventAt(OwnerHost().Clock(), EVT_RESET); }

void DspDriver::Wake(int32_t index) {
    m_asleep = false;
    m_wakePending = false;
    Command(DSPCMD_WAKE, index);
}

void DspDriver::SetConnected(int32_t slot, bool connected) { Pins().StateOfSlot(slot).connected = connected; }

float DspDriver::InputValue(int32_t slot) const { return BitsFloat(Pins().StateOfSlot(slot).bits); }

float* DspDriver::Buffer(int32_t slot) { return Pins().StateOfSlot(slot).buffer.data(); }

}  // namespace host
