#pragma once

// The text of an effect parameter's stored value, by the display rule of its
// record: a number with the record's decimal exponent and unit, a table
// entry, a choice text, a frequency, a level or a balance. Embedded in each
// effect value box; it holds only the record of the parameter shown.

#include "console/lcd/CUIValueFormatter.h"
#include "console/params/SFxPrmInfo.h"

class CUIValueFormatterFxPrmInfo : public CUIValueFormatter {
public:
    constexpr CUIValueFormatterFxPrmInfo() noexcept = default;
    constexpr explicit CUIValueFormatterFxPrmInfo(const SFxPrmInfo* info) noexcept : m_info(info) {}

    // Null until the box is bound to a parameter.
    void SetPrmInfo(const SFxPrmInfo* info) noexcept { m_info = info; }
    [[nodiscard]] const SFxPrmInfo* GetPrmInfo() const noexcept { return m_info; }

    // Unbound: the plain number. A value outside the record's range (choices)
    // or table gives "---".
    void Format(std::int32_t value, std::span<char> buffer) const override;
    // The widest text of the record's range (of its ends for a long range,
    // where the widest number stands); 0 unbound.
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;

private:
    const SFxPrmInfo* m_info = nullptr;
};

// A number with a decimal exponent: for e >= 0 the number times 10^e; for
// e < 0 the sign, the integer digits (or 0), a point and exactly -e digits;
// then the unit (may be null).
void FormatFxNumber(std::span<char> buffer, std::int64_t number, int exponent, const char* unit);
