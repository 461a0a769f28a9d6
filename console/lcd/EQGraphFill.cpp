/*
 * Draws an EQ response into a 1-bit image by placing two marks per column and then turning every
 * row into the exclusive or of itself and the row above, top down. Each pixel ends set when an odd
 * number of marks lie at or above it.
 */
#include "console/lcd/EQGraphFill.h"

#include "console/hmi/CHMIGraphDevice.h"

#include <algorithm>
#include <cstring>

namespace eq_graph {

namespace {

void Mark(CHMIGraphDevice1& image, int x, int y)
{
    // Marks outside the image are dropped; a mark at zeroRow + 1 on the last row leaves the fill
    // running to the bottom.
    if (y >= 0 && y < image.Height()) {
        *image.PixelAddress(x, y) |= CHMIGraphDevice1::BitOf(x);
    }
}

} // namespace

void FillResponse(CHMIGraphDevice1& image, int zeroRow, std::span<const int> rows)
{
    const int width = image.Width();
    const int height = image.Height();
    if (image.Pixels() == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const auto stride = static_cast<std::size_t>(image.Stride());
    // The whole buffer, stride padding included, is cleared so that stale bits do not enter the
    // exclusive-or fill.
    std::memset(image.PixelAddress(0, 0), 0, stride * static_cast<std::size_t>(height));
    const int columns = std::min(width, static_cast<int>(rows.size()));
    for (int x = 0; x < columns; ++x) {
        const int y = rows[static_cast<std::size_t>(x)];
        // Example with zeroRow 10: y = 4 marks rows 4 and 11, filling 4..10; y = 15 marks 10 and
        // 15, filling 10..14.
        if (y < zeroRow) {
            Mark(image, x, std::max(y, 0));
            Mark(image, x, zeroRow + 1);
        } else if (y == zeroRow) {
            Mark(image, x, zeroRow);
            Mark(image, x, zeroRow + 1);
        } else {
            Mark(image, x, zeroRow);
            Mark(image, x, y);
        }
    }
    for (int y = 1; y < height; ++y) {
        std::uint8_t* row = image.PixelAddress(0, y);
        const std::uint8_t* above = image.PixelAddress(0, y - 1);
        for (std::size_t i = 0; i < stride; ++i) {
            row[i] = static_cast<std::uint8_t>(row[i] ^ above[i]);
        }
    }
}

} // namespace eq_graph
