#include "se_pin.h"

#include "se_contract.h"
#include "se_dsp_opcodes.h"
#include "se_module_base.h"
#include "se_pin_properties.h"

SEPin::SEPin()
    : m_variable(nullptr), m_module(nullptr), m_index(-1), m_status(PS_STATIC), m_datatype(-1) {
    m_storage.integer = 0;
}

SEPin::~SEPin() = default;

void SEPin::Bind(SEModule_base* module, int32_t slot, int32_t datatype, void* variable) {
    m_module = module;
    m_index = slot;
    m_datatype = datatype;
    m_status = PS_STATIC;
    m_storage.integer = 0;
    m_variable = variable;
    if (variable != nullptr) return;
    switch (datatype) {
    case DT_CHOICE:
        m_storage.choice = 0;
        m_variable = &m_storage;
        break;
    case DT_SWITCH:
        m_storage.onOff = 0;
        m_variable = &m_storage;
        break;
    case DT_FSAMPLE:
        m_storage.buffer = reinterpret_cast<float*>(module->HostRequest(DSPREQ_PIN_BUFFER, slot, 0, nullptr, 0.0f));
        m_variable = &m_storage;
        break;
    case DT_FLOAT32:
    case DT_INT32:
        m_variable = &m_storage;
        break;
    default:
        break;  // texts are read and written through the host
    }
}

void SEPin::ApplyStatus(int32_t status) {
    m_status = status;
    m_module->OnPinStatus(this);
    if (status == PS_ONE_CHANGE) m_status = PS_STATIC;
}

void SEPin::SendStatus(uint32_t sampleClock, int32_t status) {
    m_module->HostRequest(DSPREQ_PIN_STATUS, m_index, status,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(sampleClock)), 0.0f);
}

void SEPin::SendStatusAt(uint32_t sampleClock, int32_t status) {
    SE_CONTRACT(ClockNotBefore(sampleClock, m_module->SampleClock()), "sampleclock >= m_module->SampleClock()",
                "SEPin.cpp", 77);
    m_module->HostRequest(DSPREQ_PIN_STATUS_AT, m_index, status,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(sampleClock)), 0.0f);
}

float SEPin::CurrentSample() {
    SE_CONTRACT(m_datatype == DT_FSAMPLE, "m_datatype == DT_FSAMPLE", "SEPin.cpp", 125);
    const uint32_t bufferClock =
        static_cast<uint32_t>(m_module->HostRequest(DSPREQ_PIN_BUFFER_CLOCK, m_index, 0, nullptr, 0.0f));
    const uint32_t now = m_module->SampleClock();
    const float* buffer = m_variable ? *static_cast<float* const*>(m_variable) : nullptr;
    if (buffer == nullptr) return 0.0f;
    return buffer[now - bufferClock];
}

bool SEPin::HasConnection() {
    return m_module->HostRequest(DSPREQ_PIN_CONNECTED, m_index, 0, nullptr, 0.0f) != 0;
}
