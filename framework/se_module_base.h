// SEModule_base: the DSP-side base object of every module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "se_dsp_opcodes.h"
#include "se_entry.h"
#include "se_pin.h"
#include "se_pin_properties.h"
#include "se_timed_event.h"

// How this build stores the current process function, in 32-bit words:
// 2 (GCC's own member-function pointer: code word, adjustment), or 3 or 4
// (the same followed by zero adjustment words). Chosen per deliverable family.
#ifndef SE_PROCESS_REF_WORDS
#define SE_PROCESS_REF_WORDS 3
#endif

constexpr float DEFAULT_SAMPLE_RATE = 44100.0f;
constexpr int32_t DEFAULT_BLOCK_SIZE = 1024;

// Returned by address for DSPCMD_PROCESS_INFO; one static record per library,
// rewritten by every such command.
struct SEProcessFunctionInfo {
    int32_t format;          // 1
    int32_t pointerSize;     // bytes of the stored m_process reference
    void* pointerAddress;    // address of m_process inside the object
    int32_t layoutCode;      // 0 (12 or 16 bytes) or 1002 (8 bytes, odd code word = virtual)
};
static_assert(sizeof(SEProcessFunctionInfo) == 16, "process info layout");
static_assert(offsetof(SEProcessFunctionInfo, format) == 0, "process info layout");
static_assert(offsetof(SEProcessFunctionInfo, pointerSize) == 4, "process info layout");
static_assert(offsetof(SEProcessFunctionInfo, pointerAddress) == 8, "process info layout");
static_assert(offsetof(SEProcessFunctionInfo, layoutCode) == 12, "process info layout");

class SEModule_base {
public:
    // [audio thread] a run of samples: buffer offset of the first, number of samples.
    typedef void (SEModule_base::*ProcessFunction)(int32_t bufferOffset, int32_t sampleCount);
    static_assert(sizeof(ProcessFunction) == 8, "member-function pointer is code word + adjustment");

    // The stored form of m_process in this build.
    struct StoredProcess {
        ProcessFunction function;
#if SE_PROCESS_REF_WORDS > 2
        int32_t adjustment[SE_PROCESS_REF_WORDS - 2];
#endif
    };
    static_assert(sizeof(StoredProcess) == 4 * SE_PROCESS_REF_WORDS, "process reference size");

    // Makes no host request; the callback is only stored.
    SEModule_base(SEHostCallback callback, int32_t hostReserved);
    SEModule_base(const SEModule_base&) = delete;
    SEModule_base& operator=(const SEModule_base&) = delete;

    // Virtual operations in the order of the host's expectations. [audio thread]
    virtual ~SEModule_base();
    virtual void OnPinStatus(SEPin* pin);
    virtual void OnEvent(SETimedEvent* event);
    virtual int32_t HandleCommand(int32_t opcode, int32_t index, int32_t value, void* pointer, float number);
    virtual void OnStart();  // pin set-up; an override calls it first
    virtual void OnShutdown();
    virtual void Reserved6();
    virtual void ApplySampleRate(float sampleRate);
    virtual void ApplyBlockSize(int32_t blockSize);
    virtual float CurrentSampleRate();
    virtual int32_t CurrentBlockSize();
    virtual bool DescribePin(int32_t index, SEPinProperties* properties);
    virtual int32_t Reserved12();
    virtual int32_t Reserved13();
    virtual void OnWake();
    virtual void OnReset(int32_t index);
    virtual void OnType2Event(int32_t timeStamp, int32_t valueA, int16_t valueB);
    virtual void OnGuiMessage(int32_t value, int32_t index, void* pointer);

    // Sends one request through the host callback; 0 when there is none.
    intptr_t HostRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number);

    // The host's current sample clock: in a process call the clock of the run's
    // first sample, in event delivery the event's time stamp.
    uint32_t SampleClock();

    // Clears the record, then asks DescribePin.
    bool QueryPin(int32_t index, SEPinProperties* properties);
    // The SEPin of a slot; null for a slot the host does not have.
    SEPin* PinAt(int32_t slot);
    int32_t PinSlotCount() const { return m_pinCount; }

    void ChooseProcessFunction(ProcessFunction function);
    template <class M>
    void ChooseProcessFunction(void (M::*function)(int32_t, int32_t)) {
        ChooseProcessFunction(static_cast<ProcessFunction>(function));
    }
    bool IsProcessFunction(ProcessFunction function) const;
    template <class M>
    bool IsProcessFunction(void (M::*function)(int32_t, int32_t)) const {
        return IsProcessFunction(static_cast<ProcessFunction>(function));
    }

    void DefaultProcess(int32_t bufferOffset, int32_t sampleCount);
    // Sends DSPREQ_SLEEP; installable as a process function.
    void SleepProcess(int32_t bufferOffset = 0, int32_t sampleCount = 0);

    void QueueEvent(uint32_t p_time_stamp, int32_t type, int32_t valueA, int32_t valueB, intptr_t pointer);
    template <class M>
    void PostDeferredCall(uint32_t p_time_stamp, void (M::*function)()) {
        PostDeferredCallCode(p_time_stamp, CodeAddress(static_cast<void (SEModule_base::*)()>(function)));
    }

    // Arrives at this module's GUI object as OnDspMessage(value, index, pointer).
    void SendToGui(int32_t value, int32_t index, void* pointer);

    // The block the host holds for this object.
    SEDspEntryBlock* EntryBlock() { return &m_entry; }
    // Where the current process function is stored, as DSPCMD_PROCESS_INFO
    // reports it to the host (sizeof(StoredProcess) bytes).
    void* ProcessReferenceAddress() { return &m_process; }

    template <class F>
    static void* CodeAddress(F memberFunction) {
        static_assert(sizeof(F) == 8, "member-function pointer");
        void* code;
        std::memcpy(&code, &memberFunction, sizeof code);
        return code;
    }

private:
    // Modules reach these only through the accessors above: HostRequest,
    // EntryBlock, ProcessReferenceAddress / IsProcessFunction, PinAt /
    // PinSlotCount, CurrentSampleRate / CurrentBlockSize.
    SEHostCallback m_hostCallback;
    SEDspEntryBlock m_entry;
    float m_sampleRate;
    int32_t m_blockSize;
    SEPin* m_pins;
    StoredProcess m_process;
    int32_t m_pinCount;

    void PostDeferredCallCode(uint32_t p_time_stamp, void* code);
    void FillProcessInfo();
};
