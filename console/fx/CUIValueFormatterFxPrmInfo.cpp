/*
 * Formats an effect parameter's stored value by the kind its info record gives: a plain number
 * scaled by a power of ten, a choice text, a balance, or a table entry looked up first and then
 * shown as a frequency, a level or a number. Every path writes into the caller's buffer and falls
 * back to "---" for values it cannot show. GetMaxWidth runs sample values through Format to find
 * the widest text.
 */
#include "console/fx/CUIValueFormatterFxPrmInfo.h"

#include "console/lcd/CUIValueFormatterObjects.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr const char* kOutOfRange = "---";
constexpr int kMaxExponent = 9;

// An empty buffer is left alone; otherwise snprintf cuts the text to fit and terminates it.
void Write(std::span<char> buffer, const char* text)
{
    if (!buffer.empty()) {
        std::snprintf(buffer.data(), buffer.size(), "%s", text);
    }
}

// The table entry of a stored value; none outside the table (stored images
// are not clamped to the records' ranges).
std::optional<std::int32_t> Entry(const SFxPrmTable& table, std::int32_t value)
{
    // Values are looked up first, then bytes; a table with neither gives none for every value.
    if (value < 0) {
        return std::nullopt;
    }
    const auto i = static_cast<std::size_t>(value);
    if (i < table.values.size()) {
        return table.values[i];
    }
    if (i < table.bytes.size()) {
        return table.bytes[i];
    }
    return std::nullopt;
}

void FormatChoice(const SFxPrmInfo& info, std::int32_t value, std::span<char> buffer)
{
    // The text count is cut to maximum + 1, so texts past the parameter's range are never used:
    // with maximum 3 and five texts, values 0 to 3 show texts 0 to 3 and value 4 shows "---".
    if (value < 0 || value > info.desc.maximum) {
        Write(buffer, kOutOfRange);
        return;
    }
    const auto count = std::min<std::size_t>(info.table.texts.size(), static_cast<std::size_t>(info.desc.maximum) + 1);
    CUIValueFormatterStrTable(info.table.texts.data(), static_cast<std::int32_t>(count)).Format(value, buffer);
}

// Three significant digits: 1000 with e = -2 becomes 100 with e = -1 (10.0).
void FormatAuto(std::span<char> buffer, std::int64_t number, int exponent, const char* unit)
{
    // Division truncates rather than rounds: 123456 with e = 0 becomes 12345 (e 1), 1234 (e 2),
    // then 123 with e = 3.
    while (number > 999) {
        number /= 10;
        ++exponent;
    }
    FormatFxNumber(buffer, number, exponent, unit);
}

void FormatEntry(const SFxPrmInfo& info, std::int32_t entry, std::span<char> buffer)
{
    const SUIValueFormatters& shared = UIValueFormatters();
    switch (info.kind) {
    case kFxShowFrequency:
        shared.freq.Format(entry, buffer);
        return;
    case kFxShowLevel:
        shared.level.Format(entry, buffer);
        return;
    case kFxShowTableAuto:
        FormatAuto(buffer, entry, info.exponent, info.unit);
        return;
    default:
        FormatFxNumber(buffer, entry, info.exponent, info.unit);
        return;
    }
}

} // namespace

// The exponent is clamped to ±9. A negative exponent prints -exponent decimals through the
// fixed-point formatter, with the number clamped to 32 bits first. A positive one multiplies by
// ten that many times, so 25 with exponent 2 and unit "Hz" prints "2500Hz". A null unit prints
// none.
void FormatFxNumber(std::span<char> buffer, std::int64_t number, int exponent, const char* unit)
{
    if (buffer.empty()) {
        return;
    }
    const char* u = unit != nullptr ? unit : "";
    exponent = std::clamp(exponent, -kMaxExponent, kMaxExponent);
    if (exponent < 0) {
        FormatFixedPoint(buffer, static_cast<std::int32_t>(std::clamp<std::int64_t>(number, INT32_MIN, INT32_MAX)),
                         -exponent, u);
        return;
    }
    for (int i = 0; i < exponent; ++i) {
        number *= 10;
    }
    std::snprintf(buffer.data(), buffer.size(), "%lld%s", static_cast<long long>(number), u);
}

// Without info the value prints as a bare integer. Kinds not named below print "---". The four
// table kinds fall through to the lookup, and a value outside the table also gives "---".
void CUIValueFormatterFxPrmInfo::Format(std::int32_t value, std::span<char> buffer) const
{
    if (m_info == nullptr) {
        FormatFxNumber(buffer, value, 0, nullptr);
        return;
    }
    switch (m_info->kind) {
    case kFxShowNumber:
        FormatFxNumber(buffer, value, m_info->exponent, m_info->unit);
        return;
    case kFxShowChoice:
        FormatChoice(*m_info, value, buffer);
        return;
    case kFxShowBalance:
        UIValueFormatters().pan.Format(value, buffer);
        return;
    case kFxShowTable:
    case kFxShowFrequency:
    case kFxShowLevel:
    case kFxShowTableAuto:
        break;
    default:
        Write(buffer, kOutOfRange);
        return;
    }
    const std::optional<std::int32_t> entry = Entry(m_info->table, value);
    if (!entry) {
        Write(buffer, kOutOfRange);
        return;
    }
    FormatEntry(*m_info, *entry, buffer);
}

// Both ends are always measured. When hi - lo is at most 1024, every value is measured too, so 0
// to 1024 measures 1025 texts. Each text is formatted into 32 bytes, so longer texts are measured
// cut short. Without info the width is 0.
int CUIValueFormatterFxPrmInfo::GetMaxWidth(const CHMITextFont& font) const
{
    // Ranges longer than this are numbers whose widest texts are their ends.
    constexpr std::int64_t kWalkedRange = 1024;
    if (m_info == nullptr) {
        return 0;
    }
    const std::int32_t lo = m_info->desc.minimum;
    const std::int32_t hi = m_info->desc.maximum;
    const auto width = [&](std::int32_t value) {
        char text[32] = {};
        Format(value, text);
        return MeasureText(font, text);
    };
    int widest = std::max(width(lo), width(hi));
    if (std::int64_t{hi} - lo <= kWalkedRange) {
        for (std::int32_t v = lo; v <= hi; ++v) {
            widest = std::max(widest, width(v));
        }
    }
    return widest;
}
