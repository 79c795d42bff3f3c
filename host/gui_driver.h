// The GUI side of an instance, the test standing in for the host's GUI
// thread: commands to the object, pin changes as a user or a wire makes
// them, the reports of the object's own writes, and the answers to what the
// object asks of the host.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "se_entry.h"
#include "se_gui_opcodes.h"
#include "win32_types.h"

namespace host {

class Host;
class ModuleInstance;
class PinStore;
class Recorder;
class DspDriver;

// How a GUI object's own pin writes are reported back to it. A report is a
// GUICMD_PIN_CHANGED for the pin written; the object reads whatever the pin
// holds by the time the report arrives. Reports are never merged: two writes
// of one pin make two reports. Which writes are reported at all:
// GuiDriver::SetEchoUnchanged.
enum class EchoMode {
    Immediate,  // inside the write, before it returns
    Late,       // queued, and delivered one by one as soon as the host's call into
                // the GUI object returns; reports of writes made while they are
                // delivered join the end of the queue
    Queued,     // queued like Late, but kept until Pump (Host::Run ends with one),
                // so that several calls' reports can be pending at once
    None,       // never
};

// A module whose reports never settle would keep the host delivering for
// ever: one delivery run (or one nesting of Immediate reports) stops after
// this many reports and drops the rest (GuiDriver::EchoRunaways).
constexpr int32_t kMaxEchoRun = 10000;
constexpr int32_t kMaxEchoNesting = 64;

class GuiDriver {
public:
    explicit GuiDriver(ModuleInstance& instance);
    GuiDriver(const GuiDriver&) = delete;
    GuiDriver& operator=(const GuiDriver&) = delete;

    SEGuiEntryBlock* Entry() const { return m_entry; }
    void Create();
    void Start(bool restored = false);  // creates the GUI object first if needed
    void Shutdown();
    int32_t Command(int32_t opcode, int32_t index = 0, int32_t value = 0, void* pointer = nullptr,
                    float number = 0.0f);
    void Draw(HDC dc);
    void PointerDown(int32_t x, int32_t y, int32_t keyFlags = 0);
    void PointerUp(int32_t x, int32_t y, int32_t keyFlags = 0);
    void PointerMove(int32_t x, int32_t y, int32_t keyFlags = 0);
    bool Idle();  // GUICMD_IDLE; its result
    // Up to the given number of GUICMD_IDLE, sent only while the object keeps
    // its idle ticks on; the number sent.
    int32_t RunIdleTicks(int32_t ticks);

    // As if the user or a wire changed the pin (by pin index): stores it, then
    // notifies the GUI object (GUICMD_PIN_CHANGED) and, for a pin the DSP side
    // shares, the DSP object. The values themselves: ModuleInstance::Pins.
    void SetInt(int32_t index, int32_t value, bool notify = true);
    void SetFloat(int32_t index, float value, bool notify = true);
    void SetText(int32_t index, const std::string& text, bool notify = true);
    void SetConnected(int32_t index, bool connected);
    // A wired pin that keeps its own value: writes to it are ignored.
    void SetRefusesWrites(int32_t index, bool refuses);

    void SetEchoMode(EchoMode mode) { m_echoMode = mode; }
    // Whether a write that leaves the pin's value as it was is reported too
    // (true, the default), or only writes that change the value.
    void SetEchoUnchanged(bool report) { m_echoUnchanged = report; }
    // Reports of own writes delivered so far, in any mode.
    int32_t EchoesDelivered() const { return m_echoesDelivered; }
    // Times a run of reports was stopped at kMaxEchoRun or kMaxEchoNesting.
    int32_t EchoRunaways() const { return m_echoRunaways; }
    void Pump();  // queued echoes, then pin notices from DSP-side inputs, then DSP messages

    SEDrawArea& DrawArea() { return m_area; }
    int32_t RedrawRequests() const { return m_redraws; }
    void ResetRedrawRequests() { m_redraws = 0; }
    int32_t PanelWidth() const { return m_panelWidth; }
    int32_t PanelHeight() const { return m_panelHeight; }
    int32_t WindowOption() const { return m_windowOption; }
    bool IdleTicksOn() const { return m_idleTicks; }
    // Whether this instance's GUI object holds the mouse capture (one holder per host).
    bool MouseCaptured() const;

    // What the DSP side hands over.
    void NotifyPin(int32_t index);  // GUICMD_PIN_CHANGED, if there is a GUI object
    // The same for a pin an input event set, where the DSP side runs: with
    // two threads the notice waits for the GUI thread's Pump.
    void NotifyPinFromDsp(int32_t index);
    void PostDspMessage(int32_t index, int32_t value, void* pointer);
    void DropDspMessages() { m_dspMessages.clear(); }

private:
    friend class ModuleInstance;
    struct DspMessage {
        int32_t value;
        int32_t index;
        void* pointer;
    };

    void Stored(int32_t index, bool notify);
    void EchoWrite(int32_t index, bool changed);
    void DeliverQueuedEchoes();
    intptr_t OnRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number);

    Host& OwnerHost() const;
    PinStore& Pins() const;
    Recorder& Records() const;
    DspDriver& Dsp() const;

    ModuleInstance& m_instance;
    SEGuiEntryBlock* m_entry = nullptr;
    bool m_closing = false;
    EchoMode m_echoMode = EchoMode::Immediate;
    bool m_echoUnchanged = true;
    std::deque<int32_t> m_queuedEchoes;  // pin indices, one per report
    int32_t m_depth = 0;                 // host calls into the GUI object in progress
    int32_t m_echoNesting = 0;           // Immediate reports in progress
    bool m_deliveringEchoes = false;
    int32_t m_echoesDelivered = 0;
    int32_t m_echoRunaways = 0;
    std::deque<DspMessage> m_dspMessages;
    std::deque<int32_t> m_dspPinNotices;  // with two threads: GUI pins a DSP-side input changed
    SEDrawArea m_area{200, 100};
    int32_t m_redraws = 0;
    int32_t m_panelWidth = 0;
    int32_t m_panelHeight = 0;
    int32_t m_windowOption = 0;
    bool m_idleTicks = false;
    std::vector<char> m_messagePayload;  // the copy of the last GUI-to-DSP payload
};

}  // namespace host
