// Answers to what a GUI object asks of the host.
#include "gui_driver.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "full_path.h"
#include "host.h"
#include "host_internal.h"
#include "text_codec.h"

namespace host {

using namespace internal;

// Answers one request of a GUI object, recording it first, whatever its opcode, and holding the
// sides lock until the answer is ready. Pin writes change the host's store, are shared with the
// DSP side and end in EchoWrite. In Immediate mode that calls the object again before the write
// returns, so this function can be re-entered on the same thread, which the recursive lock
// permits.
intptr_t GuiDriver::OnRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    Host& host = OwnerHost();
    auto hold = host.SidesLock();
    Records().AddGuiRequest(Request{opcode, index, value, reinterpret_cast<intptr_t>(pointer), number, host.Clock()});
    // Worked out for every request but used by the pin cases alone; elsewhere index is a byte
    // count, a width or a flag.
    const bool validPin = Pins().HasIndex(index);
    switch (opcode) {
    case GUIREQ_REDRAW:
        ++m_redraws;
        return 0;
    case GUIREQ_SEND_TO_DSP: {
        // A payload with a byte count in index may be the sender's temporary:
        // the host carries a copy of those bytes, as it would to another thread.
        if (host.TwoThreads()) {
            // Delivered on the DSP thread: each message keeps its own copy.
            auto copy = std::make_shared<std::vector<char>>();
            if (pointer != nullptr && index > 0)
                copy->assign(static_cast<const char*>(pointer), static_cast<const char*>(pointer) + index);
            // Without a positive byte count there is nothing to size a copy by, so the pointer
            // itself travels and must stay valid until the DSP thread has used it. The shared
            // pointer keeps copied bytes alive as long as the queued closure.
            void* const original = pointer;
            const bool copied = pointer != nullptr && index > 0;
            Dsp().FromGui([this, index, value, copy, original, copied] {
                Dsp().Command(DSPCMD_GUI_MESSAGE, index, value, copied ? copy->data() : original, 0.0f);
            });
            return 0;
        }
        void* payload = pointer;
        if (pointer != nullptr && index > 0) {
            // One buffer serves all messages sent this way: the bytes hold only until the next
            // sized message overwrites them.
            m_messagePayload.assign(static_cast<const char*>(pointer), static_cast<const char*>(pointer) + index);
            payload = m_messagePayload.data();
        }
        Dsp().Command(DSPCMD_GUI_MESSAGE, index, value, payload, 0.0f);
        return 0;
    }
    case GUIREQ_SET_SIZE:
        m_panelWidth = index;
        m_panelHeight = value;
        // Draw and the pointer commands pass m_area, so they carry the new size from the next call
        // on.
        m_area.width = index;
        m_area.height = value;
        return 0;
    case GUIREQ_WINDOW_OPTION:
        m_windowOption = index;
        return 0;
    case GUIREQ_SET_PIN_TEXT: {
        if (!validPin) return 0;
        PinState& state = Pins().State(index);
        if (state.refusesWrites) return 0;
        const char* text = pointer ? static_cast<const char*>(pointer) : "";
        // Compared before the assignment, since afterwards the old text is gone. A null pointer
        // counts as empty text.
        const bool changed = state.text != text;
        state.text = text;
        state.hasText = true;
        Dsp().ShareGuiPin(Pins().Info(index));
        EchoWrite(index, changed);
        return 0;
    }
    case GUIREQ_GET_PIN_TEXT:
        if (!validPin) return reinterpret_cast<intptr_t>("");
        return reinterpret_cast<intptr_t>(Pins().Text(index).c_str());
    case GUIREQ_GET_PIN_VALUE:
        // A 0 means there was nowhere to write. An invalid pin still answers 1, with 0 stored at
        // the target.
        if (pointer == nullptr) return 0;
        *static_cast<int32_t*>(pointer) = validPin ? Pins().Int(index) : 0;
        return 1;
    case GUIREQ_SET_PIN_VALUE: {
        if (!validPin) return 0;
        PinState& state = Pins().State(index);
        if (state.refusesWrites) return 0;
        const int32_t type = Pins().Info(index).datatype;
        const int32_t old = state.bits;
        // Float pins take their value from number, the others from value.
        if (type == DT_FLOAT32 || type == DT_FSAMPLE) state.bits = FloatBits(number);
        else if (type == DT_SWITCH) state.bits = value != 0 ? 1 : 0;
        else state.bits = value;
        Dsp().ShareGuiPin(Pins().Info(index));
        // The comparison is by bits: -0.0f written over 0.0f counts as a change, while 5 written
        // to a switch already at 1 does not.
        EchoWrite(index, state.bits != old);
        return 0;
    }
    case GUIREQ_SET_CHOICE_LIST:
        if (validPin) Pins().State(index).choiceList = pointer ? static_cast<const char*>(pointer) : "";
        return 0;
    case GUIREQ_GET_PIN_TEXT_WIDE: {
        const std::u16string wide = validPin ? DecodeToUtf16(Pins().Text(index)) : std::u16string();
        // Counts the terminator. For "abc" it is 4: a null pointer gets 4 back, while a capacity
        // of 3 gets "ab" plus terminator and the answer 3.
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
        // Replaces any earlier holder without notifying it; a release by an instance that is not
        // the holder changes nothing.
        host.m_captureHolder = this;
        return 0;
    case GUIREQ_RELEASE_MOUSE:
        if (host.m_captureHolder == this) host.m_captureHolder = nullptr;
        return 0;
    case GUIREQ_IS_MOUSE_CAPTURED:
        return host.m_captureHolder == this ? 1 : 0;
    case GUIREQ_IDLE_TICKS:
        m_idleTicks = index != 0;
        return 0;
    case GUIREQ_FULL_PATH:
        // The buffer is both input and output: it brings the file name and receives the full path,
        // with value as its capacity.
        return AnswerFullPath(host.DefaultFolder(), static_cast<char16_t*>(pointer), value);
    case GUIREQ_PIN_CONNECTED:
        return validPin && Pins().State(index).connected ? 1 : 0;
    default:
        return 0;
    }
}

}  // namespace host
