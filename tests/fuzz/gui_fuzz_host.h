// A small host for one GUI object inside a fuzz target: it keeps the GUI
// pins' values and texts, reports writes back as a host may (inside the
// write, queued after the call, never), answers the full-path request with
// a reply of the target's choice, and counts the notices it delivers so
// that reports that never settle are caught.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "se_gui_base.h"
#include "se_gui_opcodes.h"

namespace fuzz {

// Inside the write; late, each report queued and delivered after the host's
// call returns (several of one pin may be pending); never.
enum class Echo { Inside, Late, Never };

class GuiHost {
public:
    // Notices one command may cause before the reports count as unsettled.
    static constexpr int kNoticeLimit = 2000;

    explicit GuiHost(int32_t pins) : m_bits(static_cast<size_t>(pins), 0), m_texts(static_cast<size_t>(pins)) {
        Current() = this;
    }
    ~GuiHost() { Current() = nullptr; }

    static intptr_t Callback(void* entry, int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
        return Current()->Request(opcode, index, value, pointer, number);
    }

    void Attach(SEGUI_base* object) { m_object = object; }
    Echo echo = Echo::Inside;
    std::u16string fullPathReply;  // copied into the buffer as it is, cut to its capacity

    int32_t Bits(int32_t pin) const { return m_bits.at(static_cast<size_t>(pin)); }
    float Float(int32_t pin) const {
        float f;
        const int32_t bits = Bits(pin);
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    const std::string& Text(int32_t pin) const { return m_texts.at(static_cast<size_t>(pin)); }
    const std::string& ChoiceList(int32_t pin) { return m_choiceLists[pin]; }

    // As a user or a wire changes a pin: store, notify, then the queued reports.
    void SetInt(int32_t pin, int32_t value) {
        m_bits.at(static_cast<size_t>(pin)) = value;
        Command(GUICMD_PIN_CHANGED, pin);
    }
    void SetText(int32_t pin, const std::string& text) {
        m_texts.at(static_cast<size_t>(pin)) = text;
        Command(GUICMD_PIN_CHANGED, pin);
    }
    void Command(int32_t opcode, int32_t index = 0) {
        m_notices = 0;
        Deliver(opcode, index);
        while (!m_queued.empty()) {
            const int32_t pin = m_queued.front();
            m_queued.pop_front();
            Deliver(GUICMD_PIN_CHANGED, pin);
        }
    }

private:
    static GuiHost*& Current() {
        static GuiHost* current = nullptr;
        return current;
    }

    void Deliver(int32_t opcode, int32_t index) {
        if (!m_object) return;  // values stored before the object exists: a restored patch
        if (opcode == GUICMD_PIN_CHANGED) {
            FUZZ_CHECK(++m_notices <= kNoticeLimit, "pin reports do not settle (pin " + std::to_string(index) + ")");
        }
        m_object->HandleCommand(opcode, index, 0, nullptr, 0.0f);
    }

    void Written(int32_t pin) {
        if (echo == Echo::Inside) Deliver(GUICMD_PIN_CHANGED, pin);
        else if (echo == Echo::Late) m_queued.push_back(pin);
    }

    intptr_t Request(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
        const bool valid = index >= 0 && static_cast<size_t>(index) < m_bits.size();
        switch (opcode) {
        case GUIREQ_GET_PIN_VALUE:
            if (pointer) std::memcpy(pointer, valid ? &m_bits[static_cast<size_t>(index)] : &m_zero, 4);
            return 1;
        case GUIREQ_SET_PIN_VALUE:
            if (!valid) return 0;
            if (number != 0.0f) std::memcpy(&m_bits[static_cast<size_t>(index)], &number, 4);
            else m_bits[static_cast<size_t>(index)] = value;
            Written(index);
            return 0;
        case GUIREQ_GET_PIN_TEXT:
            return reinterpret_cast<intptr_t>(valid ? m_texts[static_cast<size_t>(index)].c_str() : "");
        case GUIREQ_SET_PIN_TEXT:
            if (!valid) return 0;
            m_texts[static_cast<size_t>(index)] = pointer ? static_cast<const char*>(pointer) : "";
            Written(index);
            return 0;
        case GUIREQ_SET_CHOICE_LIST:
            m_choiceLists[index] = pointer ? static_cast<const char*>(pointer) : "";
            return 0;
        case GUIREQ_FULL_PATH: {
            if (!pointer || value <= 0) return 0;
            char16_t* buffer = static_cast<char16_t*>(pointer);
            const size_t units = fullPathReply.size() < static_cast<size_t>(value) ? fullPathReply.size()
                                                                                    : static_cast<size_t>(value);
            std::memcpy(buffer, fullPathReply.data(), units * sizeof(char16_t));
            if (units < static_cast<size_t>(value)) buffer[units] = u'\0';
            return static_cast<intptr_t>(units);
        }
        default:
            return 0;
        }
    }

    SEGUI_base* m_object = nullptr;
    std::vector<int32_t> m_bits;
    std::vector<std::string> m_texts;
    std::map<int32_t, std::string> m_choiceLists;
    std::deque<int32_t> m_queued;
    int m_notices = 0;
    const int32_t m_zero = 0;
};

}  // namespace fuzz
