// SEGUI_base: the GUI-side base object of every module, and SEGuiPinRef, the
// handle through which it reads and writes its GUI pins.
#pragma once

#include <cstdint>
#include <string>

#include "win32_types.h"
#include "se_entry.h"
#include "se_gui_opcodes.h"

class SEGUI_base;

// One GUI pin: its index among all described pins, and the object whose
// HostRequest the accessors use. [host GUI thread]
struct SEGuiPinRef {
    int32_t index;
    SEGUI_base* owner;

    int32_t ReadInt() const;
    float ReadFloat() const;
    void WriteInt(int32_t value) const;  // switches too: 0 or 1
    void WriteFloat(float value) const;
    std::string ReadText() const;        // a copy; empty when the host has no text
    void WriteText(const char* text) const;
    std::u16string ReadTextWide() const; // asks the length first, then the text
    bool HasConnection() const;
};

class SEGUI_base {
public:
    // Makes no host request; the callback is only stored.
    SEGUI_base(SEHostCallback callback, int32_t hostReserved);
    SEGUI_base(const SEGUI_base&) = delete;
    SEGUI_base& operator=(const SEGUI_base&) = delete;

    // Virtual operations in the order of the host's expectations. [host GUI thread]
    virtual ~SEGUI_base();
    virtual int32_t HandleCommand(int32_t opcode, int32_t index, int32_t value, void* pointer, float number);
    virtual void OnGuiStart(bool restored);  // restored: pin values came from a saved patch
    virtual void OnGuiShutdown();
    virtual void OnDraw(HDC dc, SEDrawArea* area);
    virtual void OnPointerDown(SEDrawArea* area, int32_t keyFlags, POINT point);
    virtual void OnPointerUp(SEDrawArea* area, int32_t keyFlags, POINT point);
    virtual void OnPointerMove(SEDrawArea* area, int32_t keyFlags, POINT point);
    virtual void OnNotice8(void* pointer);
    virtual void OnNotice9(void* pointer);
    virtual bool OnIdleTick();
    virtual void OnLinkNotice11(int32_t pinIndex);
    virtual void OnLinkNotice12(int32_t pinIndex);
    virtual void OnDspMessage(int32_t value, int32_t index, void* pointer);
    virtual void OnGuiPinChanged(SEGuiPinRef* pin);

    intptr_t HostRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number);

    // The library's one shared pin reference, overwritten by every call: use
    // the result at once, never keep it.
    SEGuiPinRef* PinRef(int32_t pinIndex);

    void CaptureMouse(SEDrawArea* area);
    void ReleaseMouse(SEDrawArea* area);
    bool IsMouseCaptured(SEDrawArea* area);
    intptr_t Reserved8(int32_t index, int32_t value, void* pointer);

    // The block the host holds for this object.
    SEGuiEntryBlock* EntryBlock() { return &m_entry; }

protected:
    void StartHook() {}

private:
    // Reached through HostRequest and EntryBlock.
    SEHostCallback m_hostCallback;
    SEGuiEntryBlock m_entry;
};
