#pragma once

// The logarithmic frequency axis shared by the curves of one graph: a table
// of frequency ratios f / f0 from 1/span to span, two entries per pixel
// column, so that a band at any frequency finds its columns by an index
// offset.

#include "console/runtime/CFix15.h"

#include <cstdint>
#include <vector>

class CEQFreqAxis {
public:
    static constexpr double kDefaultStartHz = 20.0;
    static constexpr double kDefaultSpan = 1000.0; // 20 Hz .. 20 kHz

    // 20 Hz .. 20 kHz with the table for count points.
    explicit CEQFreqAxis(std::int32_t count = 0);
    // start .. end Hz, no points yet (the graph pane sets its width later).
    CEQFreqAxis(double startHz, double endHz);

    // Rebuilds the table when the count changes.
    void SetCount(std::int32_t count);
    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] double GetStart() const noexcept { return m_start; }
    [[nodiscard]] double GetSpan() const noexcept { return m_span; }
    [[nodiscard]] bool HasTable() const noexcept { return !m_ratios.empty(); }
    // Table entry i, 0 .. 2 x count; 0 outside the table.
    [[nodiscard]] CFix15 GetRatio(std::int32_t i) const noexcept;
    // The table index that column 0 of a band at f Hz starts from.
    [[nodiscard]] std::int32_t StartIndex(CFix15 hz) const noexcept;

private:
    void BuildTable();

    std::int32_t m_count = 0;
    std::vector<CFix15> m_ratios;
    double m_start = kDefaultStartHz;
    double m_span = kDefaultSpan;
};
