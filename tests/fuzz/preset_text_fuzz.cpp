// The morph bank's stored preset text. Any stored text decodes to finite
// levels; encoding what was decoded and decoding again gives the same bits;
// and sixteen levels of any finite bits survive encode and decode exactly,
// through an 80-character text without a NUL.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "morph_preset_text.h"

using namespace strata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    if (in.Byte() & 1) {
        // A text as the patch stored it (or someone damaged it).
        const std::string text = in.Rest();
        float levels[kLevels];
        for (float& level : levels) level = 123.0f;
        const bool decoded = DecodePresetText(text.c_str(), levels);
        const std::string where = "text \"" + fuzz::Shown(text) + "\"";
        FUZZ_CHECK(decoded == (text.c_str()[0] != '\0'), where);
        if (!decoded) {
            for (float level : levels) FUZZ_CHECK(level == 123.0f, where + ": a refused text wrote levels");
            return 0;
        }
        for (float level : levels) FUZZ_CHECK(std::isfinite(level), where);
        const PresetText again = EncodePresetText(levels);
        float back[kLevels];
        FUZZ_CHECK(DecodePresetText(again.chars, back), where);
        for (size_t i = 0; i < kLevels; ++i)
            FUZZ_CHECK(SameBits(back[i], levels[i]), where + ": level " + std::to_string(i + 1) + " changed");
        return 0;
    }
    float levels[kLevels];
    for (float& level : levels) {
        level = in.Float();
        if (!std::isfinite(level)) level = 0.0f;
    }
    const PresetText text = EncodePresetText(levels);
    FUZZ_CHECK(std::strlen(text.chars) == kPresetTextLength, "encoded text holds a NUL");
    float back[kLevels];
    FUZZ_CHECK(DecodePresetText(text.chars, back), "encoded text refused");
    for (size_t i = 0; i < kLevels; ++i)
        FUZZ_CHECK(SameBits(back[i], levels[i]), "level " + std::to_string(i + 1) + " " + std::to_string(levels[i]) +
                                                     " came back " + std::to_string(back[i]));
    return 0;
}
