// The patch text array's GUI object with any stored text, any write and read
// indices (floats from pins, rounded as the module rounds them) and texts,
// under each way of reporting writes back. Nothing is written outside the
// item slots; the stored text stays within its limit; and while the host
// reports nothing back (so the stored text is never parsed again), an item
// written at an index reads back exactly at that index.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "gui_fuzz_host.h"
#include "item_store.h"
#include "slotrow_gui.h"
#include "slotrow_pins.h"
#include "kernel/test_hooks_provider.h"

using namespace slotrow;

namespace {

float IndexValue(fuzz::Input& in) {
    switch (in.Byte() % 4) {
    case 0: return static_cast<float>(static_cast<int32_t>(in.Byte() % 40) - 3);
    case 1: return static_cast<float>(in.Word() % 700) - 50.0f + 0.5f;
    case 2: return in.Float();  // any bits: NaN, infinities, huge
    default: return static_cast<float>(static_cast<int32_t>(in.Word() % 560));
    }
}

void SetFloat(fuzz::GuiHost& host, int32_t pin, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    host.SetInt(pin, bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return 0;
    platform::testing::ClearWarningBoxes();  // recorded, not shown; one input's at a time
    fuzz::Input in(data, size);
    fuzz::GuiHost host(kPinCount);
    host.echo = static_cast<fuzz::Echo>(in.Byte() % 3);
    const bool restored = in.Byte() & 1;
    // The write index as the module holds it: truncated at start, rounded
    // half up on a change, always within 0 .. 499.
    auto held = [](double value) {
        if (!(value == value)) return 0;
        return value <= 0.0 ? 0 : value >= 499.0 ? 499 : static_cast<int32_t>(value);
    };
    int32_t writeIndex = 0;
    if (restored) {
        // A saved patch: its stores, indices and mode as they were kept.
        const std::string stored = in.Text(1500);
        host.SetText(kPatchStore, stored);
        host.SetText(kGlobalStore, stored);
        SetFloat(host, kReadIndex, IndexValue(in));
        const float restoredWrite = IndexValue(in);
        SetFloat(host, kWriteIndex, restoredWrite);
        writeIndex = held(std::trunc(static_cast<double>(restoredWrite)));
        host.SetInt(kMode, static_cast<int32_t>(in.Byte() % 3));
    }
    GuiModule* module = new GuiModule(&fuzz::GuiHost::Callback, 0);
    host.Attach(module);
    host.Command(GUICMD_START, restored ? 1 : 0);

    std::string lastText;
    int32_t lastWrite = -1;  // the index of the last write, while it can be read back
    while (in.Left() > 0) {
        const uint8_t op = in.Byte() % 7;
        const std::string storeBefore = host.Text(host.Bits(kMode) == 0 ? kGlobalStore : kPatchStore);
        switch (op) {
        case 0:
            lastText = in.Text(120);
            host.SetText(kTextToWrite, lastText);
            lastText = lastText.c_str();  // the module reads a pin's text up to its first NUL
            lastWrite = -1;
            break;
        case 1: {
            const float index = IndexValue(in);
            SetFloat(host, kWriteIndex, index);
            writeIndex = held(std::trunc(static_cast<double>(index) + 0.5));
            lastWrite = -1;
            break;
        }
        case 2: {
            host.SetInt(kWrite, 1);
            host.SetInt(kWrite, 0);  // a write is taken as the switch goes off
            lastWrite = writeIndex;
            break;
        }
        case 3:
            if (lastWrite >= 0 && host.echo == fuzz::Echo::Never) {
                SetFloat(host, kReadIndex, static_cast<float>(lastWrite));
                FUZZ_CHECK(host.Text(kOutputOut) == lastText,
                           "item written at " + std::to_string(lastWrite) + " as \"" + fuzz::Shown(lastText) +
                               "\" reads back \"" + fuzz::Shown(host.Text(kOutputOut)) + "\"");
            } else {
                SetFloat(host, kReadIndex, IndexValue(in));
            }
            break;
        case 4:
            host.SetInt(kClear, 1);
            host.SetInt(kClear, 0);
            lastText.clear();  // a clear empties the text to write as well
            lastWrite = -1;
            break;
        case 5:
            host.SetInt(kMode, static_cast<int32_t>(in.Byte() % 3));
            lastWrite = -1;
            break;
        default:
            host.SetText(in.Byte() & 1 ? kPatchStore : kGlobalStore, in.Text(1500));
            lastWrite = -1;
            break;
        }
        // What the module stored last stays within the limit (and its ";").
        const int32_t store = host.Bits(kMode) == 0 ? kGlobalStore : kPatchStore;
        if (op != 5 && op != 6 && host.Text(store) != storeBefore)  // the module's own write
            FUZZ_CHECK(host.Text(store).size() <= kStoredItemsLimit + 1,
                       "stored text of " + std::to_string(host.Text(store).size()) + " characters");
    }
    module->HandleCommand(GUICMD_SHUTDOWN, 0, 0, nullptr, 0.0f);
    return 0;
}
