/*
 * Tests that ShowLibResultCaution returns true and shows nothing for non-negative codes and for
 * -1. Other negative codes return false and open one caution box titled CAUTION, with the code's
 * text and an OK key. A second error while that box is open adds no box and leaves its text.
 * CountCautions walks the window group from front to back, counting windows with the caution id.
 */
#include "console/library/LibResultCaution.h"

#include "console/lcd/CLCDWindowPopup.h"
#include "tests/console/lcd/LCDTestSupport.h"

namespace {

class LibResultCautionTest : public test::CLCDTest {
protected:
    [[nodiscard]] int CountCautions()
    {
        int n = 0;
        for (CHMIWindow* w = Group().GetFront(); w != nullptr; w = w->GetNext()) {
            n += w->GetWindowId() == lib::kLibCautionWindowId ? 1 : 0;
        }
        return n;
    }
};

TEST_F(LibResultCautionTest, OneCautionBoxShowsTheCodesTextAndASecondShowsNothing)
{
    EXPECT_TRUE(lib::ShowLibResultCaution(1));
    EXPECT_TRUE(lib::ShowLibResultCaution(0));
    EXPECT_FALSE(lib::ShowLibResultCaution(-1));
    EXPECT_EQ(CountCautions(), 0);

    EXPECT_FALSE(lib::ShowLibResultCaution(-13));
    auto* box = dynamic_cast<CLCDWindowPopupMsg*>(Group().GetFront());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetWindowId(), lib::kLibCautionWindowId);
    EXPECT_STREQ(box->GetTitle(), "CAUTION");
    EXPECT_EQ(box->GetText1(), "Error.");
    EXPECT_EQ(KeyLabel(7), "OK");

    EXPECT_FALSE(lib::ShowLibResultCaution(-6));
    EXPECT_EQ(CountCautions(), 1);
    EXPECT_EQ(box->GetText1(), "Error.");
}

} // namespace
