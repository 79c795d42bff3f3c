// The GUI side: the object's commands, the host's store of GUI pin values
// and the answers to GUI requests.
#include "host.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "full_path.h"
#include "text_codec.h"

#include "host_internal.h"

namespace host {

using namespace internal;

void ModuleInstance::CreateGui() {
    if (m_gui != nullptr) return;
    // Registry can find an instance only by its block, which is unknown until MakeModule returns,
    // so Creating names this one for the length of that call.
    Creating() = Creation{this, MODULE_TYPE_GUI};
    m_gui = static_cast<SEGuiEntryBlock*>(m_library->MakeModule(0, MODULE_TYPE_GUI, &Callback, m_hostReserved));
    // Cleared before the null test, so a failed creation does not leave this instance named there.
    Creating() = Creation{};
    if (m_gui == nullptr) throw std::runtime_error("makeModule gave no GUI object for " + m_library->Path());
    Registry()[m_gui] = this;
}

void ModuleInstance::StartGui(bool restored) {
    CreateGui();
    GuiCommand(GUICMD_START, restored ? 1 : 0);
    // Hands over what the DSP side queued while there was no GUI object.
    PumpGui();
}

void ModuleInstance::ShutdownGui() {
    if (m_gui == nullptr) return;
    GuiCommand(GUICMD_SHUTDOWN);
}

// The one way into the GUI object. Calls may nest, when a command makes the object write a pin and
// the host reports it back at once; m_guiDepth counts the levels.
int32_t ModuleInstance::GuiCommand(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    // While the shutdown command runs, further commands are dropped and answered with 0.
    if (m_gui == nullptr || m_guiClosing) return 0;
    // Kept in a local because a command nested in the dispatch may shut the GUI down and clear
    // m_gui.
    SEGuiEntryBlock* block = m_gui;
    m_guiClosing = opcode == GUICMD_SHUTDOWN;
    ++m_guiDepth;
    const int32_t result = block->dispatch(block, opcode, index, value, pointer, number);
    --m_guiDepth;
    if (opcode == GUICMD_SHUTDOWN) {
        // After the shutdown command the block must not be reached again: it leaves the registry,
        // its waiting reports are dropped, and the mouse is freed if this instance held it.
        Registry().erase(block);
        m_gui = nullptr;
        m_guiClosing = false;
        m_idleTicks = false;
        m_queuedEchoes.clear();
        if (m_host->m_captureHolder == this) m_host->m_captureHolder = nullptr;
    }
    // Late reports wait until the outermost command has returned. The commands that deliver them
    // come through here as well, and m_deliveringEchoes stops them from starting a second
    // delivery.
    if (m_guiDepth == 0 && m_echoMode == EchoMode::Late) DeliverQueuedEchoes();
    return result;
}

void ModuleInstance::Draw(HDC dc) {
    // The device context travels as an integer in index, and the panel's area by pointer.
    GuiCommand(GUICMD_DRAW, static_cast<int32_t>(reinterpret_cast<intptr_t>(dc)), 0, &m_area, 0.0f);
}

namespace {
// Carries the flags' bits unchanged through a float parameter: flags of 1 become the smallest
// denormal, not 1.0f, and the receiver has to copy the bits back out.
float KeyBits(int32_t flags) {
    float number;
    std::memcpy(&number, &flags, sizeof number);
    return number;
}
}  // namespace

void ModuleInstance::PointerDown(int32_t x, int32_t y, int32_t keyFlags) {
    // index, value and pointer are taken by the position and the area, which leaves the float for
    // the key flags.
    GuiCommand(GUICMD_POINTER_DOWN, x, y, &m_area, KeyBits(keyFlags));
}
void ModuleInstance::PointerUp(int32_t x, int32_t y, int32_t keyFlags) {
    GuiCommand(GUICMD_POINTER_UP, x, y, &m_area, KeyBits(keyFlags));
}
void ModuleInstance::PointerMove(int32_t x, int32_t y, int32_t keyFlags) {
    GuiCommand(GUICMD_POINTER_MOVE, x, y, &m_area, KeyBits(keyFlags));
}
// Sends one tick whether or not the object asked for idle ticks, unlike RunIdleTicks.
bool ModuleInstance::Idle() { return GuiCommand(GUICMD_IDLE) != 0; }

int32_t ModuleInstance::RunIdleTicks(int32_t ticks) {
    int32_t sent = 0;
    // Checked before each tick, since the object may turn the ticks off or close during one. The
    // result is the number really sent.
    for (; sent < ticks && m_gui != nullptr && m_idleTicks; ++sent) GuiCommand(GUICMD_IDLE);
    return sent;
}

bool ModuleInstance::MouseCaptured() const { return m_host->m_captureHolder == this; }

// The getters read the host's store and do not ask the object. A bad index throws
// std::out_of_range through at.
int32_t ModuleInstance::GuiInt(int32_t index) const { return m_state.at(static_cast<size_t>(index)).bits; }
float ModuleInstance::GuiFloat(int32_t index) const { return BitsFloat(m_state.at(static_cast<size_t>(index)).bits); }
const std::string& ModuleInstance::GuiText(int32_t index) const { return m_state.at(static_cast<size_t>(index)).text; }
const std::string& ModuleInstance::ChoiceList(int32_t index) const {
    return m_state.at(static_cast<size_t>(index)).choiceList;
}

// Without notify the value is just stored, and neither the GUI object nor the DSP side hears of
// it. A switch is brought to 0 or 1, so 5 is stored as 1.
void ModuleInstance::SetGuiInt(int32_t index, int32_t value, bool notify) {
    m_state.at(static_cast<size_t>(index)).bits = Pin(index).datatype == DT_SWITCH ? (value != 0) : value;
    if (notify) {
        NotifyGuiPin(index);
        ShareWithDsp(index);
    }
}

void ModuleInstance::SetGuiFloat(int32_t index, float value, bool notify) {
    // Shares the bits field with SetGuiInt, so the pin's datatype decides which getter fits.
    m_state.at(static_cast<size_t>(index)).bits = FloatBits(value);
    if (notify) {
        NotifyGuiPin(index);
        ShareWithDsp(index);
    }
}

void ModuleInstance::SetGuiText(int32_t index, const std::string& text, bool notify) {
    PinState& state = m_state.at(static_cast<size_t>(index));
    state.text = text;
    state.hasText = true;
    if (notify) {
        NotifyGuiPin(index);
        ShareWithDsp(index);
    }
}

void ModuleInstance::SetGuiConnected(int32_t index, bool connected) {
    m_state.at(static_cast<size_t>(index)).connected = connected;
}

// Applies to the object's own writes, which OnGuiRequest then ignores; the SetGui methods still
// change the pin.
void ModuleInstance::SetGuiRefusesWrites(int32_t index, bool refuses) {
    m_state.at(static_cast<size_t>(index)).refusesWrites = refuses;
}

void ModuleInstance::NotifyGuiPin(int32_t index) {
    if (m_gui) GuiCommand(GUICMD_PIN_CHANGED, index);
}

// A GUI pin's value set by an input event, carried out where the DSP side
// runs: with two threads that is not the GUI object's thread, so the notice
// waits for the GUI thread's PumpGui.
void ModuleInstance::NotifyGuiPinFromDsp(int32_t index) {
    if (!m_host->m_twoThreads) {
        NotifyGuiPin(index);
        return;
    }
    auto hold = SidesLock();
    m_dspPinNotices.push_back(index);
}

// A GUI pin that the DSP side handles too is one value: the DSP object gets
// it, with a one-change status, at the current clock.
void ModuleInstance::ShareWithDsp(int32_t index) {
    // On the GUI thread the call only queues itself. TakeGuiTraffic repeats it on the DSP side
    // with the flag set, so m_events is touched there alone.
    if (m_host->m_twoThreads && !TakingGuiTraffic()) {
        auto hold = SidesLock();
        m_fromGui.push_back([this, index] { ShareWithDsp(index); });
        return;
    }
    const PinInfo& pin = Pin(index);
    // Without a slot or a started DSP object the value stays in the host's store, and no event is
    // kept for later.
    if (pin.slot < 0 || m_dsp == nullptr || !m_started) return;
    const int32_t slot = pin.slot;
    // Reads the pin when the event is delivered, not now: two quick writes make two events, and
    // both carry the second value.
    std::function<void()> before = [this, slot] {
        const PinInfo& target = PinOfSlot(slot);
        PinState& state = StateOfSlot(slot);
        // state.text already holds the new text; the DSP object's separate copy is what needs
        // refreshing.
        if (target.datatype == DT_STRING) {
            if (target.variable) {
                state.dspTextCopy = state.text;
                *static_cast<const char**>(target.variable) = state.dspTextCopy.c_str();
            }
            return;
        }
        // WriteDspValue takes a number, so the bits are first read by datatype. A double holds
        // each int32_t and each finite float exactly, so the value survives the trip.
        WriteDspValue(target, target.datatype == DT_FLOAT32 || target.datatype == DT_FSAMPLE
                                  ? static_cast<double>(BitsFloat(state.bits))
                                  : static_cast<double>(state.bits));
    };
    SETimedEvent event{m_host->m_clock, EVT_PIN_STATUS, PS_ONE_CHANGE, 0, slot, nullptr};
    Schedule(m_host->m_clock, event, std::move(before));
}

// One report of an own write, as the echo mode delivers it.
void ModuleInstance::EchoWrite(int32_t index, bool changed) {
    if (!changed && !m_echoUnchanged) return;
    switch (m_echoMode) {
    case EchoMode::Immediate:
        // In this mode a report runs inside the write that caused it, and the object may write
        // again in answer. At the limit the report is dropped and counted, which ends the
        // recursion.
        if (m_echoNesting >= kMaxEchoNesting) {
            ++m_echoRunaways;
            return;
        }
        ++m_echoNesting;
        ++m_echoesDelivered;
        NotifyGuiPin(index);
        --m_echoNesting;
        break;
    case EchoMode::Late:
    // Both modes share the queue but differ in when it empties: Late as soon as the outermost GUI
    // command returns, Queued at the next PumpGui.
    case EchoMode::Queued: m_queuedEchoes.push_back(index); break;
    case EchoMode::None: break;
    }
}

// Each report is one GUI call of its own: the reports that call's writes
// make are queued behind the rest, not delivered inside it.
void ModuleInstance::DeliverQueuedEchoes() {
    if (m_deliveringEchoes) return;
    m_deliveringEchoes = true;
    int32_t run = 0;
    while (!m_queuedEchoes.empty() && m_gui) {
        // An object that answers each report with a new write would keep this loop going for ever,
        // so after kMaxEchoRun reports the rest are dropped and one runaway is counted.
        if (run == kMaxEchoRun) {
            m_queuedEchoes.clear();
            ++m_echoRunaways;
            break;
        }
        const int32_t index = m_queuedEchoes.front();
        // Removed before the call, which may add reports of its own at the back.
        m_queuedEchoes.pop_front();
        ++run;
        ++m_echoesDelivered;
        NotifyGuiPin(index);
    }
    m_deliveringEchoes = false;
}

// Empties three queues in a fixed order: own write reports, pin notices from the DSP side, then
// DSP messages. The object thus hears of changed pins before it gets messages queued alongside
// them.
void ModuleInstance::PumpGui() {
    if (m_gui == nullptr) return;  // DSP messages wait for the GUI object
    DeliverQueuedEchoes();
    // m_gui is tested each time round, because the command just sent may have closed the GUI.
    while (m_gui) {
        int32_t index;
        {
            // Held only to take one entry; the object is called without it, so the DSP thread need
            // not wait for the GUI's work.
            auto hold = SidesLock();
            if (m_dspPinNotices.empty()) break;
            index = m_dspPinNotices.front();
            m_dspPinNotices.pop_front();
        }
        NotifyGuiPin(index);
    }
    while (m_gui) {
        DspMessage message;
        {
            auto hold = SidesLock();
            if (m_dspMessages.empty()) break;
            message = m_dspMessages.front();
            m_dspMessages.pop_front();
        }
        GuiCommand(GUICMD_DSP_MESSAGE, message.index, message.value, message.pointer, 0.0f);
    }
}

// Records the request, then answers from the host's store. Writes to a pin go on to the DSP side
// through ShareWithDsp and come back to the object as EchoWrite decides.
intptr_t ModuleInstance::OnGuiRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    auto hold = SidesLock();
    m_guiRequests.push_back(Request{opcode, index, value, reinterpret_cast<intptr_t>(pointer), number, m_host->m_clock});
    const bool validPin = index >= 0 && index < static_cast<int32_t>(m_pins.size());
    switch (opcode) {
    case GUIREQ_REDRAW:
        ++m_redraws;
        return 0;
    case GUIREQ_SEND_TO_DSP: {
        // A payload with a byte count in index may be the sender's temporary:
        // the host carries a copy of those bytes, as it would to another thread.
        if (m_host->m_twoThreads) {
            // Delivered on the DSP thread: each message keeps its own copy.
            auto copy = std::make_shared<std::vector<char>>();
            if (pointer != nullptr && index > 0)
                copy->assign(static_cast<const char*>(pointer), static_cast<const char*>(pointer) + index);
            // Without a byte count nothing can be copied, so the sender's pointer itself is passed
            // on and has to stay valid until the DSP thread takes the message.
            void* const original = pointer;
            const bool copied = pointer != nullptr && index > 0;
            m_fromGui.push_back([this, index, value, copy, original, copied] {
                if (m_dsp) DspCommand(DSPCMD_GUI_MESSAGE, index, value, copied ? copy->data() : original, 0.0f);
            });
            return 0;
        }
        void* payload = pointer;
        if (pointer != nullptr && index > 0) {
            // One buffer serves all counted messages in this mode, so the DSP object may use the
            // bytes only until the next one arrives.
            m_guiMessagePayload.assign(static_cast<const char*>(pointer), static_cast<const char*>(pointer) + index);
            payload = m_guiMessagePayload.data();
        }
        if (m_dsp) DspCommand(DSPCMD_GUI_MESSAGE, index, value, payload, 0.0f);
        return 0;
    }
    case GUIREQ_SET_SIZE:
        m_panelWidth = index;
        m_panelHeight = value;
        m_area.width = index;
        m_area.height = value;
        return 0;
    case GUIREQ_WINDOW_OPTION:
        m_windowOption = index;
        return 0;
    case GUIREQ_SET_PIN_TEXT: {
        if (!validPin) return 0;
        PinState& state = m_state[static_cast<size_t>(index)];
        // The refusal is silent: the answer is 0, as for an accepted write, and there is neither a
        // report nor a DSP event.
        if (state.refusesWrites) return 0;
        const char* text = pointer ? static_cast<const char*>(pointer) : "";
        // Compared before the store is overwritten, as EchoWrite needs to know whether the write
        // changed something.
        const bool changed = state.text != text;
        state.text = text;
        state.hasText = true;
        ShareWithDsp(index);
        EchoWrite(index, changed);
        return 0;
    }
    case GUIREQ_GET_PIN_TEXT:
        if (!validPin) return reinterpret_cast<intptr_t>("");
        // Points into the host's store, so it holds only until this pin's text is next set.
        return reinterpret_cast<intptr_t>(m_state[static_cast<size_t>(index)].text.c_str());
    case GUIREQ_GET_PIN_VALUE:
        // Hands out the raw 32 bits for all datatypes; a float pin's caller has to read them as a
        // float. A bad pin gives 0 but still returns 1.
        if (pointer == nullptr) return 0;
        *static_cast<int32_t*>(pointer) = validPin ? m_state[static_cast<size_t>(index)].bits : 0;
        return 1;
    case GUIREQ_SET_PIN_VALUE: {
        if (!validPin) return 0;
        PinState& state = m_state[static_cast<size_t>(index)];
        if (state.refusesWrites) return 0;
        const int32_t type = m_pins[static_cast<size_t>(index)].datatype;
        const int32_t old = state.bits;
        // Float and audio pins take their value from number, the others from value.
        if (type == DT_FLOAT32 || type == DT_FSAMPLE) state.bits = FloatBits(number);
        else if (type == DT_SWITCH) state.bits = value != 0 ? 1 : 0;
        else state.bits = value;
        ShareWithDsp(index);
        // Compares bits, not numbers: going from 0.0 to -0.0 counts as a change, and writing the
        // same NaN again does not.
        EchoWrite(index, state.bits != old);
        return 0;
    }
    case GUIREQ_SET_CHOICE_LIST:
        if (validPin) m_state[static_cast<size_t>(index)].choiceList = pointer ? static_cast<const char*>(pointer) : "";
        return 0;
    case GUIREQ_GET_PIN_TEXT_WIDE: {
        const std::u16string wide = validPin ? DecodeToUtf16(m_state[static_cast<size_t>(index)].text) : std::u16string();
        // Counts UTF-16 units and the terminator, and is the answer when no buffer is given. For
        // "Gain" that is 5; a buffer of 3 units receives "Ga" and the zero, and the result is 3.
        const int32_t needed = static_cast<int32_t>(wide.size()) + 1;
        if (pointer == nullptr) return needed;
        if (value <= 0) return 0;
        char16_t* buffer = static_cast<char16_t*>(pointer);
        const int32_t length = std::min(needed - 1, value - 1);
        std::memcpy(buffer, wide.data(), static_cast<size_t>(length) * sizeof(char16_t));
        buffer[length] = u'\0';
        return length + 1;
    }
    case GUIREQ_CAPTURE_MOUSE:
        // The host has one holder for all modules, so a new capture takes the mouse from the
        // previous one.
        m_host->m_captureHolder = this;
        return 0;
    case GUIREQ_RELEASE_MOUSE:
        // A module that no longer holds the mouse cannot release it for another.
        if (m_host->m_captureHolder == this) m_host->m_captureHolder = nullptr;
        return 0;
    case GUIREQ_IS_MOUSE_CAPTURED:
        return m_host->m_captureHolder == this ? 1 : 0;
    case GUIREQ_IDLE_TICKS:
        m_idleTicks = index != 0;
        return 0;
    case GUIREQ_FULL_PATH:
        return AnswerFullPath(m_host->DefaultFolder(), static_cast<char16_t*>(pointer), value);
    case GUIREQ_PIN_CONNECTED:
        return validPin && m_state[static_cast<size_t>(index)].connected ? 1 : 0;
    default:
        return 0;
    }
}

int32_t ModuleInstance::CountGui(int32_t opcode) const {
    return static_cast<int32_t>(std::count_if(m_guiRequests.begin(), m_guiRequests.end(),
                                              [opcode](const Request& r) { return r.opcode == opcode; }));
}

}  // namespace host
