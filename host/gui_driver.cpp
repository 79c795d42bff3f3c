// The GUI side's commands, pin changes and the reports of own writes.
#include "gui_driver.h"

#include <cstring>

#include "host.h"
#include "host_internal.h"

namespace host {

using namespace internal;

// Carries the host's calls into a GUI object and decides when reports of the object's own pin
// writes reach it. Calls to the object go through Command, which counts how deeply they nest and
// clears the GUI state once a shutdown has returned. Pin setters store the value first, then
// notify the GUI object, then share the pin with the DSP side. Whatever cannot be delivered at
// once waits in three queues (echoes, pin notices, DSP messages), which Pump empties in that
// order.
GuiDriver::GuiDriver(ModuleInstance& instance) : m_instance(instance) {}

Host& GuiDriver::OwnerHost() const { return m_instance.Owner(); }
PinStore& GuiDriver::Pins() const { return m_instance.Pins(); }
Recorder& GuiDriver::Records() const { return m_instance.Records(); }
DspDriver& GuiDriver::Dsp() const { return m_instance.Dsp(); }

void GuiDriver::Create() {
    // An existing object is kept, so Start may follow an earlier Create without making a second
    // one.
    if (m_entry != nullptr) return;
    m_entry = static_cast<SEGuiEntryBlock*>(m_instance.MakeObject(MODULE_TYPE_GUI));
}

void GuiDriver::Start(bool restored) {
    Create();
    Command(GUICMD_START, restored ? 1 : 0);
    // Notices and messages queued before the object existed were left alone by Pump; they go out
    // now, after GUICMD_START.
    Pump();
}

void GuiDriver::Shutdown() {
    if (m_entry == nullptr) return;
    Command(GUICMD_SHUTDOWN);
}

int32_t GuiDriver::Command(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    if (m_entry == nullptr || m_closing) return 0;
    SEGuiEntryBlock* block = m_entry;
    // Set before the dispatch: a command provoked from inside the shutdown call then returns 0
    // instead of entering an object that is closing.
    m_closing = opcode == GUICMD_SHUTDOWN;
    ++m_depth;
    const int32_t result = block->dispatch(block, opcode, index, value, pointer, number);
    --m_depth;
    if (opcode == GUICMD_SHUTDOWN) {
        Registry().erase(block);
        m_entry = nullptr;
        m_closing = false;
        m_idleTicks = false;
        m_queuedEchoes.clear();
        if (OwnerHost().m_captureHolder == this) OwnerHost().m_captureHolder = nullptr;
    }
    // Only the outermost call delivers. A command sent while the object is still inside another
    // one comes back here with m_depth at 1 or more and leaves the reports queued.
    if (m_depth == 0 && m_echoMode == EchoMode::Late) DeliverQueuedEchoes();
    return result;
}

void GuiDriver::Draw(HDC dc) {
    Command(GUICMD_DRAW, static_cast<int32_t>(reinterpret_cast<intptr_t>(dc)), 0, &m_area, 0.0f);
}

namespace {
// Copies the bits without converting: flags of 1 travel as the float with bit pattern 0x00000001,
// not as 1.0f, so the receiver has to copy the bits back out.
float KeyBits(int32_t flags) {
    float number;
    std::memcpy(&number, &flags, sizeof number);
    return number;
}
}  // namespace

void GuiDriver::PointerDown(int32_t x, int32_t y, int32_t keyFlags) {
    Command(GUICMD_POINTER_DOWN, x, y, &m_area, KeyBits(keyFlags));
}
void GuiDriver::PointerUp(int32_t x, int32_t y, int32_t keyFlags) {
    Command(GUICMD_POINTER_UP, x, y, &m_area, KeyBits(keyFlags));
}
void GuiDriver::PointerMove(int32_t x, int32_t y, int32_t keyFlags) {
    Command(GUICMD_POINTER_MOVE, x, y, &m_area, KeyBits(keyFlags));
}
bool GuiDriver::Idle() { return Command(GUICMD_IDLE) != 0; }

int32_t GuiDriver::RunIdleTicks(int32_t ticks) {
    int32_t sent = 0;
    // Both conditions are tested again before each tick, because a tick may switch the ticks off
    // or end the object. With ticks = 5 and a switch-off during the second, the result is 2.
    for (; sent < ticks && m_entry != nullptr && m_idleTicks; ++sent) Command(GUICMD_IDLE);
    return sent;
}

bool GuiDriver::MouseCaptured() const { return OwnerHost().m_captureHolder == this; }

void GuiDriver::Stored(int32_t index, bool notify) {
    if (!notify) return;
    NotifyPin(index);
    Dsp().ShareGuiPin(Pins().Info(index));
}

void GuiDriver::SetInt(int32_t index, int32_t value, bool notify) {
    // A switch pin holds just 0 or 1, so a value of 5 is stored as 1.
    Pins().State(index).bits = Pins().Info(index).datatype == DT_SWITCH ? (value != 0) : value;
    Stored(index, notify);
}

void GuiDriver::SetFloat(int32_t index, float value, bool notify) {
    Pins().State(index).bits = FloatBits(value);
    Stored(index, notify);
}

void GuiDriver::SetText(int32_t index, const std::string& text, bool notify) {
    PinState& state = Pins().State(index);
    state.text = text;
    state.hasText = true;
    Stored(index, notify);
}

void GuiDriver::SetConnected(int32_t index, bool connected) { Pins().State(index).connected = connected; }

void GuiDriver::SetRefusesWrites(int32_t index, bool refuses) { Pins().State(index).refusesWrites = refuses; }

void GuiDriver::NotifyPin(int32_t index) {
    if (m_entry) Command(GUICMD_PIN_CHANGED, index);
}

void GuiDriver::NotifyPinFromDsp(int32_t index) {
    if (!OwnerHost().TwoThreads()) {
        NotifyPin(index);
        return;
    }
    auto hold = OwnerHost().SidesLock();
    m_dspPinNotices.push_back(index);
}

void GuiDriver::PostDspMessage(int32_t index, int32_t value, void* pointer) {
    // DspMessage declares value before index, the reverse of the parameters here.
    m_dspMessages.push_back(DspMessage{value, index, pointer});
}

// One report of an own write, as the echo mode delivers it.
void GuiDriver::EchoWrite(int32_t index, bool changed) {
    if (!changed && !m_echoUnchanged) return;
    switch (m_echoMode) {
    case EchoMode::Immediate:
        // An object that writes a pin whenever it is notified would recurse through here without
        // end. At the limit the report is dropped and counted; the written value stays stored.
        if (m_echoNesting >= kMaxEchoNesting) {
            ++m_echoRunaways;
            return;
        }
        ++m_echoNesting;
        ++m_echoesDelivered;
        NotifyPin(index);
        --m_echoNesting;
        break;
    case EchoMode::Late:
    case EchoMode::Queued: m_queuedEchoes.push_back(index); break;
    case EchoMode::None: break;
    }
}

// Each report is one GUI call of its own: the reports that call's writes
// make are queued behind the rest, not delivered inside it.
void GuiDriver::DeliverQueuedEchoes() {
    // In Late mode each report's own Command ends by calling this again at depth 0. The flag turns
    // that call away, so reports run in one loop and not in recursion.
    if (m_deliveringEchoes) return;
    m_deliveringEchoes = true;
    int32_t run = 0;
    while (!m_queuedEchoes.empty() && m_entry) {
        if (run == kMaxEchoRun) {
            m_queuedEchoes.clear();
            ++m_echoRunaways;
            break;
        }
        const int32_t index = m_queuedEchoes.front();
        // Taken off before the notification, which may append further reports or, by a shutdown,
        // clear the queue.
        m_queuedEchoes.pop_front();
        ++run;
        ++m_echoesDelivered;
        NotifyPin(index);
    }
    m_deliveringEchoes = false;
}

void GuiDriver::Pump() {
    if (m_entry == nullptr) return;  // DSP messages wait for the GUI object
    DeliverQueuedEchoes();
    while (m_entry) {
        int32_t index;
        {
            // The lock covers only the removal from the queue, so the DSP thread is not held up by
            // this loop while the object handles the notice.
            auto hold = OwnerHost().SidesLock();
            if (m_dspPinNotices.empty()) break;
            index = m_dspPinNotices.front();
            m_dspPinNotices.pop_front();
        }
        NotifyPin(index);
    }
    while (m_entry) {
        DspMessage message;
        {
            auto hold = OwnerHost().SidesLock();
            if (m_dspMessages.empty()) break;
            message = m_dspMessages.front();
            m_dspMessages.pop_front();
        }
        Command(GUICMD_DSP_MESSAGE, message.index, message.value, message.pointer, 0.0f);
    }
}

}  // namespace host
