// What the LCD device hands to its display: the areas that changed since the
// last hand-over, as few rects as cover them without taking in the screen
// between them.

#include "console/lcd/CLCDGraphDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps every rect the device hands over, in order, so tests can compare the whole list.
class RecordingDisplay : public CLCDDisplaySink {
public:
    void ShowRect(const SRect16& rect) override { shown.push_back(rect); }
    std::vector<SRect16> shown;
};

class LcdDeviceTest : public testing::Test {
protected:
    // The first OnPeriodical hands over the initial clear; emptying the record afterwards lets
    // each test see only its own changes.
    LcdDeviceTest()
    {
        device.SetDisplay(&display);
        device.OnPeriodical(); // the first clear
        display.shown.clear();
    }
    // Right and bottom exclusive, as the display gets them.
    void Mark(const SRect16& r) { device.MarkDirty(r.left, r.top, r.right - 1, r.bottom - 1); }
    // Sums width times height of every handed rect, so a covered area can be checked apart from
    // how it was split.
    [[nodiscard]] int ShownArea() const
    {
        int area = 0;
        for (const SRect16& r : display.shown) area += r.Width() * r.Height();
        return area;
    }

    CHMIPeriodicalService service;
    CLCDGraphDevice device{&service};
    RecordingDisplay display;
};

TEST_F(LcdDeviceTest, ChangesApartAreHandedOnApart)
{
    Mark({10, 20, 30, 25});
    Mark({700, 400, 720, 410});
    // Two far-apart rects arrive as two, in the order marked; the second OnPeriodical adds nothing
    // because nothing changed.
    device.OnPeriodical();
    EXPECT_EQ(display.shown, (std::vector<SRect16>{{10, 20, 30, 25}, {700, 400, 720, 410}}));
    EXPECT_FALSE(device.IsDirty());
    device.OnPeriodical();
    EXPECT_EQ(display.shown.size(), 2u);
}

TEST_F(LcdDeviceTest, ChangesThatMakeOneRectAreJoined)
{
    struct Case {
        const char* what;
        std::vector<SRect16> marked;
        SRect16 shown;
    };
    // The cut case shows the screen ends at 800 by 480; in the third-rect case the first two rects
    // lie apart until the third bridges them.
    const Case cases[] = {
        {"a fill line by line", {{50, 60, 90, 61}, {50, 61, 90, 62}, {50, 62, 90, 63}}, {50, 60, 90, 63}},
        {"glyphs side by side", {{100, 8, 106, 20}, {106, 8, 112, 20}, {112, 8, 118, 20}}, {100, 8, 118, 20}},
        {"a rect inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {0, 0, 100, 100}},
        {"a rect around another", {{10, 10, 20, 20}, {0, 0, 100, 100}}, {0, 0, 100, 100}},
        {"two joined rects join a third", {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}}, {0, 0, 30, 10}},
        {"cut to the screen", {{790, 470, 900, 900}}, {790, 470, 800, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display.shown.clear();
        for (const SRect16& r : c.marked) Mark(r);
        device.OnPeriodical();
        EXPECT_EQ(display.shown, (std::vector<SRect16>{c.shown}));
    }
}

TEST_F(LcdDeviceTest, TooManyRectsBecomeTheirBoundingRect)
{
    // Marks kMaxDirtyRects + 1 small rects 40 pixels apart, one more than the device keeps apart.
    for (int n = 0; n <= static_cast<int>(CLCDGraphDevice::kMaxDirtyRects); ++n) {
        const auto x = static_cast<std::int16_t>(n * 40);
        Mark({x, 100, static_cast<std::int16_t>(x + 2), 102});
    }
    device.OnPeriodical();
    // The bounding rect ends 2 pixels past the last rect's x, kMaxDirtyRects * 40.
    const auto lastX = static_cast<std::int16_t>(CLCDGraphDevice::kMaxDirtyRects * 40 + 2);
    EXPECT_EQ(display.shown, (std::vector<SRect16>{{0, 100, lastX, 102}}));
}

// Rects kept before the dirty rect was emptied by someone else are not shown.
TEST_F(LcdDeviceTest, AResetDirtyRectForgetsTheKeptRects)
{
    // Rects marked before ResetDirtyRect are dropped, so only the later 10x10 rect, area 100, is
    // handed over.
    Mark({0, 0, 400, 240});
    device.ResetDirtyRect();
    Mark({500, 300, 510, 310});
    device.OnPeriodical();
    EXPECT_EQ(display.shown, (std::vector<SRect16>{{500, 300, 510, 310}}));
    EXPECT_EQ(ShownArea(), 100);
}

} // namespace
