#include "app/devices/CEmuGraphDevice.h"

#include "console/hmi/CHMIGraphDevice.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/runtime/CHMIPeriodical.h"
#include "framework/LPane.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingPane : public LPane {
public:
    RecordingPane() : LPane(nullptr, LRect{0, 0, 800, 480}) {}
    void DrawRect(const LRect& rect, bool viaParent) override
    {
        drawn.push_back(rect);
        viaParents.push_back(viaParent);
    }
    std::vector<LRect> drawn;
    std::vector<bool> viaParents;
};

class EmuLcdTest : public ::testing::Test {
protected:
    // 32 ms at 10 ms per console tick: the device hands over on the fourth.
    void TickDevice()
    {
        for (int i = 0; i < 4; ++i) m_service.TickAll();
    }
    void Paint(int x, int y, std::uint32_t colour) { ColorToARGBBytes(m_device.PixelAddress(x, y), colour); }
    std::uint32_t Shown(int x, int y) { return m_emu.GetImage().GetPixel(x, y); }

    CHMIPeriodicalService m_service;
    CLCDGraphDevice m_device{&m_service};
    CEmuGraphDeviceLCD m_emu{m_device};
};

TEST(EmuPixel, ConsoleBytesBecomePremultipliedWords)
{
    struct Case {
        std::uint8_t bytes[4];
        std::uint32_t word;
    };
    const Case cases[] = {
        {{0xFF, 0x12, 0x34, 0x56}, 0xFF123456u}, // opaque 0x00123456
        {{0x00, 0xFF, 0xFF, 0xFF}, 0x00000000u}, // the console's -1: fully transparent
        {{0x00, 0x12, 0x34, 0x56}, 0x00000000u}, // any alpha 0
        {{0x80, 0xFF, 0x80, 0x00}, 0x80804000u}, // half alpha premultiplies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(EmuPixelToDesktop(c.bytes), c.word);
    }
}

TEST_F(EmuLcdTest, GlobalDeviceIs800By480AndBecomesTheDisplay)
{
    EXPECT_EQ(CEmuGraphDeviceLCD::Get(), &m_emu);
    EXPECT_EQ(m_emu.GetWidth(), 800);
    EXPECT_EQ(m_emu.GetHeight(), 480);
    EXPECT_EQ(m_emu.GetRowBytes(), 3200);
    EXPECT_EQ(m_emu.GetImage().GetNumber(), -1);
}

TEST_F(EmuLcdTest, AttachMakesTheImageFromTheWholeFrameBuffer)
{
    Paint(799, 479, 0xFF000000u); // transparent corner
    RecordingPane pane;
    ASSERT_TRUE(m_emu.Attach(&pane));
    EXPECT_EQ(m_emu.GetPane(), &pane);
    EXPECT_EQ(m_emu.GetImage().GetWidth(), 800);
    EXPECT_EQ(m_emu.GetImage().GetHeight(), 480);
    EXPECT_EQ(Shown(0, 0), 0xFF000000u | CLCDGDeviceBase::kClearColour);
    EXPECT_EQ(Shown(799, 479), 0u);
}

TEST_F(EmuLcdTest, OnlyTheDirtyRectangleIsConvertedAndRedrawn)
{
    RecordingPane pane;
    ASSERT_TRUE(m_emu.Attach(&pane));
    TickDevice(); // the device's first clear: the whole screen
    ASSERT_EQ(pane.drawn.size(), 1u);
    EXPECT_EQ(pane.drawn[0], (LRect{0, 0, 800, 480}));
    pane.drawn.clear();
    Paint(10, 20, 0x00FF0000u);
    Paint(12, 21, 0x000000FFu);
    m_device.MarkDirty(10, 20, 12, 21);
    Paint(100, 100, 0x0000FF00u); // drawn behind the device's back: not reported

    EXPECT_EQ(Shown(10, 20), 0xFF000000u | CLCDGDeviceBase::kClearColour); // not before the hand-over
    TickDevice();
    ASSERT_EQ(pane.drawn.size(), 1u);
    EXPECT_EQ(pane.drawn[0], (LRect{10, 20, 13, 22}));
    EXPECT_FALSE(pane.viaParents[0]);
    EXPECT_EQ(Shown(10, 20), 0xFFFF0000u);
    EXPECT_EQ(Shown(12, 21), 0xFF0000FFu);
    EXPECT_EQ(Shown(100, 100), 0xFF000000u | CLCDGDeviceBase::kClearColour);
    EXPECT_FALSE(m_device.IsDirty());

    TickDevice(); // nothing new: no redraw
    EXPECT_EQ(pane.drawn.size(), 1u);
}

TEST_F(EmuLcdTest, RectanglesWithoutAPaneAreDroppedAndDetachStopsTheHandOver)
{
    Paint(0, 0, 0x00FFFFFFu);
    m_device.MarkDirty(0, 0, 0, 0);
    TickDevice();
    EXPECT_FALSE(m_device.IsDirty());

    RecordingPane pane;
    RecordingPane other;
    ASSERT_TRUE(m_emu.Attach(&pane));
    EXPECT_EQ(Shown(0, 0), 0xFFFFFFFFu); // the attach shows what was drawn before
    m_emu.Detach(&other);
    EXPECT_EQ(m_emu.GetPane(), &pane);
    m_emu.Detach(&pane);
    EXPECT_EQ(m_emu.GetPane(), nullptr);
    m_device.MarkDirty(0, 0, 5, 5);
    TickDevice();
    EXPECT_TRUE(pane.drawn.empty());
}

TEST_F(EmuLcdTest, RectanglesAtTheEdgesAreCutToTheImage)
{
    RecordingPane pane;
    ASSERT_TRUE(m_emu.Attach(&pane));
    Paint(799, 0, 0x00ABCDEFu);
    m_emu.GetImage().Update({790, -5, 900, 1});
    EXPECT_EQ(Shown(799, 0), 0xFFABCDEFu);
}

} // namespace
