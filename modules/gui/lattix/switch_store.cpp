/*
 * Keeps all presets in one fixed array, which Load clears before copying so that nothing of an
 * earlier text remains.
 */
#include "switch_store.h"

#include <algorithm>

#include "float_to_int.h"

namespace lattix {

int32_t PresetInRange(int32_t preset) { return ClampInt(preset, 0, kPresetCount - 1); }

void SwitchStore::Clear() { m_chars.fill(kSwitchOff); }

void SwitchStore::Load(const char* text) {
    Clear();
    if (text == nullptr) return;
    // A text of three characters sets the first three switches of preset 0 and leaves 509 off.
    for (size_t i = 0; i < m_chars.size() && text[i] != '\0'; ++i) m_chars[i] = text[i];
}

std::array<char, kStoreLength + 1> SwitchStore::Text() const {
    std::array<char, kStoreLength + 1> text;
    std::copy(m_chars.begin(), m_chars.end(), text.begin());
    text.back() = '\0';
    return text;
}

}  // namespace lattix
