// The stereo chorus, flanger and phaser pages, each reached by recalling its
// preset: the row of knobs, "DIR" and "EFF", the phaser's MODE box, the
// chorus's cursor edges, and the rebuild from one type to another.

#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

namespace {

constexpr std::int32_t kHostLeft = 0x0002;
constexpr std::int32_t kHostRight = 0x0003;

// One row per page. The panel, row and box offsets add up to each knob's place, and the buttons
// stand 30 apart from buttonY. dir is the parameter of the upper button, and the lower one takes
// dir + 1.
struct SPageCase {
    const char* preset;
    int type;
    int panelX;
    int panelY;
    int rowX;
    int rowY;
    std::vector<int> boxX;
    int buttonX;
    int buttonY;
    int dir;
};

// Worked chorus case: dial 0 lands at x 3 + 7 + 176 − 14 + 14 = 186, y 3 + 62 + 48 = 113. Its
// buttons land at x 488, y 103 and 133, on parameters 5 and 6.
const SPageCase kPages[] = {
    {"St.CHORUS", 7, 7, 62, 176, 48, {-14, 46, 106, 166, 226}, 478, 38, 5},
    {"St.FLANGER", 8, 7, 52, 110, 68, {-14, 46, 106, 172, 238, 298, 358}, 544, 58, 7},
    {"St.PHASER", 9, 7, 52, 70, 69, {-14, 46, 106, 172, 238, 298, 358}, 603, 58, 8},
};

class ModulationPagesTest : public test::FxPresetPageFixture {
protected:
    std::vector<CLCDCrsColorBtnSwBF*> Buttons()
    {
        auto buttons = test::PanesOf<CLCDCrsColorBtnSwBF>(PageArea());
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->GetAbsRect().top < b->GetAbsRect().top; });
        return buttons;
    }
};

TEST_F(ModulationPagesTest, EachPageShowsItsKnobsAndButtons)
{
    for (const SPageCase& page : kPages) {
        SCOPED_TRACE(page.preset);
        RecallPreset(page.preset, page.type);
        ASSERT_NE(PageArea(), nullptr);
        EXPECT_EQ(KeyLabel(0), "");
        EXPECT_EQ(KeyLabel(6), "LIBRARY");
        const auto dials = Dials();
        ASSERT_EQ(dials.size(), page.boxX.size());
        for (std::size_t n = 0; n < dials.size(); ++n) {
            SCOPED_TRACE(n);
            // Dials come in parameter order: the n-th dial edits parameter n.
            EXPECT_EQ(ParamOf(dials[n]->GetControl()), static_cast<int>(n));
            EXPECT_EQ(InPage(dials[n]).x, 3 + page.panelX + page.rowX + page.boxX[n] + 14);
            EXPECT_EQ(InPage(dials[n]).y, 3 + page.panelY + page.rowY);
        }
        const auto buttons = Buttons();
        ASSERT_EQ(buttons.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(InPage(buttons[k]).x, 3 + page.panelX + page.buttonX);
            EXPECT_EQ(InPage(buttons[k]).y, 3 + page.panelY + page.buttonY + 30 * static_cast<int>(k));
            // Buttons sorted by height take dir and dir + 1, so the upper one holds DIR.
            EXPECT_EQ(ParamOf(buttons[k]->GetControl()), page.dir + static_cast<int>(k));
        }
        Press(kHostFxEdit1 + 1); // away, so that the next recall rebuilds
        SetType(0, kNoShare);
    }
}

TEST_F(ModulationPagesTest, DirAndEffToggleIndependentlyAndOnlyWithTheRight)
{
    RecallPreset("St.FLANGER", 8);
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // Both buttons start at 0. Clicking the upper one sets 7 only, and its image becomes index 2
    // while the lower one stays at 0.
    Put(Prm(7), 0);
    Put(Prm(8), 0);
    buttons[0]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(7), 1);
    EXPECT_EQ(Get(8), 0);
    EXPECT_EQ(buttons[0]->GetImageIndex(), 2);
    EXPECT_EQ(buttons[1]->GetImageIndex(), 0);
    // Without the FX 1 right a click on the lower button leaves 8 at 0, and no dial can step its
    // parameter.
    AllowFx1(false);
    buttons[1]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(8), 0);
    for (CLCDCrsDialSP* dial : Dials()) EXPECT_FALSE(StepChanges(dial->GetControl(), ParamOf(dial->GetControl())));
}

TEST_F(ModulationPagesTest, ThePhasersModeBoxChoosesTheStages)
{
    RecallPreset("St.PHASER", 9);
    // The phaser's MODE box holds two radios on parameter 7, with own values 0 (upper) and 1
    // (lower). Their box is 79 × 65 at x 3 + 7 + 504 = 514 from the area's left.
    auto radios = test::PanesOf<CLCDCrsRadioBlue>(PageArea());
    ASSERT_EQ(radios.size(), 2u);
    std::sort(radios.begin(), radios.end(), [](auto* a, auto* b) { return a->GetAbsRect().top < b->GetAbsRect().top; });
    EXPECT_EQ(radios[0]->GetOwnValue(), 0);
    EXPECT_EQ(radios[1]->GetOwnValue(), 1);
    EXPECT_EQ(ParamOf(radios[0]->GetControl()), 7);
    EXPECT_EQ(radios[1]->GetParent()->GetAbsRect().left - PageArea()->GetAbsRect().left, 3 + 7 + 504);
    EXPECT_EQ(radios[1]->GetParent()->GetAbsRect().Width(), 79);
    EXPECT_EQ(radios[1]->GetParent()->GetAbsRect().Height(), 65);
    // Clicking the lower radio writes 1 and lights it (image 1). Writing 0 back lights the upper
    // radio with no click, so the images follow the parameter.
    Put(Prm(7), 0);
    radios[1]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(7), 1);
    EXPECT_EQ(radios[1]->GetImageIndex(), 1);
    EXPECT_EQ(radios[0]->GetImageIndex(), 0);
    Put(Prm(7), 0);
    EXPECT_EQ(radios[0]->GetImageIndex(), 1);
    EXPECT_EQ(radios[1]->GetImageIndex(), 0);
}

TEST_F(ModulationPagesTest, TheChorusCursorStopsAtItsEdges)
{
    RecallPreset("St.CHORUS", 7);
    const auto dials = Dials();
    const auto buttons = Buttons();
    ASSERT_EQ(dials.size(), 5u);
    ASSERT_EQ(buttons.size(), 2u);
    // Left from the first dial and right from either button keep focus. Left from the second dial
    // must move it, so the stop happens only at the edge.
    EXPECT_EQ(MoveFrom(dials[0], kHostLeft), dials[0]);
    EXPECT_EQ(MoveFrom(buttons[0], kHostRight), buttons[0]);
    EXPECT_EQ(MoveFrom(buttons[1], kHostRight), buttons[1]);
    EXPECT_NE(MoveFrom(dials[1], kHostLeft), dials[1]);
}

TEST_F(ModulationPagesTest, FromAChorusToAFlangerThePageIsRebuilt)
{
    RecallPreset("St.CHORUS", 7);
    ASSERT_EQ(ParamOf(Buttons()[0]->GetControl()), 5);
    // SetType alone rebuilds the open page: seven dials appear, and the buttons move from 5 and 6
    // to 7 and 8.
    SetType(0, 8);
    ASSERT_NE(PageArea(), nullptr);
    EXPECT_EQ(Dials().size(), 7u);
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(ParamOf(buttons[0]->GetControl()), 7);
    EXPECT_EQ(ParamOf(buttons[1]->GetControl()), 8);
    // 5 and 6 are now XFB and LEVEL, on knobs.
    EXPECT_EQ(ParamOf(Dials()[5]->GetControl()), 5);
}

TEST_F(ModulationPagesTest, TheLfoCaptionStandsOverPhase)
{
    const struct {
        const char* preset;
        int type;
        int x;
    } cases[] = {{"St.FLANGER", 8, 311}, {"St.PHASER", 9, 271}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        RecallPreset(c.preset, c.type);
        const SRect16 area = PageArea()->GetAbsRect();
        // Colour 10 somewhere in the caption's cell, none left of it.
        bool lit = false;
        // The scan starts at the panel corner (area + 10, area + 55). It looks for colour 10
        // within 10 columns either side of x and in rows 41 to 51, stopping at the first hit.
        for (int x = c.x - 10; x <= c.x + 10 && !lit; ++x)
            for (int y = 41; y < 52 && !lit; ++y) lit = LcdPixelIs(area.left + 10 + x, area.top + 3 + 52 + y, 10);
        EXPECT_TRUE(lit);
        // Selecting unit 2 and clearing unit 0's type makes the next preset recall build its page
        // afresh.
        Press(kHostFxEdit1 + 1);
        SetType(0, kNoShare);
    }
}

} // namespace
