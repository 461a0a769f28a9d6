/*
 * Draws meter panes inside a test window and checks both their reported state and the real pixels
 * on the device. Each pane listens to one meter slot from the shared meter fixture. MeterTicks
 * advances the meters and Ticks lets the window redraw, so a level change is seen only after a
 * meter tick followed by a UI tick. Pixels are read back as ARGB and compared with 5-6-5 colours
 * from the meter graphics.
 */
#include "console/meter/CLCDPaneLvMeter.h"

#include "MeterTestSupport.h"
#include "console/meter/CLevelMeterGraphics.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr prm::Address kPeakHold = CLevelMeterManager::kPeakHoldAddress;

// Combines the LCD widget fixture, which owns the window and device, with the meter fixture, which
// owns the meter manager and slots.
class MeterPaneTest : public test::CLCDWidgetTest, public test::CMeterFixture {
protected:
    template <class T>
    T* OpenPane(std::int16_t slot)
    {
        (void)Open([slot](CHMILayoutBuilder& b) { b.Add<T>(std::int16_t{kPaneX}, std::int16_t{kPaneY}, slot); });
        // The layout holds a single pane, so the head of the child list is the one just added. A
        // failed open or a wrong type yields null.
        return window != nullptr ? dynamic_cast<T*>(window->GetChildren().Head()) : nullptr;
    }
    // Whether a pane pixel shows the 5-6-5 colour.
    [[nodiscard]] bool Is565(int x, int y, std::uint16_t pixel) const
    {
        SColorARGB c;
        std::memcpy(&c, device.PixelAddress(kWindowAt.x + kPaneX + x, kWindowAt.y + kPaneY + y), sizeof c);
        // Each 5-6-5 channel is widened by a plain multiply. For 0xFE85 the expected colour is red
        // 31 * 8 = 248, green 52 * 4 = 208 and blue 5 * 8 = 40.
        return c == SColorARGB::Opaque(static_cast<std::uint8_t>((pixel >> 11) * 8),
                                       static_cast<std::uint8_t>(((pixel >> 5) & 0x3F) * 4),
                                       static_cast<std::uint8_t>((pixel & 0x1F) * 8));
    }
    // A level shown at the next manager tick, the pane told and drawn.
    void Show(std::int32_t slot, std::int32_t level)
    {
        Meter(slot).SetLevel(level);
        // The meter tick must come first so that the pane already has the new level when the UI
        // tick draws it.
        MeterTicks(1);
        Ticks(1);
    }

    static constexpr std::int16_t kPaneX = 10;
    static constexpr std::int16_t kPaneY = 5;
    CLevelMeterGraphics graphics;
};

TEST_F(MeterPaneTest, SmallBarLightsRowsByItsLaw)
{
    auto* pane = OpenPane<CLCDPaneLvMeterVS>(18);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetRect().Width(), 11);
    EXPECT_EQ(pane->GetRect().Height(), 49);
    EXPECT_TRUE(Meter(18).IsActive());
    Ticks(1);
    Show(18, 20481);
    // Level 20481 lights 19 of the 37 bar rows.
    EXPECT_EQ(pane->GetDrawnRows(), 19);
    // Bar origin (2, 10): row 37 - 19 = 18 is the first lit one.
    EXPECT_TRUE(Is565(3, 10 + 18, 0xFE85));
    EXPECT_TRUE(Is565(3, 10 + 17, 0x3141));
    Show(18, 32769);
    EXPECT_EQ(pane->GetDrawnRows(), 37);
    EXPECT_TRUE(Is565(3, 10, 0xE0E7));
    // Resetting all kinds drops the bar to zero rows, and the bottom row then shows the unlit
    // colour.
    manager.ResetKinds(CLevelMeterManager::kAllKinds);
    MeterTicks(1);
    Ticks(1);
    EXPECT_EQ(pane->GetDrawnRows(), 0);
    EXPECT_TRUE(Is565(3, 10 + 36, 0x0102));
}

TEST_F(MeterPaneTest, HeldPeakIsOneRowOfTheLowerImage)
{
    SetSys(kPeakHold, 1);
    auto* pane = OpenPane<CLCDPaneLvMeterVLF_L>(1);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetRect().Width(), 13);
    EXPECT_EQ(pane->GetRect().Height(), 319);
    Ticks(1);
    Show(1, 16385); // -24 dB
    EXPECT_EQ(pane->GetDrawnPeakRows(), 101);
    // Three meter ticks let the bar fall, while the held peak stays at 101 rows.
    MeterTicks(3); // the bar falls below the held peak
    Ticks(1);
    EXPECT_LT(pane->GetDrawnRows(), 101);
    EXPECT_EQ(pane->GetDrawnPeakRows(), 101);
    // Bar origin (2, 16): row 301 - 101 = 200 is the peak row.
    EXPECT_TRUE(Is565(3, 16 + 200, 0x04C8));
    EXPECT_TRUE(Is565(3, 16 + 199, 0x0102));
}

TEST_F(MeterPaneTest, OverMarkFollowsTheMeter)
{
    auto* pane = OpenPane<CLCDPaneLvMeterVSF>(20);
    ASSERT_NE(pane, nullptr);
    Ticks(1);
    // Before any level arrives, the over mark shows its unlit colour.
    EXPECT_TRUE(Is565(3, 2, 0x3021)); // over mark rows of the upper image
    Show(20, 32769);
    EXPECT_TRUE(pane->GetDrawnOver());
    EXPECT_TRUE(Is565(3, 2, 0xE0E7));
    // Clearing peaks turns the over mark off after the next meter tick and UI tick.
    manager.ClearPeaks();
    MeterTicks(1);
    Ticks(1);
    EXPECT_FALSE(pane->GetDrawnOver());
}

TEST_F(MeterPaneTest, BroadcastBarsAreFullFromMinusSix)
{
    auto* bbc = OpenPane<CLCDPaneLvMeterVLF_BBC_R>(2);
    ASSERT_NE(bbc, nullptr);
    // Level 28673 fills all 301 rows of the broadcast bar.
    Show(2, 28673);
    EXPECT_EQ(bbc->GetDrawnRows(), 301);
    EXPECT_EQ(bbc->GetRect().Width(), 14);
}

TEST_F(MeterPaneTest, GainReductionHangsFromTheTop)
{
    auto* pane = OpenPane<CLCDPaneLvMeterGrVSF>(80);
    ASSERT_NE(pane, nullptr);
    Ticks(1);
    // A gain reduction meter rests at full scale. After the first meter tick the pane therefore
    // counts 37 rows, and the sample rows show the unlit colour.
    MeterTicks(1);
    Ticks(1);
    EXPECT_EQ(pane->GetDrawnRows(), 37);
    for (int y : {2, 20, 38}) EXPECT_TRUE(Is565(4, y, 0x3021)) << y;
    // At level 0 the pane counts zero rows, yet the sample rows show their lit colours from top to
    // bottom.
    Meter(80).SetLevel(0);
    MeterTicks(1);
    Ticks(1);
    EXPECT_EQ(pane->GetDrawnRows(), 0);
    EXPECT_TRUE(Is565(4, 2, 0xEACB));
    EXPECT_TRUE(Is565(4, 20, 0xE0E7));
    EXPECT_TRUE(Is565(4, 38, 0x9884));
}

TEST_F(MeterPaneTest, LampStates)
{
    // LevelToState splits levels into four states: 0, then 1 to 20480, then 20481 to 32768, then
    // 32769 and above.
    const struct {
        std::uint16_t level;
        int state;
    } cases[] = {{0, 0}, {1, 1}, {20480, 1}, {20481, 2}, {32768, 2}, {32769, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(CLCDPaneLevelIndi::LevelToState(c.level), c.state);
    }
    (void)Open([](CHMILayoutBuilder& b) { b.Add<CLCDPaneLevelIndi>(std::int16_t{kPaneX}, std::int16_t{kPaneY}); });
    auto* lamp = dynamic_cast<CLCDPaneLevelIndi*>(window->GetChildren().Head());
    ASSERT_NE(lamp, nullptr);
    // A lamp built without a slot has no meter until SetSlot binds one and activates it.
    EXPECT_EQ(lamp->GetListener().GetMeter(), nullptr);
    lamp->SetSlot(22);
    EXPECT_TRUE(Meter(22).IsActive());
    Show(22, 20481);
    EXPECT_EQ(lamp->GetState(), 2);
    Show(22, 32769);
    EXPECT_EQ(lamp->GetState(), 3);
}

TEST_F(MeterPaneTest, ClosingThePaneTakesItsSlotOutOfTheRequest)
{
    ASSERT_NE(OpenPane<CLCDPaneClipIndi1>(23), nullptr);
    EXPECT_TRUE(Meter(23).IsActive());
    (void)Group().CloseLayerRange(-1, -1);
    Ticks(1);
    EXPECT_FALSE(Meter(23).IsActive());
}

TEST_F(MeterPaneTest, CodeBuiltSmallMeter)
{
    ASSERT_NE(Open([](CHMILayoutBuilder&) {}), nullptr);
    auto* pane = new CLCDPaneLvMeterVSF(window, PackPoint16(40, 20), 19); // owned by the window
    EXPECT_EQ(pane->GetRect().left, 40);
    EXPECT_EQ(pane->GetRect().top, 20);
    // The constructor binds the pane to slot 19 directly, without a layout record.
    EXPECT_EQ(pane->GetListener().GetMeter(), &Meter(19));
}

TEST_F(MeterPaneTest, ALevelChangeRedrawsOnlyTheChangedRows)
{
    auto* pane = OpenPane<CLCDPaneLvMeterVS>(18);
    ASSERT_NE(pane, nullptr);
    Ticks(1);
    Show(18, 20481); // 19 rows
    // A mark on a bar row far from the change and one on the over mark.
    const SColorARGB mark = SColorARGB::Opaque(1, 2, 3);
    auto put = [&](int x, int y) {
        std::memcpy(device.PixelAddress(kWindowAt.x + kPaneX + x, kWindowAt.y + kPaneY + y), &mark, sizeof mark);
    };
    auto isMark = [&](int x, int y) {
        SColorARGB c;
        std::memcpy(&c, device.PixelAddress(kWindowAt.x + kPaneX + x, kWindowAt.y + kPaneY + y), sizeof c);
        return c == mark;
    };
    put(3, 10 + 2);
    put(3, 10 + 35);
    put(3, 2);
    // With the bar origin at row 10, a bar of 20 lit rows starts at row 37 - 20 = 17. That is one
    // row above the 19-row start at 18.
    Meter(18).SetLevel(21505); // 20 rows: only row 17 changes
    MeterTicks(1);
    Ticks(1);
    EXPECT_EQ(pane->GetDrawnRows(), 20);
    EXPECT_TRUE(Is565(3, 10 + 17, 0xFE85));
    // All three planted marks must survive, so the redraw touched only the changed row and left
    // the over mark alone.
    EXPECT_TRUE(isMark(3, 10 + 2));
    EXPECT_TRUE(isMark(3, 10 + 35));
    EXPECT_TRUE(isMark(3, 2));
}

} // namespace
