// The GUI controls' random generator: two 32-bit words advanced by an
// exclusive-or and an addition, seeded once per process from the millisecond
// tick count. Each deliverable keeps one generator for all its GUI objects
// (a function-local static in the module), with its own starting words.
#pragma once

#include <cstdint>

namespace gui_common {

struct GuiRandomWords {
    uint32_t wordA;
    uint32_t wordB;
    uint32_t zeroSubstitute;  // replaces a wordA of 0 after seeding
};

// The deliverables' own starting words.
constexpr GuiRandomWords kSwitchGridRandomWords{0x65324701u, 0x89EFABCDu, 0xAB89EFCDu};  // QV_GUI_Lattix_x8
constexpr GuiRandomWords kResetRandomWords{0xABEF89CDu, 0x42053167u, 0xA9EB8FCDu};       // QV_GUI_Tamblor

// A module keeps one for the whole library, e.g.
//   GuiRandom& Random() { static GuiRandom random(kSwitchGridRandomWords); return random; }
// and calls Seed() in every GuiModule::OnGuiStart, right after the base start.
class GuiRandom {
public:
    explicit constexpr GuiRandom(GuiRandomWords start)
        : m_wordA(start.wordA), m_wordB(start.wordB), m_zeroSubstitute(start.zeroSubstitute) {}

    // From the tick count, the first time only.
    void Seed();
    // The same with a given tick, for the first seeding.
    void SeedFromTick(uint32_t tick);
    // One step; a value in [0, 1].
    float Next();

    uint32_t WordA() const { return m_wordA; }
    uint32_t WordB() const { return m_wordB; }
    bool Seeded() const { return m_seeded != 0; }

private:
    uint32_t m_wordA;
    uint32_t m_wordB;
    uint32_t m_zeroSubstitute;
    int32_t m_seeded = 0;
};

}  // namespace gui_common
