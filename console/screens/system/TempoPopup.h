#pragma once

// The TEMPO popup of the effect editing screen: the effects' tempo by dial,
// by taps on F1, or following MIDI clock.

#include "console/hmi/CHMIStream.h"
#include "console/lcd/CUIValueFormatter.h"

#include <cstdint>

class CHMIFKeyCmdr;

namespace tempo_popup {
inline constexpr std::uint32_t kTempo = 0x12000000;          // tenths of a BPM, 50..3000
inline constexpr std::uint32_t kSlaveToMidiClock = 0x12000001;
} // namespace tempo_popup

// Tenths as "%3d.%d": 1000 "100.0", 50 "  5.0".
class CUIValueFormatterValuePer10 : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// TAP: one tap of trigger 0 to the tap-tempo task; handled.
bool TapTempoFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);

class CTempoPopup {
public:
    CTempoPopup();
    CTempoPopup(const CTempoPopup&) = delete;
    CTempoPopup& operator=(const CTempoPopup&) = delete;

    [[nodiscard]] const CHMILayout* GetLayout() const noexcept { return &m_layout; }

private:
    CUIValueFormatterValuePer10 m_formatter;
    CHMILayout m_layout;
};
