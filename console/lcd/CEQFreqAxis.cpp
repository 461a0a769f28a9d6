/*
 * Builds a table of 2 x count + 1 fixed-point ratios span^e, with e stepping evenly from -1 to +1.
 * StartIndex turns a band frequency into an offset into that table. No table exists until the
 * count is positive.
 */
#include "console/lcd/CEQFreqAxis.h"

#include <cmath>

CEQFreqAxis::CEQFreqAxis(std::int32_t count) : m_count(count)
{
    BuildTable();
}

// m_count stays 0, so no table is built until SetCount. A start of 0 gives a span of 0.
CEQFreqAxis::CEQFreqAxis(double startHz, double endHz)
    : m_start(startHz), m_span(startHz != 0.0 ? endHz / startHz : 0.0)
{
}

void CEQFreqAxis::SetCount(std::int32_t count)
{
    if (count == m_count) {
        return;
    }
    m_ratios.clear();
    m_count = count;
    BuildTable();
}

void CEQFreqAxis::BuildTable()
{
    m_ratios.clear();
    if (m_count <= 0) {
        m_count = 0;
        return;
    }
    // Computed in 64 bits so that doubling the count cannot overflow.
    const auto entries = static_cast<std::size_t>(2 * std::int64_t{m_count});
    m_ratios.reserve(entries + 1);
    const double last = static_cast<double>(2 * std::int64_t{m_count} - 1);
    for (std::size_t k = 0; k < entries; ++k) {
        // Example with count 2: 4 entries and last = 3 give exponents -1, -1/3, +1/3 and +1.
        const double exponent = (2.0 * static_cast<double>(k)) / last - 1.0;
        m_ratios.push_back(CFix15::FromDouble(std::pow(m_span, exponent)));
    }
    // Repeats the last entry so that index 2 x count is still in the table.
    m_ratios.push_back(m_ratios.back());
}

CFix15 CEQFreqAxis::GetRatio(std::int32_t i) const noexcept
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_ratios.size()) {
        return CFix15::FromRaw(0);
    }
    return m_ratios[static_cast<std::size_t>(i)];
}

std::int32_t CEQFreqAxis::StartIndex(CFix15 hz) const noexcept
{
    if (m_ratios.empty()) {
        return 0;
    }
    CFix15 ratio = hz;
    ratio.DivReal(m_start);
    // Scans the upper half from entry count for the first ratio at or above the band's ratio hz /
    // start. It returns count - i, which is count for a band at or below entry count and 0 when no
    // entry reaches the band.
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (m_ratios[static_cast<std::size_t>(m_count + i)] >= ratio) {
            return m_count - i;
        }
    }
    return 0;
}
