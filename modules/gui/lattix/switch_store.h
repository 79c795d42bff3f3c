// The switches of all presets as the "Data_Store" text holds them: 512
// characters, character p * 64 + s being switch s of preset p, 1 for off and
// 2 for on. Both objects of the switch grid keep one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lattix_pins.h"

namespace lattix {

constexpr char kSwitchOff = 1;
constexpr char kSwitchOn = 2;
constexpr int32_t kStoreLength = kPresetCount * kSwitchCount;  // characters, without the terminator

// A switch character as a signal: its value, read as signed, less 1, so off
// is 0.0 and on 1.0.
inline float SwitchLevel(char switchValue) { return static_cast<float>(static_cast<signed char>(switchValue)) - 1.0f; }

// A preset number from a pin or a message, held within the store.
int32_t PresetInRange(int32_t preset);

class SwitchStore {
public:
    SwitchStore() { Clear(); }

    // Every switch of every preset off.
    void Clear();
    // A stored text: its first 512 characters. A shorter text fills what it
    // has and leaves the rest off; nothing past its terminator is read, so
    // the store never holds a NUL. An empty or absent text clears the store.
    void Load(const char* text);
    // The 512 characters and the terminator, as "Data_Store" keeps them.
    std::array<char, kStoreLength + 1> Text() const;

    // The 64 switches of a preset (0-7).
    char* Preset(int32_t preset) { return &m_chars[static_cast<std::size_t>(PresetInRange(preset) * kSwitchCount)]; }
    const char* Preset(int32_t preset) const {
        return &m_chars[static_cast<std::size_t>(PresetInRange(preset) * kSwitchCount)];
    }

private:
    std::array<char, kStoreLength> m_chars;
};

}  // namespace lattix
