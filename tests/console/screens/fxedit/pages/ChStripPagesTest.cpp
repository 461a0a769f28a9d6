// The CH STRIP x2 pages, reached the way a person does: key 388 opens FX
// EDIT, F7 the effect library, and recalling the preset "CH STRIP x2" turns
// the unit into a channel-strip pair; F1-F4 switch its four pages. Every
// control edits its own parameter, side B folds onto side A while linked,
// and the cursor moves as the pages lay it out.

#include "console/screens/fxedit/pages/ChStripPages.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/CSysPrmStores.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "console/screens/fxedit/pages/ChStripPanes.h"
#include "console/screens/library/CLCDCrsLibList.h"
#include "console/screens/library/LibListCore.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kChStrip = 11;
constexpr int kB = 51; // side B's index of a side-A parameter
constexpr std::int32_t kUp = 0x0000;
constexpr std::int32_t kDown = 0x0001;
constexpr std::int32_t kLeft = 0x0002;
constexpr std::int32_t kRight = 0x0003;

class ChStripPagesTest : public test::FxPresetPageFixture {
protected:
    static int IndexOf(CHMIControl* control)
    {
        auto* listener = dynamic_cast<CPrmListener*>(control);
        return listener != nullptr ? static_cast<int>((listener->GetAddress() >> 8) & 0xFF) : -1;
    }
    void Link(bool on)
    {
        Put(FxPrmAddress(0, 3, 0), on ? 1 : 0);
        Ticks(3);
    }

    // The preset "CH STRIP x2" recalled, then the page's key.
    void Recall(int page)
    {
        RecallPreset("CH STRIP x2", kChStrip);
        SoftKey(page);
        Ticks(3);
        ASSERT_EQ(GetEditFxPageServer().GetPage(), page);
    }
    CLCDPanePrmBlkEditFxPrms* Area()
    {
        const auto areas = test::PanesOf<CLCDPanePrmBlkEditFxPrms>(Window());
        return areas.size() == 1 ? areas[0] : nullptr;
    }
    // The dials of the page on parameter n, top first.
    std::vector<CLCDCrsDialSP*> Dials(int n)
    {
        std::vector<CLCDCrsDialSP*> dials;
        for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(Window())) {
            if (IndexOf(dial->GetControl()) == n) dials.push_back(dial);
        }
        std::sort(
            dials.begin(), dials.end(), [](auto* a, auto* b) { return a->GetAbsRect().top < b->GetAbsRect().top; });
        return dials;
    }
    CLCDCrsDialSP* Dial(int n)
    {
        const auto dials = Dials(n);
        return dials.size() == 1 ? dials[0] : nullptr;
    }
    // The value boxes in an enhancer block as (x, parameter) pairs.
    static std::vector<std::pair<int, int>> BlockBoxes(CHMIPane* block)
    {
        std::vector<std::pair<int, int>> boxes;
        for (CLCDPaneVBoxEditFxWS* box : test::PanesOf<CLCDPaneVBoxEditFxWS>(block)) {
            EXPECT_EQ(box->GetRect().top, 45);
            boxes.emplace_back(box->GetRect().left, IndexOf(box->GetControl()));
        }
        std::sort(boxes.begin(), boxes.end());
        return boxes;
    }
    std::vector<CLCDPanePrmBlkFxChStripEnh*> Blocks()
    {
        auto blocks = test::PanesOf<CLCDPanePrmBlkFxChStripEnh>(Window());
        std::sort(blocks.begin(), blocks.end(), [](auto* a, auto* b) { return a->GetSide() < b->GetSide(); });
        return blocks;
    }
    // Focus on cursor `from`, press the key, answer the focused cursor.
    CHMICursor* Move(CHMICursor* from, std::int32_t key)
    {
        CHMICrsGroup* group = from->GetGroup();
        group->SetFocus(from);
        Ticks(2);
        Press(key);
        return group->GetFocused();
    }
    CHMICursor* ById(int id)
    {
        CHMICrsGroup* group = Dials(43).empty() ? nullptr : Dials(43)[0]->GetGroup();
        return group != nullptr ? group->FindCursorById(id) : nullptr;
    }
    int IndexOfCursor(int id)
    {
        CHMICursor* cursor = ById(id);
        auto* holder = cursor != nullptr ? dynamic_cast<CHMIPaneCtrlHolder*>(cursor->GetPane()) : nullptr;
        return holder != nullptr ? IndexOf(holder->GetControl()) : -1;
    }
    static bool Steps(CHMIControl* control, CHMIValueStepper& stepper) { return &control->GetStepper() == &stepper; }
};

TEST_F(ChStripPagesTest, SoftKeysNameTheFourPages)
{
    Recall(0);
    const std::vector<std::string> labels = {"Enhancer\rDeEsser", "EQ A", "EQ B", "DELAY", "", "", "LIBRARY"};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(KeyLabel(static_cast<int>(k)), labels[k]);
    }
    for (int page = 0; page < fx_chstrip::kPages; ++page) {
        EXPECT_NE(FxEditPageStream(kChStrip, page), nullptr);
    }
    EXPECT_EQ(FxEditPageStream(kChStrip, fx_chstrip::kPages), nullptr);
}

TEST_F(ChStripPagesTest, EnhancerBlocksFollowEachSidesChoice)
{
    Recall(0);
    Put(Prm(18), 0);
    Put(Prm(18 + kB), 1);
    Ticks(3);
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(BlockBoxes(blocks[0]), (std::vector<std::pair<int, int>>{{2, 20}, {62, 19}, {122, 21}}));
    EXPECT_EQ(BlockBoxes(blocks[1]), (std::vector<std::pair<int, int>>{{62, 70}, {122, 73}}));
    // The side panels sit at (9, 2) and (9, 117) of the pane at (3, 3).
    ASSERT_NE(Area(), nullptr);
    const SRect16 area = Area()->GetAbsRect();
    for (std::size_t side = 0; side < 2; ++side) {
        const SRect16 block = blocks[side]->GetAbsRect();
        EXPECT_EQ(block.left - area.left, 3 + 9 + 272);
        EXPECT_EQ(block.top - area.top, 3 + (side == 0 ? 2 : 117) + 37);
    }
    EXPECT_TRUE(Steps(Dial(70)->GetControl(), UIValueSteppers().normal0));
    EXPECT_TRUE(Steps(Dial(73)->GetControl(), UIValueSteppers().gain));
    // Each side's ON button and choice are bound to its own parameters.
    std::vector<int> buttons;
    for (auto* button : test::PanesOf<CLCDCrsColorBtnSwBF>(Window())) buttons.push_back(IndexOf(button->GetControl()));
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<int>{17, 17 + kB}));
    // "DE-ESSER" of side A turns the upper block into the de-esser.
    for (auto* radio : test::PanesOf<CLCDCrsRadioBlue>(Window())) {
        if (IndexOf(radio->GetControl()) == 18 && radio->GetOwnValue() == 1) radio->GetControl()->StepValue(1, 0);
    }
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(18)), 1);
    EXPECT_EQ(BlockBoxes(Blocks()[0]), (std::vector<std::pair<int, int>>{{62, 19}, {122, 22}}));
}

TEST_F(ChStripPagesTest, LinkedSideBShowsAndEditsSideA)
{
    Recall(0);
    Put(Prm(18), 1);
    Put(Prm(18 + kB), 0);
    Link(true);
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(BlockBoxes(blocks[0]), (std::vector<std::pair<int, int>>{{62, 19}, {122, 22}}));
    EXPECT_EQ(BlockBoxes(blocks[1]), (std::vector<std::pair<int, int>>{{62, 19}, {122, 22}}));
    const auto freq = Dials(19);
    ASSERT_EQ(freq.size(), 2u);
    EXPECT_EQ(IndexOf(freq[1]->GetControl()), 19);
    const std::int32_t before = GetCurrentPrmRW().Get(Prm(19));
    freq[1]->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_NE(GetCurrentPrmRW().Get(Prm(19)), before);
    // Unlinked, the lower block is built from side B's own choice again.
    Link(false);
    Put(Prm(18 + kB), 0);
    Ticks(3);
    EXPECT_EQ(BlockBoxes(Blocks()[1]), (std::vector<std::pair<int, int>>{{2, 71}, {62, 70}, {122, 72}}));
}

TEST_F(ChStripPagesTest, ARightMoveFromTheLastKnobStays)
{
    Recall(0);
    Put(Prm(18), 0);
    Put(Prm(18 + kB), 1);
    Ticks(3);
    for (int n : {21, 22 + kB}) {
        SCOPED_TRACE(n);
        CLCDCrsDialSP* last = Dial(n);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(Move(last, kRight), last);
    }
}

TEST_F(ChStripPagesTest, EqPagesBindTheirSideAndSteppers)
{
    struct Case {
        int page;
        bool link;
        int side; // the side the page edits
    };
    Recall(1);
    for (const Case c : {Case{1, false, 0}, Case{2, false, 1}, Case{2, true, 0}, Case{1, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " link " << c.link);
        SoftKey(c.page);
        Link(c.link);
        ASSERT_EQ(GetEditFxPageServer().GetPage(), c.page);
        const int o = c.side * kB;
        // ATT and the four bands' TYPE, GAIN, FREQ and Q: 17 knobs.
        EXPECT_EQ(test::PanesOf<CLCDCrsDialSP>(Area()).size(), 17u);
        EXPECT_EQ(test::PanesOf<CLCDPaneVBoxEditFxWideWS>(Area()).size(), 17u);
        for (int band = 0; band < 4; ++band) {
            const int first = 25 + 4 * band + o;
            const std::vector<int> rows = {first, first + 3, first + 2, first + 1}; // TYPE, Q, FREQ, GAIN
            for (std::size_t row = 0; row < rows.size(); ++row) {
                CLCDCrsDialSP* dial = Dial(rows[row]);
                ASSERT_NE(dial, nullptr);
                EXPECT_EQ(
                    dial->GetAbsRect().top - Area()->GetAbsRect().top, 3 + 2 + 48 + 41 * static_cast<int>(row) + 6);
                EXPECT_TRUE(Steps(dial->GetControl(),
                    row == 3 ? static_cast<CHMIValueStepper&>(UIValueSteppers().gain) : UIValueSteppers().normal0));
            }
        }
        ASSERT_NE(Dial(24 + o), nullptr);
        EXPECT_TRUE(Steps(Dial(24 + o)->GetControl(), UIValueSteppers().gain));
        // HI-MID GAIN writes its side's parameter.
        const std::int32_t other = GetCurrentPrmRW().Get(Prm(34 + kB - o));
        const std::int32_t before = GetCurrentPrmRW().Get(Prm(34 + o));
        Dial(34 + o)->GetControl()->StepValue(before > 0 ? -1 : 1, 0);
        Ticks(3);
        EXPECT_NE(GetCurrentPrmRW().Get(Prm(34 + o)), before);
        if (!c.link) {
            EXPECT_EQ(GetCurrentPrmRW().Get(Prm(34 + kB - o)), other);
        }
        Link(false);
    }
}

TEST_F(ChStripPagesTest, DelayCursorMovesCrossTheSides)
{
    Recall(3);
    struct Case {
        int from;
        std::int32_t key;
        int to;
    };
    for (const Case c : {Case{1042, kDown, 1044}, Case{1042, kLeft, 1043}, Case{1042, kRight, 1046},
             Case{1045, kDown, 1093}, Case{1093, kUp, 1045}, Case{1045, kRight, 1046}, Case{1093, kDown, 1095},
             Case{1093, kLeft, 1094}, Case{1093, kRight, 1097}, Case{1096, kRight, 1097}, Case{1044, kUp, 1042}}) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        CHMICursor* from = ById(c.from);
        ASSERT_NE(from, nullptr);
        CHMICursor* to = Move(from, c.key);
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->GetId(), c.to);
    }
    // The ids sit on the controls the page names.
    EXPECT_EQ(IndexOfCursor(1043), 47);
    EXPECT_EQ(IndexOfCursor(1046), 49);
    EXPECT_EQ(IndexOfCursor(1094), 47 + kB);
    EXPECT_EQ(IndexOfCursor(1097), 49 + kB);
    EXPECT_EQ(IndexOfCursor(1042), 41);
    EXPECT_EQ(IndexOfCursor(1093), 41 + kB);
}

// Down from POST DAMP B carries no id: the nearest cursor below takes the
// focus (or it stays), never a control of side A or one above.
TEST_F(ChStripPagesTest, DownFromPostDampBFollowsTheNearestRule)
{
    Recall(3);
    CHMICursor* postB = ById(1096);
    ASSERT_NE(postB, nullptr);
    CHMICursor* to = Move(postB, kDown);
    ASSERT_NE(to, nullptr);
    EXPECT_GE(to->GetPane()->GetAbsRect().top, postB->GetPane()->GetAbsRect().top);
    EXPECT_NE(to->GetId(), 1095);
    EXPECT_NE(to->GetId(), 1093);
    // While POST DAMP A's down names ON B.
    CHMICursor* postA = ById(1045);
    ASSERT_NE(postA, nullptr);
    EXPECT_EQ(Move(postA, kDown), ById(1093));
}

TEST_F(ChStripPagesTest, DelayTimeFollowsItsSidesUnit)
{
    Recall(3);
    Put(Prm(109), 5);
    Put(Prm(106), 1); // side B in notes
    Put(Prm(102), 0);
    Ticks(3);
    auto boxes = test::PanesOf<CLCDPaneVBoxEditFxDelayTime>(Window());
    ASSERT_EQ(boxes.size(), 2u);
    std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->GetAbsRect().top < b->GetAbsRect().top; });
    EXPECT_STREQ(boxes[0]->GetCaption(), "TIME");
    EXPECT_STREQ(boxes[1]->GetCaption(), "NOTE");
    auto* lower = dynamic_cast<CUICtrlPrmSelFxDelayUSec*>(boxes[1]->GetControl());
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->GetValueCell(), &CFxChStripPages::DelayValueCell(1));
    EXPECT_EQ(lower->GetRaw(), 5);
    // Each side's unit box, 54 x 28 at (6, 78) of its panel, on its own UNIT.
    auto units = test::PanesOf<CLCDCrsVBoxSqrEditFxDelayUnit>(Window());
    ASSERT_EQ(units.size(), 2u);
    std::sort(units.begin(), units.end(), [](auto* a, auto* b) { return a->GetAbsRect().top < b->GetAbsRect().top; });
    for (std::size_t side = 0; side < 2; ++side) {
        EXPECT_EQ(static_cast<CHMIPane*>(units[side])->GetRect(), (SRect16{6, 78, 60, 106}));
        EXPECT_EQ(IndexOf(units[side]->GetControl()), side == 0 ? 102 : 106);
    }
    // The readouts are plain children of the side panels at (157, 26), on 42 and 93.
    auto readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(Window());
    ASSERT_EQ(readouts.size(), 2u);
    std::sort(
        readouts.begin(), readouts.end(), [](auto* a, auto* b) { return a->GetAbsRect().top < b->GetAbsRect().top; });
    for (std::size_t side = 0; side < 2; ++side) {
        EXPECT_NE(dynamic_cast<CLCDPaneBGC*>(readouts[side]->GetParent()), nullptr);
        EXPECT_EQ(readouts[side]->GetRect().left, 157);
        EXPECT_EQ(readouts[side]->GetRect().top, 26);
        EXPECT_EQ(IndexOf(readouts[side]->GetControl()), side == 0 ? 42 : 93);
    }
    // Turning the lower time knob writes side B's NOTE; side A's stays.
    const std::int32_t noteA = GetCurrentPrmRW().Get(Prm(105));
    for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(Window())) {
        if (dynamic_cast<CUICtrlPrmSelFxDelayUSecWS*>(dial->GetControl()) != nullptr
            && dial->GetAbsRect().top > boxes[0]->GetAbsRect().top) {
            dial->GetControl()->StepValue(1, 0);
        }
    }
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(109)), 6);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(105)), noteA);
}

TEST_F(ChStripPagesTest, PagesPaintTheirPanelsInsideThePageFrame)
{
    struct Case {
        int page;
        int x, y; // in page coordinates
        int colour;
    };
    // The page fill left of the panels, the panels' colour, a delay box's band.
    const Case cases[] = {{0, 5, 5, 66}, {0, 3 + 9 + 20, 3 + 2 + 60, 67}, {0, 3 + 9 + 20, 3 + 117 + 60, 67},
        {1, 5, 5, 66}, {1, 3 + 9 + 60, 3 + 2 + 120, 67}, {2, 3 + 9 + 60, 3 + 2 + 120, 67},
        {3, 3 + 1 + 4, 3 + 3 + 21, 63}, {3, 3 + 1 + 4, 3 + 117 + 21, 63}, {3, 3 + 1 + 470, 3 + 3 + 8, 67}};
    Recall(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " at " << c.x << "," << c.y);
        SoftKey(c.page);
        Ticks(3);
        ASSERT_NE(Area(), nullptr);
        const SRect16 area = Area()->GetAbsRect();
        EXPECT_TRUE(LcdPixelIs(area.left + c.x, area.top + c.y, c.colour));
    }
}

TEST_F(ChStripPagesTest, WithoutTheUnitsRightNothingChanges)
{
    Recall(1);
    CUsrPrmRW& user = system->GetSysStores().CurrentUser();
    (void)user.SetClamped(0x18000007, 0);
    const std::int32_t before = GetCurrentPrmRW().Get(Prm(26));
    Dial(26)->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(26)), before);
}

TEST_F(ChStripPagesTest, WithoutTheUnitsRightNoControlChangesItsParameter)
{
    // FX 2 runs CH STRIP x2; the user holds FX 1's right but not FX 2's.
    SetType(1, kChStrip);
    CUsrPrmRW& user = system->GetSysStores().CurrentUser();
    (void)user.SetClamped(0x18000007, 1);
    (void)user.SetClamped(0x18000107, 0);
    PressFxEdit(1);
    ASSERT_NE(Window(), nullptr);
    for (int page = 0; page < fx_chstrip::kPages; ++page) {
        SCOPED_TRACE(page);
        SoftKey(page);
        Ticks(3);
        ASSERT_EQ(GetEditFxPageServer().GetPage(), page);
        int tried = 0;
        for (CHMIPaneCtrlHolder* holder : test::PanesOf<CHMIPaneCtrlHolder>(Area())) {
            auto* listener = dynamic_cast<CPrmListener*>(holder->GetControl());
            if (dynamic_cast<CHMICursor*>(holder) == nullptr || listener == nullptr) continue;
            const prm::Address address = listener->GetAddress();
            EXPECT_EQ((address >> 16) & 0xFF, 1u);
            const std::int32_t before = GetCurrentPrmRW().Get(address);
            holder->GetControl()->StepValue(1, 0);
            holder->GetControl()->StepValue(-1, 0);
            Ticks(2);
            EXPECT_EQ(GetCurrentPrmRW().Get(address), before) << std::hex << address;
            ++tried;
        }
        EXPECT_GT(tried, 4);
    }
}

} // namespace
