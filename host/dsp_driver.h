// The DSP side of an instance, the test standing in for the host's audio
// thread: commands to the object, inputs scheduled at sample clocks, blocks
// run with the process call split at each event, and the answers to what
// the object asks of the host.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "se_dsp_opcodes.h"
#include "se_pin_properties.h"
#include "se_entry.h"
#include "se_timed_event.h"

namespace host {

class Host;
class ModuleInstance;
class PinStore;
class Recorder;
class GuiDriver;
struct PinInfo;

class DspDriver {
public:
    explicit DspDriver(ModuleInstance& instance);
    DspDriver(const DspDriver&) = delete;
    DspDriver& operator=(const DspDriver&) = delete;

    SEDspEntryBlock* Entry() const { return m_entry; }
    void* Object() const { return m_entry ? m_entry->object : nullptr; }
    int32_t Command(int32_t opcode, int32_t index = 0, int32_t value = 0, void* pointer = nullptr,
                    float number = 0.0f);
    // Sample rate, block size, initial values into the variables, DSPCMD_START;
    // then, with initialEvents, one PS_STATIC event per input at the current clock.
    void Start(bool initialEvents = true);
    void Shutdown();
    // A new DSP object for this instance (the old one shut down first), with
    // the same instance tag, pins and pin values; start it with Start.
    void Recreate();
    // What DSPREQ_INSTANCE_TAG answers this instance's DSP objects.
    int32_t InstanceTag() const;
    bool Started() const { return m_started; }
    bool Asleep() const { return m_asleep; }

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
    void SendReset();
    // DSPCMD_WAKE with an index, now; the host calls the process function again.
    void Wake(int32_t index = 0);
    void SetConnected(int32_t slot, bool connected);
    // Host-side copy of an audio pin's value at a clock within the current block.
    float InputValue(int32_t slot) const;
    // An audio pin's buffer of the current block.
    float* Buffer(int32_t slot);

    // A GUI pin that the DSP side handles too is one value: the DSP object
    // gets what the host now holds, with a one-change status, at the current clock.
    void ShareGuiPin(const PinInfo& pin);
    // With two threads: what the GUI side sends, carried out on the DSP
    // thread at its next block.
    void FromGui(std::function<void()> deliver);

private:
    friend class Host;
    friend class ModuleInstance;
    struct Scheduled {
        uint32_t clock;
        uint64_t sequence;
        SETimedEvent event;
        std::function<void()> before;  // writes the value into the variable
    };

    void Adopt(SEDspEntryBlock* entry);
    void TakeGuiTraffic();
    void Schedule(uint32_t clock, SETimedEvent event, std::function<void()> before);
    void SchedulePinStatus(uint32_t clock, int32_t slot, int32_t status, std::function<void()> before);
    int64_t FillEnd(int64_t from) const;
    void PrepareBlock(uint32_t blockStart, int32_t length);
    void RunBlock(uint32_t blockStart, int32_t length);
    void DeliverDue(uint32_t upTo, bool includeEqual);
    void Deliver(Scheduled& scheduled);
    void CallProcess(int32_t offset, int32_t count);
    intptr_t OnRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number);
    uint32_t StatusValueBits(int32_t slot) const;

    Host& OwnerHost() const;
    PinStore& Pins() const;
    Recorder& Records() const;
    GuiDriver& Gui() const;

    ModuleInstance& m_instance;
    SEDspEntryBlock* m_entry = nullptr;
    bool m_closing = false;  // inside DSPCMD_SHUTDOWN: requests answered, no commands sent
    void* m_processCode = nullptr;
    bool m_started = false;
    bool m_asleep = false;
    bool m_wakePending = false;
    uint32_t m_blockStart = 0;
    int32_t m_blockLength = 0;  // samples of the block being run
    std::vector<Scheduled> m_events;
    uint64_t m_sequence = 0;
    std::vector<std::function<void()>> m_fromGui;  // with two threads: for the DSP thread's next block
};

}  // namespace host
