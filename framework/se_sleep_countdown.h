// The samples a module still writes before it asks the host to sleep: loaded
// with the restart value whenever an output changes, ticked by each run's
// sample count. The sleep request itself is SleepProcess().
//
//   SESleepCountdown m_sleep;                          // stops at 0
//   OnStart:     m_sleep.SetRestartValue(CurrentBlockSize()); m_sleep.Restart();
//   on a change: m_sleep.Restart();
//   process:     if (m_sleep.Tick(sampleCount)) SleepProcess();
#pragma once

#include <cstdint>
#include <limits>

class SESleepCountdown {
public:
    enum class AtZero {
        Stops,     // held at 0: every later tick reports the sleep as due again
        CountsOn,  // goes below 0, so a run after the one that reached 0 can be told apart (Overrun)
    };

    constexpr explicit SESleepCountdown(AtZero atZero = AtZero::Stops) : m_atZero(atZero) {}

    void SetRestartValue(int32_t samples) { m_restart = samples; }
    int32_t RestartValue() const { return m_restart; }
    void Restart() { m_remaining = m_restart; }

    // Counts a run of samples off; true when the count has run out (0 or
    // below), that is when the run should end with a sleep request.
    bool Tick(int32_t samples) {
        if (samples < 0) samples = 0;
        if (m_atZero == AtZero::Stops) {
            m_remaining = m_remaining > samples ? m_remaining - samples : 0;
        } else {
            // Held at the type's limit, so a host that keeps calling cannot wrap it.
            const int32_t lowest = std::numeric_limits<int32_t>::min();
            m_remaining = m_remaining < lowest + samples ? lowest : m_remaining - samples;
        }
        return RunOut();
    }

    bool RunOut() const { return m_remaining <= 0; }
    // Below 0: only a countdown that counts on gets there, after the run that reached 0.
    bool Overrun() const { return m_remaining < 0; }
    int32_t Remaining() const { return m_remaining; }

private:
    int32_t m_remaining = 0;  // a fresh countdown has run out
    int32_t m_restart = 0;
    AtZero m_atZero;
};
