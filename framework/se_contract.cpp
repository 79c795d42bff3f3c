/*
 * Reports a failed check on stderr, flushed because abort need not flush streams.
 */
#include "se_contract.h"

#include <cstdio>
#include <cstdlib>

void SEContractFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}
