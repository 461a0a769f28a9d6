// Moving pixels already drawn: every pixel whose old and new places lie in
// the device and the clip rect moves, nothing else changes, the rect it
// answers is the one marked dirty, and with a visibility mask a hidden pixel
// read or written stops the whole move.

#include "console/hmi/CHMIGraphPort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kMoveW = 32;
constexpr int kMoveH = 16;

// Pixel memory and device of the 32-bit port, made before the port.
struct SMoveFrame32 {
    SMoveFrame32() { device.SetPixels(memory.data()); }
    std::vector<std::uint32_t> memory = std::vector<std::uint32_t>(kMoveW * kMoveH);
    CHMIGraphDevice32 device{kMoveW, kMoveH, nullptr};
};

class MovePort32 : private SMoveFrame32, public CHMIGraphPort32 {
public:
    MovePort32() : CHMIGraphPort32(device) { SetBounds({0, 0, kMoveW, kMoveH}); }
    [[nodiscard]] SColorARGB ColorOfIndex(int index) const override
    {
        return SColorARGB::Opaque(static_cast<std::uint8_t>(index), 0, 0);
    }
    [[nodiscard]] SColorARGB ColorOf16Bit(std::uint16_t, bool) const override { return {}; }
};

// A 32 x 16 image of either depth in which every pixel differs from the others.
struct SMoveImage {
    explicit SMoveImage(int bits)
    {
        if (bits == 8) {
            port = std::make_unique<CHMIOffScreen8>(kMoveW, kMoveH);
        } else {
            port = std::make_unique<MovePort32>();
        }
        for (int y = 0; y < kMoveH; ++y)
            for (int x = 0; x < kMoveW; ++x) Set(x, y, Original(x, y));
        port->Device().ResetDirtyRect();
    }
    // Any 251 pixels in a row of the image (row after row) differ, in the
    // low byte too: a pixel taken from the wrong place shows.
    [[nodiscard]] static std::uint32_t Original(int x, int y)
    {
        return 0x01020300u + static_cast<std::uint32_t>(y * kMoveW + x) % 251u + 1u;
    }
    [[nodiscard]] std::uint32_t At(int x, int y) const
    {
        const std::uint8_t* p = port->Device().PixelAddress(x, y);
        if (port->Device().BitsPerPixel() == 8) return 0x01020300u + *p;
        std::uint32_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    void Set(int x, int y, std::uint32_t v)
    {
        std::uint8_t* p = port->Device().PixelAddress(x, y);
        if (port->Device().BitsPerPixel() == 8)
            *p = static_cast<std::uint8_t>(v);
        else
            std::memcpy(p, &v, sizeof v);
    }
    std::unique_ptr<CHMIGraphPort> port;
};

struct SMoveCase {
    const char* name;
    SRect16 rect;
    int dx;
    int dy;
    SRect16 clip;
    SPoint16 origin;
    SRect16 moved; // device coordinates; {} when nothing moves
};

constexpr SRect16 kAll{0, 0, kMoveW, kMoveH};

const SMoveCase kMoveCases[] = {
    {"down, overlapping", {2, 1, 20, 9}, 0, 3, kAll, {0, 0}, {2, 4, 20, 12}},
    {"up, overlapping", {2, 4, 20, 12}, 0, -3, kAll, {0, 0}, {2, 1, 20, 9}},
    {"right, overlapping", {1, 2, 20, 6}, 5, 0, kAll, {0, 0}, {6, 2, 25, 6}},
    {"left, overlapping", {6, 2, 25, 6}, -5, 0, kAll, {0, 0}, {1, 2, 20, 6}},
    {"down and left", {10, 0, 30, 8}, -7, 6, kAll, {0, 0}, {3, 6, 23, 14}},
    {"past the device's bottom", {0, 8, 32, 16}, 0, 5, kAll, {0, 0}, {0, 13, 32, 16}},
    {"from above the device", {4, -6, 12, 6}, 0, 4, kAll, {0, 0}, {4, 4, 12, 10}},
    {"in port coordinates", {0, 0, 8, 4}, 0, 2, kAll, {10, 3}, {10, 5, 18, 9}},
    // The clip rect cuts what is read and what is written.
    {"clipped, down", {0, 0, 32, 16}, 0, 4, {4, 2, 20, 12}, {0, 0}, {4, 6, 20, 12}},
    {"clipped, up", {0, 0, 32, 16}, 0, -4, {4, 2, 20, 12}, {0, 0}, {4, 2, 20, 8}},
    {"clipped, right", {0, 3, 32, 9}, 6, 0, {4, 2, 20, 12}, {0, 0}, {10, 3, 20, 9}},
    {"leaving the clip", {4, 2, 10, 6}, 16, 0, {4, 2, 20, 12}, {0, 0}, {}},
    {"nowhere", {4, 2, 10, 6}, 0, 0, {4, 2, 4, 12}, {0, 0}, {}},
};

TEST(PortMoveTest, PixelsMoveInsideTheDeviceAndTheClipAndNothingElseChanges)
{
    for (const int bits : {8, 32}) {
        for (const SMoveCase& c : kMoveCases) {
            SCOPED_TRACE(testing::Message() << bits << "-bit, " << c.name);
            SMoveImage image(bits);
            CHMIGraphPort& port = *image.port;
            port.SetClip(c.clip);
            port.SetOrigin(c.origin.x, c.origin.y);
            const SRect16 moved = port.MovePixels(c.rect, c.dx, c.dy);
            EXPECT_EQ(moved, c.moved);
            if (c.moved.IsEmpty()) {
                EXPECT_FALSE(port.Device().IsDirty());
            } else {
                EXPECT_EQ(port.Device().DirtyRect(), c.moved);
            }
            int wrong = 0;
            for (int y = 0; y < kMoveH; ++y) {
                for (int x = 0; x < kMoveW; ++x) {
                    const bool landed = PtInRect16(c.moved, {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
                    const std::uint32_t expected =
                        landed ? SMoveImage::Original(x - c.dx, y - c.dy) : SMoveImage::Original(x, y);
                    wrong += image.At(x, y) != expected ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// A mask that shows all but one pixel: a move that reads or writes that
// pixel moves nothing; one clear of it moves.
TEST(PortMoveTest, AHiddenPixelReadOrWrittenStopsTheMove)
{
    struct SCase {
        const char* name;
        SPoint16 hidden;
        bool moves;
    };
    const SCase kCases[] = {
        {"hidden where it reads", {9, 2}, false},
        {"hidden where it writes", {9, 12}, false},
        {"hidden at the left edge of what it reads", {8, 5}, false},
        {"hidden just right of it", {24, 5}, true},
        {"hidden just above it", {12, 1}, true},
    };
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SMoveImage image(32);
        CHMIGraphPort& port = *image.port;
        CHMIOffScreen1 shapes(PackPoint16(kMoveW, kMoveH));
        shapes.SetPenColor(1);
        shapes.FillRectXY(0, 0, kMoveW, kMoveH);
        shapes.SetPenColor(0);
        shapes.FillRectXY(c.hidden.x, c.hidden.y, c.hidden.x + 1, c.hidden.y + 1);
        port.CopyVisibilityMask(shapes);
        const SRect16 moved = port.MovePixels({8, 2, 24, 10}, 0, 4);
        EXPECT_EQ(moved, (c.moves ? SRect16{8, 6, 24, 14} : SRect16{}));
        EXPECT_EQ(image.At(10, 13), c.moves ? SMoveImage::Original(10, 9) : SMoveImage::Original(10, 13));
    }
}

TEST(PortMoveTest, AOneBitImageMovesNothing)
{
    CHMIOffScreen1 shapes(PackPoint16(kMoveW, kMoveH));
    shapes.SetPenColor(1);
    shapes.FillRectXY(0, 0, 8, 8);
    shapes.Device().ResetDirtyRect();
    EXPECT_TRUE(shapes.MovePixels({0, 0, 8, 8}, 8, 0).IsEmpty());
    EXPECT_FALSE(shapes.Device1().GetBit(8, 0));
    EXPECT_FALSE(shapes.Device().IsDirty());
}

} // namespace
