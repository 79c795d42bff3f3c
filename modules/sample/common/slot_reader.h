// The reading rules every slot reader follows: which link bits and which slot
// index it last took, the serial it last saw and the record it reads. Modules
// keep one SlotReader each and copy the fields they use from Record().
#pragma once

#include <cstdint>

#include "sample_slot.h"

class SEPin;

namespace sample {

// The link pin's current sample as raw bits. The value is an address that may
// look like a signalling NaN or a denormal; it never passes through a float.
uint32_t CurrentLinkBits(SEPin& linkPin);

// Bits a reader keeps before its first link event: no table address equals them.
constexpr uint32_t kNoLinkYet = 0xFFFFFFFFu;

enum class SlotState {
    NoTable,     // link bits 0 (or none taken yet)
    OutOfRange,  // index outside 0..254
    Empty,       // the record's serial is -1
    Loaded,
};

class SlotReader {
public:
    explicit SlotReader(uint32_t initialLinkBits = kNoLinkYet) : m_linkBits(initialLinkBits) {}

    // A link status event with these bits: true when the slot must be read
    // again (new bits, or the same bits and the held record has a new serial).
    // New bits drop the record, so nothing is read through a withdrawn table.
    bool TakeLink(uint32_t bits);
    // A "Sample #" event: true when the index differs from the kept one.
    bool IndexChanged(int32_t index) const { return index != m_keptIndex; }

    // Reads the slot at this index through the kept link bits.
    SlotState Read(int32_t index);

    bool HasTable() const { return m_linkBits != 0 && m_linkBits != kNoLinkYet; }
    // A loaded slot is held (its serial was not -1 when read).
    bool HasSlot() const { return m_record != nullptr && m_keptSerial != -1; }
    // The record read last; null without one. An empty slot keeps its record,
    // so that its reload is seen at the next link event.
    const SampleSlot* Record() const { return m_record; }
    // The record's serial as the server has it now; -1 without a record.
    int32_t LiveSerial() const;

    uint32_t LinkBits() const { return m_linkBits; }
    int32_t KeptIndex() const { return m_keptIndex; }
    int32_t KeptSerial() const { return m_keptSerial; }

private:
    uint32_t m_linkBits;
    int32_t m_keptIndex = -1;
    int32_t m_keptSerial = -1;
    const SampleSlot* m_record = nullptr;
};

}  // namespace sample
