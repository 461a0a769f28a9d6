/*
 * Caches one band's response for each column of a frequency axis. The setters mark the cache
 * dirty. GetValue resizes the cache to the axis count and recomputes it through the calculator
 * before returning a column.
 */
#include "console/lcd/CEQBandCurve.h"

// Starts with the flat calculator and dirty, so the first GetValue with columns computes.
CEQBandCurve::CEQBandCurve(const CEQFreqAxis* axis) noexcept : m_calc(&GetEQGraphCalc(kEQCurveFlat)), m_axis(axis) {}

void CEQBandCurve::SetPrm(const SEQBandPrm& prm) noexcept
{
    if (prm.freq != m_prm.freq || prm.gain != m_prm.gain || prm.q != m_prm.q) {
        m_prm.freq = prm.freq;
        m_prm.gain = prm.gain;
        m_prm.q = prm.q;
        m_dirty = true;
    }
}

void CEQBandCurve::SetCalc(const CEQGraphCalc* calc) noexcept
{
    if (calc != m_calc) {
        m_calc = calc;
        m_dirty = true;
    }
}

void CEQBandCurve::SetCalcByType(std::int32_t type) noexcept
{
    SetCalc(&GetEQGraphCalc(type));
}

void CEQBandCurve::SetAxis(const CEQFreqAxis* axis) noexcept
{
    m_axis = axis;
    m_dirty = true;
}

CFix15 CEQBandCurve::GetValue(std::int32_t column)
{
    std::int32_t n = m_axis != nullptr ? m_axis->GetCount() : 0;
    if (n < 0) {
        n = 0;
    }
    // A new axis count, for example after the axis's SetCount, rebuilds the cache zeroed and
    // forces a recompute.
    if (n != m_count) {
        m_values.clear();
        m_count = n;
        if (n > 0) {
            m_values.assign(static_cast<std::size_t>(n), CFix15::FromRaw(0));
        }
        m_dirty = true;
    }
    // An empty cache stays dirty, so the curve computes as soon as the axis gets columns.
    if (m_dirty && !m_values.empty()) {
        m_dirty = false;
        Compute();
    }
    if (column < 0 || static_cast<std::size_t>(column) >= m_values.size()) {
        return CFix15::FromRaw(0);
    }
    return m_values[static_cast<std::size_t>(column)];
}

void CEQBandCurve::Compute()
{
    const CEQGraphCalc& calc = m_calc != nullptr ? *m_calc : GetEQGraphCalc(kEQCurveFlat);
    // An axis is needed here. It is only reached with values present, which requires an axis count
    // above 0. Column j reads table entry start + j, so the band frequency only shifts the window
    // into the shared table.
    const std::int32_t start = m_axis->StartIndex(m_prm.freq);
    for (std::int32_t j = 0; j < m_count; ++j) {
        m_values[static_cast<std::size_t>(j)] = calc.Calc(m_prm.gain, m_axis->GetRatio(start + j), m_prm.q);
    }
}
