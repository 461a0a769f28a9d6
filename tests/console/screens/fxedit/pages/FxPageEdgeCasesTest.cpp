// The edges of the one-sided effect pages (the reverbs, LONG DELAY and the
// modulation effects): the A/B link folds none of their controls, another
// unit of the same type re-binds the built page in place, and values outside
// a parameter's range, as a scene image loaded whole can hold, light no
// choice and read as no value.

#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct SOneSided {
    const char* preset;
    int type;
    int pages;
};
const SOneSided kOneSided[] = {
    {"St.REVERB", 1, 2}, {"REVERB+GATE", 2, 3}, {"LONG DELAY", 4, 1},
    {"St.CHORUS", 7, 1}, {"St.FLANGER", 8, 1}, {"St.PHASER", 9, 1},
};

class FxPageEdgeCasesTest : public test::FxPresetPageFixture {
protected:
    // Every control of the page area with the address it edits.
    std::map<CHMIPaneCtrlHolder*, prm::Address> Bindings()
    {
        std::map<CHMIPaneCtrlHolder*, prm::Address> found;
        for (CHMIPaneCtrlHolder* holder : test::PanesOf<CHMIPaneCtrlHolder>(PageArea())) {
            if (auto* listener = dynamic_cast<CPrmListener*>(holder->GetControl())) {
                found[holder] = listener->GetAddress();
            }
        }
        return found;
    }
    void ShowPage(int page, int pages)
    {
        if (pages > 1) SoftKey(page);
        ASSERT_EQ(GetEditFxPageServer().GetPage(), page);
    }
    template <class T>
    T* OnParam(int n)
    {
        for (T* pane : test::PanesOf<T>(PageArea())) {
            if (ParamOf(pane->GetControl()) == n) return pane;
        }
        return nullptr;
    }
};

TEST_F(FxPageEdgeCasesTest, TheLinkFoldsNoControlOfTheOneSidedPages)
{
    for (const SOneSided& c : kOneSided) {
        SCOPED_TRACE(c.preset);
        RecallPreset(c.preset, c.type);
        for (int page = 0; page < c.pages; ++page) {
            SCOPED_TRACE(page);
            ShowPage(page, c.pages);
            Put(FxLinkParamAddress(0), 0);
            const auto unlinked = Bindings();
            ASSERT_FALSE(unlinked.empty());
            Put(FxLinkParamAddress(0), 1);
            EXPECT_EQ(Bindings(), unlinked);
            Put(FxLinkParamAddress(0), 0);
            EXPECT_EQ(Bindings(), unlinked);
        }
        Press(kHostF1 + 7); // CLOSE
    }
}

TEST_F(FxPageEdgeCasesTest, AnotherUnitOfTheSameTypeRebindsThePageInPlace)
{
    for (const SOneSided& c : kOneSided) {
        SCOPED_TRACE(c.preset);
        RecallPreset(c.preset, c.type);
        SetType(1, c.type);
        for (int page = 0; page < c.pages; ++page) {
            SCOPED_TRACE(page);
            // Each unit keeps its own page: both show this one.
            for (int unit : {1, 0}) {
                (void)GetTargetFxServer().Set(unit, -1, false);
                Ticks(3);
                ASSERT_EQ(GetTargetFxServer().GetTarget(), unit);
                ShowPage(page, c.pages);
            }
            const auto onFx1 = Bindings();
            ASSERT_FALSE(onFx1.empty());
            (void)GetTargetFxServer().Set(1, -1, false);
            Ticks(3);
            ASSERT_EQ(GetTargetFxServer().GetTarget(), 1);
            ASSERT_EQ(GetEditFxPageServer().GetPage(), page);
            const auto onFx2 = Bindings();
            // The same controls, each on the same parameter of FX 2.
            ASSERT_EQ(onFx2.size(), onFx1.size());
            for (const auto& [holder, address] : onFx1) {
                ASSERT_EQ(onFx2.count(holder), 1u);
                EXPECT_EQ(onFx2.at(holder), (address & 0xFF00FFFFu) | 0x00010000u) << std::hex << address;
            }
        }
        (void)GetTargetFxServer().Set(0, -1, false);
        Ticks(3);
        Press(kHostF1 + 7); // CLOSE
        SetType(1, kNoShare);
    }
}

TEST_F(FxPageEdgeCasesTest, ValuesOutsideTheRangeLightNoChoiceAndReadAsNoValue)
{
    // The phaser's MODE and REVERB+GATE's MODE: two choices, neither lit by a 2.
    struct SChoice {
        const char* preset;
        int type;
        int page;
        int n;
    };
    for (const SChoice c : {SChoice{"St.PHASER", 9, 0, 7}, SChoice{"REVERB+GATE", 2, 2, 32}}) {
        SCOPED_TRACE(c.preset);
        RecallPreset(c.preset, c.type);
        if (c.page > 0) SoftKey(c.page);
        const auto radios = test::PanesOf<CLCDCrsRadioBlue>(PageArea());
        ASSERT_EQ(radios.size(), 2u);
        test::PutUnchecked(Prm(c.n), 2);
        Ticks(3);
        ASSERT_EQ(Get(c.n), 2);
        for (CLCDCrsRadioBlue* radio : radios) EXPECT_EQ(radio->GetImageIndex(), 0);
        // A press writes a valid choice again.
        EXPECT_TRUE(radios[0]->Press());
        Ticks(3);
        EXPECT_EQ(Get(c.n), radios[0]->GetOwnValue());
        Press(kHostF1 + 7); // CLOSE
    }
    // The reverb's TYPE past its five types: its box shows no type.
    RecallPreset("St.REVERB", 1);
    CLCDPaneValueBox* type = OnParam<CLCDPaneValueBox>(0);
    ASSERT_NE(type, nullptr);
    test::PutUnchecked(Prm(0), 7);
    Ticks(3);
    EXPECT_EQ(Text(*type), "---");
    Put(Prm(0), 4);
    EXPECT_EQ(Text(*type), "PLATE");
}

// An unknown UNIT shows every time as 0 over an empty range; a turn of a
// time knob then must not write that 0 back over the stored times.
TEST_F(FxPageEdgeCasesTest, AnUnknownLongDelayUnitKeepsTheTimesThroughAKnobTurn)
{
    RecallPreset("LONG DELAY", 4);
    const auto boxes = test::PanesOf<CLCDPaneVBoxEditFxDelayTime>(PageArea());
    ASSERT_EQ(boxes.size(), 3u);
    Put(Prm(10), 0);
    const int times[] = {11, 13, 17};
    for (int n : times) Put(Prm(n), 250000 + 1000 * n);
    std::vector<std::string> inMsec;
    for (auto* box : boxes) inMsec.push_back(Text(*box));

    test::PutUnchecked(Prm(10), 12);
    Ticks(5);
    ASSERT_EQ(Get(10), 12);
    for (int n : times) {
        SCOPED_TRACE(n);
        CLCDCrsDialSP* dial = OnParam<CLCDCrsDialSP>(n);
        ASSERT_NE(dial, nullptr);
        for (int step : {1, -1}) (void)dial->GetControl()->StepValue(step, 0);
        Ticks(3);
        EXPECT_EQ(Get(n), 250000 + 1000 * n);
    }
    // A unit chosen again: the times read as before, and the knobs edit.
    Put(Prm(10), 0);
    std::vector<std::string> again;
    for (auto* box : boxes) again.push_back(Text(*box));
    EXPECT_EQ(again, inMsec);
    CLCDCrsDialSP* left = OnParam<CLCDCrsDialSP>(11);
    ASSERT_NE(left, nullptr);
    (void)left->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_GT(Get(11), 250000 + 1000 * 11);
}

} // namespace
