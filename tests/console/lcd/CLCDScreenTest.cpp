/*
 * Tests CLCDScreen: a screen record written with the layout builder, shown by changing the group's
 * screen, and its handling of keys. The fixture installs a recording HMI manager and a user
 * parameter store whose only non-zero value is the home preference. It puts back the toolkit's
 * manager and clears the store on teardown. The title server is a member, so the title-pane test
 * can read what an activated screen posts to it.
 */
#include "console/lcd/CLCDScreen.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIManager.h"
#include "console/lcd/CLCDScrTitle.h"
#include "console/params/CPrmRW.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr const SHMIDrawScript* kNoScript = nullptr;

// A user store whose only value is the home-screen preference.
class CHomeStore : public CPrmRW {
public:
    std::int32_t home = 0;
    // Every other address reads 0, so only `home` can change what the screen does.
    std::int32_t Get(prm::Address address) override { return address == CLCDScreen::kHomeScreenAddress ? home : 0; }
};

class LCDScreenTest : public test::CLCDTest {
protected:
    LCDScreenTest()
    {
        SetCurrentHMIManager(&manager);
        SetUsrPrmRW(&users);
    }
    ~LCDScreenTest() override
    {
        SetUsrPrmRW(nullptr);
        // Puts back the toolkit's own manager instead of leaving the fixture's recorder installed.
        SetCurrentHMIManager(&toolkit->manager);
    }
    // A screen titled `title` with the screen key `key` (none: -1).
    void Write(CHMILayout& layout, const char* title, std::int16_t key)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDScreen>(title, kNoScript);
        // A negative key writes no SetScreenKeyCmd, and the screen keeps -1, as the first test
        // checks.
        if (key >= 0) {
            b.Add<SetScreenKeyCmd>(key);
        }
        b.End();
        b.BuildInto(layout);
    }
    CLCDScreen* Show(const CHMILayout& layout)
    {
        // Returns the current LCD screen, which is null if the change did not take effect.
        EXPECT_TRUE(Group().ChangeScreen(&layout));
        return GetCurrentLCDScreen();
    }

    test::CRecManager manager;
    CHomeStore users;
    CLCDScrTitleServer titles;
    CHMILayout first;
    CHMILayout second;
};

TEST_F(LCDScreenTest, RecordIsTitleAndScriptAndTheScreenFillsTheScreenArea)
{
    Write(first, "METER", -1);
    // Element word, title word, script word, end word.
    EXPECT_EQ(first.Bytes().size(), 16u);
    CLCDScreen* screen = Show(first);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetRect(), (SRect16{1, 46, 721, 427}));
    EXPECT_EQ(screen->GetLayer(), 700);
    EXPECT_STREQ(screen->GetTitle(), "METER");
    EXPECT_EQ(screen->GetScreenKey(), -1);
    EXPECT_EQ(screen->GetHomeOnExit(), 1);
    EXPECT_EQ(screen->GetBackScreen(), nullptr);
}

TEST_F(LCDScreenTest, ScreenKeyAgainLeadsHomeByThePreference)
{
    Write(first, "PATCH", 260);
    CLCDScreen* screen = Show(first);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetScreenKey(), 260);
    // With the preference at 0, the screen's own key is handled and records 0x101. Key 1923,
    // pressed after the preference becomes 1, records 0x100. Key 261 is not handled and records
    // nothing.
    EXPECT_TRUE(screen->OnKeyDown(260));
    users.home = 1;
    EXPECT_TRUE(screen->OnKeyDown(1923));
    EXPECT_FALSE(screen->OnKeyDown(261));
    EXPECT_EQ(manager.downs, (std::vector<std::int32_t>{0x101, 0x100}));
}

TEST_F(LCDScreenTest, ExitShowsTheBackScreenWhenThereIsOne)
{
    Write(first, "A", -1);
    Write(second, "B", -1);
    CLCDScreen* screen = Show(first);
    ASSERT_NE(screen, nullptr);
    screen->SetBackScreen(&second);
    EXPECT_TRUE(screen->OnKeyDown(1923));
    // With a back screen set, EXIT records no key with the manager; the screen is switched
    // instead, and that only shows after ticks.
    EXPECT_TRUE(manager.downs.empty());
    Ticks(2);
    ASSERT_NE(GetCurrentLCDScreen(), nullptr);
    EXPECT_STREQ(GetCurrentLCDScreen()->GetTitle(), "B");
    // Without the home flag EXIT is not the screen's.
    GetCurrentLCDScreen()->SetHomeOnExit(0);
    EXPECT_FALSE(GetCurrentLCDScreen()->OnKeyDown(1923));
}

TEST_F(LCDScreenTest, ActivationShowsTheTitleOnTheNextTick)
{
    CHMILayout frame;
    CHMILayoutBuilder b;
    b.Add<CLCDWindow>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{45}, nullptr, kNoScript)
        .Children()
        .Add<CLCDPaneScrTitle>(std::int16_t{5}, std::int16_t{10})
        .End()
        .End();
    b.BuildInto(frame);
    // The carriage return splits the title into two lines.
    Write(first, "SCENE\rMEMORY", -1);
    ASSERT_NE(Show(first), nullptr);
    // The title pane opens after the screen (a screen change closes other temporary windows).
    ASSERT_NE(OpenWindowFromStream(&frame), nullptr);
    EXPECT_EQ(titles.Count(), 1);
    // The title is only posted to the pane on a later tick, so it takes ticks before it can be
    // read.
    Ticks(3);
    EXPECT_EQ(titles.GetTitle(), "SCENE\rMEMORY");
    // Title text in colour 15 somewhere inside the 114 x 24 pane.
    bool inked = false;
    // Stops at the first pixel in colour 15 inside the pane's area.
    for (int y = 10; y < 34 && !inked; ++y) {
        for (int x = 5; x < 119 && !inked; ++x) {
            inked = PixelIs(x, y, 15);
        }
    }
    EXPECT_TRUE(inked);
    // A null title reads back as an empty string.
    titles.SetTitle(nullptr);
    EXPECT_EQ(titles.GetTitle(), "");
}

} // namespace
