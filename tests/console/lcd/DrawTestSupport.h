#pragma once

// Ports of the draw-script and frame-drawer tests: a small 8-bit image whose
// pixels start at a colour no drawing uses, and a small LCD port over a
// 32-bit device whose pixels start transparent, so untouched pixels show.

#include <cstdint>
#include <cstring>
#include <vector>

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"

namespace test {

inline constexpr std::uint8_t kUntouched = 200;

class CImage8 : public CHMIOffScreen8 {
public:
    CImage8(int width, int height) : CHMIOffScreen8(width, height) { Fill(kUntouched); }
    void Fill(std::uint8_t value)
    {
        for (int y = 0; y < Device().Height(); ++y)
            for (int x = 0; x < Device().Width(); ++x) *Device().PixelAddress(x, y) = value;
    }
    [[nodiscard]] std::uint8_t At(int x, int y) const { return *Device().PixelAddress(x, y); }
    // Every pixel of the rect (right and bottom exclusive) has the value.
    [[nodiscard]] bool RectIs(const SRect16& r, std::uint8_t value) const
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) != value) return false;
        return true;
    }
    [[nodiscard]] std::vector<std::uint8_t> Pixels() const
    {
        std::vector<std::uint8_t> all;
        for (int y = 0; y < Device().Height(); ++y)
            for (int x = 0; x < Device().Width(); ++x) all.push_back(At(x, y));
        return all;
    }
};

class CLCDTestPort {
public:
    CLCDTestPort(int width, int height)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u),
          device(width, height, pixels.data()), port(device, LCDPalette(), fonts.font14pl)
    {}

    [[nodiscard]] SColorARGB At(int x, int y) const
    {
        SColorARGB c;
        std::memcpy(&c, device.PixelAddress(x, y), sizeof c);
        return c;
    }
    [[nodiscard]] bool Is(int x, int y, int index) const { return At(x, y) == LCDIndexColor(index); }
    [[nodiscard]] bool Untouched(int x, int y) const { return !At(x, y).IsPainted(); }

    SLCDFonts fonts;
    std::vector<std::uint32_t> pixels;
    CHMIGraphDevice32 device;
    CLCDGraphPort port;
};

} // namespace test
