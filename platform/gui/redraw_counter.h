// Coalesced redraws: a panel counts the redraw requests it makes, sends
// GUIREQ_REDRAW only when the count was 0, and its paint resets the count.
#pragma once

#include <cstdint>

#include "se_gui_base.h"

namespace platform {

class RedrawCounter {
public:
    // True when this request went to the host (the first since the last paint).
    // The count stops at its largest value rather than wrapping back to 0,
    // which would send a second request within one batch.
    bool Request(SEGUI_base& gui) {
        const bool first = m_count == 0;
        if (m_count != INT32_MAX) ++m_count;
        if (first) gui.HostRequest(GUIREQ_REDRAW, 0, 0, nullptr, 0.0f);
        return first;
    }
    void Painted() { m_count = 0; }
    int32_t Count() const { return m_count; }

private:
    int32_t m_count = 0;
};

}  // namespace platform
