#pragma once

// The four FX EDIT pages of CH STRIP x2: the enhancer/de-esser of both sides
// (with the four knob layouts of its enhancer blocks), the EQ of side A, the
// EQ of side B, and the delay of both sides; and the four knob layouts of the
// gate block, which no page shows. Registered in the page table and the
// blocks' layout tables while the object lives.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"

#include <array>
#include <cstdint>

namespace fx_chstrip {
inline constexpr int kPages = 4;
inline constexpr int kEnhancerPage = 0;
inline constexpr int kEqPageA = 1;
inline constexpr int kEqPageB = 2;
inline constexpr int kDelayPage = 3;
// Side B's index of the delay's UNIT, TIME and NOTE (A index + 4).
inline constexpr int kSideBTailOffset = 4;
} // namespace fx_chstrip

class CFxChStripPages {
public:
    CFxChStripPages();
    ~CFxChStripPages();
    CFxChStripPages(const CFxChStripPages&) = delete;
    CFxChStripPages& operator=(const CFxChStripPages&) = delete;

    [[nodiscard]] const CHMILayout* GetPage(int page) const noexcept;
    // The enhancer block's layouts: enhancer A, enhancer B, de-esser A, de-esser B.
    [[nodiscard]] const CHMILayout* GetEnhancerLayout(int n) const noexcept;
    // The gate block's layouts: expander A, expander B, gate A, gate B
    // (threshold, ratio, knee, attack, release or threshold, range, attack,
    // hold, release).
    [[nodiscard]] const CHMILayout* GetGateLayout(int n) const noexcept;

    // The displayed delay time of side 0 (A) or 1 (B), which that side's
    // time box and time knob share.
    [[nodiscard]] static std::int32_t& DelayValueCell(int side) noexcept;

private:
    void WriteGateLayouts();
    void WriteEnhancerLayouts();
    void WriteEnhancerPage();
    void WriteEqPage(int side);
    void WriteDelayPage();

    std::array<CHMILayout, 4> m_gateLayouts;
    std::array<CHMILayout, 4> m_enhLayouts;
    std::array<CHMIDrawScriptData, 2> m_enhPanels;
    CHMIDrawScriptData m_eqPanel;
    CHMIDrawScriptData m_delayPanel;
    std::array<CHMILayout, fx_chstrip::kPages> m_pages;
};
