// Our own host for tests and the command-line program: it loads plug-in
// libraries, creates their objects, drives them only through their entry
// blocks, answers their requests and records what they send.
//
// A test places modules on a Host, sets input pins at sample clocks, runs a
// number of samples and reads the outputs:
//
//   host::Host h(44100.0f, 64);
//   host::ModuleInstance& m = h.Add("QV_Phasewell");
//   m.StartDsp();
//   m.SetInput(0, 0.5f);          // value and PS_ONE_CHANGE at the current clock
//   h.Run(128);
//   const std::vector<float>& out = m.Output(3);
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugin_library.h"
#include "se_dsp_opcodes.h"
#include "se_entry.h"
#include "se_gui_opcodes.h"
#include "se_pin_properties.h"
#include "se_timed_event.h"
#include "win32_types.h"

namespace host {

// One request as an object sent it.
struct Request {
    int32_t opcode;
    int32_t index;
    int32_t value;
    intptr_t pointer;
    float number;
    uint32_t clock;  // host sample clock when it arrived
};

// One DSPREQ_PIN_STATUS or DSPREQ_PIN_STATUS_AT.
struct StatusReport {
    int32_t opcode;        // DSPREQ_PIN_STATUS or DSPREQ_PIN_STATUS_AT
    int32_t slot;
    int32_t status;        // PS_ code
    uint32_t clock;        // clock the status holds from
    uint32_t requestClock; // host clock when the request arrived
    uint32_t valueBits;    // the output's value when the request arrived (audio: the sample at requestClock)
    float Float() const;
    int32_t Int() const;   // int32, or the sign-extended int16 of a choice
};

// How a GUI object's own pin writes are reported back to it. A report is a
// GUICMD_PIN_CHANGED for the pin written; the object reads whatever the pin
// holds by the time the report arrives. Reports are never merged: two writes
// of one pin make two reports. Which writes are reported at all:
// ModuleInstance::SetEchoUnchanged.
enum class EchoMode {
    Immediate,  // inside the write, before it returns
    Late,       // queued, and delivered one by one as soon as the host's call into
                // the GUI object returns; reports of writes made while they are
                // delivered join the end of the queue
    Queued,     // queued like Late, but kept until PumpGui (Host::Run ends with one),
                // so that several calls' reports can be pending at once
    None,       // never
};

// A module whose reports never settle would keep the host delivering for
// ever: one delivery run (or one nesting of Immediate reports) stops after
// this many reports and drops the rest (ModuleInstance::EchoRunaways).
constexpr int32_t kMaxEchoRun = 10000;
constexpr int32_t kMaxEchoNesting = 64;

// One described pin, as DSPCMD_DESCRIBE_PIN gave it (texts copied).
struct PinInfo {
    int32_t index = -1;
    int32_t slot = -1;  // -1: a GUI-only pin
    void* variable = nullptr;
    int32_t direction = 0;
    int32_t datatype = 0;
    int32_t flags = 0;
    std::string label;
    bool hasInitialText = false;
    std::string initialText;
    bool hasExtraText = false;
    std::string extraText;
    bool IsGuiPin() const { return (flags & IO_UI_COMMUNICATION) != 0; }
    bool IsInput() const { return direction == DR_INPUT || direction == DR_SETTING; }
};

class Host;

class ModuleInstance {
public:
    ~ModuleInstance();
    ModuleInstance(const ModuleInstance&) = delete;
    ModuleInstance& operator=(const ModuleInstance&) = delete;

    // ---- description ----
    const SEModuleDescriptor& Descriptor() const { return m_descriptor; }
    const std::vector<PinInfo>& Pins() const { return m_pins; }
    const PinInfo& Pin(int32_t index) const { return m_pins.at(static_cast<size_t>(index)); }
    const PinInfo& PinOfSlot(int32_t slot) const;
    // The slot count reported with DSPREQ_PIN_COUNT; defaults to the DSP-side pins described.
    // Slots beyond the described ones repeat the last pin when it asks for
    // IO_REPEAT_TO_FILL (an audio one gets its own buffer); otherwise they have no pin.
    int32_t SlotCount() const { return m_slotCount; }
    void SetSlotCount(int32_t count);
    PluginLibrary& Library() const { return *m_library; }
    Host& Owner() const { return *m_host; }

    // ---- DSP side [the test stands in for the host's audio thread] ----
    SEDspEntryBlock* Dsp() const { return m_dsp; }
    void* DspObject() const { return m_dsp ? m_dsp->object : nullptr; }
    int32_t DspCommand(int32_t opcode, int32_t index = 0, int32_t value = 0, void* pointer = nullptr,
                       float number = 0.0f);
    // Sample rate, block size, initial values into the variables, DSPCMD_START;
    // then, with initialEvents, one PS_STATIC event per input at the current clock.
    void StartDsp(bool initialEvents = true);
    void ShutdownDsp();
    // A new DSP object for this instance (the old one shut down first), with
    // the same instance tag, pins and pin values; start it with StartDsp.
    void RecreateDsp();
    // What DSPREQ_INSTANCE_TAG answers this instance's DSP objects.
    int32_t InstanceTag() const { return m_serial; }
    bool Started() const { return m_started; }
    bool Asleep() const { return m_asleep; }
    // The module's variable of a slot, as the description named it.
    template <class T>
    T& Variable(int32_t slot) { return *static_cast<T*>(PinOfSlot(slot).variable); }

    // Inputs, by slot. The value is written into the pin's variable (an audio
    // pin's buffer from that clock on) and EVT_PIN_STATUS is delivered exactly
    // at the clock, splitting the process call there. Events of one clock
    // arrive in the order they were set.
    void SetInput(int32_t slot, double value, int32_t status = PS_ONE_CHANGE);
    void SetInputAt(uint32_t clock, int32_t slot, double value, int32_t status = PS_ONE_CHANGE);
    // An audio input following source(clock) from the given clock on.
    void SetStreamAt(uint32_t clock, int32_t slot, std::function<float(uint32_t)> source,
                     int32_t status = PS_STREAMING);
    // An audio input holding these raw bits from the given clock on; they are
    // copied, never converted, so any float pattern arrives as it was set.
    void SetInputBitsAt(uint32_t clock, int32_t slot, uint32_t bits, int32_t status = PS_ONE_CHANGE);
    // An audio input playing samples from the given clock, then holding the last one.
    void SetSamplesAt(uint32_t clock, int32_t slot, std::vector<float> samples, int32_t status = PS_STREAMING);
    // A text input (DSPREQ_READ_INPUT_TEXT; a bound char* variable gets the host's copy).
    void SetInputText(int32_t slot, const std::string& text, int32_t status = PS_ONE_CHANGE);
    void SetInputTextAt(uint32_t clock, int32_t slot, const std::string& text, int32_t status = PS_ONE_CHANGE);
    // A raw event at its clock (EVT_RESET, EVT_TYPE2 ...), delivered through eventEntry.
    void SendEventAt(uint32_t clock, int32_t type, int32_t valueA = 0, int32_t valueB = 0, intptr_t pointer = 0);
    void SendReset() ;
    // DSPCMD_WAKE with an index, now; the host calls the process function again.
    void Wake(int32_t index = 0);
    void SetConnected(int32_t slot, bool connected);
    // Host-side copy of an audio pin's value at a clock within the current block.
    float InputValue(int32_t slot) const;

    // Outputs.
    float* Buffer(int32_t slot);
    // Every sample an audio output held, block after block, since the last ClearRecords.
    const std::vector<float>& Output(int32_t slot);
    const std::string& OutputText(int32_t slot);
    const std::vector<StatusReport>& Statuses() const { return m_statuses; }
    std::vector<StatusReport> StatusesOf(int32_t slot) const;
    const std::vector<Request>& DspRequests() const { return m_dspRequests; }
    int32_t CountDsp(int32_t opcode) const;
    // Copies of the events the object queued (DSPREQ_QUEUE_EVENT), as they arrived.
    const std::vector<SETimedEvent>& QueuedEvents() const { return m_queuedEvents; }
    void ClearRecords();  // statuses, requests, queued-event copies, output histories

    // ---- GUI side [the test stands in for the host's GUI thread] ----
    SEGuiEntryBlock* Gui() const { return m_gui; }
    void CreateGui();
    void StartGui(bool restored = false);  // creates the GUI object first if needed
    void ShutdownGui();
    int32_t GuiCommand(int32_t opcode, int32_t index = 0, int32_t value = 0, void* pointer = nullptr,
                       float number = 0.0f);
    void Draw(HDC dc);
    void PointerDown(int32_t x, int32_t y, int32_t keyFlags = 0);
    void PointerUp(int32_t x, int32_t y, int32_t keyFlags = 0);
    void PointerMove(int32_t x, int32_t y, int32_t keyFlags = 0);
    bool Idle();  // GUICMD_IDLE; its result
    // Up to the given number of GUICMD_IDLE, sent only while the object keeps
    // its idle ticks on; the number sent.
    int32_t RunIdleTicks(int32_t ticks);

    // GUI pin values by pin index (the host's store).
    int32_t GuiInt(int32_t index) const;
    float GuiFloat(int32_t index) const;
    const std::string& GuiText(int32_t index) const;
    // As if the user or a wire changed the pin: stores it, then notifies the GUI
    // object (GUICMD_PIN_CHANGED) and, for a pin the DSP side shares, the DSP object.
    void SetGuiInt(int32_t index, int32_t value, bool notify = true);
    void SetGuiFloat(int32_t index, float value, bool notify = true);
    void SetGuiText(int32_t index, const std::string& text, bool notify = true);
    void SetGuiConnected(int32_t index, bool connected);
    // A wired pin that keeps its own value: writes to it are ignored.
    void SetGuiRefusesWrites(int32_t index, bool refuses);
    void SetEchoMode(EchoMode mode) { m_echoMode = mode; }
    // Whether a write that leaves the pin's value as it was is reported too
    // (true, the default), or only writes that change the value.
    void SetEchoUnchanged(bool report) { m_echoUnchanged = report; }
    // Reports of own writes delivered so far, in any mode.
    int32_t EchoesDelivered() const { return m_echoesDelivered; }
    // Times a run of reports was stopped at kMaxEchoRun or kMaxEchoNesting.
    int32_t EchoRunaways() const { return m_echoRunaways; }
    void PumpGui();  // queued echoes, then pin notices from DSP-side inputs, then DSP messages

    SEDrawArea& DrawArea() { return m_area; }
    int32_t RedrawRequests() const { return m_redraws; }
    void ResetRedrawRequests() { m_redraws = 0; }
    int32_t PanelWidth() const { return m_panelWidth; }
    int32_t PanelHeight() const { return m_panelHeight; }
    int32_t WindowOption() const { return m_windowOption; }
    bool IdleTicksOn() const { return m_idleTicks; }
    // Whether this instance's GUI object holds the mouse capture (one holder per host).
    bool MouseCaptured() const;
    const std::vector<Request>& GuiRequests() const { return m_guiRequests; }
    int32_t CountGui(int32_t opcode) const;
    // Replaced choice lists (GUIREQ_SET_CHOICE_LIST), by pin index.
    const std::string& ChoiceList(int32_t index) const;

private:
    friend class Host;
    struct Segment {
        uint32_t from;
        std::function<float(uint32_t)> source;
    };
    struct Scheduled {
        uint32_t clock;
        uint64_t sequence;
        SETimedEvent event;
        std::function<void()> before;  // writes the value into the variable
    };
    struct PinState {
        int32_t bits = 0;  // int32 or float bits
        std::string text;
        bool hasText = false;
        std::string dspTextCopy;  // what a bound char* variable points to
        bool connected = true;
        bool refusesWrites = false;
        std::string choiceList;
        std::vector<float> buffer;
        std::vector<float> history;
        std::vector<Segment> segments;
        int32_t heldIndex = 0;  // the buffer element holding the value before the next segment
    };

    ModuleInstance(Host& host, PluginLibrary& library, int32_t hostReserved, int32_t serial);
    void Describe();
    void Schedule(uint32_t clock, SETimedEvent event, std::function<void()> before);
    void WriteDspValue(const PinInfo& pin, double value);
    void PrepareBlock(uint32_t blockStart, int32_t length);
    void RunBlock(uint32_t blockStart, int32_t length);
    void DeliverDue(uint32_t upTo, bool includeEqual);
    void Deliver(Scheduled& scheduled);
    void CallProcess(int32_t offset, int32_t count);
    int64_t FillEnd(int64_t from) const;
    void NotifyGuiPin(int32_t index);
    void NotifyGuiPinFromDsp(int32_t index);
    void EchoWrite(int32_t index, bool changed);
    void DeliverQueuedEchoes();
    void ShareWithDsp(int32_t index);
    // With two threads: runs on the DSP thread what the GUI side sent it.
    void TakeGuiTraffic();
    std::unique_lock<std::recursive_mutex> SidesLock();  // held only with two threads
    intptr_t OnDspRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number);
    intptr_t OnGuiRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number);
    PinState& StateOfSlot(int32_t slot);
    const PinInfo* FindPinOfSlot(int32_t slot) const;  // null for a slot without a pin
    int32_t DescribedSlots() const { return static_cast<int32_t>(m_slotToPin.size()); }
    static intptr_t Callback(void* entry, int32_t opcode, int32_t index, int32_t value, void* pointer, float number);

    Host* m_host;
    PluginLibrary* m_library;
    int32_t m_hostReserved;
    int32_t m_serial;
    SEModuleDescriptor m_descriptor{};
    std::vector<PinInfo> m_pins;
    std::vector<int32_t> m_slotToPin;
    std::vector<PinState> m_state;  // by pin index
    int32_t m_slotCount = 0;
    std::vector<PinInfo> m_repeatPins;     // slots past the described ones, when the last pin repeats
    std::vector<PinState> m_extraSlots;    // their states, from the first undescribed slot

    SEDspEntryBlock* m_dsp = nullptr;
    bool m_dspClosing = false;  // inside DSPCMD_SHUTDOWN: requests answered, no commands sent
    void* m_processCode = nullptr;
    bool m_started = false;
    bool m_asleep = false;
    bool m_wakePending = false;
    bool m_inProcess = false;
    uint32_t m_blockStart = 0;
    int32_t m_blockLength = 0;  // samples of the block being run
    std::vector<Scheduled> m_events;
    uint64_t m_sequence = 0;
    std::vector<StatusReport> m_statuses;
    std::vector<Request> m_dspRequests;
    std::vector<SETimedEvent> m_queuedEvents;
    std::map<int32_t, std::string> m_outputTexts;

    SEGuiEntryBlock* m_gui = nullptr;
    bool m_guiClosing = false;
    EchoMode m_echoMode = EchoMode::Immediate;
    bool m_echoUnchanged = true;
    std::deque<int32_t> m_queuedEchoes;  // pin indices, one per report
    int32_t m_guiDepth = 0;              // host calls into the GUI object in progress
    int32_t m_echoNesting = 0;           // Immediate reports in progress
    bool m_deliveringEchoes = false;
    int32_t m_echoesDelivered = 0;
    int32_t m_echoRunaways = 0;
    struct DspMessage {
        int32_t value;
        int32_t index;
        void* pointer;
    };
    std::deque<DspMessage> m_dspMessages;
    std::deque<int32_t> m_dspPinNotices;  // with two threads: GUI pins a DSP-side input changed
    SEDrawArea m_area{200, 100};
    int32_t m_redraws = 0;
    int32_t m_panelWidth = 0;
    int32_t m_panelHeight = 0;
    int32_t m_windowOption = 0;
    bool m_idleTicks = false;
    std::vector<Request> m_guiRequests;
    std::u16string m_wideScratch;
    std::vector<char> m_guiMessagePayload;  // the copy of the last GUI-to-DSP payload
    std::vector<std::function<void()>> m_fromGui;  // with two threads: for the DSP thread's next block
};

class Host {
public:
    explicit Host(float sampleRate = 44100.0f, int32_t blockSize = 64);
    ~Host();  // shuts down every object still alive
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads (once) the plug-in built next to the executable, creates its DSP
    // object and reads its pin descriptions.
    ModuleInstance& Add(const std::string& pluginName, int32_t hostReserved = 0);
    ModuleInstance& AddPath(const std::string& path, int32_t hostReserved = 0);
    PluginLibrary& Library(const std::string& path);

    // Runs every started DSP object, in the order they were added, for the
    // given number of samples, in blocks of at most the block size. Run(0)
    // only delivers the events due now. Afterwards delivers pending GUI traffic.
    void Run(uint32_t samples);
    void PumpGui();

    uint32_t Clock() const { return m_clock; }
    void SetClock(uint32_t clock) { m_clock = clock; }  // before starting, e.g. near a wrap
    float SampleRate() const { return m_sampleRate; }
    int32_t BlockSize() const { return m_blockSize; }
    void SetSampleRate(float sampleRate);  // sent to every started object
    void SetBlockSize(int32_t blockSize);  // sent to every started object
    // The DSP and GUI sides on two threads, as a host runs them: Run leaves
    // the GUI traffic to the GUI thread's PumpGui; what a GUI object sends the
    // DSP side (messages, values of pins both sides handle) waits for the DSP
    // thread's next block; the host's records between the sides are locked.
    // Objects are created and deleted only while one thread runs.
    void SetTwoThreads(bool on) { m_twoThreads = on; }
    bool TwoThreads() const { return m_twoThreads; }
    const std::vector<std::unique_ptr<ModuleInstance>>& Modules() const { return m_modules; }

    // Host-named memory blocks (DSPREQ_SHARED_BLOCK), by name: the same block
    // for every request of a name, zeroed when made. The request answers
    // nonzero only when it made the block.
    std::vector<uint32_t>& SharedBlock(const std::string& name, int32_t words);

    // The folder GUIREQ_FULL_PATH resolves file names against: its text is
    // put before the name as it is (Windows form, closing backslash
    // expected). Until set: the current directory.
    const std::string& DefaultFolder();
    void SetDefaultFolder(const std::string& folder);

private:
    friend class ModuleInstance;
    std::vector<uint32_t>& SharedBlock(const std::string& name, int32_t words, bool* created);
    float m_sampleRate;
    int32_t m_blockSize;
    uint32_t m_clock = 0;
    std::map<std::string, std::unique_ptr<PluginLibrary>> m_libraries;
    std::vector<std::unique_ptr<ModuleInstance>> m_modules;
    std::map<std::string, std::vector<uint32_t>> m_sharedBlocks;
    int32_t m_nextSerial = 1;
    ModuleInstance* m_captureHolder = nullptr;  // the instance whose GUI object holds the mouse
    std::string m_defaultFolder;
    bool m_defaultFolderSet = false;
    bool m_twoThreads = false;
    std::recursive_mutex m_sidesLock;  // with two threads: what both sides' requests touch
};

// Largest block the host's pin buffers hold.
constexpr int32_t kMaxBlockSize = 16384;
// Words a host-named block holds at least, so that it never moves.
constexpr size_t kSharedBlockWords = 4096;

}  // namespace host
