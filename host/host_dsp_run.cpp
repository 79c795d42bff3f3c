// The DSP side in time: inputs scheduled at sample clocks, blocks run with
// the process call split at each event, audio outputs recorded.
#include "host.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "float_to_int.h"

#include "host_internal.h"

namespace host {

using namespace internal;

namespace {

#if defined(_WIN32)
// The platform compiler's member-function call: thiscall on Windows i686.
typedef void(__attribute__((thiscall)) * ProcessEntry)(void* object, int32_t offset, int32_t count);
#else
// Here the object is passed as an ordinary first argument.
typedef void (*ProcessEntry)(void* object, int32_t offset, int32_t count);
#endif

}  // namespace

// Advances the clock block by block. In each block the GUI traffic comes first, then the
// preparation of all started DSP objects, then their runs, so the buffers and pin pointers of
// every one are ready before the first process call.
void Host::Run(uint32_t samples) {
    // With no samples the clock stands still: events due by now are delivered, but no block is
    // prepared and no process call is made.
    if (samples == 0) {
        for (auto& module : m_modules) module->TakeGuiTraffic();
        for (auto& module : m_modules)
            if (module->m_dsp && module->m_started) module->DeliverDue(m_clock, true);
        if (!m_twoThreads) PumpGui();
        return;
    }
    while (samples > 0) {
        // The last block may be shorter: 250 samples at a block size of 100 run as 100, 100 and
        // 50.
        const int32_t length = static_cast<int32_t>(std::min<uint32_t>(samples, static_cast<uint32_t>(m_blockSize)));
        for (auto& module : m_modules) module->TakeGuiTraffic();
        const uint32_t blockStart = m_clock;
        for (auto& module : m_modules)
            if (module->m_dsp && module->m_started) module->PrepareBlock(blockStart, length);
        for (auto& module : m_modules)
            if (module->m_dsp && module->m_started) module->RunBlock(blockStart, length);
        // Counted from blockStart, because m_clock is moved about while events are delivered and
        // RunBlock sets it back to the start for the next module.
        m_clock = blockStart + static_cast<uint32_t>(length);
        samples -= static_cast<uint32_t>(length);
    }
    // Once per Run, not per block, so messages from several blocks arrive together. With two
    // threads the GUI thread has to call PumpGui itself.
    if (!m_twoThreads) PumpGui();
}

// With one thread the returned lock owns nothing and costs no locking. The mutex is recursive
// because OnGuiRequest holds it while ShareWithDsp takes it again.
std::unique_lock<std::recursive_mutex> ModuleInstance::SidesLock() {
    return m_host->m_twoThreads ? std::unique_lock<std::recursive_mutex>(m_host->m_sidesLock)
                                : std::unique_lock<std::recursive_mutex>();
}

void ModuleInstance::TakeGuiTraffic() {
    std::vector<std::function<void()>> traffic;
    {
        auto hold = SidesLock();
        // Swapped out under the lock and run without it, so the GUI thread can go on queueing.
        // What is added meanwhile waits for the next call.
        traffic.swap(m_fromGui);
    }
    // Tells ShareWithDsp that it now runs on the DSP side; without the flag its queued call would
    // only queue itself again.
    TakingGuiTraffic() = true;
    for (auto& deliver : traffic) deliver();
    TakingGuiTraffic() = false;
}

// Updates the host's own copy first, then the object's variable at the width its datatype has. A
// DT_FSAMPLE variable is left alone, as it holds a buffer pointer that PrepareBlock sets.
void ModuleInstance::WriteDspValue(const PinInfo& pin, double value) {
    PinState& state = m_state[static_cast<size_t>(pin.index)];
    switch (pin.datatype) {
    case DT_FLOAT32: state.bits = FloatBits(static_cast<float>(value)); break;
    case DT_FSAMPLE: state.bits = FloatBits(static_cast<float>(value)); break;
    case DT_SWITCH: state.bits = value != 0.0 ? 1 : 0; break;
    default: state.bits = SaturatingTruncate(value); break;
    }
    if (pin.variable == nullptr) return;
    switch (pin.datatype) {
    case DT_FLOAT32: *static_cast<float*>(pin.variable) = BitsFloat(state.bits); break;
    case DT_INT32: *static_cast<int32_t*>(pin.variable) = state.bits; break;
    // The object sees 16 bits, while state.bits keeps all 32.
    case DT_CHOICE: *static_cast<int16_t*>(pin.variable) = static_cast<int16_t>(state.bits); break;
    case DT_SWITCH: *static_cast<uint8_t*>(pin.variable) = static_cast<uint8_t>(state.bits); break;
    default: break;
    }
}

// before is the host's part of the event, which Deliver runs just ahead of the object's handler.
// m_events is not kept sorted; DeliverDue searches it, and the sequence number keeps events of
// equal clock in the order they were scheduled. The link is cleared because each event is handed
// over singly.
void ModuleInstance::Schedule(uint32_t clock, SETimedEvent event, std::function<void()> before) {
    event.time_stamp = clock;
    event.next = nullptr;
    m_events.push_back(Scheduled{clock, m_sequence++, event, std::move(before)});
}

void ModuleInstance::SetInput(int32_t slot, double value, int32_t status) {
    SetInputAt(m_host->m_clock, slot, value, status);
}

// Where an input's new value must reach in the current buffer: the rest of the
// block, and at least the event's own sample (an event delivered between two
// runs may be read with CurrentSample before the next block is prepared).
int64_t ModuleInstance::FillEnd(int64_t from) const {
    // In a block of 64 samples, from 10 gives 64, and from 64, the clock at which the block ends,
    // gives 65. The cap keeps the filling loops below kMaxBlockSize.
    return std::min<int64_t>(kMaxBlockSize, std::max<int64_t>(m_blockLength, from + 1));
}

void ModuleInstance::SetInputAt(uint32_t clock, int32_t slot, double value, int32_t status) {
    const PinInfo& pin = PinOfSlot(slot);
    std::function<void()> before;
    if (pin.datatype == DT_FSAMPLE) {
        const float held = static_cast<float>(value);
        // PrepareBlock computes later blocks from this segment; the hook below covers a block
        // whose buffer was filled before the event came.
        StateOfSlot(slot).segments.push_back(Segment{clock, [held](uint32_t) { return held; }});
        // Samples from the event's clock on already in this block's buffer.
        before = [this, slot, held, clock] {
            PinState& state = StateOfSlot(slot);
            state.bits = FloatBits(held);
            const int64_t from = ClockDistance(clock, m_blockStart);
            // An event from before the block fills from sample 0. The fill may run over samples of
            // a later event, but that event writes its own again before the process call that
            // starts at its clock.
            for (int64_t i = std::max<int64_t>(from, 0); i < FillEnd(from); ++i) state.buffer[static_cast<size_t>(i)] = held;
        };
    } else {
        // The pin's variable changes only when the event is delivered, so process calls for
        // earlier samples still see the old value.
        before = [this, slot, value] {
            const PinInfo& target = PinOfSlot(slot);
            WriteDspValue(target, value);
            if (target.IsGuiPin()) NotifyGuiPinFromDsp(target.index);
        };
    }
    // The status travels as the event's first value and the slot in its pointer-sized field.
    SETimedEvent event{clock, EVT_PIN_STATUS, status, 0, slot, nullptr};
    Schedule(clock, event, std::move(before));
}

// Puts an exact bit pattern on an audio input, with no float conversion on the way. The slot must
// have a sample buffer, since the hook writes to it without asking for the datatype. Segments that
// start after this clock stay and take over in their turn.
void ModuleInstance::SetInputBitsAt(uint32_t clock, int32_t slot, uint32_t bits, int32_t status) {
    std::function<void()> before = [this, slot, bits, clock] {
        PinState& state = StateOfSlot(slot);
        // Segments that have begun compute floats; from here the pin holds the bits.
        state.segments.erase(std::remove_if(state.segments.begin(), state.segments.end(),
                                            [clock](const Segment& s) { return ClockDistance(clock, s.from) >= 0; }),
                             state.segments.end());
        state.bits = static_cast<int32_t>(bits);
        const int64_t from = ClockDistance(clock, m_blockStart);
        for (int64_t i = std::max<int64_t>(from, 0); i < FillEnd(from); ++i)
            std::memcpy(&state.buffer[static_cast<size_t>(i)], &bits, sizeof bits);
    };
    SETimedEvent event{clock, EVT_PIN_STATUS, status, 0, slot, nullptr};
    Schedule(clock, event, std::move(before));
}

// source is given absolute sample clocks and can be asked twice for the same one, by PrepareBlock
// and by the hook, so its answer should depend on the clock alone. state.bits is not updated, so
// InputValue does not follow a stream.
void ModuleInstance::SetStreamAt(uint32_t clock, int32_t slot, std::function<float(uint32_t)> source, int32_t status) {
    StateOfSlot(slot).segments.push_back(Segment{clock, source});
    std::function<void()> before = [this, slot, source, clock] {
        PinState& state = StateOfSlot(slot);
        const int64_t from = ClockDistance(clock, m_blockStart);
        for (int64_t i = std::max<int64_t>(from, 0); i < FillEnd(from); ++i)
            state.buffer[static_cast<size_t>(i)] = source(m_blockStart + static_cast<uint32_t>(i));
    };
    SETimedEvent event{clock, EVT_PIN_STATUS, status, 0, slot, nullptr};
    Schedule(clock, event, std::move(before));
}

void ModuleInstance::SetSamplesAt(uint32_t clock, int32_t slot, std::vector<float> samples, int32_t status) {
    // The source is copied into both the segment and the hook; the shared pointer lets the copies
    // use one vector.
    auto shared = std::make_shared<std::vector<float>>(std::move(samples));
    SetStreamAt(clock, slot, [shared, clock](uint32_t now) {
        if (shared->empty()) return 0.0f;
        const int64_t i = ClockDistance(now, clock);
        if (i < 0) return shared->front();
        // The last sample is held after the end: {1, 2, 3} set at clock 100 gives 1 at 100, 3 at
        // 102 and 3 at 150.
        return (*shared)[std::min<size_t>(static_cast<size_t>(i), shared->size() - 1)];
    }, status);
}

void ModuleInstance::SetInputText(int32_t slot, const std::string& text, int32_t status) {
    SetInputTextAt(m_host->m_clock, slot, text, status);
}

void ModuleInstance::SetInputTextAt(uint32_t clock, int32_t slot, const std::string& text, int32_t status) {
    std::function<void()> before = [this, slot, text] {
        const PinInfo& pin = PinOfSlot(slot);
        PinState& state = StateOfSlot(slot);
        state.text = text;
        state.hasText = true;
        if (pin.variable) {
            // The object gets a pointer into a copy of its own, which stays valid until the next
            // text is delivered, even if the GUI rewrites state.text meanwhile.
            state.dspTextCopy = text;
            *static_cast<const char**>(pin.variable) = state.dspTextCopy.c_str();
        }
        if (pin.IsGuiPin()) NotifyGuiPinFromDsp(pin.index);
    };
    SETimedEvent event{clock, EVT_PIN_STATUS, status, 0, slot, nullptr};
    Schedule(clock, event, std::move(before));
}

void ModuleInstance::SendEventAt(uint32_t clock, int32_t type, int32_t valueA, int32_t valueB, intptr_t pointer) {
    SETimedEvent event{clock, type, valueA, valueB, pointer, nullptr};
    Schedule(clock, event, nullptr);
}

void ModuleInstance::SendReset() { SendEventAt(m_host->m_clock, EVT_RESET); }

void ModuleInstance::Wake(int32_t index) {
    m_asleep = false;
    // Both flags are cleared before the command, so a sleep request made while handling it stays
    // in force.
    m_wakePending = false;
    DspCommand(DSPCMD_WAKE, index);
}

void ModuleInstance::SetConnected(int32_t slot, bool connected) { StateOfSlot(slot).connected = connected; }

// Reads the stored bits as a float without converting, so it gives a meaningful number for float
// and audio pins, not for integer ones.
float ModuleInstance::InputValue(int32_t slot) const {
    return BitsFloat(const_cast<ModuleInstance*>(this)->StateOfSlot(slot).bits);
}

float* ModuleInstance::Buffer(int32_t slot) { return StateOfSlot(slot).buffer.data(); }

// Grows by the block length with each RunBlock until ClearRecords empties it.
const std::vector<float>& ModuleInstance::Output(int32_t slot) { return StateOfSlot(slot).history; }

const std::string& ModuleInstance::OutputText(int32_t slot) { return m_outputTexts[slot]; }

// Fills the audio inputs for the whole block from their segments before events are delivered, then
// points the object's audio variables at the buffers.
void ModuleInstance::PrepareBlock(uint32_t blockStart, int32_t length) {
    m_blockStart = blockStart;
    m_blockLength = length;
    for (const PinInfo& pin : m_pins) {
        if (pin.datatype != DT_FSAMPLE || !pin.IsInput() || pin.slot < 0) continue;
        PinState& state = m_state[static_cast<size_t>(pin.index)];
        if (state.segments.empty()) continue;  // holds its value
        // Segments in clock order; those overtaken by a later one that has
        // begun by this block are done with.
        std::stable_sort(state.segments.begin(), state.segments.end(), [blockStart](const Segment& a, const Segment& b) {
            return ClockDistance(a.from, blockStart) < ClockDistance(b.from, blockStart);
        });
        // Finds the last segment begun by the block start. With starts 200, 900 and 1100 and a
        // block at 1000, the one from 200 is dropped. The stable sort leaves the one set last in
        // force among equal clocks.
        size_t firstLive = 0;
        for (size_t k = 1; k < state.segments.size(); ++k)
            if (ClockDistance(blockStart, state.segments[k].from) >= 0) firstLive = k;
        state.segments.erase(state.segments.begin(), state.segments.begin() + static_cast<std::ptrdiff_t>(firstLive));
        // A sample before any segment's clock keeps the value the pin held.
        const float held = state.buffer[static_cast<size_t>(state.heldIndex)];
        size_t current = 0;
        bool begun = false;
        for (int32_t i = 0; i < length; ++i) {
            const uint32_t clock = blockStart + static_cast<uint32_t>(i);
            // A loop, since several segments may start at the same clock; the last of them wins.
            while (current + 1 < state.segments.size() && ClockDistance(clock, state.segments[current + 1].from) >= 0) {
                ++current;
                begun = true;
            }
            // The first segment may itself lie ahead, and until its clock comes the samples keep
            // the held value.
            if (!begun && ClockDistance(clock, state.segments[current].from) >= 0) begun = true;
            state.buffer[static_cast<size_t>(i)] = begun ? state.segments[current].source(clock) : held;
        }
        state.heldIndex = length - 1;
    }
    // Inputs and outputs alike get the start of their buffer; the position within the block
    // reaches the object as the offset of the process call.
    for (const PinInfo& pin : m_pins)
        if (pin.datatype == DT_FSAMPLE && pin.slot >= 0 && pin.variable)
            *static_cast<float**>(pin.variable) = m_state[static_cast<size_t>(pin.index)].buffer.data();
}

void ModuleInstance::Deliver(Scheduled& scheduled) {
    // The new value is in place before the handler runs, so an object that reads its pin there
    // finds it. The lock ends with this block and is not held during the handler.
    if (scheduled.before) {
        auto hold = SidesLock();  // it may read what the GUI side writes
        scheduled.before();
    }
    // Requests made by the handler are stamped with the event's own clock; DeliverDue puts the old
    // clock back afterwards.
    m_host->m_clock = scheduled.clock;
    // Set ahead of the handler, so that a sleep request made inside it can cancel the wake.
    m_wakePending = true;
    SETimedEvent event = scheduled.event;
    if (m_dsp) m_dsp->eventEntry(m_dsp->object, &event);
}

void ModuleInstance::DeliverDue(uint32_t upTo, bool includeEqual) {
    const uint32_t saved = m_host->m_clock;
    // Each round searches afresh, because a handler may schedule more events; one that is already
    // due is delivered in this same call.
    for (;;) {
        auto next = m_events.end();
        for (auto it = m_events.begin(); it != m_events.end(); ++it) {
            const int64_t distance = ClockDistance(it->clock, upTo);
            if (distance > 0 || (!includeEqual && distance == 0)) continue;
            if (next == m_events.end() || ClockDistance(it->clock, next->clock) < 0 ||
                (it->clock == next->clock && it->sequence < next->sequence))
                next = it;
        }
        if (next == m_events.end()) break;
        // Taken out of the list before delivery, as a handler that schedules an event can move the
        // list's storage.
        Scheduled scheduled = std::move(*next);
        m_events.erase(next);
        Deliver(scheduled);
    }
    m_host->m_clock = saved;
}

void ModuleInstance::CallProcess(int32_t offset, int32_t count) {
    // An event since the object fell asleep wakes it before it processes. It may ask to sleep
    // again during the command, so m_asleep is tested once more below.
    if (m_asleep && m_wakePending) {
        m_asleep = false;
        DspCommand(DSPCMD_WAKE, 0);
    }
    // Cleared for an object that is awake too, or an old event would end a later sleep at once.
    m_wakePending = false;
    if (m_asleep || m_dsp == nullptr || count <= 0) return;
    m_inProcess = true;
    reinterpret_cast<ProcessEntry>(m_processCode)(m_dsp->object, offset, count);
    m_inProcess = false;
}

// Events at 30 and 70 in a block of 100 give process calls (0, 30), (30, 40) and (70, 30), written
// as offset and count, with each event delivered before the call that starts at its sample.
void ModuleInstance::RunBlock(uint32_t blockStart, int32_t length) {
    m_blockStart = blockStart;
    int32_t position = 0;
    while (m_dsp != nullptr) {
        m_host->m_clock = blockStart + static_cast<uint32_t>(position);
        DeliverDue(m_host->m_clock, true);
        m_host->m_clock = blockStart + static_cast<uint32_t>(position);
        // Tested after the delivery, so events exactly at the block's end are handled here, once
        // the last sample is done.
        if (position >= length) break;
        int32_t end = length;
        // The end is fixed before the process call: an event that the call queues inside its own
        // span is delivered when the span is over.
        for (const Scheduled& scheduled : m_events) {
            const int64_t at = ClockDistance(scheduled.clock, blockStart);
            if (at > position && at < end) end = static_cast<int32_t>(at);
        }
        CallProcess(position, end - position);
        position = end;
    }
    m_host->m_clock = blockStart;
    for (const PinInfo& pin : m_pins) {
        if (pin.datatype != DT_FSAMPLE || pin.direction != DR_OUT || pin.slot < 0) continue;
        PinState& state = m_state[static_cast<size_t>(pin.index)];
        // Copied whether or not the object was processed, so a sleeping object's history keeps its
        // length and repeats what its buffer holds.
        state.history.insert(state.history.end(), state.buffer.begin(), state.buffer.begin() + length);
    }
}

}  // namespace host
