#pragma once

// The segment image pairs the meter bars are drawn from: an upper image
// (the bar above the level) and a lower image (from the level down), both
// 16-bit 5-6-5 packed images built once at start-up from row patterns.

#include <cstdint>
#include <span>
#include <vector>

// A row of the pattern table: the first pixel, the middle ones, the last.
struct SSegRowPattern {
    std::uint16_t first;
    std::uint16_t middle;
    std::uint16_t last;
};

// A count of rows of one pattern.
struct SSegRun {
    std::uint16_t count;
    SSegRowPattern pattern;
};

// A pair's size and the runs of its images, top to bottom.
struct SSegPairDesc {
    std::uint8_t width;
    std::uint16_t height;
    std::span<const SSegRun> upper;
    std::span<const SSegRun> lower;
};

class CLevelMeterSegImg {
public:
    static constexpr std::uint16_t kHeader16Bit = 0xC800;

    explicit CLevelMeterSegImg(const SSegPairDesc& pair);
    CLevelMeterSegImg(const CLevelMeterSegImg&) = delete;
    CLevelMeterSegImg& operator=(const CLevelMeterSegImg&) = delete;
    virtual ~CLevelMeterSegImg() = default;

    [[nodiscard]] const std::uint8_t* GetUpper() const noexcept { return m_upper.data(); }
    [[nodiscard]] const std::uint8_t* GetLower() const noexcept { return m_lower.data(); }
    [[nodiscard]] int Width() const noexcept { return m_width; }
    [[nodiscard]] int Height() const noexcept { return m_height; }
    // The 16-bit word at (x, y) of an image (header words excluded).
    [[nodiscard]] static std::uint16_t PixelOf(const std::uint8_t* image, int x, int y) noexcept;
    // The header words of an image.
    [[nodiscard]] static std::uint16_t HeaderWord(const std::uint8_t* image, int n) noexcept;

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_upper;
    std::vector<std::uint8_t> m_lower;
};

// The pairs, by the geometry of their bars.
class CLevelMeterSegImgVS : public CLevelMeterSegImg {
public:
    CLevelMeterSegImgVS();
};
class CLevelMeterSegImgVM : public CLevelMeterSegImg {
public:
    CLevelMeterSegImgVM();
};
class CLevelMeterSegImgVL : public CLevelMeterSegImg {
public:
    CLevelMeterSegImgVL();

protected:
    using CLevelMeterSegImg::CLevelMeterSegImg;
};
class CLevelMeterSegImgVL_BBC : public CLevelMeterSegImg {
public:
    CLevelMeterSegImgVL_BBC();
};
class CLevelMeterSegImgVL_NORDIC : public CLevelMeterSegImgVL {
public:
    CLevelMeterSegImgVL_NORDIC();
};
class CLevelMeterSegImgGrVS : public CLevelMeterSegImg {
public:
    CLevelMeterSegImgGrVS();
};
class CLevelMeterSegImgGrVM : public CLevelMeterSegImg {
public:
    CLevelMeterSegImgGrVM();
};
class CLevelMeterSegImgGrVSS : public CLevelMeterSegImg {
public:
    CLevelMeterSegImgGrVSS();
};

// The pair descriptions (data in their own file).
namespace seg_img {
[[nodiscard]] const SSegPairDesc& SpecVS() noexcept;
[[nodiscard]] const SSegPairDesc& SpecVM() noexcept;
[[nodiscard]] const SSegPairDesc& SpecVL() noexcept;
[[nodiscard]] const SSegPairDesc& SpecVL_BBC() noexcept;
[[nodiscard]] const SSegPairDesc& SpecVL_NORDIC() noexcept;
[[nodiscard]] const SSegPairDesc& SpecGrVS() noexcept;
[[nodiscard]] const SSegPairDesc& SpecGrVM() noexcept;
[[nodiscard]] const SSegPairDesc& SpecGrVSS() noexcept;
} // namespace seg_img
