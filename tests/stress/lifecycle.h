// Create/destroy cycles of one deliverable: a host, the module's two
// objects started, a paint and a run, everything shut down, many times.
// Memory in use and drawing objects alive must stay flat.
#pragma once

#include <cstdint>
#include <string>

namespace stress {

// The number of findings.
int RunLifecycle(const std::string& module, uint32_t cycles, uint64_t seed);

}  // namespace stress
