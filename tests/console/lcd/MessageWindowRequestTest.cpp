/*
 * Tests that PostMessageWindowRequest(kind, first text, second text, id) opens message popups in
 * the fixture's window group, and that closing by id removes them. Each test leaves its popups
 * open and counts them through Group(), while Front() casts the front window to a message popup.
 * The tests cover the kinds that are refused, the title, texts and key-7 label each kind shows,
 * and how ids merge windows. A request that reuses an id replaces the open window, and an id of -1
 * never merges.
 */
#include "console/lcd/MessageWindowRequest.h"

#include "console/lcd/CLCDWindowPopup.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MessageWindowRequestTest : public test::CLCDTest {
protected:
    // The cast yields null when the front window is not a message popup, so callers assert on it
    // before use.
    CLCDWindowPopupMsg* Front() { return dynamic_cast<CLCDWindowPopupMsg*>(Group().GetFront()); }
};

TEST_F(MessageWindowRequestTest, AKindAboveThreeOpensNothing)
{
    // Kind 4 is one past the largest kind the table below uses, and the group stays empty.
    PostMessageWindowRequest(4, "Text.", nullptr, -1);
    EXPECT_EQ(Group().CountWindows(), 0);
}

TEST_F(MessageWindowRequestTest, EachKindOpensItsWindowWithTheGivenTexts)
{
    struct SCase {
        std::uint32_t kind;
        const char* title;
        const char* text1;
        const char* text2;
        const char* key7;
    };
    // For the confirmation kind the second argument becomes the first text and the second text is
    // empty; the other kinds keep both texts in order.
    const SCase cases[] = {
        {kMsgWinCaution, "CAUTION", "Fan Stop.", "Port A", "OK"},
        {kMsgWinCautionOK, "CAUTION", "Fan Stop.", "Port A", "OK"},
        {kMsgWinError, "ERROR", "Fan Stop.", "Port A", "CLOSE"},
        {kMsgWinConfirm, "CONFIRMATION", "Port A", "", "OK"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.title);
        std::string first = "Fan Stop.";
        PostMessageWindowRequest(c.kind, first.c_str(), "Port A", 12);
        first = "changed";  // the request keeps copies of its own
        CLCDWindowPopupMsg* popup = Front();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetTitleText(), c.title);
        EXPECT_EQ(popup->GetText1(), c.text1);
        EXPECT_EQ(popup->GetText2(), c.text2);
        EXPECT_EQ(popup->GetWindowId(), 12);
        // Key 7 reads "CLOSE" only for the error kind and "OK" for the others.
        EXPECT_EQ(KeyLabel(7), c.key7);
        // Closing each popup before the next case keeps Front() on the window the case just
        // opened.
        EXPECT_TRUE(popup->RequestClose());
    }
}

TEST_F(MessageWindowRequestTest, ARequestWithTheSameIdReplacesTheWindow)
{
    PostMessageWindowRequest(kMsgWinError, "First.", nullptr, 40);
    // Same id 40 twice: one window remains, showing the later text.
    PostMessageWindowRequest(kMsgWinError, "Second.", nullptr, 40);
    ASSERT_EQ(Group().CountWindows(), 1);
    EXPECT_EQ(Front()->GetText1(), "Second.");

    // A different id adds a second window instead of replacing one.
    PostMessageWindowRequest(kMsgWinError, "Other.", nullptr, 41);
    EXPECT_EQ(Group().CountWindows(), 2);
}

TEST_F(MessageWindowRequestTest, WindowsWithoutAnIdStayApart)
{
    // Id -1 means no id, so even two identical requests open two windows.
    PostMessageWindowRequest(kMsgWinCaution, "One.", nullptr, -1);
    PostMessageWindowRequest(kMsgWinCaution, "Two.", nullptr, -1);
    EXPECT_EQ(Group().CountWindows(), 2);
}

TEST_F(MessageWindowRequestTest, ClosingByIdClosesOnlyThatWindow)
{
    PostMessageWindowRequest(kMsgWinError, "Stay.", nullptr, 7);
    PostMessageWindowRequest(kMsgWinError, "Go.", nullptr, 8);
    // Closing with -1 returns -1 and closes nothing; closing with 8 returns 8 and removes only
    // "Go.".
    EXPECT_EQ(PostCloseWindowsWithId(-1), -1);
    EXPECT_EQ(Group().CountWindows(), 2);
    EXPECT_EQ(PostCloseWindowsWithId(8), 8);
    ASSERT_EQ(Group().CountWindows(), 1);
    EXPECT_EQ(Front()->GetText1(), "Stay.");
    // An id that matches no open window is ignored.
    CloseWindowsWithId(99);
    EXPECT_EQ(Group().CountWindows(), 1);
}

} // namespace
