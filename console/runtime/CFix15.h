#pragma once

// Fixed-point numbers of the console's curve, meter and geometry arithmetic.
// CFix15 is a number times 32768 in 32 bits, CFix31 a number times 2^31 in
// 64 bits. Results that leave the range wrap as two's complement; the
// arithmetic is done in wider or unsigned types so that wrapping is defined.

#include <compare>
#include <cstdint>

class CFix15 {
public:
    static constexpr std::int32_t kOne = 32768;

    // Zero; calculators fill their members before use anyway.
    constexpr CFix15() noexcept = default;
    // n << 15 in 32 bits; integers outside -65536..65535 wrap.
    static constexpr CFix15 FromInt(std::int32_t n) noexcept
    {
        return FromRaw(static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 15));
    }
    // x * 32768 truncated toward zero (saturated at the 32-bit limits).
    static CFix15 FromDouble(double x) noexcept;
    static constexpr CFix15 FromRaw(std::int32_t raw) noexcept
    {
        CFix15 f;
        f.m_value = raw;
        return f;
    }

    [[nodiscard]] constexpr std::int32_t Raw() const noexcept { return m_value; }
    [[nodiscard]] constexpr double ToDouble() const noexcept { return m_value / 32768.0; }
    // Nearest integer, halves upward: +0.5 -> 1, -0.5 -> 0, -1.5 -> -1.
    [[nodiscard]] constexpr std::int32_t ToIntRounded() const noexcept
    {
        return (m_value >> 15) + ((m_value >> 14) & 1);
    }
    // The value with f fractional bits instead of 15.
    // (f outside 0..31 is taken as 0 or 31, keeping the shifts defined).
    [[nodiscard]] constexpr std::int32_t ToFraction(int f) const noexcept
    {
        f = f < 0 ? 0 : (f > 31 ? 31 : f);
        if (f <= 14) {
            return m_value >> (15 - f);
        }
        if (f == 15) {
            return m_value;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_value) << (f - 15));
    }

    // (value * m) >> 15 in 64 bits; the low 32 bits are kept.
    [[nodiscard]] constexpr CFix15 Mul(CFix15 m) const noexcept
    {
        const std::int64_t p = std::int64_t{m_value} * m.m_value;
        return FromRaw(static_cast<std::int32_t>(static_cast<std::uint64_t>(p >> 15)));
    }
    // (value << 15) / d in 64 bits, truncating; a zero divisor gives 0.
    [[nodiscard]] constexpr CFix15 Div(CFix15 d) const noexcept
    {
        if (d.m_value == 0) {
            return FromRaw(0);
        }
        const std::int64_t q = (std::int64_t{m_value} * 32768) / d.m_value;
        return FromRaw(static_cast<std::int32_t>(static_cast<std::uint64_t>(q)));
    }
    // 0x40000000 / value, 0 for 0.
    [[nodiscard]] constexpr CFix15 Recip() const noexcept
    {
        return m_value == 0 ? FromRaw(0) : FromRaw(static_cast<std::int32_t>(0x40000000 / std::int64_t{m_value}));
    }

    constexpr CFix15& AddInt(std::int32_t n) noexcept { return *this = *this + FromInt(n); }
    constexpr CFix15& SubInt(std::int32_t n) noexcept { return *this = *this - FromInt(n); }
    // Raw value divided by an integer, truncating; a zero divisor gives 0.
    constexpr CFix15& DivInt(std::int32_t n) noexcept
    {
        m_value = n == 0 ? 0 : static_cast<std::int32_t>(std::int64_t{m_value} / n);
        return *this;
    }
    // Raw value divided by a double and truncated to a raw value: a frequency
    // divided by a frequency in Hz gives their ratio.
    CFix15& DivReal(double x) noexcept;

    friend constexpr CFix15 operator+(CFix15 a, CFix15 b) noexcept
    {
        return FromRaw(static_cast<std::int32_t>(static_cast<std::uint32_t>(a.m_value) +
                                                 static_cast<std::uint32_t>(b.m_value)));
    }
    friend constexpr CFix15 operator-(CFix15 a, CFix15 b) noexcept
    {
        return FromRaw(static_cast<std::int32_t>(static_cast<std::uint32_t>(a.m_value) -
                                                 static_cast<std::uint32_t>(b.m_value)));
    }
    friend constexpr CFix15 operator-(CFix15 a) noexcept
    {
        return FromRaw(static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a.m_value)));
    }
    friend constexpr CFix15 operator*(CFix15 a, CFix15 b) noexcept { return a.Mul(b); }
    friend constexpr CFix15 operator/(CFix15 a, CFix15 b) noexcept { return a.Div(b); }
    friend constexpr bool operator==(CFix15 a, CFix15 b) noexcept { return a.m_value == b.m_value; }
    friend constexpr auto operator<=>(CFix15 a, CFix15 b) noexcept { return a.m_value <=> b.m_value; }

private:
    std::int32_t m_value = 0;
};

// Two's-complement absolute value: the most negative number stays itself.
[[nodiscard]] constexpr std::int32_t FixAbs(std::int32_t n) noexcept
{
    return n < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(n)) : n;
}

class CFix31 {
public:
    constexpr CFix31() noexcept = default;
    // n sign-extended to 64 bits and shifted left by 31.
    static constexpr CFix31 FromInt(std::int32_t n) noexcept
    {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(std::int64_t{n}) << 31));
    }
    // x * 2^31 truncated toward zero (saturated at the 64-bit limits).
    static CFix31 FromDouble(double x) noexcept;
    static constexpr CFix31 FromRaw(std::int64_t raw) noexcept
    {
        CFix31 f;
        f.m_value = raw;
        return f;
    }

    [[nodiscard]] constexpr std::int64_t Raw() const noexcept { return m_value; }
    // value >> 31, plus 1 when bit 30 is set.
    [[nodiscard]] constexpr std::int32_t ToIntRounded() const noexcept
    {
        return static_cast<std::int32_t>((m_value >> 31) + ((m_value >> 30) & 1));
    }

    friend constexpr CFix31 operator+(CFix31 a, CFix31 b) noexcept
    {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.m_value) +
                                                 static_cast<std::uint64_t>(b.m_value)));
    }
    friend constexpr CFix31 operator-(CFix31 a, CFix31 b) noexcept
    {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.m_value) -
                                                 static_cast<std::uint64_t>(b.m_value)));
    }
    friend constexpr bool operator==(CFix31 a, CFix31 b) noexcept { return a.m_value == b.m_value; }

private:
    std::int64_t m_value = 0;
};
