/*
 * Mixes a tick count into two starting words once, then steps them for each number; later seed
 * calls change nothing.
 */
#include "gui_random.h"

#include <cstring>

#include "kernel/tick_count.h"

namespace gui_common {

void GuiRandom::Seed() {
    if (m_seeded != 0) return;
    SeedFromTick(platform::TickCount());
}

void GuiRandom::SeedFromTick(uint32_t tick) {
    if (m_seeded != 0) return;
    m_seeded = -1;
    // The tick's low 16 bits, bytes exchanged, spread into the high half.
    const uint32_t swapped = (tick & 0xFFu) << 8 | (tick >> 8 & 0xFFu);
    // Tick 0x1234 gives swapped 0x3412 and spread 0x34121234.
    const uint32_t spread = tick ^ swapped << 16;
    m_wordA += spread;
    m_wordB += spread;
    if (m_wordA == 0) m_wordA = m_zeroSubstitute;
}

float GuiRandom::Next() {
    m_wordB ^= m_wordA;
    m_wordA += m_wordB;
    int32_t signedA;
    std::memcpy(&signedA, &m_wordA, sizeof signedA);
    // The signed word maps -2^31 to 0.0; the largest values round up to 1.0f.
    return static_cast<float>(static_cast<double>(signedA) * (1.0 / 4294967296.0) + 0.5);
}

}  // namespace gui_common
