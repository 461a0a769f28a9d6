/*
 * Reads the steady clock for MonotonicClock, and hands out one shared instance as the process's
 * clock.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {

uint32_t MonotonicClock::NowMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits of the count, so values wrap every 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

Clock& SystemClock()
{
    // Built on the first call; C++ runs this initialization once even when calls overlap.
    static MonotonicClock clock;
    return clock;
}

} // namespace platform
