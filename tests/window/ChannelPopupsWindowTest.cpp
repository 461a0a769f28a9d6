// NAME EDIT and CHANNEL COPY in the running application on a real display
// (run under xvfb-run), opened through their openers over the selected
// channel; screenshots of the window are kept in the build folder.

#include "LcdWindowTestSupport.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/screens/chcopy/ChCopy.h"
#include "console/screens/chname/ChNameEdit.h"
#include "console/screens/sends/SendsPopups.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

class ChannelPopupsWindowTest : public test::LcdWindowFixture {
protected:
    ChannelPopupsWindowTest() : LcdWindowFixture("channel-popups-window-test") {}

    // The popup's client pixel (x, y) on the LCD shows the colour.
    bool Shows(CHMIWindow* popup, int x, int y, int colour)
    {
        const SRect16 abs = popup->GetAbsRect();
        return ReadWindow() &&
               Lcd(abs.left + popup->GetLocalRect().left + x, abs.top + popup->GetLocalRect().top + y) == LcdRgb(colour);
    }
};

TEST_F(ChannelPopupsWindowTest, NameEditAndChannelCopyShowOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    CHMIWindow* lcd = nullptr;

    ASSERT_TRUE(OpenChNameEdit(GetSelectedCh(), nullptr));
    lcd = GetCurrentWindowGroup() != nullptr ? GetCurrentWindowGroup()->GetFront() : nullptr;
    ASSERT_NE(lcd, nullptr);
    // The COLOR LABEL box.
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return Shows(lcd, 600, 225, CLCDPaneSelBtnBox::kBackColor); }));
    SaveWindow("name-edit.png");
    (void)lcd->RequestClose();

    ASSERT_TRUE(OpenChannelCopy(nullptr));
    lcd = GetCurrentWindowGroup() != nullptr ? GetCurrentWindowGroup()->GetFront() : nullptr;
    ASSERT_NE(dynamic_cast<CLCDWinPopupChCopy*>(lcd), nullptr);
    // The destination box.
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return Shows(lcd, 600, 300, CLCDPaneSelBtnBox::kBackColor); }));
    SaveWindow("channel-copy.png");

    Quit();
}

} // namespace
