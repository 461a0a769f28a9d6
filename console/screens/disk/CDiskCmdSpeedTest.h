#pragma once

// The SPEED TEST of the USB memory: writes and reads a test file a number
// of times and rates the medium against what the recorder needs.

#include "console/disk/CDiskCmd.h"
#include "console/disk/CDiskFile.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace speed_test {
inline constexpr std::int32_t kWriteSize = 0x120000;
inline constexpr std::int32_t kReadSize = 0x60000;
inline constexpr std::int32_t kThreshold = 0x4B000;
inline constexpr const char* kFileName = kSpeedTestFileName;
inline constexpr std::int32_t kPasses = 10;
} // namespace speed_test

// Bytes per second over pass times in milliseconds, each time halving
// the way to the next; a zero average counts as 1 ms.
[[nodiscard]] std::int32_t AverageSpeed(std::span<const std::int32_t> times, std::int32_t bytes);
// Divides by 1024 while outside +-10239, at most four times; the divisions.
[[nodiscard]] int ScaleByteCount(std::int32_t& value);
// "caption OK (nnnnUNIT/sec)" or FAILED below the threshold.
[[nodiscard]] std::string FormatSpeedLine(const char* caption, std::int32_t speed, std::int32_t threshold);

class CDiskCmdSpeedTest : public CDiskCmdHandler {
public:
    explicit CDiskCmdSpeedTest(std::int32_t passes);

    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
    void Finish(std::int32_t result) override;

    [[nodiscard]] const std::vector<std::uint8_t>& GetBuffer() const noexcept { return m_buffer; }

private:
    [[nodiscard]] std::int32_t WritePasses(CDiskPath& path, bool& keepFile);
    [[nodiscard]] std::int32_t ReadPasses(CDiskPath& path);

    std::int32_t m_passes;
    std::vector<std::uint8_t> m_buffer;
    std::vector<std::int32_t> m_writeTimes;
    std::vector<std::int32_t> m_readTimes;
};

// The RESULT window's stream (frame and CLOSE), built on first use.
[[nodiscard]] const CHMILayout& SpeedTestResultLayout();
