#pragma once

// Magnitude responses of the EQ and filter shapes shown on the LCD, in dB as
// CFix15, computed in integer arithmetic with two look-up tables. The
// arithmetic, its table resolution and truncations included, is what the
// screens show. One calculator object per shape; they are stateless and
// shared (GetEQGraphCalc).

#include "console/runtime/CFix15.h"

#include <cstdint>
#include <iterator>
#include <span>

// 41 amplitude ratios of k half-decibels (raw CFix15).
[[nodiscard]] std::span<const std::int32_t> EqGainTable() noexcept;
// 501 decibel values 10 log10(1 + 0.018 k) (raw CFix15).
[[nodiscard]] std::span<const std::int32_t> EqPowerDbTable() noexcept;

// Curve type indices.
enum : std::int32_t {
    kEQCurveFlat = 0,
    kEQCurveLPF1 = 1,
    kEQCurveHPF1 = 2,
    kEQCurveLSV1 = 3,
    kEQCurveHSV1 = 4,
    kEQCurveLPF2 = 5,
    kEQCurveHPF2 = 6,
    kEQCurveBPF2 = 7,
    kEQCurveBRF2 = 8,
    kEQCurvePKG2 = 9,
    kEQCurveTypeCount = 10,
};

class CEQGraphCalc {
public:
    constexpr CEQGraphCalc() noexcept = default;
    CEQGraphCalc(const CEQGraphCalc&) = delete;
    CEQGraphCalc& operator=(const CEQGraphCalc&) = delete;
    virtual ~CEQGraphCalc() = default;

    // Response in dB at the frequency ratio f / f0; the base is flat.
    [[nodiscard]] virtual CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const;

    // 10 log10 of a power ratio, by table and without interpolation; 0 below 1.0.
    [[nodiscard]] static CFix15 PowerToDb(CFix15 x) noexcept;
    // The same for a double power ratio.
    [[nodiscard]] static CFix15 PowerToDbReal(double x) noexcept;
    // Amplitude of |g| in whole half-decibels (|g| up to 20 dB).
    [[nodiscard]] static CFix15 GainToAmplitude(CFix15 g) noexcept;

protected:
    // PowerToDb over a 64-bit raw value, for intermediates that leave the
    // 32-bit range (low Q, large boosts far from the band).
    [[nodiscard]] static CFix15 PowerToDb64(std::int64_t raw) noexcept;
};

class CEQGraphCalcLPF1 : public CEQGraphCalc {
public:
    // sqrt(65534) truncated: the largest ratio whose square plus 1 fits.
    static constexpr std::int32_t kRatioLimitRaw = 8388479;

    constexpr CEQGraphCalcLPF1() noexcept = default;
    [[nodiscard]] CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const override;

private:
    std::int32_t m_ratioLimit = kRatioLimitRaw;
};

class CEQGraphCalcHPF1 : public CEQGraphCalc {
public:
    constexpr CEQGraphCalcHPF1() noexcept = default;
    [[nodiscard]] CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const override;
};

class CEQGraphCalcLSV1 : public CEQGraphCalc {
public:
    constexpr CEQGraphCalcLSV1() noexcept = default;
    [[nodiscard]] CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const override;
};

class CEQGraphCalcHSV1 : public CEQGraphCalc {
public:
    constexpr CEQGraphCalcHSV1() noexcept = default;
    [[nodiscard]] CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const override;
};

class CEQGraphCalcLPF2 : public CEQGraphCalc {
public:
    constexpr CEQGraphCalcLPF2() noexcept = default;
    [[nodiscard]] CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const override;
};

class CEQGraphCalcHPF2 : public CEQGraphCalc {
public:
    constexpr CEQGraphCalcHPF2() noexcept = default;
    [[nodiscard]] CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const override;
};

class CEQGraphCalcBPF2 : public CEQGraphCalc {
public:
    constexpr CEQGraphCalcBPF2() noexcept = default;
    [[nodiscard]] CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const override;
};

class CEQGraphCalcBRF2 : public CEQGraphCalc {
public:
    constexpr CEQGraphCalcBRF2() noexcept = default;
    [[nodiscard]] CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const override;
};

class CEQGraphCalcPKG2 : public CEQGraphCalc {
public:
    constexpr CEQGraphCalcPKG2() noexcept = default;
    [[nodiscard]] CFix15 Calc(CFix15 gain, CFix15 ratio, CFix15 q) const override;
};

// The shared calculator of a curve type; 10 or more (or negative) is flat.
[[nodiscard]] const CEQGraphCalc& GetEQGraphCalc(std::int32_t type) noexcept;
