// The DSP side in time: blocks run with the process call split at each
// event, audio outputs recorded.
#include "dsp_driver.h"

#include <algorithm>

#include "host.h"
#include "host_internal.h"

namespace host {

using namespace internal;

namespace {

#if defined(_WIN32)
// The platform compiler's member-function call: thiscall on Windows i686.
typedef void(__attribute__((thiscall)) * ProcessEntry)(void* object, int32_t offset, int32_t count);
#else
typedef void (*ProcessEntry)(void* object, int32_t offset, int32_t count);
#endif

}  // namespace

void DspDriver::PrepareBlock(uint32_t blockStart, int32_t length) {
    m_blockStart = blockStart;
    m_blockLength = length;
    for (const PinInfo& pin : Pins().All()) {
        if (pin.datatype != DT_FSAMPLE || !pin.IsInput() || pin.slot < 0) continue;
        PinState& state = Pins().State(pin.index);
        if (state.segments.empty()) continue;  // holds its value
        // Segments in clock order; those overtaken by a later one that has
        // begun by this block are done with.
        std::stable_sort(state.segments.begin(), state.segments.end(), [blockStart](const Segment& a, const Segment& b) {
            return ClockDistance(a.from, blockStart) < ClockDistance(b.from, blockStart);
        });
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
            while (current + 1 < state.segments.size() && ClockDistance(clock, state.segments[current + 1].from) >= 0) {
                ++current;
                begun = true;
            }
            if (!begun && ClockDistance(clock, state.segments[current].from) >= 0) begun = true;
            state.buffer[static_cast<size_t>(i)] = begun ? state.segments[current].source(clock) : held;
        }
        state.heldIndex = length - 1;
    }
    for (const PinInfo& pin : Pins().All())
        if (pin.datatype == DT_FSAMPLE && pin.slot >= 0 && pin.variable)
            *static_cast<float**>(pin.variable) = Pins().State(pin.index).buffer.data();
}

void DspDriver::Deliver(Scheduled& scheduled) {
    if (scheduled.before) {
        auto hold = OwnerHost().SidesLock();  // it may read what the GUI side writes
        scheduled.before();
    }
    OwnerHost().SetClock(scheduled.clock);
    m_wakePending = true;
    SETimedEvent event = scheduled.event;
    if (m_entry) m_entry->eventEntry(m_entry->object, &event);
}

void DspDriver::DeliverDue(uint32_t upTo, bool includeEqual) {
    const uint32_t saved = OwnerHost().Clock();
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
        Scheduled scheduled = std::move(*next);
        m_events.erase(next);
        Deliver(scheduled);
    }
    OwnerHost().SetClock(saved);
}

void DspDriver::CallProcess(int32_t offset, int32_t count) {
    if (m_asleep && m_wakePending) {
        m_asleep = false;
        Command(DSPCMD_WAKE, 0);
    }
    m_wakePending = false;
    if (m_asleep || m_entry == nullptr || count <= 0) return;
    reinterpret_cast<ProcessEntry>(m_processCode)(m_entry->object, offset, count);
}

void DspDriver::RunBlock(uint32_t blockStart, int32_t length) {
    Host& host = OwnerHost();
    m_blockStart = blockStart;
    int32_t position = 0;
    while (m_entry != nullptr) {
        host.SetClock(blockStart + static_cast<uint32_t>(position));
        DeliverDue(host.Clock(), true);
        host.SetClock(blockStart + static_cast<uint32_t>(position));
        if (position >= length) break;
        int32_t end = length;
        for (const Scheduled& scheduled : m_events) {
            const int64_t at = ClockDistance(scheduled.clock, blockStart);
            if (at > position && at < end) end = static_cast<int32_t>(at);
        }
        CallProcess(position, end - position);
        position = end;
    }
    host.SetClock(blockStart);
    for (const PinInfo& pin : Pins().All()) {
        if (pin.datatype != DT_FSAMPLE || pin.direction != DR_OUT || pin.slot < 0) continue;
        Records().AddOutput(pin.slot, Pins().State(pin.index).buffer.data(), length);
    }
}

}  // namespace host
