// Inputs and slot contents that must never make the player read outside the
// sample memory or play through a slot that changed under it.
#include <cmath>
#include <limits>

#include "reelvox_fixture.h"

namespace reelvox_test {
namespace {

using Faults = PlayerTest;

}  // namespace
}  // namespace reelvox_test
