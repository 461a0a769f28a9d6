#pragma once

// The KV-88 page's own pieces: the table formatters that show its reverb
// times and band frequencies, and the lamp that lights while the REVERB
// program runs.

#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CUIValueFormatter.h"

#include <cstdint>
#include <span>

// The decimal text of a table's entry at the value, the value clamped to
// the table's index range lo..hi.
template <class T>
class CUIValueFormatterTable : public CUIValueFormatterDecimal {
public:
    constexpr CUIValueFormatterTable(std::int32_t width, std::int32_t decimals, std::span<const T> table,
                                     std::int32_t lo, std::int32_t hi) noexcept
        : CUIValueFormatterDecimal(width, decimals), m_table(table), m_lo(lo), m_hi(hi)
    {
    }
    void Format(std::int32_t value, std::span<char> buffer) const override;
    // The entry of a value.
    [[nodiscard]] std::int32_t Entry(std::int32_t value) const noexcept;

private:
    std::span<const T> m_table;
    std::int32_t m_lo;
    std::int32_t m_hi;
};

extern template class CUIValueFormatterTable<std::int16_t>;
extern template class CUIValueFormatterTable<std::int8_t>;

// Reverb times in 0.1 s: "-.9" for the reverse times, "0.5", "9.9", then
// whole seconds from 10.
class CUIValueFormatterKV88RevTime : public CUIValueFormatterTable<std::int16_t> {
public:
    using CUIValueFormatterTable::CUIValueFormatterTable;
    void Format(std::int32_t value, std::span<char> buffer) const override;
};

struct SKV88Formatters {
    CUIValueFormatterKV88RevTime revTimeA;
    CUIValueFormatterKV88RevTime revTimeB;
    CUIValueFormatterTable<std::int16_t> high;
    CUIValueFormatterTable<std::int16_t> mid;
    CUIValueFormatterTable<std::int8_t> low;
    CUIValueFormatterStr program;
};
[[nodiscard]] const SKV88Formatters& KV88Formatters();

// The FURTHER lamp: lit while the value index equals its own value; no
// cursor, no press.
class CVFxKV88PaneFURTHER : public CLCDPaneVImg {
public:
    // Record: the holder's fields, then the own value (signed byte).
    CVFxKV88PaneFURTHER(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKV88PaneFURTHER>(stream, parent);
    }
    [[nodiscard]] int GetImageIndex() override { return GetValueIndex() == m_own ? 1 : 0; }

private:
    std::int32_t m_own;
};
