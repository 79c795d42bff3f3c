#include "slotrow_gui.h"

#include "float_to_int.h"
#include "item_store.h"
#include "kernel/warning_box.h"
#include "slotrow_pins.h"

namespace slotrow {
namespace {

constexpr int32_t kGrowth = 50;
constexpr int32_t kLastGrowingCount = 500;  // slots grow while there are at most this many: 550 at most
constexpr int32_t kHighestWriteIndex = 499;
constexpr const char* kWarningCaption = "ZT_Slotrow-Text - Warning";
constexpr const char* kStoreFullWarning = "1000 character maximum exceeded.\nLast entry will not be stored";
constexpr const char* kIndexWarning = "Index exceeds limit - item not written.";

const std::string kNoItem;

// A pin change rounds half up by adding 0.5 and truncating toward zero.
int32_t RoundedIndex(float value) { return SaturatingTruncate(static_cast<double>(value) + 0.5); }

}  // namespace

void GuiModule::OnGuiStart(bool restored) {
    SEGUI_base::OnGuiStart(restored);
    // A newly placed module starts with an empty patch store and no text to
    // write. The global store is left as it is: it belongs to every patch.
    if (!restored) {
        m_known.WriteText(*this, kPatchStore, "");
        PinRef(kTextToWrite)->WriteText("");
        PinRef(kReadIndex)->WriteFloat(static_cast<float>(m_readIndex));
        PinRef(kWriteIndex)->WriteFloat(static_cast<float>(m_writeIndex));
        PinRef(kMode)->WriteInt(m_mode);
    }
    m_items.resize(static_cast<size_t>(m_slotCount));
    m_started = true;
    m_mode = PinRef(kMode)->ReadInt();
    ParseStore();
    m_input = PinRef(kTextToWrite)->ReadText();
    m_readIndex = SaturatingTruncate(PinRef(kReadIndex)->ReadFloat());
    // A stored write index is limited as a pin change limits it, so a Write
    // can always find its slot.
    m_writeIndex = ClampInt(SaturatingTruncate(PinRef(kWriteIndex)->ReadFloat()), 0, kHighestWriteIndex);
    WriteOutputs(ItemAt(m_readIndex));
}

int32_t GuiModule::StorePin() const { return m_mode == kGlobalMode ? kGlobalStore : kPatchStore; }

void GuiModule::WriteOutputs(const std::string& text) {
    PinRef(kOutputIn)->WriteText(text.c_str());
    PinRef(kOutputOut)->WriteText(text.c_str());
}

const std::string& GuiModule::ItemAt(int32_t index) const {
    if (index < 0 || index >= m_itemCount || static_cast<size_t>(index) >= m_items.size()) return kNoItem;
    return m_items[static_cast<size_t>(index)];
}

bool GuiModule::GrowSlots() {
    if (m_slotCount > kLastGrowingCount) return false;
    m_slotCount += kGrowth;
    m_items.resize(static_cast<size_t>(m_slotCount));
    return true;
}

void GuiModule::ParseStore() {
    const std::string text = PinRef(StorePin())->ReadText();
    for (int32_t i = 0; i < m_itemCount; ++i) m_items[static_cast<size_t>(i)].clear();
    m_itemCount = static_cast<int32_t>(ParseItems(text, m_items, [this] { return GrowSlots(); }));
    WriteOutputs(ItemAt(m_readIndex));
}

void GuiModule::SerialiseStore() {
    bool cut = false;
    const std::string text = SerialiseItems(m_items, static_cast<size_t>(m_itemCount), &cut);
    if (cut) platform::WarningBox(kWarningCaption, kStoreFullWarning);
    m_known.WriteText(*this, StorePin(), text);
}

void GuiModule::ShowReadIndex() {
    if (m_readIndex >= m_itemCount) {
        WriteOutputs(kNoItem);
        return;
    }
    if (m_readIndex < 0) m_readIndex = 0;
    WriteOutputs(ItemAt(m_readIndex));
}

// Items in every slot (a stored text with more items than the slots hold)
// leave none free: then no write is taken. A refused write leaves the item
// count as it was, so it refuses no later write by itself.
void GuiModule::Write() {
    const int32_t itemsBefore = m_itemCount;
    if (m_writeIndex >= m_itemCount) {
        const int64_t needed = static_cast<int64_t>(m_writeIndex) + 1;
        while (needed >= m_slotCount && GrowSlots()) {
        }
        m_itemCount = needed < m_slotCount ? static_cast<int32_t>(needed) : m_slotCount;
    }
    if (m_itemCount >= m_slotCount) {
        m_itemCount = itemsBefore;
        platform::WarningBox(kWarningCaption, kIndexWarning);
        return;
    }
    m_items[static_cast<size_t>(m_writeIndex)] = m_input;
    if (m_readIndex == m_writeIndex) WriteOutputs(m_input);
    SerialiseStore();
}

void GuiModule::Clear() {
    for (int32_t i = 0; i < m_itemCount; ++i) m_items[static_cast<size_t>(i)].clear();
    m_itemCount = 0;
    m_input.clear();
    WriteOutputs(m_input);
    SerialiseStore();
}

// Notices before the start (when there are no slots yet) are not expected
// from the host and are ignored. A store that still holds what we wrote
// there is that write reported back, at once or late: parsing it again would
// change the items, as a stored text does not give back every array it was
// written from (empty items, a cut text).
void GuiModule::OnGuiPinChanged(SEGuiPinRef* pin) {
    if (!m_started) return;
    const int32_t index = pin->index;
    switch (index) {
    case kGlobalStore:
    case kPatchStore: {
        const std::string text = pin->ReadText();
        if (m_known.HoldsText(index, text)) break;
        m_known.Forget(index);
        ParseStore();
        break;
    }
    case kTextToWrite:
        m_input = pin->ReadText();
        break;
    case kReadIndex:
        m_readIndex = RoundedIndex(pin->ReadFloat());
        ShowReadIndex();
        break;
    case kWriteIndex:
        m_writeIndex = ClampInt(RoundedIndex(pin->ReadFloat()), 0, kHighestWriteIndex);
        break;
    case kWrite:
        if (pin->ReadInt() == 0) Write();
        break;
    case kClear:
        if (pin->ReadInt() == 0) Clear();
        break;
    case kMode:
        m_mode = pin->ReadInt();
        ParseStore();
        break;
    default:
        break;
    }
}

}  // namespace slotrow
