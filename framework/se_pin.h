// The DSP-side handle of one pin slot.
#pragma once

#include <cstdint>

class SEModule_base;

class SEPin {
public:
    SEPin();
    virtual ~SEPin();

    // [audio thread, pin set-up only] binds this slot; a null variable gives the
    // pin its own storage by data type.
    void Bind(SEModule_base* module, int32_t slot, int32_t datatype, void* variable);

    // [audio thread] an EVT_PIN_STATUS arrived: the module's OnPinStatus sees the
    // new status; a PS_ONE_CHANGE reads PS_STATIC again afterwards.
    void ApplyStatus(int32_t status);

    // [audio thread] reports this output's status as holding from sampleClock.
    void SendStatus(uint32_t sampleClock, int32_t status);
    // [audio thread] the same through DSPREQ_PIN_STATUS_AT; never for the past.
    void SendStatusAt(uint32_t sampleClock, int32_t status);

    // [audio thread] an audio pin's value at the current sample clock, for use
    // outside the process function.
    float CurrentSample();

    // [audio thread] whether the host reports the pin as connected.
    bool HasConnection();

    bool IsBound() const { return m_module != nullptr; }
    int32_t Index() const { return m_index; }
    int32_t Status() const { return m_status; }
    int32_t DataType() const { return m_datatype; }
    void* Variable() const { return m_variable; }
    SEModule_base* Owner() const { return m_module; }
    // Where a pin described without a variable keeps its value.
    const void* OwnStorage() const { return &m_storage; }

private:
    void* m_variable;          // the module's member, or &m_storage
    SEModule_base* m_module;   // owner; null while unbound
    int32_t m_index;           // slot number
    int32_t m_status;          // PS_ code
    int32_t m_datatype;        // DT_ code
    union {
        int16_t choice;
        uint8_t onOff;
        float number;
        int32_t integer;
        float* buffer;
    } m_storage;               // own storage of a pin described without a variable
};
