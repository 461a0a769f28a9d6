// Every effect page on FX 2 for a user who holds FX 1's right but not FX 2's:
// each focusable control of every page refuses its edit, the parameter keeps
// its value, and the refusal clears the value the sub display's parameter
// layer showed.

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/params/UserRights.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <gtest/gtest.h>

namespace {

class FxPageRefusalTest : public test::FxPresetPageFixture {
protected:
    // Whether the value rows of the parameter layer hold any value pen.
    static bool LayerShowsAValue()
    {
        CLCDSubDispLayer& layer = GetLCDSubDisplay()->prm;
        for (int y = 18; y < CLCDSubDispLayer::kHeight; ++y) {
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x) {
                if (*layer.Device().PixelAddress(x, y) == CLCDSubDispPrmDraw::kValuePen) return true;
            }
        }
        return false;
    }
    static void ShowAValue()
    {
        CLCDSubDispPrmDraw draw("LEVEL");
        draw.Show(-123);
    }
};

TEST_F(FxPageRefusalTest, WithoutFx2sRightEveryControlOfEveryPageRefusesAndClearsTheParameterLayer)
{
    ASSERT_NE(GetLCDSubDisplay(), nullptr);
    // Sanity of the probe: a shown value is seen.
    ShowAValue();
    ASSERT_TRUE(LayerShowsAValue());

    struct Case {
        int type;
        const char* name;
    };
    const Case cases[] = {
        {1, "St.REVERB"}, {2, "REVERB+GATE"}, {3, "DELAY x2"}, {4, "LONG DELAY"}, {5, "M.TAP DELAY"},
        {7, "St.CHORUS"}, {8, "St.FLANGER"}, {9, "St.PHASER"}, {10, "P.SHIFTER x2"}, {11, "CH STRIP x2"},
    };
    CUsrPrmRW& user = system->GetSysStores().CurrentUser();
    ASSERT_TRUE(user.SetClamped(user_rights::WithSub(rack_rights::kFx, 0), 1));
    ASSERT_TRUE(user.SetClamped(user_rights::WithSub(rack_rights::kFx, 1), 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(1, c.type);
        GetEditFxPageServer().ResetPageSilently(0);
        PressFxEdit(1);
        ASSERT_NE(Window(), nullptr);
        int pages = 0;
        while (FxEditPageStream(c.type, pages) != nullptr) ++pages;
        ASSERT_GT(pages, 0);
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(page);
            if (pages > 1) SoftKey(page);
            ASSERT_EQ(GetEditFxPageServer().GetPage(), page);
            int tried = 0;
            for (CHMIPaneCtrlHolder* holder : test::PanesOf<CHMIPaneCtrlHolder>(PageArea())) {
                auto* listener = dynamic_cast<CPrmListener*>(holder->GetControl());
                if (dynamic_cast<CHMICursor*>(holder) == nullptr || listener == nullptr) continue;
                const prm::Address address = listener->GetAddress();
                // Every control edits FX 2.
                EXPECT_EQ((address >> 16) & 0xFF, 1u) << std::hex << address;
                const std::int32_t before = GetCurrentPrmRW().Get(address);
                ShowAValue();
                holder->GetControl()->StepValue(1, 0);
                holder->GetControl()->StepValue(-1, 0);
                Ticks(2);
                EXPECT_EQ(GetCurrentPrmRW().Get(address), before) << std::hex << address;
                EXPECT_FALSE(LayerShowsAValue()) << std::hex << address;
                ++tried;
            }
            EXPECT_GT(tried, 1);
        }
        Press(kHostF1 + 7); // CLOSE
        ASSERT_EQ(Window(), nullptr);
    }
    // With the right back the first control of the last page edits again.
    ASSERT_TRUE(user.SetClamped(user_rights::WithSub(rack_rights::kFx, 1), 1));
    PressFxEdit(1);
    ASSERT_NE(Window(), nullptr);
    bool edited = false;
    for (CLCDCrsDialSP* dial : Dials()) {
        auto* listener = dynamic_cast<CPrmListener*>(dial->GetControl());
        if (listener == nullptr || edited) continue;
        const std::int32_t before = GetCurrentPrmRW().Get(listener->GetAddress());
        (void)dial->GetControl()->StepValue(before > 0 ? -1 : 1, 0);
        Ticks(3);
        edited = GetCurrentPrmRW().Get(listener->GetAddress()) != before;
    }
    EXPECT_TRUE(edited);
}

} // namespace
