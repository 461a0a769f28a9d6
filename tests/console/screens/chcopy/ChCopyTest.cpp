// CHANNEL COPY opened through its opener on the console side of the
// application: its pages follow the selected channel, PASTE asks and then
// recalls the captured source into every ticked destination.

#include "console/screens/chcopy/ChCopy.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/surface/CUISelectedCh.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::ChPrm;

constexpr std::int32_t kHostF3 = 0x0302;
constexpr std::int32_t kHostF8 = 0x0307;
constexpr int kDelay = 100; // the delay time

class ChCopyTest : public test::EmuScreenFixture {
protected:
    [[nodiscard]] CLCDWinPopupChCopy* Popup()
    {
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            if (auto* popup = dynamic_cast<CLCDWinPopupChCopy*>(w); popup != nullptr) return popup;
        }
        return nullptr;
    }
    void Open()
    {
        ASSERT_TRUE(OpenChannelCopy(nullptr));
        Ticks(3);
        ASSERT_NE(Popup(), nullptr);
    }
    // PASTE, its question, its PASTE.
    void Paste()
    {
        Press(kHostF3);
        auto* message = dynamic_cast<CLCDWindowPopupMsg*>(system->GetToolkit().lcdGroup.GetFront());
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetText1(), "Are you sure you want to paste?");
        EXPECT_EQ(message->GetButtonLabel(), "PASTE");
        Press(kHostF8);
    }
};

TEST_F(ChCopyTest, TheOptionsStartWithEverythingButPatch)
{
    EXPECT_EQ(ChCopyOptions(), 0x000FFFFEu);
}

TEST_F(ChCopyTest, ThePageFollowsTheSourceAndAGroupClosesIt)
{
    Select(CTargetCh::kCh, 4);
    Open();
    EXPECT_EQ(std::string(Popup()->GetTitle()), "CHANNEL COPY");
    EXPECT_EQ(Popup()->GetPage(), ch_copy::kPageInput);
    EXPECT_EQ(test::PanesOf<CLCDCrsSelBtnChName>(Popup()).size(), 32u);
    EXPECT_EQ(test::PanesOf<CChCopyCrsSelBtnSrc>(Popup()).size(), 8u);

    Select(CTargetCh::kAux, 0);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(std::string(Popup()->GetTitle()), "AUX/MTX/MAIN COPY");
    const auto cells = test::PanesOf<CLCDCrsSelBtnChName>(Popup());
    EXPECT_EQ(cells.size(), 15u);
    const auto holders = test::PanesOf<CChCopyPaneDestHolder>(Popup());
    ASSERT_EQ(holders.size(), 4u);
    EXPECT_EQ(holders[1]->GetKind(), CTargetCh::kMtx);
    EXPECT_EQ(holders[1]->GetCount(), 4);

    Select(CTargetCh::kDca, 0);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ChCopyTest, OptionsTheSourceLacksAreLeftOut)
{
    // AUX 3 unlinked has no balance: the option is cleared, so section 13 stays out.
    const std::uint32_t flags = CTargetCh(CTargetCh::kAux, 2).GetKindFlags();
    ASSERT_EQ(flags & CTargetCh::kFlagBalance, 0u);
    const std::uint32_t options = MaskChCopyOptions(ch_copy::kInitialOptions, flags);
    EXPECT_EQ(options & (1u << 16), 0u);
    CLibRecallFilter filter(ch_copy::kSections);
    FillChCopyFilter(filter, options, ch_copy::kPageBus);
    EXPECT_TRUE(filter.IsExcluded(13));
    EXPECT_FALSE(filter.IsExcluded(12));
    // Limiter off leaves out 7 and 9; Delay off leaves out the delay's section 16.
    CLibRecallFilter off(ch_copy::kSections);
    FillChCopyFilter(off, ch_copy::kInitialOptions & ~((1u << 7) | (1u << 19)), ch_copy::kPageBus);
    EXPECT_TRUE(off.IsExcluded(7));
    EXPECT_TRUE(off.IsExcluded(9));
    EXPECT_TRUE(off.IsExcluded(16));
    EXPECT_FALSE(off.IsExcluded(13));
    // On the input page, Pan off leaves out 13 and LCR off 15.
    CLibRecallFilter input(ch_copy::kSections);
    FillChCopyFilter(input, ch_copy::kInitialOptions & ~((1u << 15) | (1u << 18)), ch_copy::kPageInput);
    EXPECT_TRUE(input.IsExcluded(13));
    EXPECT_TRUE(input.IsExcluded(15));
    EXPECT_FALSE(input.IsExcluded(16));
}

TEST_F(ChCopyTest, AnUntickedDelayKeepsTheDestinationsDelay)
{
    Put(ChPrm(CTargetCh::kAux, 0, kDelay), 480);
    Put(ChPrm(CTargetCh::kAux, 1, kDelay), 96);
    Put(ChPrm(CTargetCh::kAux, 2, kDelay), 12);
    Select(CTargetCh::kAux, 0);
    Open();
    const std::uint32_t options = ChCopyOptions();
    ChCopyOptions() &= ~(1u << 19);
    *ChCopyDestination(CTargetCh::kAux, 1) = 1;
    Paste();
    EXPECT_EQ(Get(ChPrm(CTargetCh::kAux, 1, kDelay)), 96);
    EXPECT_EQ(*ChCopyDestination(CTargetCh::kAux, 1), 0);

    // Ticked, the delay goes with the rest.
    ChCopyOptions() |= 1u << 19;
    *ChCopyDestination(CTargetCh::kAux, 2) = 1;
    Paste();
    EXPECT_EQ(Get(ChPrm(CTargetCh::kAux, 2, kDelay)), 480);
    EXPECT_EQ(ChCopyOptions(), options | (1u << 19));
    ChCopyOptions() = options;
}

TEST_F(ChCopyTest, PasteCopiesGroupsAndPatchAndClearsTheTicks)
{
    const CTargetCh source(CTargetCh::kCh, 4);
    const prm::Address sourceMute = source.GetGroupAssignAddress(CTargetCh::kMute, 0, true);
    ASSERT_NE(sourceMute, 0u);
    Put(sourceMute, 1);
    Put(0x03040000, 7); // CH 5's input patch
    Select(CTargetCh::kCh, 4);
    Open();
    const std::uint32_t options = ChCopyOptions();
    ChCopyOptions() |= 1u; // Patch
    *ChCopyDestination(CTargetCh::kCh, 4) = 1; // itself
    *ChCopyDestination(CTargetCh::kCh, 9) = 1;
    Paste();
    const CTargetCh ch10(CTargetCh::kCh, 9);
    EXPECT_EQ(Get(ch10.GetGroupAssignAddress(CTargetCh::kMute, 0, true)), 1);
    EXPECT_EQ(Get(sourceMute), 1);
    EXPECT_EQ(Get(0x03090000), 7);
    for (int ch = 0; ch < 32; ++ch) EXPECT_EQ(*ChCopyDestination(CTargetCh::kCh, ch), 0) << ch;
    EXPECT_EQ(ChCopyOptions(), options | 1u);
    ChCopyOptions() = options;
    // The popup stays for the next paste.
    EXPECT_NE(Popup(), nullptr);
}

} // namespace
