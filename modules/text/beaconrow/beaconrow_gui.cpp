#include "beaconrow_gui.h"

#include "beaconrow_pins.h"
#include "float_to_int.h"

namespace beaconrow {
namespace {

constexpr const char* kDefaultSharedId = "unnamedVST001";

}  // namespace

GuiModule::~GuiModule() {
    HostRequest(GUIREQ_IDLE_TICKS, 0, 0, nullptr, 0.0f);
    m_table.Close();
}

void GuiModule::OnGuiStart(bool restored) {
    SEGUI_base::OnGuiStart(restored);
    if (!restored) {
        m_known.WriteFloat(*this, kIndex, 0.0f);
        m_known.WriteFloat(*this, kValue, 0.0f);
        PinRef(kArraySize)->WriteInt(kDefaultArraySize);
        PinRef(kSharedMemoryId)->WriteText(kDefaultSharedId);
    }
    m_sharedId = PinRef(kSharedMemoryId)->ReadText();
    const int32_t arraySize = PinRef(kArraySize)->ReadInt();
    m_arraySize = arraySize > 0 ? arraySize : kDefaultArraySize;
    m_control = PinRef(kControl)->ReadInt();
    if (!m_sharedId.empty() && m_arraySize > 0) {
        OpenSharedTable(m_sharedId);
        if (m_table.IsOpen()) {
            // A starting instance publishes its row and value to the others.
            const int32_t row = RowOfIndex(PinRef(kIndex)->ReadFloat());
            m_table.SetCurrentRow(row);
            if (SharedTable::IsColumn(m_control)) m_table.SetValue(row, m_control, PinRef(kValue)->ReadFloat());
        }
    }
    HostRequest(GUIREQ_IDLE_TICKS, 1, 0, nullptr, 0.0f);
}

// The previous table is let go first: an instance never holds two.
void GuiModule::OpenSharedTable(const std::string& name) {
    m_table.Close();
    m_sharedId = name;
    m_table.Open(m_sharedId.c_str(), m_arraySize);
}

// Truncated toward zero, then limited to the rows this instance may address.
int32_t GuiModule::RowOfIndex(float index) const {
    return ClampInt(SaturatingTruncate(index), 0, m_table.Rows() - 1);
}

void GuiModule::ShowValue(int32_t row) {
    if (SharedTable::IsColumn(m_control)) m_known.WriteFloat(*this, kValue, m_table.Value(row, m_control));
}

// Follows the row any instance selected last. The row field is written by
// every sharer: a row outside this instance's rows skips the tick. The own
// writes are guarded and known, so their notices, at once or late, cannot
// write a row or value back over a newer one from another instance.
bool GuiModule::OnIdleTick() {
    if (!m_table.IsOpen()) return true;
    const int32_t row = m_table.CurrentRow();
    if (!m_table.HoldsRow(row)) return true;
    platform::OwnWrites::Scope busy(m_busy);
    m_known.WriteFloat(*this, kIndex, static_cast<float>(row));
    ShowValue(row);
    return true;
}

void GuiModule::OnGuiPinChanged(SEGuiPinRef* pin) {
    if (m_busy.Active()) return;
    const int32_t index = pin->index;
    if (index == kIndex || index == kValue) {
        if (m_known.HoldsBits(index, PinRef(index)->ReadInt())) return;
        m_known.Forget(index);
    }
    platform::OwnWrites::Scope busy(m_busy);
    switch (index) {
    case kIndex:
        if (m_table.IsOpen()) {
            const int32_t row = RowOfIndex(pin->ReadFloat());
            m_table.SetCurrentRow(row);
            ShowValue(row);
        }
        break;
    case kControl:
        m_control = pin->ReadInt();
        break;
    case kValue:
        if (m_table.IsOpen()) {
            const int32_t row = m_table.CurrentRow();
            if (m_table.HoldsRow(row) && SharedTable::IsColumn(m_control))
                m_table.SetValue(row, m_control, pin->ReadFloat());
        }
        break;
    case kArraySize: {
        const int32_t arraySize = pin->ReadInt();
        if (arraySize != m_arraySize && arraySize > 0) {
            m_arraySize = arraySize;
            OpenSharedTable(m_sharedId);
        }
        break;
    }
    case kSharedMemoryId: {
        const std::string name = pin->ReadText();
        if (!name.empty() && m_arraySize > 0 && name != m_sharedId) OpenSharedTable(name);
        break;
    }
    default:
        break;
    }
}

}  // namespace beaconrow
