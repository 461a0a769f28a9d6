#include "console/screens/library/CLCDWinPopupLibProgress.h"

#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

namespace {

class LibProgressTest : public test::CLCDTest {
protected:
    CCmdProgressLayouts progress{objects};
    CLibProgressLayout layout{progress};
};

TEST_F(LibProgressTest, ThePopupStandsBeforeTheMessageBoxesAndLetsNoKeyOfGroupThirteenThrough)
{
    CHMIWindow* window = OpenCmdProgressWindow(&layout.Get(), nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLayer(), CLCDWinPopupLibProgress::kLayer);
    for (const std::int32_t key : {1664, 1666, 1667, 1791}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(window->OnKeyDown(key));
    }
    // Other keys go to the window as usual: the progress window's own
    // filter (screen and SEL keys) does not apply here.
    CHMIWindow* standard = OpenCmdProgressWindowDefault(nullptr, nullptr);
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->OnKeyDown(256));
    EXPECT_FALSE(window->OnKeyDown(256));
}

} // namespace
