/*
 * Implements the KV-88 table formatters and builds the page's single shared set of them, together
 * with the program names, and constructs the FURTHER lamp. A table formatter maps a value to a
 * table entry. The reverb-time formatter turns that entry, in tenths of a second, into its own
 * short text.
 */
#include "console/screens/fxedit/vintage/VFxKV88.h"

#include "console/params/FxValueTables.h"
#include "console/screens/fxedit/vintage/VFxArt.h"

#include <algorithm>
#include <cstdio>

template <class T>
std::int32_t CUIValueFormatterTable<T>::Entry(std::int32_t value) const noexcept
{
    // The index is clamped to lo..hi and to the table's own bounds: with lo 9 and hi 197, a value
    // of 3 reads entry 9. An empty table gives 0.
    const std::int32_t last = static_cast<std::int32_t>(m_table.size()) - 1;
    const std::int32_t at = std::clamp(value, std::max(m_lo, 0), std::min(m_hi, last));
    return m_table.empty() ? 0 : m_table[static_cast<std::size_t>(at)];
}

template <class T>
void CUIValueFormatterTable<T>::Format(std::int32_t value, std::span<char> buffer) const
{
    CUIValueFormatterDecimal::Format(Entry(value), buffer);
}

// Only these two entry types are instantiated, matching the extern declarations in the header.
template class CUIValueFormatterTable<std::int16_t>;
template class CUIValueFormatterTable<std::int8_t>;

void CUIValueFormatterKV88RevTime::Format(std::int32_t value, std::span<char> buffer) const
{
    if (buffer.empty()) {
        return;
    }
    // For example, entry -9 gives "-.9", 5 gives "0.5" and 57 gives "5.7", while 150 gives "15"
    // because the tenths are dropped from 100 on.
    const std::int32_t a = Entry(value);
    if (a < 0) {
        std::snprintf(buffer.data(), buffer.size(), "-.%d", static_cast<int>(-a));
    } else if (a < 10) {
        std::snprintf(buffer.data(), buffer.size(), "0.%d", static_cast<int>(a));
    } else if (a < 100) {
        std::snprintf(buffer.data(), buffer.size(), "%1d.%1d", static_cast<int>(a / 10), static_cast<int>(a % 10));
    } else {
        std::snprintf(buffer.data(), buffer.size(), "%2d", static_cast<int>(a / 10));
    }
}

namespace {

// The list holds fifteen names and ends with nullptr.
constexpr const char* kPrograms[] = {"R0.3", "R1.0", "R7.0", "R15", "R22", "R26", "R32", "R37",
                                     "H15",  "H22",  "H26",  "H32", "H37", "P-B", "P-A", nullptr};

} // namespace

const SKV88Formatters& KV88Formatters()
{
    // The set is built on the first call, in the member order of SKV88Formatters; the two reverb
    // times differ only in their lowest index (9 and 0).
    static const SKV88Formatters formatters{
        {2, 1, fx::KV88RevTimeTable(), 9, 197},
        {2, 1, fx::KV88RevTimeTable(), 0, 197},
        {4, 2, fx::KV88FreqTable(), 40, 127},
        {4, 2, fx::KV88FreqTable(), 0, 127},
        {4, 2, fx::KV88LowFreqTable(), 0, 31},
        CUIValueFormatterStr(kPrograms),
    };
    return formatters;
}

// The own value is read as an unsigned byte and kept as signed, so 255 becomes -1 when it is
// compared with the value index.
CVFxKV88PaneFURTHER::CVFxKV88PaneFURTHER(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneVImg(stream, parent, VFxKV88Further().Image(), 2), m_own(static_cast<std::int8_t>(HMIReadU8(stream)))
{
}
