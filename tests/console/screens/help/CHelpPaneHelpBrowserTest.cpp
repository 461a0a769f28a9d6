/*
 * Lays out help pages in a help browser pane and checks the 8-bit page image, the scroll list and
 * the pane's drawing. HelpBrowserTest makes its mouse current for the whole test, and on teardown
 * clears it and drops any pending page so none is left for the next test. Open sets the page as
 * the pending stream, builds a test window whose only child is the pane, opens it, runs one redraw
 * step and one service tick, then returns the pane. Pixel, FirstOther, CountColour, SPageShot and
 * FirstInkRow read the image; the tests compare page heights with font heights, colours at known
 * places, scroll rows after keys, dial and drag, and what DrawSelf copies.
 */
#include "console/screens/help/CHelpPaneHelpBrowser.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDMouse.h"
#include "console/runtime/CDataStreamText.h"
#include "console/screens/help/CHelpTopics.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The browser as the HELP window places it: 620 by 308 pixels.
constexpr std::int16_t kPaneWidth = 620;
constexpr std::int16_t kPaneHeight = 308;
// The pane's place in its window, used to aim mouse presses at it.
constexpr std::int16_t kPaneX = 20;
constexpr std::int16_t kPaneY = 10;

class HelpBrowserTest : public test::CUITest {
protected:
    // Mouse presses reach the pane only through the current mouse.
    HelpBrowserTest() { SetCurrentMouse(&mouse); }
    ~HelpBrowserTest() override
    {
        SetCurrentMouse(nullptr);
        // Any page an Open left pending is dropped so the next test starts with none.
        DropPendingHtmlStream();
    }

    CHelpPaneHelpBrowser* Open(const char* page)
    {
        SetPendingHtmlStream(std::make_unique<CDataStreamText>(page));
        CHMILayoutBuilder b;
        // A 700 by 400 test window at the origin, with the pane as its only child.
        b.Add<test::CTestWindow>('w', std::int16_t{640}, SRect16{0, 0, 700, 400}).Children();
        b.Add<CHelpPaneHelpBrowser>(kPaneX, kPaneY, kPaneWidth, kPaneHeight);
        b.End().End();
        // Each layout stays in the fixture until the test ends, so the pointer handed to
        // OpenWindow stays valid while several pages are opened in one test.
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        window = OpenWindow(layouts.back().get(), nullptr);
        // A redraw step and one tick run before the caller reads the image.
        group.RedrawStep();
        service.Ticks(1);
        // The pane is the only child, so it is the tail of the window's children; a failed open
        // gives null.
        return window != nullptr ? dynamic_cast<CHelpPaneHelpBrowser*>(window->GetChildren().Tail()) : nullptr;
    }

    // The page image's pixel (the page colour outside the image).
    static int Pixel(CHelpPaneHelpBrowser& browser, int x, int y)
    {
        CHMIOffScreen8* image = browser.GetImage();
        // A missing image, or any point off it, reads as the page colour, so checks just past the
        // image's edge need no bounds tests of their own.
        if (image == nullptr || x < 0 || y < 0 || x >= image->Device().Width() || y >= image->Device().Height()) {
            return help::kPageBack;
        }
        // One byte per pixel, holding a colour index.
        return *static_cast<const std::uint8_t*>(image->Device8().PixelAddress(x, y));
    }

    // The leftmost x in the rows top..bottom whose pixel is neither colour a nor b.
    static std::optional<int> FirstOther(CHelpPaneHelpBrowser& browser, int top, int bottom, int a, int b)
    {
        // Columns are scanned outermost, so the first match is the leftmost column.
        for (int x = 0; x < kPaneWidth; ++x) {
            for (int y = top; y < bottom; ++y) {
                const int p = Pixel(browser, x, y);
                if (p != a && p != b) return x;
            }
        }
        return std::nullopt;
    }

    static int CountColour(CHelpPaneHelpBrowser& browser, int colour)
    {
        int n = 0;
        const CHMIOffScreen8* image = browser.GetImage();
        for (int y = 0; image != nullptr && y < image->Device().Height(); ++y) {
            for (int x = 0; x < image->Device().Width(); ++x) n += Pixel(browser, x, y) == colour ? 1 : 0;
        }
        return n;
    }

    static std::string LongPage(int lines)
    {
        std::string page;
        // Every line ends in a break, so the page grows one body line per entry and soon outgrows
        // the pane.
        for (int i = 0; i < lines; ++i) page += "line " + std::to_string(i) + "<br>";
        return page;
    }

    CLCDMouse mouse;
    CHMIWindow* window = nullptr;
    std::vector<std::unique_ptr<CHMILayout>> layouts;
};

TEST_F(HelpBrowserTest, AnEmptyPageHasNoHeightAndNoRowsAndOneWordIsOneBodyLine)
{
    CHelpPaneHelpBrowser* empty = Open("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetPageHeight(), 0);
    EXPECT_EQ(empty->GetList().GetCount(), 0);
    EXPECT_EQ(empty->GetImage(), nullptr);
    // The visible rows do not depend on the page: (308 − 2) / 10 = 30.
    EXPECT_EQ(empty->GetList().GetVisibleRows(), (kPaneHeight - 2) / 10);

    CHelpPaneHelpBrowser* word = Open("word");
    ASSERT_NE(word, nullptr);
    const CLCDTextFont14pl body;
    // One body line is the font's height plus 1, and the rows are that height in 10-pixel rows,
    // rounded up.
    EXPECT_EQ(word->GetPageHeight(), body.GetHeight() + 1);
    EXPECT_EQ(word->GetList().GetCount(), (body.GetHeight() + 1 + 9) / 10);
    ASSERT_NE(word->GetImage(), nullptr);
    // The image is one pixel narrower than the pane: 619.
    EXPECT_EQ(word->GetImage()->Device().Width(), kPaneWidth - 1);
    EXPECT_EQ(word->GetImage()->Device().Height(), body.GetHeight() + 1);
    // The word is drawn in pen 0 on the page colour.
    EXPECT_GT(CountColour(*word, 0), 0);
}

TEST_F(HelpBrowserTest, SizesPickTheirFontsAndTwoLinesStackTheirHeights)
{
    const CLCDTextFont5x9pl small;
    const CLCDTextFont14pl body;
    const CLCDTextFont20pl large;
    struct SCase {
        const char* page;
        int height;
    };
    // Sizes 1 and 2 use the small font plus 2 rows; 4, anything larger and "+1" (3 + 1) use the
    // large font; two body lines stack; a body word after a large word on the same line does not
    // raise the large line's height.
    const SCase cases[] = {
        {"<font size=1>a</font>", small.GetHeight() + 2},
        {"<font size=2>a</font>", small.GetHeight() + 2},
        {"<font size=4>a</font>", large.GetHeight()},
        {"<font size=9>a</font>", large.GetHeight()},
        {"<font size=+1>a</font>", large.GetHeight()},
        {"a<br>b", 2 * (body.GetHeight() + 1)},
        {"<font size=4>a</font> b", large.GetHeight()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.page);
        CHelpPaneHelpBrowser* browser = Open(c.page);
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->GetPageHeight(), c.height);
    }
}

TEST_F(HelpBrowserTest, AHeadingInsideAListDrawsItsBandFromTheListMarginAndItsTextSevenFurther)
{
    CHelpPaneHelpBrowser* browser = Open("<ul><li><h1>TOPIC</h1></ul>");
    ASSERT_NE(browser, nullptr);
    int top = -1;
    // Walks down the indent column to the first row of band colour 3.
    for (int y = 0; y < browser->GetPageHeight() && top < 0; ++y) {
        if (Pixel(*browser, help::kIndent, y) == 3) top = y;
    }
    ASSERT_GE(top, 0);
    // The band starts exactly at the list's indent and reaches to 3 pixels short of the pane's
    // width.
    EXPECT_EQ(Pixel(*browser, help::kIndent - 1, top), help::kPageBack);
    EXPECT_EQ(Pixel(*browser, kPaneWidth - 3, top), 3);
    // The band is 31 rows high; the text lies inside it from x 43 on.
    EXPECT_EQ(Pixel(*browser, help::kIndent, top + 30), 3);
    EXPECT_NE(Pixel(*browser, help::kIndent, top + 31), 3);
    // The text is pen 15 on the band.
    int text = -1;
    for (int x = help::kIndent; x < kPaneWidth && text < 0; ++x) {
        for (int y = top; y < top + 31; ++y) {
            // A pixel in the page colour inside the band marks text, so the first column holding
            // one is where the text starts.
            if (Pixel(*browser, x, y) == help::kPageBack) {
                text = x;
                break;
            }
        }
    }
    EXPECT_GE(text, help::kIndent + 7);
    EXPECT_LT(text, help::kIndent + 7 + 4);
}

TEST_F(HelpBrowserTest, ATableWithoutBorderDrawsNoBordersAndItsColumnsAreAHundredPixelsWide)
{
    CHelpPaneHelpBrowser* plain = Open("<table><tr><td>a<td>b</table>");
    ASSERT_NE(plain, nullptr);
    // Colour 8 is the border colour, so a page without a border has none.
    EXPECT_EQ(CountColour(*plain, 8), 0);
    const std::optional<int> first = FirstOther(*plain, 0, plain->GetPageHeight(), help::kPageBack, help::kPageBack);
    ASSERT_TRUE(first.has_value());
    EXPECT_LT(*first, 5);
    // Nothing between the first cell's text and the second column's start.
    int second = -1;
    // The scan starts at 50, past the first cell's single letter, so the first ink it finds
    // belongs to the second column.
    for (int x = 50; x < 300 && second < 0; ++x) {
        for (int y = 0; y < plain->GetPageHeight(); ++y) {
            if (Pixel(*plain, x, y) != help::kPageBack) {
                second = x;
                break;
            }
        }
    }
    // Ink at 101 to 104 means the second column starts at 100.
    EXPECT_GE(second, 101);
    EXPECT_LT(second, 105);

    CHelpPaneHelpBrowser* framed = Open("<table border=2><tr><td>a<td>b</table>");
    ASSERT_NE(framed, nullptr);
    // Two 2-pixel vertical bands at 0, 100 and 200.
    for (int x : {0, 1, 100, 101, 200, 201}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Pixel(*framed, x, 5), 8);
    }
    EXPECT_NE(Pixel(*framed, 2, 5), 8);
    EXPECT_EQ(Pixel(*framed, 50, 0), 8);
    EXPECT_EQ(Pixel(*framed, 50, 1), 8);
}

// The page image as rows of colour indexes, kept after its window closes.
struct SPageShot {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;
    // Pixels are stored row by row, width per row.
    [[nodiscard]] int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The first row in top..bottom with ink (colour 0) in columns left..right, or -1.
int FirstInkRow(const SPageShot& shot, int left, int right, int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (shot.At(x, y) == 0) return y;
        }
    }
    return -1;
}

// The markup after a heading's end tag draws as it draws at the top of a page
// of its own: the heading's band colour, pen and font end with the heading, so
// a larger sentence keeps its size, the text after it stands on the page's
// colour and a table's header cells are drawn alike. After a plain sentence
// it always did.
TEST_F(HelpBrowserTest, TheMarkupAfterAHeadingDrawsAsItDrawsOnItsOwn)
{
    const CLCDTextFont20pl large;
    const char* const leads[] = {"A plain sentence.<br>", "<h1>TITLE</h1>", "<h2>Section</h2>", "<h3>Topic</h3>"};
    constexpr const char* kLarger = "<font size=\"+1\">A larger sentence.</font> Then plain text.";
    constexpr const char* kTable = "<table border=2><tr><th width=200>Console control<th width=380>On the computer"
                                   "<tr><td>Data dial<td>The mouse wheel</table>After the table.";
    // A page with no pane or no image gives a zero-height shot, which the height check on the page
    // alone catches.
    const auto shoot = [this](const std::string& page) {
        SPageShot shot;
        CHelpPaneHelpBrowser* browser = Open(page.c_str());
        if (browser == nullptr || browser->GetImage() == nullptr) return shot;
        shot.width = browser->GetImage()->Device().Width();
        shot.height = browser->GetImage()->Device().Height();
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) shot.pixels.push_back(Pixel(*browser, x, y));
        }
        return shot;
    };
    for (const char* follow : {kLarger, kTable}) {
        const SPageShot alone = shoot(follow);
        ASSERT_GT(alone.height, 0);
        for (const char* lead : leads) {
            SCOPED_TRACE(std::string(lead) + follow);
            const SPageShot before = shoot(lead);
            const SPageShot both = shoot(std::string(lead) + follow);
            // Both pages together must be exactly the two pages' heights stacked.
            EXPECT_EQ(both.height, before.height + alone.height);
            // With the heights off, the row offsets would not line up, so the row-by-row check is
            // skipped.
            if (both.height != before.height + alone.height) continue;
            // Row by row: the lead as on its own, then what follows as on its own.
            int differing = -1;
            for (int y = 0; y < both.height && differing < 0; ++y) {
                for (int x = 0; x < both.width && differing < 0; ++x) {
                    // Rows above the lead's height are compared with the lead on its own, and the
                    // rest with the following markup on its own, shifted up by that height.
                    const int expected = y < before.height ? before.At(x, y) : alone.At(x, y - before.height);
                    if (both.At(x, y) != expected) differing = y;
                }
            }
            EXPECT_EQ(differing, -1) << "first differing row " << differing << " of " << both.height
                                     << ", the lead ends at " << before.height;
            const int top = before.height;
            if (follow == kLarger) {
                // One line, as high as the larger font, on the page's colour:
                // no heading band's colour behind it.
                EXPECT_EQ(both.height - top, large.GetHeight());
                int banded = 0;
                for (int y = top; y < both.height; ++y) {
                    // Counts band colour 3 and border colour 8 below the lead.
                    for (int x = 0; x < both.width; ++x) banded += both.At(x, y) == 3 || both.At(x, y) == 8 ? 1 : 0;
                }
                EXPECT_EQ(banded, 0);
            } else {
                // The header cells' words start on the same row.
                const int first = FirstInkRow(both, 3, 198, top, both.height);
                EXPECT_GT(first, top);
                EXPECT_EQ(first, FirstInkRow(both, 203, 578, top, both.height));
            }
        }
    }
}

TEST_F(HelpBrowserTest, APlainRuleIsOneLineOfColourZeroWithTwoPixelsAboveAndBelow)
{
    CHelpPaneHelpBrowser* browser = Open("<hr>");
    ASSERT_NE(browser, nullptr);
    // 5 rows: two blank, the rule at row 2, then two blank.
    EXPECT_EQ(browser->GetPageHeight(), 5);
    // 620 − 2 − 1 = 617, so the rule runs over columns 0 to 616 and column 617 is page colour.
    const int width = kPaneWidth - 2 - 1;
    for (int y = 0; y < 5; ++y) {
        SCOPED_TRACE(y);
        const int expected = y == 2 ? 0 : help::kPageBack;
        EXPECT_EQ(Pixel(*browser, 0, y), expected);
        EXPECT_EQ(Pixel(*browser, width - 1, y), expected);
        EXPECT_EQ(Pixel(*browser, width, y), help::kPageBack);
    }
}

TEST_F(HelpBrowserTest, KeysTheDialAndADragScrollByRows)
{
    CHelpPaneHelpBrowser* browser = Open(LongPage(100).c_str());
    ASSERT_NE(browser, nullptr);
    CHMIScrollList& list = browser->GetList();
    // One list row for every 10 pixels of page, rounded up.
    EXPECT_EQ(list.GetCount(), (browser->GetPageHeight() + 9) / 10);
    // The page needs enough rows past one screen for the dial and the drag below to move freely.
    ASSERT_GT(list.GetCount(), list.GetVisibleRows() + 10);

    EXPECT_TRUE(browser->OnKeyDown(help::kKeyScrollDown));
    EXPECT_EQ(list.GetFirst(), 1);
    EXPECT_TRUE(browser->OnKeyDown(help::kKeyScrollUp));
    EXPECT_EQ(list.GetFirst(), 0);
    // 130 is not a scroll key, so the pane reports the key as not handled.
    EXPECT_FALSE(browser->OnKeyDown(130));

    // A negative dial step moves forward: −6 moves the first row from 0 to 6, and +2 moves it back
    // to 4.
    EXPECT_TRUE(browser->OnValueDial(-6, 0));
    EXPECT_EQ(list.GetFirst(), 6);
    EXPECT_TRUE(browser->OnValueDial(2, 0));
    EXPECT_EQ(list.GetFirst(), 4);

    // Dragging the page 25 pixels down goes 2 rows back (the test screen
    // is small: the press lands near the pane's corner).
    test::MousePress(mouse, kPaneX + 10, kPaneY + 5);
    EXPECT_TRUE(browser->IsTracking());
    test::MouseMoveTo(mouse, kPaneX + 10, kPaneY + 30);
    EXPECT_EQ(list.GetFirst(), 2);
    // Further down stops at the top.
    test::MouseMoveTo(mouse, kPaneX + 10, kPaneY + 300);
    EXPECT_EQ(list.GetFirst(), 0);
    // Far up stops at the last window.
    test::MouseMoveTo(mouse, kPaneX + 10, -30000);
    // The last window starts at count minus visible rows.
    EXPECT_EQ(list.GetFirst(), list.GetCount() - list.GetVisibleRows());
    mouse.ButtonUp(0);
    EXPECT_FALSE(browser->IsTracking());
}

TEST_F(HelpBrowserTest, DrawingCopiesTheVisibleRowsOfTheImageBelowTheTopLine)
{
    CHelpPaneHelpBrowser* browser = Open(LongPage(40).c_str());
    ASSERT_NE(browser, nullptr);
    (void)browser->GetList().SetFirst(3);
    // The target is filled with colour 1 beforehand, so any pixel DrawSelf leaves alone differs
    // from the expected colours.
    CHMIOffScreen8 target(kPaneWidth, kPaneHeight);
    target.SetColors(1, 1);
    target.FillRectXY(0, 0, kPaneWidth, kPaneHeight);
    browser->DrawSelf(target);
    const auto at = [&](int x, int y) {
        return int{*static_cast<const std::uint8_t*>(target.Device8().PixelAddress(x, y))};
    };
    const int imageHeight = browser->GetImage()->Device().Height();
    int compared = 0;
    for (int y = 1; y < kPaneHeight - 1; ++y) {
        // Row 0 of the pane is its top line, so pane row y shows image row 30 + y − 1; rows past
        // the image's end show page colour.
        const int source = 30 + y - 1;
        for (int x = 1; x < kPaneWidth - 1; ++x) {
            const int expected = source < imageHeight ? Pixel(*browser, x, source) : help::kPageBack;
            if (at(x, y) != expected) {
                ADD_FAILURE() << "pixel " << x << "," << y;
                return;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    // The top line's right end is page colour.
    EXPECT_EQ(at(kPaneWidth - 1, 0), help::kPageBack);
}

TEST_F(HelpBrowserTest, AScrollRedrawsThePaneOnlyAfterTheDelay)
{
    CHelpPaneHelpBrowser* browser = Open(LongPage(100).c_str());
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->GetDelayDraw().IsCounting());
    // A scroll starts the delay counter instead of redrawing at once.
    EXPECT_TRUE(browser->OnKeyDown(help::kKeyScrollDown));
    EXPECT_TRUE(browser->GetDelayDraw().IsCounting());
    // One tick past the delay lets the counter finish.
    service.Ticks(browser->GetDelayDraw().GetDelayTicks() + 1);
    EXPECT_FALSE(browser->GetDelayDraw().IsCounting());
}

} // namespace

namespace {

TEST_F(HelpBrowserTest, AWordWiderThanItsLineIsCountedAsRunningPastTheMargin)
{
    // 200 W's are wider than the pane's line, and 20 W's are wider than a cell of default width,
    // while 3 fit in it.
    const std::string wide(200, 'W');
    const std::string cellWide = "<table><tr><td>" + std::string(20, 'W') + "</table>";
    struct SCase {
        std::string page;
        int overruns;
    };
    const SCase cases[] = {
        {"word", 0},
        {"many short words on one line and the next", 0},
        {wide, 1},
        {"a " + wide + " b " + wide, 2},
        {cellWide, 1},
        {"<table><tr><td>WWW</table>", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.page);
        CHelpPaneHelpBrowser* browser = Open(c.page.c_str());
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->GetOverruns(), c.overruns);
    }
}

// Every compiled-in page fits the HELP window: no word runs past the right
// margin and the page stays within the image's 10,000 rows.
TEST_F(HelpBrowserTest, EveryHelpPageLaysOutInTheWindowsWidthWithinTheImagesRows)
{
    // The tree must hold every topic before any page is opened.
    CDataTreeHelpMenu& tree = HelpMenuTree();
    ASSERT_EQ(tree.GetChildCount(), kHelpTopicCount);
    for (int n = 0; n < tree.GetChildCount(); ++n) {
        auto* topic = dynamic_cast<CHelpDTreeContents*>(tree.GetChild(n));
        ASSERT_NE(topic, nullptr);
        SCOPED_TRACE(topic->GetText());
        CHelpPaneHelpBrowser* browser = Open(topic->GetPage());
        ASSERT_NE(browser, nullptr);
        EXPECT_GT(browser->GetPageHeight(), 0);
        EXPECT_LE(browser->GetPageHeight(), help::kMaxImageRows);
        EXPECT_EQ(browser->GetOverruns(), 0);
        // The page begins with its title's band.
        constexpr int kTitleBand = 3;
        // Pixel 1,1 lies inside the title's heading band on every page.
        EXPECT_EQ(Pixel(*browser, 1, 1), kTitleBand);
    }
}

} // namespace
