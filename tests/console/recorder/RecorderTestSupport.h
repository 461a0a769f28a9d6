#pragma once

// A millisecond clock that the recorder tests set by hand.

#include <cstdint>

namespace test {

inline std::uint32_t& RecorderNow() noexcept
{
    static std::uint32_t now = 0;
    return now;
}
inline std::uint32_t RecorderClock() noexcept { return RecorderNow(); }

} // namespace test
