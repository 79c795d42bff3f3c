// Contract checks of the framework. A failed check is a programming error of
// a module or of the host: it reports the condition, the source file and the
// line, then aborts. Builds with SE_CONTRACTS=0 compile the checks out and go
// on as if the condition held.
#pragma once

#ifndef SE_CONTRACTS
#define SE_CONTRACTS 1
#endif

[[noreturn]] void SEContractFailed(const char* condition, const char* file, int line);

#if SE_CONTRACTS
// file and line are those the check is known by, so reports stay the same
// whatever the layout of our sources.
#define SE_CONTRACT(cond, text, file, line) \
    do { if (!(cond)) SEContractFailed(text, file, line); } while (0)
#else
#define SE_CONTRACT(cond, text, file, line) do { (void)sizeof(cond); } while (0)
#endif
