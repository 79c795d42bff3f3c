/*
 * Connects a GUI object to the host in both directions. Host commands enter through the dispatch
 * pointer in the entry block, which recovers the object and lets HandleCommand unpack the generic
 * arguments into a virtual call. Requests go back through HostRequest, which passes the same block
 * to identify the caller. Pin references hold just an index and an owner, so each read or write is
 * a new host request. The object must be heap-allocated, since the shutdown command deletes it.
 */
#include "se_gui_base.h"

#include <cstring>
#include <vector>

#include "se_contract.h"

namespace {

SEGuiPinRef g_pinRef;  // one per library: symbols are hidden

int32_t GuiEntryDispatch(SEGuiEntryBlock* block, int32_t opcode, int32_t index, int32_t value,
                         void* pointer, float number) {
    // The cast from void* is sound because the constructor stored this as a SEGUI_base pointer,
    // whatever the derived class.
    return static_cast<SEGUI_base*>(block->object)->HandleCommand(opcode, index, value, pointer, number);
}

}  // namespace

SEGUI_base::SEGUI_base(SEHostCallback callback, int32_t hostReserved) : m_hostCallback(callback) {
    std::memset(&m_entry, 0, sizeof m_entry);
    m_entry.magic = GUI_ENTRY_MAGIC;
    m_entry.version = 1;
    m_entry.dispatch = &GuiEntryDispatch;
    m_entry.hostReserved = hostReserved;
    m_entry.object = this;
}

SEGUI_base::~SEGUI_base() = default;

int32_t SEGUI_base::HandleCommand(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    auto area = static_cast<SEDrawArea*>(pointer);
    int32_t keyFlags = 0;
    std::memcpy(&keyFlags, &number, sizeof keyFlags);  // the key flags travel as raw bits
    POINT point;
    // Built for every opcode, but only the pointer commands read index and value as coordinates.
    point.x = index;
    point.y = value;
    switch (opcode) {
    case GUICMD_START:
        OnGuiStart(index == 1);
        return 0;
    case GUICMD_SHUTDOWN:
        OnGuiShutdown();
        delete this;  // nothing of the object may be touched after this
        return 1;
    case GUICMD_DRAW:
        OnDraw(reinterpret_cast<HDC>(static_cast<intptr_t>(index)), area);
        return 0;
    case GUICMD_POINTER_DOWN:
        OnPointerDown(area, keyFlags, point);
        return 0;
    case GUICMD_POINTER_UP:
        OnPointerUp(area, keyFlags, point);
        return 0;
    case GUICMD_POINTER_MOVE:
        OnPointerMove(area, keyFlags, point);
        return 0;
    case GUICMD_DSP_MESSAGE:
        // The handler takes value before index, the reverse of the order in which they arrive
        // here.
        OnDspMessage(value, index, pointer);
        return 0;
    case GUICMD_PIN_CHANGED: {
        // A local reference, so PinRef calls inside the handler cannot redirect it; it dies on
        // return, so the handler must not keep its address.
        SEGuiPinRef pin{index, this};
        OnGuiPinChanged(&pin);
        return 0;
    }
    case GUICMD_NOTICE_8:
        OnNotice8(pointer);
        return 0;
    case GUICMD_NOTICE_9:
        OnNotice9(pointer);
        return 0;
    case GUICMD_IDLE:
        return OnIdleTick() ? 1 : 0;
    case GUICMD_LINK_NOTICE_11:
        OnLinkNotice11(index);
        return 0;
    case GUICMD_LINK_NOTICE_12:
        OnLinkNotice12(index);
        return 0;
    default:
        return 0;
    }
}

// An override that does not call this version must call StartHook itself if it still needs it.
void SEGUI_base::OnGuiStart(bool) { StartHook(); }
void SEGUI_base::OnGuiShutdown() {}
void SEGUI_base::OnDraw(HDC, SEDrawArea*) {}
void SEGUI_base::OnPointerDown(SEDrawArea*, int32_t, POINT) {}
void SEGUI_base::OnPointerUp(SEDrawArea*, int32_t, POINT) {}
void SEGUI_base::OnPointerMove(SEDrawArea*, int32_t, POINT) {}
void SEGUI_base::OnNotice8(void*) {}
void SEGUI_base::OnNotice9(void*) {}
bool SEGUI_base::OnIdleTick() { return false; }
void SEGUI_base::OnLinkNotice11(int32_t) {}
void SEGUI_base::OnLinkNotice12(int32_t) {}
void SEGUI_base::OnDspMessage(int32_t, int32_t, void*) {}
void SEGUI_base::OnGuiPinChanged(SEGuiPinRef*) {}

intptr_t SEGUI_base::HostRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    SE_CONTRACT(m_hostCallback, "seaudioMaster", "SEGUI_base.cpp", 134);  // report text as hosts know it
    // Reached with a null callback only when the checks are compiled out; callers then see 0.
    if (m_hostCallback == nullptr) return 0;
    return m_hostCallback(&m_entry, opcode, index, value, pointer, number);
}

// Every call overwrites the one shared reference: after PinRef(1) and then PinRef(2), both
// pointers name pin 2. Copy the struct to hold two pins at once.
SEGuiPinRef* SEGUI_base::PinRef(int32_t pinIndex) {
    g_pinRef.index = pinIndex;
    g_pinRef.owner = this;
    return &g_pinRef;
}

void SEGUI_base::CaptureMouse(SEDrawArea* area) { HostRequest(GUIREQ_CAPTURE_MOUSE, 0, 0, area, 0.0f); }
void SEGUI_base::ReleaseMouse(SEDrawArea* area) { HostRequest(GUIREQ_RELEASE_MOUSE, 0, 0, area, 0.0f); }
bool SEGUI_base::IsMouseCaptured(SEDrawArea* area) {
    return HostRequest(GUIREQ_IS_MOUSE_CAPTURED, 0, 0, area, 0.0f) != 0;
}
intptr_t SEGUI_base::Reserved8(int32_t index, int32_t value, void* pointer) {
    return HostRequest(GUIREQ_RESERVED_8, index, value, pointer, 0.0f);
}

int32_t SEGuiPinRef::ReadInt() const {
    int32_t cell = 0;
    owner->HostRequest(GUIREQ_GET_PIN_VALUE, index, 0, &cell, 0.0f);
    return cell;
}

// The host fills a 32-bit cell whose bits are the float, so 0x3F800000 reads as 1.0; a cell left
// unwritten reads as 0.0.
float SEGuiPinRef::ReadFloat() const {
    int32_t cell = 0;
    owner->HostRequest(GUIREQ_GET_PIN_VALUE, index, 0, &cell, 0.0f);
    float value;
    std::memcpy(&value, &cell, sizeof value);
    return value;
}

void SEGuiPinRef::WriteInt(int32_t value) const { owner->HostRequest(GUIREQ_SET_PIN_VALUE, index, value, nullptr, 0.0f); }

// Unlike WriteInt, the value travels in the float argument, with the integer one left at 0.
void SEGuiPinRef::WriteFloat(float value) const { owner->HostRequest(GUIREQ_SET_PIN_VALUE, index, 0, nullptr, value); }

std::string SEGuiPinRef::ReadText() const {
    const char* text = reinterpret_cast<const char*>(owner->HostRequest(GUIREQ_GET_PIN_TEXT, index, 0, nullptr, 0.0f));
    return text ? std::string(text) : std::string();
}

void SEGuiPinRef::WriteText(const char* text) const {
    owner->HostRequest(GUIREQ_SET_PIN_TEXT, index, 0, const_cast<char*>(text ? text : ""), 0.0f);
}

// Asks twice: without a buffer for the size in 16-bit units, then with one to fill. The last unit
// is always overwritten by the terminator, so a size of 6 yields at most 5 units of text.
std::u16string SEGuiPinRef::ReadTextWide() const {
    const intptr_t needed = owner->HostRequest(GUIREQ_GET_PIN_TEXT_WIDE, index, 0, nullptr, 0.0f);
    if (needed <= 0) return std::u16string();
    std::vector<char16_t> buffer(static_cast<size_t>(needed), u'\0');
    owner->HostRequest(GUIREQ_GET_PIN_TEXT_WIDE, index, static_cast<int32_t>(needed), buffer.data(), 0.0f);
    buffer.back() = u'\0';  // a host that filled all of it still leaves us a terminated text
    return std::u16string(buffer.data());
}

bool SEGuiPinRef::HasConnection() const {
    return owner->HostRequest(GUIREQ_PIN_CONNECTED, index, 0, nullptr, 0.0f) != 0;
}
