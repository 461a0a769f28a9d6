#pragma once

// The 31 band faders of a GEQ thumbnail: one small fader per band, band b
// at (9b, 0), each on the band's gain with the GEQ's right, resetting to 0.

#include "console/hmi/CHMIPane.h"

#include <cstdint>

class CHMILayout;
class CHMILayoutBuilder;

class CLCDPaneRackGeqFader : public CHMIPane {
public:
    static constexpr int kBands = 31;
    static constexpr std::int16_t kBandPitch = 9;

    // Record: position, GEQ unit (8-bit).
    CLCDPaneRackGeqFader(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneRackGeqFader>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t unit);

    // Builds the band faders of its unit.
    void ReadProperties(CHMIPaneStream& stream) override;
    // The band faders of its unit (none for a unit outside 0..3).
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;

    [[nodiscard]] int GetUnit() const noexcept { return m_unit; }

private:
    int m_unit;
};
