// The switch grid's "Data_Store" text. Loading keeps the text's first 512
// characters and fills the rest with "off"; the stored text is always 512
// characters without a NUL and loads back to itself; any preset number
// from a pin names one of the eight presets.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "switch_store.h"

using namespace lattix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int32_t preset = in.Int();
    const std::string text = in.Rest();
    const std::string where = "text \"" + fuzz::Shown(text) + "\"";

    // An absent text (no store yet) clears as an empty one.
    const bool absent = text.empty() && (preset & 1) != 0;
    SwitchStore store;
    store.Load(absent ? nullptr : text.c_str());
    const auto stored = store.Text();
    FUZZ_CHECK(std::strlen(stored.data()) == static_cast<size_t>(kStoreLength), where + ": stored text holds a NUL");
    const size_t kept = std::strlen(text.c_str());
    for (size_t i = 0; i < static_cast<size_t>(kStoreLength); ++i) {
        const char want = i < kept ? text[i] : kSwitchOff;
        FUZZ_CHECK(stored[i] == want, where + ": character " + std::to_string(i));
    }
    SwitchStore again;
    again.Load(stored.data());
    FUZZ_CHECK(std::memcmp(again.Text().data(), stored.data(), stored.size()) == 0, where + ": no round trip");

    const char* switches = store.Preset(preset);
    const char* base = store.Preset(0);
    FUZZ_CHECK(switches >= base && switches <= base + (kPresetCount - 1) * kSwitchCount,
               "preset " + std::to_string(preset) + " outside the store");
    FUZZ_CHECK(PresetInRange(preset) >= 0 && PresetInRange(preset) < kPresetCount, "preset " + std::to_string(preset));
    return 0;
}
