/*
 * Defines the lock, counter and rate shared across the namespace.
 */
#include "wave_records.h"

namespace lumetrace {

// LoadWaveFile sets it back to free on success and failure alike.
std::atomic<int32_t> g_waveLock{kLockFree};
int32_t g_loadCounter = 0;
float g_hostRate = 44100.0f;

}  // namespace lumetrace
