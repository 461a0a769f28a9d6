// The help windows opened as a person does: the panel's HELP key, the list,
// OPEN and CLOSE, through the application's bridge.

#include "console/screens/help/HelpScreens.h"

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/screens/help/CHelpPaneHelpBrowser.h"
#include "console/screens/help/CHelpTopics.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int32_t kHostHelp = 0x1100;
constexpr std::int32_t kHostOpen = 0x0300;  // soft key 0
constexpr std::int32_t kHostClose = 0x0307; // soft key 7
constexpr int kMeters = 19;                 // topic 20

class HelpScreensTest : public test::EmuScreenFixture {
protected:
    [[nodiscard]] CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    [[nodiscard]] std::string FrontTitle()
    {
        CHMIWindow* w = Front();
        return w != nullptr && w->GetTitle() != nullptr ? w->GetTitle() : "";
    }
    [[nodiscard]] static CHelpScreens& Screens() { return *CHelpScreens::Get(); }
    template <class T>
    [[nodiscard]] T* One(CHMIWindow* window)
    {
        const auto found = test::PanesOf<T>(window);
        return found.size() == 1 ? found[0] : nullptr;
    }
    // HELP, then topic 20 selected in the list.
    CHelpCrsScrollListV* OpenContentsAtMeters()
    {
        Press(kHostHelp);
        if (FrontTitle() != "HELP CONTENTS") return nullptr;
        auto* list = One<CHelpCrsScrollListV>(Front());
        if (list == nullptr) return nullptr;
        (void)list->GetScrollList().Select(kMeters);
        list->GetScrollList().Update();
        Ticks(3);
        return list;
    }
};

TEST_F(HelpScreensTest, HelpOpensTheContentsWithTheTopicsAndHelpAgainClosesThem)
{
    ASSERT_NE(CHelpScreens::Get(), nullptr);
    Press(kHostHelp);
    ASSERT_EQ(FrontTitle(), "HELP CONTENTS");
    auto* list = One<CHelpCrsScrollListV>(Front());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetScrollList().GetCount(), kHelpTopicCount);
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), help::kListRows);
    EXPECT_EQ(list->GetScrollList().GetSelected(), 0);
    EXPECT_EQ(list->GetLevel(), 0);
    EXPECT_EQ(list->GetPath(), "HELP");
    EXPECT_NE(One<CHelpPaneScrollFrame>(Front()), nullptr);
    auto* meters = dynamic_cast<CHelpDTreeContents*>(list->GetTree()->GetChild(kMeters));
    ASSERT_NE(meters, nullptr);
    EXPECT_STREQ(meters->GetText(), "METERS");
    EXPECT_EQ(meters->GetValue(), 0x0100);

    Press(kHostHelp);
    EXPECT_EQ(Screens().Contents().FindOpen(), nullptr);
    EXPECT_NE(FrontTitle(), "HELP CONTENTS");
}

TEST_F(HelpScreensTest, OpenShowsTheChosenPageAndCloseReturnsToTheSameTopic)
{
    CHelpCrsScrollListV* list = OpenContentsAtMeters();
    ASSERT_NE(list, nullptr);
    Press(kHostOpen);
    ASSERT_EQ(FrontTitle(), "HELP");
    auto* browser = One<CHelpPaneHelpBrowser>(Front());
    ASSERT_NE(browser, nullptr);
    EXPECT_GT(browser->GetPageHeight(), 0);
    EXPECT_EQ(browser->GetList().GetVisibleRows(), (browser->Height() - 2) / 10);
    // The page starts with its h1 band: colour 3 right below the pane's top line.
    const SRect16 r = browser->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(r.left + 2, r.top + 3, 3));
    EXPECT_TRUE(LcdPixelIs(r.right - 10, r.top + 3, 3));

    Press(kHostClose);
    EXPECT_EQ(Screens().Browser().FindOpen(), nullptr);
    ASSERT_EQ(FrontTitle(), "HELP CONTENTS");
    EXPECT_EQ(list->GetScrollList().GetSelected(), kMeters);
}

TEST_F(HelpScreensTest, HelpWhileAPageShowsClosesBothWindows)
{
    ASSERT_NE(OpenContentsAtMeters(), nullptr);
    Press(kHostOpen);
    ASSERT_EQ(FrontTitle(), "HELP");
    Press(kHostHelp);
    EXPECT_EQ(Screens().Browser().FindOpen(), nullptr);
    EXPECT_EQ(Screens().Contents().FindOpen(), nullptr);
    // Nothing open: the next HELP opens the contents again.
    Press(kHostHelp);
    EXPECT_EQ(FrontTitle(), "HELP CONTENTS");
}

TEST_F(HelpScreensTest, KeyBackAtTheTopLevelIsTheListsOwn)
{
    CHelpCrsScrollListV* list = OpenContentsAtMeters();
    ASSERT_NE(list, nullptr);
    (void)list->OnCursorKey(help::kKeyBack);
    EXPECT_EQ(list->GetLevel(), 0);
    EXPECT_EQ(list->GetScrollList().GetSelected(), kMeters);
    EXPECT_EQ(FrontTitle(), "HELP CONTENTS");
    // ENTER opens the page as OPEN does.
    EXPECT_TRUE(list->OnCursorKey(help::kKeyEnter));
    Ticks(3);
    EXPECT_EQ(FrontTitle(), "HELP");
}

} // namespace
