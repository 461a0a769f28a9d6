// INITIALIZE in the running application on a real display (run under
// xvfb-run): the SYSTEM key of the Extra Keys window, then F1, opens it over
// the SYSTEM screen; the window is kept as a screenshot in the output folder
// once the LCD of the window shows what the console drew.

#include "LcdWindowTestSupport.h"
#include "app/CEmuConsoleSystem.h"
#include "app/CKQApplication.h"
#include "app/bridge/EmuBridge.h"
#include "console/lcd/CLCDGraphDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kSystemKey = 0x0C08;
constexpr std::int32_t kF1 = 0x0300;

void PressKey(std::int32_t hostKey)
{
    EmuKeyDown(hostKey);
    EmuKeyUp(hostKey);
}

class InitializeWindowTest : public test::LcdWindowFixture {
protected:
    InitializeWindowTest() : LcdWindowFixture("initialize-window-test") {}

    // The console's own pixel of the LCD, as the window shows it.
    std::uint32_t DevicePixel(int x, int y)
    {
        SColorARGB c;
        std::memcpy(&c, m_app->app.GetConsole().GetLcdDevice().PixelAddress(x, y), sizeof c);
        return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
    }
};

TEST_F(InitializeWindowTest, SystemF1ShowsInitializeOnTheLcd)
{
    Launch();
    PressKey(kSystemKey);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "SYSTEM"; })) << test::FrontTitle();
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(7) == "LOCK\rCONSOLE"; }));
    // The soft-key row under F7 and F8, where CANCEL and OK will stand.
    const auto softKeys = [&] {
        std::vector<std::uint32_t> pixels;
        for (int y = 432; y < 472; y += 2) {
            for (int x = 480; x < 630; x += 2) pixels.push_back(DevicePixel(x, y));
        }
        return pixels;
    };
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return ReadWindow() && Lcd(600, 452) == DevicePixel(600, 452); }));
    const std::vector<std::uint32_t> systemKeys = softKeys();
    PressKey(kF1);
    ASSERT_TRUE(test::ProcessEventsUntil(
        [] { return test::FrontTitle() == "INITIALIZE" && test::SoftKeyLabel(7) == "OK"; }))
        << test::FrontTitle();
    // The popup and its soft keys as the console drew them, in the window.
    const int points[][2] = {{260, 290}, {400, 230}, {480, 330}, {520, 452}, {600, 452}};
    const auto shown = [&] {
        if (softKeys() == systemKeys || !ReadWindow()) return false;
        for (const auto& p : points) {
            if (Lcd(p[0], p[1]) != DevicePixel(p[0], p[1])) return false;
        }
        return true;
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("initialize.png");
    Quit();
}

} // namespace
