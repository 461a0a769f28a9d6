// The KE-77 and KV-88 pages on FX 1 (effects the console's rack brings;
// here the unit's type is written directly) opened by key 388: the KE-77's
// endless mode selector, balance windows and seesaw switches; the KV-88's
// windows, formatters and the program switch that swaps its windows.

#include "console/screens/fxedit/vintage/VFxKV88.h"
#include "console/screens/fxedit/vintage/VFxKit.h"
#include "console/hmi/CHMICrsGroup.h"
#include "tests/console/screens/fxedit/vintage/VFxPageFixture.h"

namespace {

using test::PanesOf;

// Each test opens one unit type through the fixture. Set writes a parameter, and a pane reflects
// it at once. After a pane is pressed, stepped or dragged, the test runs Ticks(3) before reading
// the parameter back with Get.
class VFxOnlinePageTest : public test::VFxPageFixture {};

TEST_F(VFxOnlinePageTest, TheKE77ModeSelectorTurnsEndlessly)
{
    Open(vfx::kKE77Type);
    const auto selectors = PanesOf<CVFxKE77CrsDialMS>(PageArea());
    ASSERT_EQ(selectors.size(), 1u);
    CVFxKE77CrsDialMS& mode = *selectors[0];
    EXPECT_EQ(InPage(&mode).x, 60 + 253);
    EXPECT_EQ(InPage(&mode).y, 78);
    EXPECT_EQ(mode.Width(), 56);
    EXPECT_EQ(ParamOf(mode.GetControl()), 1);
    // The mode runs 0 to 11, and the knob frame is twice the mode: 11 shows frame 22 and 0 shows
    // frame 0.
    Set(1, 11);
    EXPECT_EQ(mode.GetKnobStep(), 22);
    // A step up from the top value 11 wraps round to 0 instead of stopping.
    static_cast<CHMICursor&>(mode).StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(Get(1), 0);
    EXPECT_EQ(mode.GetKnobStep(), 0);
    // A step down from 0 wraps back to 11.
    static_cast<CHMICursor&>(mode).StepValue(-1, 0);
    Ticks(3);
    EXPECT_EQ(Get(1), 11);
    EXPECT_EQ(mode.GetKnobStep(), 22);
    // A drag winds around as well: 12 positions over 32 pixels (11 / 32 per pixel).
    HMIMouseState().pressLocal = {10, 10};
    mode.OnTrackStarted();
    (void)mode.TrackTo({16, 10}); // 6 x 11 / 32 = 2 steps past 11
    Ticks(3);
    // Two steps past 11 wind through 0, so the mode lands on 1.
    EXPECT_EQ(Get(1), 1);
    // Besides the mode selector, the page holds seven plain KE-77 dials of another class.
    EXPECT_EQ(PanesOf<CVFxKE77CrsDialDS>(PageArea()).size(), 7u);
}

TEST_F(VFxOnlinePageTest, TheKE77BalanceWindowsAndSwitches)
{
    Open(vfx::kKE77Type);
    struct SCase {
        std::int32_t value;
        const char* shown;
    };
    // 64 is the centre, shown as "C". 1 and 127 are 63 steps either side. 70 is 6 right of centre.
    // Every value is right-aligned in three cells.
    for (const SCase& c : {SCase{64, "  C"}, SCase{1, "L63"}, SCase{127, "R63"}, SCase{70, " R6"}}) {
        SCOPED_TRACE(c.value);
        Set(9, c.value);
        EXPECT_EQ(Shown(9), c.shown);
    }
    auto* first = WindowOf(9);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(InPage(first).x, 60 + 14);
    EXPECT_EQ(InPage(first).y, 204);
    Set(13, 1);
    EXPECT_EQ(Shown(13), "  1");
    const auto seesaws = Sorted<CVFxKE77CrsSeesawSwV>();
    ASSERT_EQ(seesaws.size(), 2u);
    EXPECT_EQ(ParamOf(seesaws[0]->GetControl()), 0);
    EXPECT_EQ(ParamOf(seesaws[1]->GetControl()), 15);
    // With parameter 0 at 1 the first seesaw shows its second frame. A click toggles the parameter
    // to 0 and the frame to 0.
    Set(0, 1);
    EXPECT_EQ(seesaws[0]->GetImageIndex(), 1);
    seesaws[0]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(0), 0);
    EXPECT_EQ(seesaws[0]->GetImageIndex(), 0);
}

TEST_F(VFxOnlinePageTest, TheKV88WindowsShowTheirTables)
{
    Open(vfx::kKV88Type);
    // Program 0 brings up the windows for parameters 3 to 13 that the first loop checks.
    Set(1, 0);
    struct SCase {
        int n;
        std::int32_t value;
        const char* shown;
    };
    // Parameter 3 goes through a table, not a straight scale: 9 shows 0.1, 18 shows 1.0, 108 shows
    // 10 and 197 shows 99.
    for (const SCase& c : {SCase{3, 9, "0.1"}, SCase{3, 18, "1.0"}, SCase{3, 108, "10"}, SCase{3, 197, "99"},
                           SCase{8, 40, "0.80"}, SCase{11, 0, "0.25"}, SCase{13, 31, "1.00"}, SCase{13, 0, "0.04"},
                           SCase{4, 5, "0.05"}, SCase{7, 90, "9.0"}, SCase{9, -24, "-24"}, SCase{5, 13, "P-B"}}) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.value);
        Set(c.n, c.value);
        EXPECT_EQ(Shown(c.n), c.shown);
    }
    Set(1, 1);
    // Under program 1, parameter 21 counts in tenths up to zero: 0 shows -.9 and 8 shows -.1.
    for (const SCase& c : {SCase{21, 0, "-.9"}, SCase{21, 8, "-.1"}, SCase{22, 450, "450"}}) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.value);
        Set(c.n, c.value);
        EXPECT_EQ(Shown(c.n), c.shown);
    }
}

TEST_F(VFxOnlinePageTest, TheKV88ProgramSwapsTheWindows)
{
    Open(vfx::kKV88Type);
    Set(1, 0);
    const auto blocks = Sorted<CLCDPaneSelFxToggleCtrlPrmBlk>();
    ASSERT_EQ(blocks.size(), 3u);
    // The third block is the one whose windows the program swaps.
    EXPECT_EQ(InPage(blocks[2]).y, 70 + 119);
    for (int n = 15; n <= 19; ++n) EXPECT_NE(WindowOf(n), nullptr) << n;
    const auto lamps = PanesOf<CVFxKV88PaneFURTHER>(PageArea());
    ASSERT_EQ(lamps.size(), 1u);
    // Under program 0 the FURTHER lamp shows its lit frame 1.
    EXPECT_EQ(lamps[0]->GetImageIndex(), 1);
    // The NON LNR program button.
    const auto programs = Sorted<CLCDCrsRadioBmp>();
    ASSERT_EQ(programs.size(), 2u);
    programs[1]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(1), 1);
    EXPECT_EQ(lamps[0]->GetImageIndex(), 0);
    int blank = 0;
    // The swapped block keeps its five value boxes, but each is blanked: blank formatter, no
    // parameter (-1) and empty text.
    for (CVFxCrsValueBoxVFD* box : PanesOf<CVFxCrsValueBoxVFD>(blocks[2])) {
        EXPECT_EQ(box->GetFormatter(), &VFxKit().blank);
        EXPECT_EQ(ParamOf(box->GetControl()), -1);
        EXPECT_EQ(Text(*box), "");
        ++blank;
    }
    EXPECT_EQ(blank, 5);
    for (int n = 15; n <= 19; ++n) EXPECT_EQ(WindowOf(n), nullptr) << n;
    // Parameters 21 and 26 get windows instead.
    EXPECT_NE(WindowOf(21), nullptr);
    EXPECT_NE(WindowOf(26), nullptr);
    // Writing parameter 1 directly, without the button, swaps the windows back just as the button
    // does.
    Set(1, 0);
    for (int n = 15; n <= 19; ++n) EXPECT_NE(WindowOf(n), nullptr) << n;
    EXPECT_EQ(WindowOf(21), nullptr);
}

TEST_F(VFxOnlinePageTest, TheKV88ProgramButtonsAreReachedByTheCursor)
{
    Open(vfx::kKV88Type);
    Set(1, 0);
    const auto programs = Sorted<CLCDCrsRadioBmp>();
    ASSERT_EQ(programs.size(), 2u);
    CHMICursor* reverb = programs[0];
    CHMICursor* nonLinear = programs[1];
    CHMICursor* preDelay = WindowOf(2);
    CHMICursor* q = WindowOf(10); // the middle row's first equaliser window
    ASSERT_NE(preDelay, nullptr);
    ASSERT_NE(q, nullptr);
    CHMICrsGroup* group = reverb->GetGroup();
    ASSERT_NE(group, nullptr);
    struct SMove {
        CHMICursor* from;
        int direction;
        CHMICursor* to;
        const char* what;
    };
    const SMove moves[] = {
        {reverb, CHMICursor::kDown, nonLinear, "REVERB down: NON LNR"},
        {nonLinear, CHMICursor::kUp, reverb, "NON LNR up: REVERB"},
        {reverb, CHMICursor::kRight, preDelay, "REVERB right: the first window of the top block"},
        {reverb, CHMICursor::kLeft, reverb, "REVERB left: nothing lies there"},
        {q, CHMICursor::kLeft, q, "the middle row's first window keeps the cursor"},
    };
    // Each move first puts the focus on the starting cursor and ticks once, then moves and ticks
    // twice. A move with nothing in its direction leaves the focus where it was.
    for (const SMove& m : moves) {
        SCOPED_TRACE(m.what);
        group->SetFocus(m.from);
        Ticks(1);
        (void)m.from->Move(m.direction);
        Ticks(2);
        EXPECT_EQ(group->GetFocused(), m.to);
    }
}

} // namespace
