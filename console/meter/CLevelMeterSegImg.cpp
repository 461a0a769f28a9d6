/*
 * Builds two byte images per pair from run descriptions and reads words back out of them. Each
 * image is a little-endian word stream: a header word of kHeader16Bit with the width in its low
 * byte, a height word, then width × height pixel words, row by row. Each derived class only passes
 * its own description to the base constructor.
 */
#include "console/meter/CLevelMeterSegImg.h"

namespace {

void PutWord(std::vector<std::uint8_t>& image, std::uint16_t word)
{
    // Low byte first, the order HeaderWord reads back.
    image.push_back(static_cast<std::uint8_t>(word & 0xFF));
    image.push_back(static_cast<std::uint8_t>(word >> 8));
}

// The header, then every run's rows top to bottom.
std::vector<std::uint8_t> BuildImage(int width, int height, std::span<const SSegRun> runs)
{
    std::vector<std::uint8_t> image;
    image.reserve(4 + 2 * static_cast<std::size_t>(width * height));
    PutWord(image, static_cast<std::uint16_t>(CLevelMeterSegImg::kHeader16Bit | width));
    PutWord(image, static_cast<std::uint16_t>(height));
    for (const SSegRun& run : runs) {
        for (int row = 0; row < run.count; ++row) {
            for (int x = 0; x < width; ++x) {
                const SSegRowPattern& p = run.pattern;
                // Column 0 takes first and the last column takes last. With width 7 that is first,
                // five middles, last. Width 1 only ever gets first.
                PutWord(image, x == 0 ? p.first : (x == width - 1 ? p.last : p.middle));
            }
        }
    }
    return image;
}

} // namespace

CLevelMeterSegImg::CLevelMeterSegImg(const SSegPairDesc& pair)
    : m_width(pair.width), m_height(pair.height), m_upper(BuildImage(pair.width, pair.height, pair.upper)),
      m_lower(BuildImage(pair.width, pair.height, pair.lower))
{
}

std::uint16_t CLevelMeterSegImg::HeaderWord(const std::uint8_t* image, int n) noexcept
{
    return static_cast<std::uint16_t>(image[2 * n] | (image[2 * n + 1] << 8));
}

std::uint16_t CLevelMeterSegImg::PixelOf(const std::uint8_t* image, int x, int y) noexcept
{
    const int width = HeaderWord(image, 0) & 0xFF;
    // Skips the two header words. For width 7, (3, 1) is word 2 + 7 + 3 = 12, which is bytes 24
    // and 25. There is no bounds check, so x and y must lie inside the image.
    return HeaderWord(image, 2 + y * width + x);
}

CLevelMeterSegImgVS::CLevelMeterSegImgVS() : CLevelMeterSegImg(seg_img::SpecVS()) {}
CLevelMeterSegImgVM::CLevelMeterSegImgVM() : CLevelMeterSegImg(seg_img::SpecVM()) {}
CLevelMeterSegImgVL::CLevelMeterSegImgVL() : CLevelMeterSegImg(seg_img::SpecVL()) {}
CLevelMeterSegImgVL_BBC::CLevelMeterSegImgVL_BBC() : CLevelMeterSegImg(seg_img::SpecVL_BBC()) {}
// The NORDIC pair reaches the base through the protected constructor that the VL class inherits,
// so it gets its own description rather than the VL one.
CLevelMeterSegImgVL_NORDIC::CLevelMeterSegImgVL_NORDIC() : CLevelMeterSegImgVL(seg_img::SpecVL_NORDIC()) {}
CLevelMeterSegImgGrVS::CLevelMeterSegImgGrVS() : CLevelMeterSegImg(seg_img::SpecGrVS()) {}
CLevelMeterSegImgGrVM::CLevelMeterSegImgGrVM() : CLevelMeterSegImg(seg_img::SpecGrVM()) {}
CLevelMeterSegImgGrVSS::CLevelMeterSegImgGrVSS() : CLevelMeterSegImg(seg_img::SpecGrVSS()) {}
