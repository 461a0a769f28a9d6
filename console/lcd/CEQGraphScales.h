#pragma once

// The toolkit's own EQ graph data: the two frequency axes that the EQ graph
// panes of the screens share, and the label scripts of the graph scales.
// The scripts name the run's small font, so the data is built once the LCD
// drawing objects exist; it is current while it lives.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/lcd/CEQFreqAxis.h"

class CLCDDrawObjects;

class CEQGraphScales {
public:
    static constexpr double kWideStartHz = 18.4;
    static constexpr double kWideEndHz = 22200.0;
    static constexpr double kStandardStartHz = 20.0;
    static constexpr double kStandardEndHz = 20000.0;

    explicit CEQGraphScales(const CLCDDrawObjects& objects);
    CEQGraphScales(const CEQGraphScales&) = delete;
    CEQGraphScales& operator=(const CEQGraphScales&) = delete;
    ~CEQGraphScales();

    [[nodiscard]] CEQFreqAxis& GetWideAxis() noexcept { return m_wide; }
    [[nodiscard]] CEQFreqAxis& GetStandardAxis() noexcept { return m_standard; }
    [[nodiscard]] const SHMIDrawScript* GetWideFreqLabels() const noexcept { return m_wideFreq.Script(); }
    [[nodiscard]] const SHMIDrawScript* GetNarrowFreqLabels() const noexcept { return m_narrowFreq.Script(); }
    // Level labels, 20 pixels per 5 dB (+20 to -20 dB).
    [[nodiscard]] const SHMIDrawScript* GetLevelLabels20() const noexcept { return m_level20.Script(); }
    // Level labels, 10 pixels per 10 dB (+20 to -20 dB).
    [[nodiscard]] const SHMIDrawScript* GetLevelLabels10() const noexcept { return m_level10.Script(); }

private:
    CEQFreqAxis m_wide{kWideStartHz, kWideEndHz};
    CEQFreqAxis m_standard{kStandardStartHz, kStandardEndHz};
    CHMIDrawScriptData m_wideFreq;
    CHMIDrawScriptData m_narrowFreq;
    CHMIDrawScriptData m_level20;
    CHMIDrawScriptData m_level10;
    CEQGraphScales* m_previous;
};

// The scales of the run (null outside their life).
[[nodiscard]] CEQGraphScales* GetEQGraphScales() noexcept;
