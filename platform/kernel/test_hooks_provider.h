// The test side of the process-wide hooks: linked into every test
// executable, it exports the hook record and lets the test drive it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace testing {

// Fixes the millisecond tick count that every TickCount() in the process answers.
void SetTickCount(uint32_t tick);
// Back to the system's tick count.
void ReleaseTickCount();

struct WarningBoxRecord {
    std::string caption;
    std::string text;
};
// Every warning box shown in the process since the last clear, in order.
const std::vector<WarningBoxRecord>& WarningBoxes();
void ClearWarningBoxes();

}  // namespace testing
}  // namespace platform
