// The help windows opened as a person does: the panel's HELP key, the list,
// OPEN and CLOSE, through the application's bridge.

#include "console/screens/help/HelpScreens.h"

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/screens/help/CHelpPaneHelpBrowser.h"
#include "console/screens/help/CHelpTopics.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/surface/CUILEDManager.h"
#include "console/runtime/CDataStream.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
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

// A topic with no text reference of its own: it names itself.
class CSubTopic : public CDataTree {
public:
    [[nodiscard]] const char* GetText() const override { return "SUBTOPIC"; }
};

// The pixels of a list row drawn on its own into an image of the list's width.
class CRowImage {
public:
    CRowImage(CHelpCrsScrollListV& list, std::int32_t row) : m_image(list.Width(), kRowHeight)
    {
        const SRect16 rect{0, 0, list.Width(), kRowHeight};
        list.DrawRowBackground(m_image, row, rect);
        list.DrawRow(m_image, row, rect);
        m_back = At(list.Width() - 1, kRowHeight - 1);
    }
    // Whether anything but the row's background was drawn in columns left..right.
    [[nodiscard]] bool Inked(int left, int right)
    {
        for (int x = left; x < right; ++x) {
            for (int y = 0; y < kRowHeight; ++y) {
                if (At(x, y) != m_back) return true;
            }
        }
        return false;
    }

private:
    static constexpr int kRowHeight = 20;
    int At(int x, int y) { return *static_cast<const std::uint8_t*>(m_image.Device8().PixelAddress(x, y)); }
    CHMIOffScreen8 m_image;
    int m_back = 0;
};

TEST_F(HelpScreensTest, TheSelectedRowMarksALevelAboveAndTopicsBelow)
{
    CHelpCrsScrollListV* list = OpenContentsAtMeters();
    ASSERT_NE(list, nullptr);
    CDataTree* meters = list->GetTree()->GetChild(kMeters);
    ASSERT_NE(meters, nullptr);
    constexpr int kUpMark = 0;
    constexpr int kDownMark = help::kDownMarkX;
    const int titleEnd = help::kTitleX + 60;
    // A plain topic: only its title, selected or not.
    {
        CRowImage selected(*list, kMeters);
        EXPECT_TRUE(selected.Inked(help::kTitleX, titleEnd));
        EXPECT_FALSE(selected.Inked(kUpMark, help::kTitleX));
        EXPECT_FALSE(selected.Inked(kDownMark, list->Width()));
    }
    // A topic with topics below it shows "[>]" while selected.
    auto sub = std::make_unique<CSubTopic>();
    CDataStreamZero zero;
    (void)sub->ReadFromStream(zero, meters);
    ASSERT_EQ(meters->GetChildCount(), 1);
    {
        CRowImage selected(*list, kMeters);
        EXPECT_TRUE(selected.Inked(kDownMark, list->Width()));
        EXPECT_FALSE(selected.Inked(kUpMark, help::kTitleX));
        CRowImage other(*list, kMeters - 1);
        EXPECT_FALSE(other.Inked(kDownMark, list->Width()));
    }
    // Below the top level the selected row shows "[<]".
    ASSERT_TRUE(list->ActivateRow(kMeters));
    ASSERT_EQ(list->GetLevel(), 1);
    EXPECT_EQ(list->GetPath(), "HELP > METERS");
    {
        CRowImage selected(*list, 0);
        EXPECT_TRUE(selected.Inked(kUpMark, help::kTitleX));
        EXPECT_TRUE(selected.Inked(help::kTitleX, titleEnd));
        EXPECT_FALSE(selected.Inked(kDownMark, list->Width()));
    }
    // Back up: the level remembers its selection.
    EXPECT_TRUE(list->OnCursorKey(help::kKeyBack));
    EXPECT_EQ(list->GetLevel(), 0);
    EXPECT_EQ(list->GetScrollList().GetSelected(), kMeters);
    sub.reset();
    EXPECT_EQ(meters->GetChildCount(), 0);
}

// Ink (colour 0) beside the band colour of an h2 heading outside its band:
// text drawn on the band's colour below the heading. A band fills the page's
// width; a table's rules and an h3 outline never touch a word.
int InkOnBandColourBelowHeadings(CHMIOffScreen8& image, int& firstRow)
{
    constexpr int kBand = 8;
    const int width = image.Device().Width();
    const auto at = [&](int x, int y) {
        return int{*static_cast<const std::uint8_t*>(image.Device8().PixelAddress(x, y))};
    };
    int found = 0;
    firstRow = -1;
    for (int y = 0; y < image.Device().Height(); ++y) {
        if (at(width - 2, y) == kBand) continue;
        for (int x = 1; x + 1 < width; ++x) {
            if (at(x, y) == 0 && (at(x - 1, y) == kBand || at(x + 1, y) == kBand)) {
                firstRow = firstRow < 0 ? y : firstRow;
                ++found;
            }
        }
    }
    return found;
}

// Every page as a person opens it, OPEN on its topic: the text after a heading
// stands on the page's colour; only the heading itself is on its band.
TEST_F(HelpScreensTest, EveryPageDrawsTheTextAfterItsHeadingsOnThePage)
{
    Press(kHostHelp);
    auto* list = One<CHelpCrsScrollListV>(Front());
    ASSERT_NE(list, nullptr);
    for (int topic = 0; topic < kHelpTopicCount; ++topic) {
        SCOPED_TRACE(topic + 1);
        (void)list->GetScrollList().Select(topic);
        list->GetScrollList().Update();
        ASSERT_EQ(list->GetScrollList().GetSelected(), topic);
        Ticks(3);
        Press(kHostOpen);
        ASSERT_EQ(FrontTitle(), "HELP");
        auto* browser = One<CHelpPaneHelpBrowser>(Front());
        ASSERT_NE(browser, nullptr);
        ASSERT_NE(browser->GetImage(), nullptr);
        int row = -1;
        EXPECT_EQ(InkOnBandColourBelowHeadings(*browser->GetImage(), row), 0) << "first at row " << row;
        Press(kHostClose);
        ASSERT_EQ(FrontTitle(), "HELP CONTENTS");
    }
}

// Each open help window holds the window LED 17 once.
TEST_F(HelpScreensTest, TheHelpWindowsHoldLedSeventeenWhileOpen)
{
    const auto led = [this] { return system->GetLEDManager().GetUseCount(help::kWindowLed); };
    EXPECT_EQ(led(), 0);
    ASSERT_NE(OpenContentsAtMeters(), nullptr);
    EXPECT_EQ(led(), 1);
    Press(kHostOpen);
    ASSERT_EQ(FrontTitle(), "HELP");
    EXPECT_EQ(led(), 2);
    Press(kHostClose);
    EXPECT_EQ(led(), 1);
    Press(kHostHelp);
    EXPECT_EQ(led(), 0);
}

// The computer's arrow keys: Up and Down move through the topics, Right
// opens one, and on a page Down and Up scroll it.
TEST_F(HelpScreensTest, ArrowKeysMoveThroughTheTopicsOpenOneAndScrollItsPage)
{
    constexpr std::int32_t kHostUp = 0x0000;
    constexpr std::int32_t kHostDown = 0x0001;
    constexpr std::int32_t kHostRight = 0x0003;
    Press(kHostHelp);
    auto* list = One<CHelpCrsScrollListV>(Front());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetScrollList().GetSelected(), 0);
    Press(kHostDown);
    Press(kHostDown);
    EXPECT_EQ(list->GetScrollList().GetSelected(), 2);
    Press(kHostUp);
    EXPECT_EQ(list->GetScrollList().GetSelected(), 1);
    Press(kHostRight);
    ASSERT_EQ(FrontTitle(), "HELP");
    auto* browser = One<CHelpPaneHelpBrowser>(Front());
    ASSERT_NE(browser, nullptr);
    ASSERT_GT(browser->GetList().GetCount(), browser->GetList().GetVisibleRows());
    Press(kHostDown);
    EXPECT_EQ(browser->GetList().GetFirst(), 1);
    Press(kHostUp);
    EXPECT_EQ(browser->GetList().GetFirst(), 0);
}

} // namespace
