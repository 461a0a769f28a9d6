// What the main window is asked to draw while the application idles offline:
// nothing but the console clock, once a second; a meter level that moves
// draws its meter.

#include "AppTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "app/devices/CEmuGraphDevice.h"
#include "console/surface/CLCDFramePanes.h"
#include "framework/LPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Long enough for every blink (275 ms, 400 ms) and the LCD hand-over (32 ms) to come round.
constexpr int kIdleTicks = 200;

class IdleTickTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        Launch();
        ASSERT_NE(CEmuGraphDeviceLCD::Get(), nullptr);
        ASSERT_NE(CEmuGraphDeviceLCD::Get()->GetPane(), nullptr);
        // Start-up, the first screen and the first meter requests settle.
        for (int i = 0; i < 300; ++i) Tick();
        View()->PaintPending();
        View()->ClearDisplayRequests();
    }

    // An LCD rect (right and bottom exclusive) in the main window's coordinates.
    platform::IntRect InWindow(SRect16 lcd) const
    {
        const LRect pane = CEmuGraphDeviceLCD::Get()->GetPane()->GetRootRect();
        return {pane.left + lcd.left, pane.top + lcd.top, lcd.right - lcd.left, lcd.bottom - lcd.top};
    }

    // Every rect asked for during `ticks` ticks.
    std::vector<platform::IntRect> Requests(int ticks)
    {
        std::vector<platform::IntRect> asked;
        for (int i = 0; i < ticks; ++i) {
            Tick();
            const auto& requests = View()->DisplayRequests();
            asked.insert(asked.end(), requests.begin(), requests.end());
            View()->PaintPending();
            View()->ClearDisplayRequests();
        }
        return asked;
    }

    static bool Inside(const platform::IntRect& inner, const platform::IntRect& outer)
    {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
            && inner.y + inner.height <= outer.y + outer.height;
    }
    static std::string Text(const platform::IntRect& r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x"
            + std::to_string(r.height);
    }
};

// The clock pane of the top bar (its window at (1, 1), the pane at (479, 7)).
constexpr SRect16 kClock{480, 8, 480 + CLCDPaneCurTime::kWidth, 8 + CLCDPaneCurTime::kHeight};

TEST_F(IdleTickTest, AnIdleTickAsksForNothingButTheClock)
{
    const platform::IntRect clock = InWindow(kClock);
    for (const platform::IntRect& r : Requests(kIdleTicks)) {
        EXPECT_TRUE(Inside(r, clock)) << Text(r);
    }
}

TEST_F(IdleTickTest, AMeterThatMovesIsDrawnAgain)
{
    ASSERT_TRUE(EmuIsLevelMeterOn());
    // MAIN L, slot 1: the meter column at (722, 46), its bar at (16, 31) inside.
    const platform::IntRect column = InWindow({722, 46, 799, 427});
    const platform::IntRect clock = InWindow(kClock);
    EmuMeterData(1 << 8 | 0x7F);
    const std::vector<platform::IntRect> asked = Requests(10);
    bool meterDrawn = false;
    for (const platform::IntRect& r : asked) {
        EXPECT_TRUE(Inside(r, column) || Inside(r, clock)) << Text(r);
        meterDrawn = meterDrawn || Inside(r, column);
    }
    EXPECT_TRUE(meterDrawn);
}

} // namespace
