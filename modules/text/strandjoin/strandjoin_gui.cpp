#include "strandjoin_gui.h"

#include "strandjoin_pins.h"
#include "text_pieces.h"

StrandjoinGui::~StrandjoinGui() { HostRequest(GUIREQ_IDLE_TICKS, 0, 0, nullptr, 0.0f); }

void StrandjoinGui::OnGuiStart(bool restored) {
    HostRequest(GUIREQ_IDLE_TICKS, 0, 0, nullptr, 0.0f);
    SEGUI_base::OnGuiStart(restored);
}

void StrandjoinGui::OnGuiPinChanged(SEGuiPinRef* pin) {
    const int32_t changed = pin->index;  // the record may be the shared one: read it first
    if (changed < 0 || changed >= kPinCount) return;
    if (m_busy == 1) {
        m_hasWritten[changed] = false;  // our write, reported back at once
        return;
    }
    if (IsEchoOfOwnWrite(changed)) return;
    m_busy = 1;
    const std::string separator = PinRef(kSeparatorPin)->ReadText();
    if (changed == kJoinedPin) {
        Split(separator);
    } else if (changed >= kFirstPiecePin && changed < kFirstPiecePin + kPieceCount) {
        Join(separator);
    }
    m_busy = 0;
}

void StrandjoinGui::Split(const std::string& separator) {
    const TextPieces pieces = SplitText(PinRef(kJoinedPin)->ReadText(), separator);
    for (int i = 0; i < kPieceCount; ++i) WriteOwn(kFirstPiecePin + i, pieces[i]);
}

void StrandjoinGui::Join(const std::string& separator) {
    TextPieces pieces;
    for (int i = 0; i < kPieceCount; ++i) pieces[i] = PinRef(kFirstPiecePin + i)->ReadText();
    WriteOwn(kJoinedPin, JoinText(pieces, separator));
}

void StrandjoinGui::WriteOwn(int32_t index, const std::string& text) {
    m_written[index] = text;
    m_hasWritten[index] = true;
    PinRef(index)->WriteText(text.c_str());
}

// The first notice for a pin after our write, when it still holds what we
// wrote, is that write reported back late; anything else is a real change.
// Either way the mark is spent.
bool StrandjoinGui::IsEchoOfOwnWrite(int32_t index) {
    if (!m_hasWritten[index]) return false;
    m_hasWritten[index] = false;
    return PinRef(index)->ReadText() == m_written[index];
}
