#pragma once

// Value formatters: shared, stateless objects that turn one integer value
// into its short display text and tell the width of the widest text they can
// produce, so that a value box can reserve its field before any value is
// known. One instance serves every box that shows the same kind of value.

#include <cstdint>
#include <span>

#include "console/params/CPrmListenerSys.h"

class CHMITextFont;

class CUIValueFormatter {
public:
    constexpr CUIValueFormatter() noexcept = default;
    CUIValueFormatter(const CUIValueFormatter&) = delete;
    CUIValueFormatter& operator=(const CUIValueFormatter&) = delete;
    constexpr virtual ~CUIValueFormatter() = default;

    // Writes the value's text: at most buffer.size() - 1 characters and a
    // terminating zero; a longer text is cut. Nothing for an empty buffer.
    virtual void Format(std::int32_t value, std::span<char> buffer) const = 0;
    // Pixel width, in the font, of the widest text Format produces; 0 when
    // the formatter has no such text and the caller chooses a width.
    [[nodiscard]] virtual int GetMaxWidth(const CHMITextFont& font) const;

protected:
    // printf into the buffer, cut and terminated.
    [[gnu::format(printf, 2, 3)]] static void Print(std::span<char> buffer, const char* format, ...);
    // The width of a fixed sample text.
    [[nodiscard]] static int MeasureText(const CHMITextFont& font, const char* text);
};

// Fixed-point text: the integer part with the value's sign (also when it is
// 0), a point, the fraction's magnitude with exactly `decimals` digits, then
// the unit (may be null). decimals 1 to 9.
void FormatFixedPoint(std::span<char> buffer, std::int32_t value, int decimals, const char* unit);

// Always the empty text.
class CUIValueFormatterBlank : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
};

// Whole dB: "-12dB".
class CUIValueFormatterDB : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Tenths of a dB as "%4.1fdB".
class CUIValueFormatter01DB : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Tenths of a dB with a sign column: "-12.5dB", " 0.0dB"; below -999 "-Inf dB".
class CUIValueFormatterLevel : public CUIValueFormatter {
public:
    static constexpr std::int32_t kFloor = -999; // the lowest finite level

    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// As the level, without the unit: "-12.5", "-Inf".
class CUIValueFormatterLevelNU : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Output attenuation in steps of 6 dB, shown as a level.
class CUIValueFormatterOutATT : public CUIValueFormatterLevel {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
};

// Tenths of a dB as "%4.1f"; below -999 "-Inf".
class CUIValueFormatterLevelOnly : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Hz: "999Hz", from 1000 "1.99k" (truncated to 10 Hz).
class CUIValueFormatterFreq : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Hz in three digits: "999", "1.24k" (rounded to 10 Hz), "12.3k" (to 100 Hz).
class CUIValueFormatterFreq3 : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Hundredths: "1.41".
class CUIValueFormatterQ : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Milliseconds: "250ms".
class CUIValueFormatterMsec : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Tenths of a millisecond: "12.5ms".
class CUIValueFormatter01ms : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Pan 0 to 127 around the centre 64: "L64", "C", "R63".
class CUIValueFormatterPan : public CUIValueFormatter {
public:
    static constexpr std::int32_t kCentre = 64;

    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// A preamp gain shown as the input sensitivity -10 - gain in dBu, with an
// explicit sign except for 0: "+2dBu", "0dBu", "-10dBu".
class CUIValueFormatterGainIB : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// The stereo inputs' gain, 14 dB above the mono inputs' scale.
class CUIValueFormatterGainStIn : public CUIValueFormatterGainIB {
public:
    static constexpr std::int32_t kOffset = 14;

    void Format(std::int32_t value, std::span<char> buffer) const override;
};

// An index into a null-terminated list of texts; outside it the empty text.
class CUIValueFormatterStr : public CUIValueFormatter {
public:
    // Counts the texts and records the longest (the first of equally long ones).
    constexpr explicit CUIValueFormatterStr(const char* const* texts) noexcept : m_texts(texts)
    {
        if (texts == nullptr) return;
        std::int32_t longest = -1;
        for (; texts[m_count] != nullptr; ++m_count) {
            const std::int32_t length = TextLength(texts[m_count]);
            if (length > longest) {
                longest = length;
                m_widest = m_count;
            }
        }
    }

    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;

    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] std::int32_t GetWidestIndex() const noexcept { return m_widest; }
    // The text of an index, null outside the list.
    [[nodiscard]] const char* GetText(std::int32_t index) const noexcept;

private:
    [[nodiscard]] static constexpr std::int32_t TextLength(const char* text) noexcept
    {
        std::int32_t n = 0;
        while (text[n] != '\0') ++n;
        return n;
    }

    const char* const* m_texts;
    // Full-width counts: lists of more than 127 texts exist.
    std::int32_t m_count = 0;
    std::int32_t m_widest = 0;
};

// A list whose first text stands for the value `offset`.
class CUIValueFormatterStrOffset : public CUIValueFormatterStr {
public:
    constexpr CUIValueFormatterStrOffset(const char* const* texts, std::int32_t offset) noexcept
        : CUIValueFormatterStr(texts), m_offset(offset)
    {}

    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] std::int32_t GetOffset() const noexcept { return m_offset; }

private:
    std::int32_t m_offset;
};

// An index into a table of a given count; outside it "---". No fixed width.
class CUIValueFormatterStrTable : public CUIValueFormatter {
public:
    constexpr CUIValueFormatterStrTable(const char* const* texts, std::int32_t count) noexcept
        : m_texts(texts), m_count(texts != nullptr ? count : 0)
    {}

    void Format(std::int32_t value, std::span<char> buffer) const override;

private:
    const char* const* m_texts;
    std::int32_t m_count;
};

// "OFF" for 0, "ON" otherwise.
class CUIValueFormatterOffOn : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Minutes: "OFF" for 0, else "15min".
class CUIValueFormatterTimeMin : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// A 0-based layer number shown 1-based in three blank-padded characters.
class CUIValueFormatterUserLayer : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// A scene number in three zero-padded characters: "007".
class CUIValueFormatterScene : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// A fixed-point number in a field of `width` characters with `decimals`
// places and an optional unit: width 3, 1 decimal shows 0 to 99 as "0.0" to
// "9.9" and 100 to 999 as "10" to "99". A number keeps its sign also when
// its integer part is 0 ("-0.5").
class CUIValueFormatterDecimal : public CUIValueFormatter {
public:
    constexpr CUIValueFormatterDecimal(std::int32_t width, std::int32_t decimals, const char* unit = nullptr) noexcept
        : m_width(width), m_decimals(decimals), m_unit(unit)
    {}

    void Format(std::int32_t value, std::span<char> buffer) const override;
    // The width of 10^(width - 1) with the unit: `width` digits.
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;

    [[nodiscard]] std::int32_t GetWidth() const noexcept { return m_width; }
    [[nodiscard]] std::int32_t GetDecimals() const noexcept { return m_decimals; }
    [[nodiscard]] const char* GetUnit() const noexcept { return m_unit; }

private:
    std::int32_t m_width;
    std::int32_t m_decimals;
    const char* m_unit;
};

// A fader level in tenths of a dB as a decimal; below the fader table's
// first finite entry (-90.5 dB) "-Inf".
class CUIValueFormatterDBInf : public CUIValueFormatterDecimal {
public:
    static constexpr std::int32_t kFloor = -905;

    using CUIValueFormatterDecimal::CUIValueFormatterDecimal;
    void Format(std::int32_t value, std::span<char> buffer) const override;
};

// A delay stored in microseconds, shown in the unit that system parameter
// 0x17000024 chooses: time (0.1 ms), metres, feet, frames, or samples (the
// stored number). The owning pane redraws when the unit changes.
class CUIValueFormatterDlyTime : public CUIValueFormatter01ms, public CPrmListenerSys {
public:
    static constexpr prm::Address kDelayUnit = 0x17000024;

    // Listens to the delay unit for the pane (none allowed).
    explicit CUIValueFormatterDlyTime(CHMIPane* owner = nullptr);

    void Format(std::int32_t value, std::span<char> buffer) const override;
    // The delay unit code, read on every call.
    [[nodiscard]] virtual int GetDelayUnit() const;
    // "DISTANCE", "FRAME", "SAMPLE" or "TIME".
    [[nodiscard]] virtual const char* GetUnitLabel() const;
};
