#include "slot_reader.h"

#include <cstring>

#include "se_module_base.h"
#include "se_pin.h"

namespace sample {

uint32_t CurrentLinkBits(SEPin& linkPin) {
    // As SEPin::CurrentSample, but the sample is copied as bits: a float return
    // would pass through the x87 stack and quieten a signalling NaN.
    SEModule_base* module = linkPin.Owner();
    if (module == nullptr || linkPin.Variable() == nullptr) return 0;
    const float* buffer = *static_cast<float* const*>(linkPin.Variable());
    if (buffer == nullptr) return 0;
    const uint32_t bufferClock =
        static_cast<uint32_t>(module->HostRequest(DSPREQ_PIN_BUFFER_CLOCK, linkPin.Index(), 0, nullptr, 0.0f));
    const uint32_t now = module->SampleClock();
    uint32_t bits;
    std::memcpy(&bits, buffer + (now - bufferClock), sizeof bits);
    return bits;
}

bool SlotReader::TakeLink(uint32_t bits) {
    if (bits != m_linkBits) {
        // The old record belongs to the old table; the caller reads afresh.
        m_linkBits = bits;
        m_record = nullptr;
        return true;
    }
    return m_record != nullptr && HasTable() && LiveSerial() != m_keptSerial;
}

SlotState SlotReader::Read(int32_t index) {
    if (!HasTable()) {
        m_keptSerial = -1;
        m_record = nullptr;
        return SlotState::NoTable;
    }
    m_keptIndex = index;
    if (index < 0 || index >= kSlotCount) {
        m_keptSerial = -1;
        m_record = nullptr;
        return SlotState::OutOfRange;
    }
    m_record = &AddressToPointer<SampleSlotTable>(m_linkBits)->slots[index];
    m_keptSerial = LiveSerial();
    return m_keptSerial == -1 ? SlotState::Empty : SlotState::Loaded;
}

int32_t SlotReader::LiveSerial() const {
    if (m_record == nullptr) return -1;
    // The server rewrites the serial between our reads.
    return *static_cast<const volatile int32_t*>(&m_record->serial);
}

}  // namespace sample
