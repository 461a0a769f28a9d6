#pragma once

// The ZIRA packet-error indication on the sub display: "ZIRA A Error" or
// "ZIRA B Error" over the error text, drawn into the sub display's base
// layer, where it stays until something else draws there.

#include "console/runtime/TaskMsgBase.h"

#include <cstdint>

class CLCDSubDispDrawZiraError {
public:
    static constexpr int kTitleX = 3;
    static constexpr int kTitleY = 3;
    static constexpr int kTextRight = 139;
    static constexpr int kTextY = 18;
    static constexpr std::uint8_t kPen = 35;
    static constexpr std::uint8_t kBack = 32;

    // "Packet." for 0, "Packet. (I/O unit Rx)" for 1; null otherwise.
    [[nodiscard]] static const char* ErrorText(std::int32_t index) noexcept;
    // port 0 A, 1 B; nothing without a running sub display or for an unknown text.
    void Draw(std::int32_t port, std::int32_t text);
    // The task packet's entry: word 0 the port, word 1 the text index.
    std::int32_t Run(ViaTaskParam* param);
};

[[nodiscard]] CLCDSubDispDrawZiraError& GetLCDSubDispDrawZiraError() noexcept;
// Runs the drawer on the HMI task (at once when that is the caller's thread).
void PostZiraErrorIndication(std::int32_t port, std::int32_t text);
