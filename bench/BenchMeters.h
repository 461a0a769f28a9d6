#pragma once

// A screen's meter bars under load: every fed meter gets a level far from
// its last one, then the console ticks until a meter tick has moved bars.

#include "BenchConsole.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeter.h"

#include <cstdint>
#include <vector>

namespace bench {

// The level meters tick every 32 ms: within four console ticks.
inline constexpr int kMaxTicksPerMeterTick = 4;

// The bars of a screen and the meters that feed them.
class CMeterLoad {
public:
    void Add(CLCDPaneLvMeterBmp* pane)
    {
        if (pane == nullptr) return;
        m_panes.push_back(pane);
        if (CLevelMeter* meter = pane->GetListener().GetMeter(); meter != nullptr) m_fed.push_back(meter);
    }
    // New levels, then the ticks up to the one whose meter tick moved the
    // bars; how many bars moved.
    int Step(CConsole& console)
    {
        m_raw = m_raw < 0x200 ? 0x300 + (m_raw & 0x3F) : (m_raw & 0x3F) + 1;
        for (std::size_t n = 0; n < m_fed.size(); ++n) m_fed[n]->SetRawLevel(m_raw + static_cast<std::int32_t>(n));
        m_before.resize(m_panes.size());
        for (std::size_t n = 0; n < m_panes.size(); ++n) m_before[n] = m_panes[n]->GetDrawnRows();
        int moved = 0;
        for (int tick = 0; tick < kMaxTicksPerMeterTick && moved == 0; ++tick) {
            console.Tick();
            for (std::size_t n = 0; n < m_panes.size(); ++n) moved += m_panes[n]->GetDrawnRows() != m_before[n] ? 1 : 0;
        }
        return moved;
    }
    [[nodiscard]] std::size_t FedCount() const noexcept { return m_fed.size(); }

private:
    std::vector<CLCDPaneLvMeterBmp*> m_panes;
    std::vector<CLevelMeter*> m_fed;
    std::vector<int> m_before;
    std::int32_t m_raw = 0;
};

} // namespace bench
