#pragma once

// Maps a dial's value to the knob picture to show.

#include <cstdint>

class CUIDialValueConverter {
public:
    constexpr CUIDialValueConverter() noexcept = default;
    CUIDialValueConverter(const CUIDialValueConverter&) = delete;
    CUIDialValueConverter& operator=(const CUIDialValueConverter&) = delete;
    virtual ~CUIDialValueConverter() = default;

    // (value - lo) x (last - first) / (hi - lo) + first, truncated toward
    // zero; first when the value range is empty.
    [[nodiscard]] virtual std::int32_t MapToStep(std::int32_t value, std::int32_t lo, std::int32_t hi,
                                                 std::int32_t first, std::int32_t last) const;
};

// The centre-detent converter of pan dials: the middle position gives the
// exact centre value, its neighbours at least one step off centre, and the
// end values come only at the ends of the travel.
class CUIDialValueCnvPan : public CUIDialValueConverter {
public:
    constexpr CUIDialValueCnvPan() noexcept = default;
    [[nodiscard]] std::int32_t MapToStep(std::int32_t value, std::int32_t lo, std::int32_t hi, std::int32_t first,
                                         std::int32_t last) const override;
};

// The converter every dial starts with.
[[nodiscard]] const CUIDialValueConverter& GetDefaultDialValueConverter() noexcept;
// The shared centre-detent converter.
[[nodiscard]] const CUIDialValueCnvPan& GetPanDialValueConverter() noexcept;
