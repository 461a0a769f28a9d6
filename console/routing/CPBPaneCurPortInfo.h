#pragma once

// The unit box of the port screens: which bank of ports the screen shows.
// It redraws whenever the bank or the stage network changes.

#include "console/hmi/CHMIPane.h"
#include "console/routing/CPBPortBank.h"

#include <cstdint>

class CPBPaneCurPortInfo : public CHMIPaneRect, public CPBPortBankListener {
public:
    static constexpr std::uint8_t kBankPen = 35;
    static constexpr std::int16_t kBankNameX = 170;
    static constexpr std::int16_t kBankNameY = 5;

    // Record: the rect.
    CPBPaneCurPortInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneCurPortInfo>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    void OnBankChanged() override { RequestRedraw(); }

    // "ZIRA A", "ZIRA B", "CONSOLE", "TALKBACK", "RECORDER"; null for another bank.
    [[nodiscard]] static const char* BankLongName(int bank) noexcept;
};
