// CHANNEL COPY opened through its opener on the console side of the
// application: its pages follow the selected channel, PASTE asks and then
// recalls the captured source into every ticked destination.

#include "console/screens/chcopy/ChCopy.h"

#include "console/hmi/CHMIFKeyHandler.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/surface/CUISelectedCh.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::ChPrm;

// The host codes go through the fixture's Press: F3 is the page's PASTE key, and F8 answers the
// question that PASTE raises.
constexpr std::int32_t kHostF3 = 0x0302;
constexpr std::int32_t kHostF8 = 0x0307;
// It is passed to test::ChPrm to address each AUX's delay parameter when the delay test seeds and
// reads back its values.
constexpr int kDelay = 100; // the delay time

class ChCopyTest : public test::EmuScreenFixture {
protected:
    // Walks the LCD group's windows from the front and returns the first CHANNEL COPY popup, or
    // nullptr when none is open; the tests use that nullptr to see that the popup has closed.
    [[nodiscard]] CLCDWinPopupChCopy* Popup()
    {
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            if (auto* popup = dynamic_cast<CLCDWinPopupChCopy*>(w); popup != nullptr) return popup;
        }
        return nullptr;
    }
    // OpenChannelCopy must succeed, and three ticks must then pass before the popup can be found;
    // an ASSERT here returns only from this helper, not from the calling test.
    void Open()
    {
        ASSERT_TRUE(OpenChannelCopy(nullptr));
        Ticks(3);
        ASSERT_NE(Popup(), nullptr);
    }
    // PASTE, its question, its PASTE.
    void Paste()
    {
        // The question must be the front window right after F3, or the helper stops before F8 and
        // nothing is pasted.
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
    // Bits 1 to 19 are set and bit 0, the Patch option ticked in
    // PasteCopiesGroupsAndPatchAndClearsTheTicks, is clear.
    EXPECT_EQ(ChCopyOptions(), 0x000FFFFEu);
}

TEST_F(ChCopyTest, ThePageFollowsTheSourceAndAGroupClosesIt)
{
    // Selecting a CH before opening makes the input page the first one shown, with 32 name cells
    // and 8 source buttons.
    Select(CTargetCh::kCh, 4);
    Open();
    EXPECT_EQ(std::string(Popup()->GetTitle()), "CHANNEL COPY");
    EXPECT_EQ(Popup()->GetPage(), ch_copy::kPageInput);
    EXPECT_EQ(test::PanesOf<CLCDCrsSelBtnChName>(Popup()).size(), 32u);
    EXPECT_EQ(test::PanesOf<CChCopyCrsSelBtnSrc>(Popup()).size(), 8u);

    // Selecting an AUX while the popup is open rebuilds it in place: a new title, 15 cells over
    // four holders, the second of them holding 4 MTX.
    Select(CTargetCh::kAux, 0);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(std::string(Popup()->GetTitle()), "AUX/MTX/MAIN COPY");
    const auto cells = test::PanesOf<CLCDCrsSelBtnChName>(Popup());
    EXPECT_EQ(cells.size(), 15u);
    const auto holders = test::PanesOf<CChCopyPaneDestHolder>(Popup());
    ASSERT_EQ(holders.size(), 4u);
    EXPECT_EQ(holders[1]->GetKind(), CTargetCh::kMtx);
    EXPECT_EQ(holders[1]->GetCount(), 4);

    // A DCA has no copy page, so selecting one closes the popup.
    Select(CTargetCh::kDca, 0);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ChCopyTest, HoldersBuildTheirCellsAndPasteIsThePagesKey)
{
    // The soft keys of each handler of the popup, with whether the page holds it.
    const auto keys = [this] {
        std::vector<std::pair<std::string, bool>> found;
        CLCDWinPopupChCopy* popup = Popup();
        const auto pages = test::PanesOf<CChCopyPanePage>(popup);
        const auto inPage = [&](const CHMIFKeyHandler* h) {
            for (auto* pane : test::PanesOf<CHMIPaneFKeyHandler>(pages.empty() ? nullptr : pages[0])) {
                if (static_cast<const CHMIFKeyHandler*>(pane) == h) return true;
            }
            return false;
        };
        std::vector<CHMIFKeyHandler*> handlers{static_cast<CHMIFKeyHandler*>(popup)};
        for (CHMIFKeyHandler* h = popup->GetFKeyHandlers().Head(); h != nullptr; h = h->GetNextLinked()) {
            handlers.push_back(h);
        }
        for (CHMIFKeyHandler* h : handlers) {
            for (int i = 0; i < h->CountCommanders(); ++i) found.emplace_back(h->CommanderAt(i)->GetLabel(), inPage(h));
        }
        return found;
    };
    using Keys = std::vector<std::pair<std::string, bool>>;
    struct SCase {
        int kind;
        std::size_t holders;
        int cells;
    };
    for (const SCase& c : {SCase{CTargetCh::kCh, 4, 32}, SCase{CTargetCh::kAux, 4, 15}}) {
        SCOPED_TRACE(c.kind);
        Select(c.kind, 1);
        // The CH case opens the popup; the AUX case finds it already open and rebuilt by the
        // selection.
        if (Popup() == nullptr) Open();
        Ticks(2);
        const Keys k = keys();
        // PASTE has to come from the page and appear exactly once, while CLOSE comes from a
        // handler outside it.
        EXPECT_NE(std::find(k.begin(), k.end(), std::pair<std::string, bool>{"PASTE", true}), k.end());
        EXPECT_NE(std::find(k.begin(), k.end(), std::pair<std::string, bool>{"CLOSE", false}), k.end());
        EXPECT_EQ(std::count_if(k.begin(), k.end(), [](const auto& e) { return e.first == "PASTE"; }), 1);
        // Each holder's cells: its channels in order, eight to a column, 20 apart, ticking their own flags.
        const auto holders = test::PanesOf<CChCopyPaneDestHolder>(Popup());
        ASSERT_EQ(holders.size(), c.holders);
        int cells = 0;
        for (CChCopyPaneDestHolder* holder : holders) {
            const auto buttons = test::PanesOf<CLCDCrsSelBtnChName>(holder);
            ASSERT_EQ(static_cast<int>(buttons.size()), holder->GetCount());
            for (int i = 0; i < holder->GetCount(); ++i) {
                CLCDCrsSelBtnChName& cell = *buttons[static_cast<std::size_t>(i)];
                const CTargetCh& target = cell.GetChannel().GetNameListener().GetTarget();
                EXPECT_EQ(target.GetKind(), holder->GetKind());
                EXPECT_EQ(target.GetIndex(), holder->GetFirst() + i);
                EXPECT_EQ(static_cast<CHMIPane&>(cell).GetRect().left, 0);
                // Rows restart every eight cells, so cell 10 is third in its column and sits at
                // top 40.
                EXPECT_EQ(static_cast<CHMIPane&>(cell).GetRect().top, 20 * (i % 8));
                // Each press toggles the cell's own tick flag from 0 to 1 and back, so every
                // holder is left unticked after the check.
                std::uint8_t* flag = ChCopyDestination(holder->GetKind(), holder->GetFirst() + i);
                ASSERT_NE(flag, nullptr);
                EXPECT_EQ(*flag, 0);
                (void)cell.Press();
                EXPECT_EQ(*flag, 1);
                (void)cell.Press();
                EXPECT_EQ(*flag, 0);
            }
            cells += holder->GetCount();
        }
        EXPECT_EQ(cells, c.cells);
    }
    // F3 on the rebuilt page still asks.
    Press(kHostF3);
    auto* message = dynamic_cast<CLCDWindowPopupMsg*>(system->GetToolkit().lcdGroup.GetFront());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText1(), "Are you sure you want to paste?");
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
    // Bit 7 is the Limiter option and bit 19 the Delay option; clearing both excludes sections 7,
    // 9 and 16 but not 13.
    FillChCopyFilter(off, ch_copy::kInitialOptions & ~((1u << 7) | (1u << 19)), ch_copy::kPageBus);
    EXPECT_TRUE(off.IsExcluded(7));
    EXPECT_TRUE(off.IsExcluded(9));
    EXPECT_TRUE(off.IsExcluded(16));
    EXPECT_FALSE(off.IsExcluded(13));
    // On the input page, Pan off leaves out 13 and LCR off 15.
    CLibRecallFilter input(ch_copy::kSections);
    // On the input page bit 15 (Pan) maps to section 13 and bit 18 (LCR) to section 15.
    FillChCopyFilter(input, ch_copy::kInitialOptions & ~((1u << 15) | (1u << 18)), ch_copy::kPageInput);
    EXPECT_TRUE(input.IsExcluded(13));
    EXPECT_TRUE(input.IsExcluded(15));
    EXPECT_FALSE(input.IsExcluded(16));
}

TEST_F(ChCopyTest, AnUntickedDelayKeepsTheDestinationsDelay)
{
    // AUX 1 is the source, and 96 and 12 mark the two destinations, so a copied delay shows up as
    // 480.
    Put(ChPrm(CTargetCh::kAux, 0, kDelay), 480);
    Put(ChPrm(CTargetCh::kAux, 1, kDelay), 96);
    Put(ChPrm(CTargetCh::kAux, 2, kDelay), 12);
    Select(CTargetCh::kAux, 0);
    Open();
    const std::uint32_t options = ChCopyOptions();
    // ChCopyOptions returns a writable reference, so the test saves the options first and restores
    // them at the end for the tests that follow.
    ChCopyOptions() &= ~(1u << 19);
    *ChCopyDestination(CTargetCh::kAux, 1) = 1;
    Paste();
    EXPECT_EQ(Get(ChPrm(CTargetCh::kAux, 1, kDelay)), 96);
    // A paste clears each tick it used, even when the delay was left out.
    EXPECT_EQ(*ChCopyDestination(CTargetCh::kAux, 1), 0);

    // Ticked, the delay goes with the rest.
    ChCopyOptions() |= 1u << 19;
    *ChCopyDestination(CTargetCh::kAux, 2) = 1;
    Paste();
    EXPECT_EQ(Get(ChPrm(CTargetCh::kAux, 2, kDelay)), 480);
    // A paste leaves the options as they were set.
    EXPECT_EQ(ChCopyOptions(), options | (1u << 19));
    ChCopyOptions() = options;
}

TEST_F(ChCopyTest, PasteCopiesGroupsAndPatchAndClearsTheTicks)
{
    const CTargetCh source(CTargetCh::kCh, 4);
    const prm::Address sourceMute = source.GetGroupAssignAddress(CTargetCh::kMute, 0, true);
    ASSERT_NE(sourceMute, 0u);
    Put(sourceMute, 1);
    // The patch value 7 must reach CH 10's patch (checked below) only because option bit 0 is
    // ticked.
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
    // All 32 CH ticks are clear after the paste, including the source's.
    for (int ch = 0; ch < 32; ++ch) EXPECT_EQ(*ChCopyDestination(CTargetCh::kCh, ch), 0) << ch;
    EXPECT_EQ(ChCopyOptions(), options | 1u);
    ChCopyOptions() = options;
    // The popup stays for the next paste.
    EXPECT_NE(Popup(), nullptr);
}

} // namespace
