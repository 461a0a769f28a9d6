// The LONG DELAY page, reached by recalling the preset "LONG DELAY": the
// unit box, the three times each shared by its box and knob with their
// millisecond readouts, the feedback level and the lower row; the cursor
// stays put at the page's outer edges.

#include "console/lcd/CLCDColors.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "console/screens/fxedit/pages/FxPageSet.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <algorithm>

namespace {

// Effect type number that Open passes to RecallPreset with the preset name. Every test here opens
// the page through Open before touching any parameter.
constexpr int kLongDelay = 4;
// Parameter of the delay unit selector, bound to the unit box. The tests use 0, which shows times
// as "300.0ms", and 2, which turns every time box caption into "DIST".
constexpr int kUnit = 10;
// Host key codes used by the cursor-edge test; MoveFrom focuses a cursor and then presses one of
// these.
constexpr std::int32_t kHostLeft = 0x0002;
constexpr std::int32_t kHostRight = 0x0003;
// The upper row pane in the page area: (3, 3) + (7, 10) + (153, 22).
constexpr int kRowX = 3 + 7 + 153;
// Top of the upper row inside the page area, 3 + 10 + 22 = 35. From here the unit box lies 59 down
// (y 94), the time boxes 68 down (y 103) and their knobs 38 down (y 73).
constexpr int kUpperY = 3 + 10 + 22;

class LongDelayPageTest : public test::FxPresetPageFixture {
protected:
    void Open() { RecallPreset("LONG DELAY", kLongDelay); }

    // Takes every pane of the type in the page area and orders them by absolute left edge. Index 0
    // is therefore the leftmost tap, and the tests pair boxes, readouts and knobs with taps by
    // this order.
    template <class Pane>
    std::vector<Pane*> LeftToRight()
    {
        auto panes = test::PanesOf<Pane>(PageArea());
        std::sort(panes.begin(), panes.end(), [](auto* a, auto* b) { return a->GetAbsRect().left < b->GetAbsRect().left; });
        return panes;
    }
    // Searches Dials() for the dial whose control is bound to parameter n and returns the first
    // one found. Returns null when no dial holds n.
    CLCDCrsDialSP* DialOf(int n)
    {
        for (CLCDCrsDialSP* dial : Dials()) {
            if (ParamOf(dial->GetControl()) == n) return dial;
        }
        return nullptr;
    }
    // Formats the value the box currently shows, not the stored parameter, with the box's own
    // formatter into a zeroed buffer. The string therefore follows whatever unit the box is using.
    static std::string Text(CLCDPaneValueBox& box)
    {
        char text[CLCDPaneValueBox::kTextSize] = {};
        box.FormatValue(box.GetShownValue(), text);
        return text;
    }
};

TEST_F(LongDelayPageTest, RecallingThePresetShowsTheSinglePage)
{
    Open();
    ASSERT_NE(PageArea(), nullptr);
    // Soft keys 0 and 1 carry no label on this single page.
    EXPECT_EQ(KeyLabel(0), "");
    EXPECT_EQ(KeyLabel(1), "");
    EXPECT_EQ(KeyLabel(5), "TEMPO");
    EXPECT_EQ(KeyLabel(6), "LIBRARY");
    std::vector<std::string> titles;
    // Gathers titles from every generic pane whose data FxTitleText recognises. Exactly one title,
    // the page's own, must be found.
    for (CHMIPaneGen* pane : test::PanesOf<CHMIPaneGen>(PageArea())) {
        if (const char* text = FxTitleText(pane->GetData()); text != nullptr) titles.emplace_back(text);
    }
    EXPECT_EQ(titles, std::vector<std::string>{"LONG DELAY"});
    // Three time knobs, LEVEL and six knobs below.
    EXPECT_EQ(Dials().size(), 10u);
    const auto units = test::PanesOf<CLCDCrsVBoxSqrEditFxDelayUnit>(PageArea());
    ASSERT_EQ(units.size(), 1u);
    // The unit box sits at x 163 and y 35 + 59 = 94 in the page, and is 28 high.
    EXPECT_EQ(InPage(units[0]).x, kRowX);
    EXPECT_EQ(InPage(units[0]).y, kUpperY + 59);
    EXPECT_EQ(units[0]->GetAbsRect().Height(), 28);
    EXPECT_EQ(ParamOf(units[0]->GetControl()), kUnit);
    // The time boxes, each with its knob 14 right and 30 up.
    const auto boxes = LeftToRight<CLCDPaneVBoxEditFxDelayTime>();
    ASSERT_EQ(boxes.size(), 3u);
    // Box offsets from the row start. For example, tap 0's box is at 163 + 121 = 284, and its knob
    // at 284 + 14 = 298, y 73.
    const int boxX[] = {121, 191, 261};
    // Time parameter of each tap, left to right. A tap's box and its knob must both be bound to
    // the same one.
    const int time[] = {11, 13, 17};
    for (std::size_t tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        EXPECT_EQ(InPage(boxes[tap]).x, kRowX + boxX[tap]);
        EXPECT_EQ(InPage(boxes[tap]).y, kUpperY + 68);
        EXPECT_EQ(ParamOf(boxes[tap]->GetControl()), time[tap]);
        CLCDCrsDialSP* dial = DialOf(time[tap]);
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(InPage(dial).x, kRowX + boxX[tap] + 14);
        EXPECT_EQ(InPage(dial).y, kUpperY + 38);
    }
}

TEST_F(LongDelayPageTest, TheReadoutsSitOnTheTimeKnobsAndShowMilliseconds)
{
    Open();
    const auto readouts = LeftToRight<CLCDPaneEditFxDelayMSec>();
    ASSERT_EQ(readouts.size(), 3u);
    const int knob[] = {11, 13, 17};
    // Offsets of each readout from its parent knob: the first two sit 14 right and 31 up, the
    // third 74 right.
    const SPoint16 offset[] = {{14, -31}, {14, -31}, {74, -31}};
    for (std::size_t tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        // Tap k's readout reads parameter k (0, 1 or 2), which is a different parameter from the
        // time its knob edits.
        EXPECT_EQ(ParamOf(readouts[tap]->GetControl()), static_cast<int>(tap));
        CLCDCrsDialSP* dial = DialOf(knob[tap]);
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(readouts[tap]->GetParent(), dial);
        EXPECT_EQ(InPage(readouts[tap]).x - InPage(dial).x, offset[tap].x);
        EXPECT_EQ(InPage(readouts[tap]).y - InPage(dial).y, offset[tap].y);
    }
}

// The readouts lie above their knobs, outside the knobs' rectangles: each is
// drawn, and drawn again when its millisecond parameter changes.
TEST_F(LongDelayPageTest, TheReadoutsOutsideTheirKnobsAreDrawnAndRedrawn)
{
    Open();
    const auto readouts = LeftToRight<CLCDPaneEditFxDelayMSec>();
    ASSERT_EQ(readouts.size(), 3u);
    for (std::size_t tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        const int n = static_cast<int>(tap);
        // Wholly above the knob.
        EXPECT_LE(readouts[tap]->GetAbsRect().bottom, readouts[tap]->GetParent()->GetAbsRect().top);
        // The ticks let the screen redraw before sampling. At 100 the readout must show at least
        // one text-coloured pixel, and at 2345 it must show a different pattern.
        Put(Prm(n), 100);
        Ticks(5);
        const std::vector<bool> before = PixelsOf(readouts[tap], kLCDColorText);
        EXPECT_NE(std::count(before.begin(), before.end(), true), 0);
        Put(Prm(n), 2345);
        Ticks(5);
        EXPECT_NE(PixelsOf(readouts[tap], kLCDColorText), before);
    }
}

TEST_F(LongDelayPageTest, EachTimesBoxAndKnobShareOneCellAndTheUnit)
{
    Open();
    // Unit 0 plus the time values: for example, 300000 on parameter 11 formats as "300.0ms" in the
    // left box.
    Put(Prm(kUnit), 0);
    Put(Prm(11), 300000);
    Put(Prm(13), 450000);
    Put(Prm(17), 600000);
    const auto boxes = LeftToRight<CLCDPaneVBoxEditFxDelayTime>();
    ASSERT_EQ(boxes.size(), 3u);
    const int time[] = {11, 13, 17};
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        // The box and the knob have separate controls, yet both must point at the tap's one value
        // cell from LongDelayValueCell.
        auto* box = dynamic_cast<CUICtrlPrmSelFxDelayUSec*>(boxes[static_cast<std::size_t>(tap)]->GetControl());
        auto* dial = dynamic_cast<CUICtrlPrmSelFxDelayUSec*>(DialOf(time[tap])->GetControl());
        ASSERT_NE(box, nullptr);
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(box->GetValueCell(), &LongDelayValueCell(tap));
        EXPECT_EQ(dial->GetValueCell(), &LongDelayValueCell(tap));
    }
    EXPECT_EQ(Text(*boxes[0]), "300.0ms");
    EXPECT_EQ(Text(*boxes[2]), "600.0ms");
    // Turning the left knob moves the left time only.
    DialOf(11)->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_GT(Get(11), 300000);
    EXPECT_EQ(Get(13), 450000);
    EXPECT_EQ(Get(17), 600000);
    // Metres: every time box changes its unit; the readouts still name milliseconds.
    Put(Prm(kUnit), 2);
    for (CLCDPaneVBoxEditFxDelayTime* box : boxes) EXPECT_STREQ(box->GetCaption(), "DIST");
    EXPECT_EQ(Text(*boxes[1]).back(), 'm');
    for (CLCDPaneEditFxDelayMSec* readout : LeftToRight<CLCDPaneEditFxDelayMSec>()) {
        EXPECT_LT(ParamOf(readout->GetControl()), 3);
    }
}

TEST_F(LongDelayPageTest, TheCursorStaysAtThePagesOuterEdges)
{
    Open();
    const auto units = test::PanesOf<CLCDCrsVBoxSqrEditFxDelayUnit>(PageArea());
    ASSERT_EQ(units.size(), 1u);
    struct SCase {
        const char* name;
        CHMICursor* from;
        std::int32_t key;
        bool stays;
    };
    // The unit box, LEVEL (3), DRY (9) and low GAIN (4) sit at edges, where the key must leave
    // focus where it was. Right from the unit box and left from DRY must move focus, which shows
    // the cursor is not simply stuck.
    const SCase cases[] = {
        {"unit left", units[0], kHostLeft, true},
        {"LEVEL right", DialOf(3), kHostRight, true},
        {"DRY right", DialOf(9), kHostRight, true},
        {"low GAIN left", DialOf(4), kHostLeft, true},
        {"unit right", units[0], kHostRight, false},
        {"DRY left", DialOf(9), kHostLeft, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.from, nullptr);
        CHMICursor* focused = MoveFrom(c.from, c.key);
        EXPECT_EQ(focused == c.from, c.stays);
    }
}

TEST_F(LongDelayPageTest, WithoutTheUnitsRightNoControlChangesAParameter)
{
    Open();
    const auto units = test::PanesOf<CLCDCrsVBoxSqrEditFxDelayUnit>(PageArea());
    ASSERT_EQ(units.size(), 1u);
    // The unit box and every dial, each paired with its parameter number so that StepChanges
    // checks the parameter that control writes.
    std::vector<std::pair<CHMIControl*, int>> controls{{units[0]->GetControl(), kUnit}};
    for (CLCDCrsDialSP* dial : Dials()) controls.emplace_back(dial->GetControl(), ParamOf(dial->GetControl()));
    // With the FX 1 right withdrawn no control may change its parameter. Once the right is
    // restored every one must change, which ties the refusal to the right alone.
    AllowFx1(false);
    for (auto [control, n] : controls) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(StepChanges(control, n));
    }
    AllowFx1(true);
    for (auto [control, n] : controls) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(StepChanges(control, n));
    }
}

} // namespace
