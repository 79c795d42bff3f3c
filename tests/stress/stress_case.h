// One random case of the stress driver: a host at a random rate and block
// size, one or more instances (of the module, sometimes with another
// deliverable beside it), and a random list of actions on both sides.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stress {

struct CaseSettings {
    uint64_t seed = 1;
    uint32_t actions = 60;
    std::vector<std::string> companions;  // deliverables that may join a case of another
    std::string filesFolder;           // Windows form, closing backslash: WAV files and a listing
    std::string wavePath;              // a valid WAV file in it
    bool oneThread = false;            // two-thread stretches run their sides one after the other
};

// Runs the case; the number of findings (each reported as it is found).
int RunCase(const CaseSettings& settings, const std::string& module, uint32_t index);

}  // namespace stress
