#pragma once

// How the metering reaches the console: the console link installs its
// sender at start-up, so neither library depends on the other.

#include <cstdint>
#include <span>

class CLevelMeterSender {
public:
    virtual ~CLevelMeterSender() = default;
    // A data set (PUT1) to the console address; with wait, the send
    // completes before it returns. False when nothing could be sent.
    virtual bool SendMeterPUT1(std::int32_t address, std::span<const std::uint8_t> data, bool wait) = 0;
};
