/*
 * Turns parameter values into display text and gives each formatter the width of its widest text
 * for layout. Each Format writes into the caller's span through Print or snprintf, which cut the
 * text to the buffer and terminate it. GetMaxWidth measures a fixed sample string in the given
 * font, and the base version returns 0. Shared helpers produce the level text and fixed-point text
 * and look up powers of ten with clamping. The delay-time formatter reads the system delay-unit
 * parameter on every call and converts the value to that unit.
 */
#include "console/lcd/CUIValueFormatter.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMITextFont.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmDelayUnits.h"

namespace {

// Ten entries, from 10^0 to 10^9, the largest power of ten that fits an int32.
constexpr std::int32_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
constexpr int kMaxDecimals = 9;

[[nodiscard]] std::int32_t PowerOfTen(int n) noexcept
{
    // Out-of-range counts are clamped, e.g. -3 gives 1 and 12 gives 1000000000.
    return kPowersOfTen[n < 0 ? 0 : (n > kMaxDecimals ? kMaxDecimals : n)];
}

[[nodiscard]] const char* UnitOrEmpty(const char* unit) noexcept { return unit != nullptr ? unit : ""; }

// The shared level text: sign column ("-" or a blank), whole dB, tenth digit.
void FormatLevel(std::span<char> buffer, std::int32_t value, const char* unit, const char* infinite)
{
    // Any value below the floor prints the caller's infinite text instead of a number.
    if (value < CUIValueFormatterLevel::kFloor) {
        std::snprintf(buffer.data(), buffer.size(), "%s", infinite);
        return;
    }
    // The magnitude is taken in 64 bits, so INT32_MIN does not overflow.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
    // The sign is written apart from the digits so small negatives keep it. For example, -5 gives
    // "-0.5dB", -125 gives "-12.5dB", and 35 gives " 3.5dB" with a blank in the sign column.
    std::snprintf(buffer.data(), buffer.size(), "%c%lld.%c%s", value < 0 ? '-' : ' ',
        static_cast<long long>(magnitude / 10), static_cast<char>('0' + magnitude % 10), unit);
}

} // namespace

// === CUIValueFormatter ======================================================

int CUIValueFormatter::GetMaxWidth(const CHMITextFont& /*font*/) const { return 0; }

void CUIValueFormatter::Print(std::span<char> buffer, const char* format, ...)
{
    // An empty span writes nothing. Otherwise vsnprintf cuts the text to the buffer and terminates
    // it.
    if (buffer.empty()) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
}

int CUIValueFormatter::MeasureText(const CHMITextFont& font, const char* text) { return font.GetStringWidth(text); }

void FormatFixedPoint(std::span<char> buffer, std::int32_t value, int decimals, const char* unit)
{
    if (buffer.empty()) return;
    const std::int64_t scale = PowerOfTen(decimals);
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
    // Example: -1234 with 2 decimals gives "-12.34", and 5 gives "0.05". The fraction is
    // zero-padded to the decimal count.
    std::snprintf(buffer.data(), buffer.size(), "%s%lld.%0*lld%s", value < 0 ? "-" : "",
        static_cast<long long>(magnitude / scale), decimals, static_cast<long long>(magnitude % scale),
        UnitOrEmpty(unit));
}

// === simple members =========================================================

void CUIValueFormatterBlank::Format(std::int32_t /*value*/, std::span<char> buffer) const
{
    if (!buffer.empty()) buffer[0] = '\0';
}

// Whole dB with no space, e.g. -12 gives "-12dB".
void CUIValueFormatterDB::Format(std::int32_t value, std::span<char> buffer) const { Print(buffer, "%ddB", value); }
int CUIValueFormatterDB::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "-99dB"); }

void CUIValueFormatter01DB::Format(std::int32_t value, std::span<char> buffer) const
{
    // A four-wide field with one decimal, e.g. 35 gives " 3.5dB" and -999 gives "-99.9dB".
    Print(buffer, "%4.1fdB", value / 10.0);
}
int CUIValueFormatter01DB::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "-99.9dB"); }

void CUIValueFormatterLevel::Format(std::int32_t value, std::span<char> buffer) const
{
    if (!buffer.empty()) FormatLevel(buffer, value, "dB", "-Inf dB");
}
int CUIValueFormatterLevel::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "-99.9dB"); }

void CUIValueFormatterLevelNU::Format(std::int32_t value, std::span<char> buffer) const
{
    if (!buffer.empty()) FormatLevel(buffer, value, "", "-Inf");
}
int CUIValueFormatterLevelNU::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "-99.9"); }

void CUIValueFormatterOutATT::Format(std::int32_t value, std::span<char> buffer) const
{
    // Each value step counts as 6 dB. Example: -2 becomes -120 tenths and reads "-12.0dB".
    // Clipping to plus or minus 1000 keeps the product within plus or minus 60000.
    constexpr std::int32_t kStep = 60; // 6 dB in tenths
    // Far below the floor every value reads as -Inf; keeps the product in range.
    const std::int32_t clipped = value < -1000 ? -1000 : (value > 1000 ? 1000 : value);
    CUIValueFormatterLevel::Format(clipped * kStep, buffer);
}

void CUIValueFormatterLevelOnly::Format(std::int32_t value, std::span<char> buffer) const
{
    // Uses the same floor as the level formatter but adds no unit.
    if (value < CUIValueFormatterLevel::kFloor) {
        Print(buffer, "-Inf");
    } else {
        Print(buffer, "%4.1f", value / 10.0);
    }
}
int CUIValueFormatterLevelOnly::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "-99.9"); }

void CUIValueFormatterFreq::Format(std::int32_t value, std::span<char> buffer) const
{
    // Below 1000 Hz the value prints in hertz. Above that it shows kHz with two truncated
    // decimals, e.g. 12345 gives "12.34k" and 1500 gives "1.50k".
    if (value < 1000) {
        Print(buffer, "%dHz", value);
    } else {
        Print(buffer, "%d.%02dk", value / 1000, value % 1000 / 10);
    }
}
int CUIValueFormatterFreq::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "99.99k"); }

void CUIValueFormatterFreq3::Format(std::int32_t value, std::span<char> buffer) const
{
    if (value <= 999) {
        Print(buffer, "%d", value);
        return;
    }
    // Two decimals below 10 kHz, one from there; a rounding to a full 1000 Hz
    // carries into the kHz part but keeps the decimals chosen by the value.
    const int decimals = value < 10000 ? 2 : 1;
    const std::int32_t step = decimals == 2 ? 10 : 100;
    std::int32_t kilo = value / 1000;
    // Rounds to the chosen step. Example: 12345 uses step 100, (345 + 50) / 100 = 3, and gives
    // "12.3k".
    std::int32_t fraction = (value % 1000 + step / 2) / step;
    // Example: 9996 rounds its fraction to 100 hundredths, which carries to "10.00k" and keeps two
    // decimals.
    if (fraction * step >= 1000) {
        ++kilo;
        fraction = 0;
    }
    Print(buffer, "%d.%0*dk", kilo, decimals, fraction);
}
int CUIValueFormatterFreq3::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "20.0k"); }

void CUIValueFormatterQ::Format(std::int32_t value, std::span<char> buffer) const
{
    // Two fixed decimals, e.g. 150 gives "1.50".
    FormatFixedPoint(buffer, value, 2, nullptr);
}
int CUIValueFormatterQ::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "00.00"); }

void CUIValueFormatterMsec::Format(std::int32_t value, std::span<char> buffer) const { Print(buffer, "%dms", value); }
int CUIValueFormatterMsec::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "0000ms"); }

void CUIValueFormatter01ms::Format(std::int32_t value, std::span<char> buffer) const
{
    // Tenths of a millisecond, e.g. 25 gives "2.5ms".
    FormatFixedPoint(buffer, value, 1, "ms");
}
int CUIValueFormatter01ms::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "000.0ms"); }

void CUIValueFormatterPan::Format(std::int32_t value, std::span<char> buffer) const
{
    // Values above the centre read right, values below it read left, and the centre reads "C". The
    // left distance is worked out in long long.
    if (value > kCentre) {
        Print(buffer, "R%d", value - kCentre);
    } else if (value == kCentre) {
        Print(buffer, "C");
    } else {
        Print(buffer, "L%lld", static_cast<long long>(kCentre) - value);
    }
}
int CUIValueFormatterPan::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "R63"); }

void CUIValueFormatterGainIB::Format(std::int32_t value, std::span<char> buffer) const
{
    // The sensitivity is -10 minus the value, worked out in long long. For example, -30 gives
    // "+20dBu", -10 gives "0dBu" with no sign, and 5 gives "-15dBu".
    const long long sensitivity = -10LL - value;
    Print(buffer, sensitivity == 0 ? "%llddBu" : "%+llddBu", sensitivity);
}
int CUIValueFormatterGainIB::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "+99dBu"); }

void CUIValueFormatterGainStIn::Format(std::int32_t value, std::span<char> buffer) const
{
    // Subtracts the offset, or passes INT32_MIN when the subtraction would go below it.
    CUIValueFormatterGainIB::Format(value < INT32_MIN + kOffset ? INT32_MIN : value - kOffset, buffer);
}

// === text lists =============================================================

const char* CUIValueFormatterStr::GetText(std::int32_t index) const noexcept
{
    // Null outside indices 0 to m_count - 1.
    return index >= 0 && index < m_count ? m_texts[index] : nullptr;
}

void CUIValueFormatterStr::Format(std::int32_t value, std::span<char> buffer) const
{
    const char* text = GetText(value);
    // An out-of-range index or a null text prints as empty.
    Print(buffer, "%s", text != nullptr ? text : "");
}

int CUIValueFormatterStr::GetMaxWidth(const CHMITextFont& font) const
{
    // m_widest picks the text to measure. An invalid choice measures as 0.
    const char* widest = GetText(m_widest);
    return widest != nullptr ? MeasureText(font, widest) : 0;
}

void CUIValueFormatterStrOffset::Format(std::int32_t value, std::span<char> buffer) const
{
    // The subtraction is done in 64 bits. An index outside the int32 range becomes -1, which
    // GetText turns into empty text.
    const std::int64_t index = static_cast<std::int64_t>(value) - m_offset;
    CUIValueFormatterStr::Format(index < 0 || index > INT32_MAX ? -1 : static_cast<std::int32_t>(index), buffer);
}

void CUIValueFormatterStrTable::Format(std::int32_t value, std::span<char> buffer) const
{
    // Out-of-range values and null entries show "---", not empty text.
    const bool inside = value >= 0 && value < m_count && m_texts[value] != nullptr;
    Print(buffer, "%s", inside ? m_texts[value] : "---");
}

void CUIValueFormatterOffOn::Format(std::int32_t value, std::span<char> buffer) const
{
    // Any non-zero value reads ON.
    Print(buffer, "%s", value == 0 ? "OFF" : "ON");
}
int CUIValueFormatterOffOn::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "OFF"); }

void CUIValueFormatterTimeMin::Format(std::int32_t value, std::span<char> buffer) const
{
    // Zero means off, and any other value is shown in minutes.
    if (value == 0) {
        Print(buffer, "OFF");
    } else {
        Print(buffer, "%dmin", value);
    }
}
int CUIValueFormatterTimeMin::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "999min"); }

// === padded numbers ==========================================================

void CUIValueFormatterUserLayer::Format(std::int32_t value, std::span<char> buffer) const
{
    constexpr int kField = 3;
    char text[16];
    // Passes value + 1 to FormatInt with a field of 3 and blank fill. INT32_MAX is passed
    // unchanged so the sum stays in range.
    FormatInt(text, value == INT32_MAX ? value : value + 1, kField, ' ');
    Print(buffer, "%s", text);
}
int CUIValueFormatterUserLayer::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "000"); }

void CUIValueFormatterScene::Format(std::int32_t value, std::span<char> buffer) const
{
    constexpr int kField = 3;
    char text[16];
    // The same field of 3 as the user layer, but the value is not shifted and the fill is '0'.
    FormatInt(text, value, kField, '0');
    Print(buffer, "%s", text);
}
int CUIValueFormatterScene::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "000"); }

// === decimals ===============================================================

void CUIValueFormatterDecimal::Format(std::int32_t value, std::span<char> buffer) const
{
    const char* unit = UnitOrEmpty(m_unit);
    // With no decimals the value prints as a plain integer followed by the unit.
    if (m_decimals <= 0) {
        Print(buffer, "%d%s", value, unit);
        return;
    }
    // Decimals are clamped to 9, the table's range.
    const int decimals = m_decimals > kMaxDecimals ? kMaxDecimals : m_decimals;
    const std::int32_t whole = value / PowerOfTen(decimals);
    // The whole part fits when it leaves room for the point and the decimals.
    const bool fits = decimals < m_width && whole < PowerOfTen(m_width - decimals - 1);
    if (fits) {
        FormatFixedPoint(buffer, value, decimals, unit);
    } else {
        Print(buffer, "%d%s", whole, unit);
    }
}

int CUIValueFormatterDecimal::GetMaxWidth(const CHMITextFont& font) const
{
    char text[32];
    // The widest sample is 10^(width - 1), which has width digits. For example, width 4 gives
    // "1000" plus the unit.
    Print(text, "%d%s", PowerOfTen(m_width - 1), UnitOrEmpty(m_unit));
    return MeasureText(font, text);
}

void CUIValueFormatterDBInf::Format(std::int32_t value, std::span<char> buffer) const
{
    // Below the floor it shows "-Inf". Otherwise the value goes through the decimal formatter's
    // fit rules.
    if (value < kFloor) {
        Print(buffer, "-Inf");
    } else {
        CUIValueFormatterDecimal::Format(value, buffer);
    }
}

// === delay times ==============================================================

CUIValueFormatterDlyTime::CUIValueFormatterDlyTime(CHMIPane* owner) : CPrmListenerSys(owner)
{
    (void)Bind(kDelayUnit, nullptr);
}

// Read on every call, so a change of unit shows at the next format.
int CUIValueFormatterDlyTime::GetDelayUnit() const { return GetSysPrmRW().Get(kDelayUnit); }

const char* CUIValueFormatterDlyTime::GetUnitLabel() const
{
    const int unit = GetDelayUnit();
    // Metres and feet read DISTANCE, the frame units FRAME and samples SAMPLE. Any other unit
    // reads TIME.
    if (unit == prm::kDelayUnitMetres || unit == prm::kDelayUnitFeet) return "DISTANCE";
    if (unit >= prm::kDelayUnitFirstFrames && unit <= prm::kDelayUnitLastFrames) return "FRAME";
    return unit == prm::kDelayUnitSamples ? "SAMPLE" : "TIME";
}

void CUIValueFormatterDlyTime::Format(std::int32_t value, std::span<char> buffer) const
{
    const int unit = GetDelayUnit();
    // The checks run in order: metres, feet, any unit with a non-zero frame rate, samples, and
    // finally time in tenths of a millisecond through the 0.1 ms formatter.
    if (unit == prm::kDelayUnitMetres) {
        FormatFixedPoint(buffer, prm::DecimetresFromMicroseconds(value), 1, "m");
    } else if (unit == prm::kDelayUnitFeet) {
        Print(buffer, "%dft", prm::FeetFromMicroseconds(value));
    } else if (const std::int64_t rate = prm::FrameRateOfDelayUnit(unit); rate != 0) {
        Print(buffer, "%dF", prm::FramesFromMicroseconds(value, rate));
    } else if (unit == prm::kDelayUnitSamples) {
        Print(buffer, "%d", value);
    } else {
        CUIValueFormatter01ms::Format(prm::TenthMsFromMicroseconds(value), buffer);
    }
}
