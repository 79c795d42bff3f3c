#include "strandjoin_gui.h"

#include "strandjoin_pins.h"
#include "text_pieces.h"

GuiModule::~GuiModule() { HostRequest(GUIREQ_IDLE_TICKS, 0, 0, nullptr, 0.0f); }

void GuiModule::OnGuiStart(bool restored) {
    HostRequest(GUIREQ_IDLE_TICKS, 0, 0, nullptr, 0.0f);
    SEGUI_base::OnGuiStart(restored);
}

void GuiModule::OnGuiPinChanged(SEGuiPinRef* pin) {
    const int32_t changed = pin->index;  // the record may be the shared one: read it first
    if (changed < 0 || changed >= kPinCount) return;
    if (m_busy.Active()) return;  // our write, reported back at once
    // A pin still holding what we wrote there is our write reported late,
    // perhaps once of several: splitting or joining it again would undo the
    // edits made since.
    if (m_known.HoldsText(changed, PinRef(changed)->ReadText())) return;
    m_known.Forget(changed);
    platform::OwnWrites::Scope busy(m_busy);
    const std::string separator = PinRef(kSeparatorPin)->ReadText();
    if (changed == kJoinedPin) {
        Split(separator);
    } else if (changed >= kFirstPiecePin && changed < kFirstPiecePin + kPieceCount) {
        Join(separator);
    }
}

void GuiModule::Split(const std::string& separator) {
    const TextPieces pieces = SplitText(PinRef(kJoinedPin)->ReadText(), separator);
    for (int i = 0; i < kPieceCount; ++i) m_known.WriteText(*this, kFirstPiecePin + i, pieces[i]);
}

void GuiModule::Join(const std::string& separator) {
    TextPieces pieces;
    for (int i = 0; i < kPieceCount; ++i) pieces[i] = PinRef(kFirstPiecePin + i)->ReadText();
    m_known.WriteText(*this, kJoinedPin, JoinText(pieces, separator));
}
