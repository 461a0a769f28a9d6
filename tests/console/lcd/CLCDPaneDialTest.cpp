/*
 * Tests the dial panes and the pieces behind them. These cover the default converter that maps a
 * control value onto knob steps, the size and step range of each dial class, knob positions, and
 * the drag span and direction under the mouse. They also cover a control-click reset to a default,
 * drawing, and the packed dial pictures and position tables. DialTest opens a 64 x 32 window
 * holding a plain cursor pane and one dial over a 16-bit control, and makes its own mouse current
 * for the fixture's lifetime. Press and DragTo drive that mouse at points in the panes'
 * coordinates.
 */
#include "console/lcd/CLCDPaneDial.h"

#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDMouse.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

// Turns a point into a pair, so EXPECT_EQ can compare it with std::make_pair and print both sides
// on failure.
std::pair<int, int> XY(SPoint16 p)
{
    return {p.x, p.y};
}

using test::CTestWindow;

TEST(DialConverterTest, MapsValuesLinearlyAndAnEmptyRangeToTheFirstStep)
{
    struct SCase {
        std::int32_t value, lo, hi, first, last, step;
    };
    // Steps run linearly from first at lo to last at hi, and any fraction is dropped. For example,
    // 50 in 0..100 over 2..22 gives 2 + 50 x 20 / 100 = 12, 7 in 0..10 over 0..23 gives 16.1, kept
    // as 16, and -9 in -10..10 gives 1.15, kept as 1. When lo equals hi, every value gives first.
    const SCase cases[] = {
        {0, 0, 0, 2, 22, 2},    {5, 5, 5, 2, 22, 2},    {0, 0, 100, 2, 22, 2},  {100, 0, 100, 2, 22, 22},
        {50, 0, 100, 2, 22, 12}, {-9, -10, 10, 0, 23, 1}, {7, 0, 10, 0, 23, 16},
    };
    const CUIDialValueConverter& converter = GetDefaultDialValueConverter();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(converter.MapToStep(c.value, c.lo, c.hi, c.first, c.last), c.step);
    }
}

// This converter ignores the value and always answers one step past the first, which shows whether
// a layout command installed it.
class CHalfConverter : public CUIDialValueConverter {
public:
    [[nodiscard]] std::int32_t MapToStep(std::int32_t, std::int32_t, std::int32_t, std::int32_t first,
                                         std::int32_t) const override
    {
        return first + 1;
    }
};

class DialTest : public test::CUITest {
protected:
    // The mouse is made current in the constructor and cleared in the destructor, so it is current
    // only while this fixture's member exists.
    DialTest() { SetCurrentMouse(&mouse); }
    ~DialTest() override { SetCurrentMouse(nullptr); }

    // A window with a focusable large dial at (10, 0) whose 16-bit control
    // has the range lo..hi, and a plain cursor pane at (50, 0).
    template <class Dial = CLCDCrsDialSP>
    Dial* OpenDial(std::int16_t lo, std::int16_t hi, std::int32_t defaultValue = -1)
    {
        CHMILayoutBuilder b;
        b.Add<CTestWindow>('w', std::int16_t{600}, SRect16{0, 0, 64, 32}).Children();
        // The cursor pane is added before the dial, so the dial is the window's last child,
        // fetched with Tail, and the plain pane holds the focus after the tick.
        b.Add<test::CCrsPane>(std::int16_t{1}, SRect16{50, 0, 54, 4});
        b.Add<Dial>(std::int16_t{10}, std::int16_t{0}, &CHMICtrlShort::Create);
        CHMICtrlShort::WriteRecord(b, nullptr, lo, hi);
        // A negative default means the control has none; otherwise a SetCtrlDefaultCmd record
        // follows the control record.
        if (defaultValue >= 0) {
            b.Add<SetCtrlDefaultCmd>(defaultValue);
        }
        b.End().End();
        // Each opened layout is kept for the fixture's lifetime, because a test may call OpenDial
        // several times.
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        window = OpenWindow(layouts.back().get(), nullptr);
        group.RedrawStep();
        service.Ticks(1); // the plain pane takes the focus
        // dynamic_cast gives null if the last child is not a Dial, which the callers' ASSERT_NE
        // catches.
        return window != nullptr ? dynamic_cast<Dial*>(window->GetChildren().Tail()) : nullptr;
    }
    void Press(std::int16_t x, std::int16_t y) { test::MousePress(mouse, x, y); }
    void DragTo(std::int16_t x, std::int16_t y) { test::MouseMoveTo(mouse, x, y); }
    // GetFocused belongs to the cursor group, so the window is cast to one.
    [[nodiscard]] CHMICursor* Focused() const { return static_cast<CHMICrsGroup*>(window)->GetFocused(); }

    CHMIMouseBtnRepeat repeat;
    CLCDMouse mouse;
    CHMIWindow* window = nullptr;
    std::vector<std::unique_ptr<CHMILayout>> layouts;
};

TEST_F(DialTest, FocusableDialsTakeTheSizeOfTheirFaceAndTheirKnobFrames)
{
    CLCDCrsDialSP* large = OpenDial(0, 100);
    ASSERT_NE(large, nullptr);
    // The large face is 30 x 30 and its knob frames are 15 rows high; value 0 in 0..100 sits on
    // the first step, 2.
    EXPECT_EQ(large->Width(), 30);
    EXPECT_EQ(large->Height(), 30);
    EXPECT_EQ(large->GetKnobFrameHeight(), 15);
    EXPECT_EQ(large->GetFirstStep(), 2);
    EXPECT_EQ(large->GetLastStep(), 22);
    EXPECT_EQ(large->GetTargetCursor(), static_cast<CHMICursor*>(large));

    CLCDCrsDialSSG* small = OpenDial<CLCDCrsDialSSG>(0, 100);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), 19);
    EXPECT_EQ(small->GetKnobFrameHeight(), 10);
}

TEST_F(DialTest, TheKnobStepAndPositionFollowTheValue)
{
    // The knob positions below follow the large table's groups of four steps: step 2 is in group 0
    // at (3, 14), step 22 is in group 5 at (13, 14), and step 13 is in group 3 at (12, 1).
    CLCDCrsDialSB* dial = OpenDial<CLCDCrsDialSB>(0, 100);
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->GetKnobStep(), 2);
    EXPECT_EQ(XY(dial->GetKnobPos(2)), std::make_pair(3, 14));
    std::int32_t v = 100;
    dial->SetValue(v);
    EXPECT_EQ(dial->GetKnobStep(), 22);
    EXPECT_EQ(XY(dial->GetKnobPos(22)), std::make_pair(13, 14));
    EXPECT_EQ(XY(dial->GetKnobPos(13)), std::make_pair(12, 1));
    // The origin is added to the table position: step 4 is in group 1 at (1, 9), so with origin
    // (1, 1) it lands at (2, 10).
    dial->SetKnobOrigin({1, 1});
    EXPECT_EQ(XY(dial->GetKnobPos(4)), std::make_pair(2, 10));

    CHMIPane* root = dial->GetRoot();
    CHMILayoutBuilder b;
    // half is static, so the pointer written into the layout stays valid for the rest of the run.
    static CHalfConverter half;
    b.Add<LayoutCmdDialConverter>(&half).End();
    layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
    CHMIPaneStream stream(layouts.back().get());
    (void)BuildPanesFromStream(stream, root, nullptr);
    EXPECT_EQ(dial->GetKnobStep(), 3);
}

TEST_F(DialTest, AControlRangeOfZeroMapsEveryValueToTheFirstStep)
{
    CLCDCrsDialSN* dial = OpenDial<CLCDCrsDialSN>(0, 0);
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->GetKnobStep(), 2);
}

TEST_F(DialTest, TheDragSpanFollowsTheRange)
{
    struct SCase {
        std::int16_t hi;
        std::int32_t span;
    };
    // In these cases the span equals the control range held between 32 and 256 pixels: 10 and 31
    // give 32, 100 gives 100, and 1000 gives 256.
    const SCase cases[] = {{10, 32}, {31, 32}, {100, 100}, {1000, 256}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.hi);
        CLCDCrsDialSP* dial = OpenDial(0, c.hi);
        ASSERT_NE(dial, nullptr);
        Press(20, 10);
        EXPECT_EQ(dial->GetDragSpan(), c.span);
        mouse.ButtonUp(0);
        (void)window->RequestClose();
    }
}

TEST_F(DialTest, DraggingRightOrUpRaisesTheValueAndDiagonalsCancel)
{
    // Each drag is measured from the press at (20, 10) as d = dx - dy, and the value is d x 1000 /
    // 256 with the fraction dropped, clamped to the range.
    CLCDCrsDialSP* dial = OpenDial(0, 1000); // span 256
    ASSERT_NE(dial, nullptr);
    Press(20, 10);
    EXPECT_EQ(Focused(), static_cast<CHMICursor*>(dial));
    DragTo(30, 20); // 10 right and 10 down: d = 0
    EXPECT_EQ(dial->GetValueIndex(), 0);
    // A drag to (40, -20) gives dx = 20 and dy = -30, so d = 50 and 50 x 1000 / 256 = 195.3 gives
    // 195; a drag to (0, 30) gives d = -40, which clamps to 0.
    DragTo(20, 0); // 10 up: 10 x 1000 / 256
    EXPECT_EQ(dial->GetValueIndex(), 39);
    DragTo(40, -20); // d = 20 + 30
    EXPECT_EQ(dial->GetValueIndex(), 195);
    DragTo(0, 30); // below the start: clamps to 0
    EXPECT_EQ(dial->GetValueIndex(), 0);
    mouse.ButtonUp(0);
}

TEST_F(DialTest, APressInTheMarginFocusesTheDialWithoutChangingTheValue)
{
    CLCDCrsDialSP* dial = OpenDial(0, 100);
    ASSERT_NE(dial, nullptr);
    std::int32_t v = 40;
    dial->SetValue(v);
    ASSERT_NE(Focused(), static_cast<CHMICursor*>(dial));
    // The press lands in the frame but outside the dial's 30-pixel face, so the dial takes the
    // focus without starting to track, and the later drag leaves 40 unchanged.
    Press(9, 10); // one pixel left of the dial, inside the frame
    EXPECT_EQ(Focused(), static_cast<CHMICursor*>(dial));
    EXPECT_FALSE(dial->IsTracking());
    DragTo(30, 0);
    EXPECT_EQ(dial->GetValueIndex(), 40);
    mouse.ButtonUp(0);
}

TEST_F(DialTest, AControlClickResetsToTheDefaultOrElseStartsANormalDrag)
{
    // The host control key stays held for both dials in this test.
    keys.hostControl = true;
    CLCDCrsDialSP* noDefault = OpenDial(0, 10);
    ASSERT_NE(noDefault, nullptr);
    Press(20, 10);
    EXPECT_TRUE(noDefault->IsTracking());
    // With no default, the control-click is an ordinary press: 32 pixels is the whole span for
    // range 10, so the value reaches 10.
    DragTo(52, 10); // 32 px: the whole range
    EXPECT_EQ(noDefault->GetValueIndex(), 10);
    mouse.ButtonUp(0);
    (void)window->RequestClose();

    CLCDCrsDialSP* withDefault = OpenDial(0, 10, 7);
    ASSERT_NE(withDefault, nullptr);
    Press(20, 10);
    // With a default, the press sets 7 at once, takes the focus and does not track, so the
    // following drag changes nothing.
    EXPECT_EQ(withDefault->GetValueIndex(), 7);
    EXPECT_FALSE(withDefault->IsTracking());
    EXPECT_EQ(Focused(), static_cast<CHMICursor*>(withDefault));
    DragTo(52, 10);
    EXPECT_EQ(withDefault->GetValueIndex(), 7);
    mouse.ButtonUp(0);
}

TEST_F(DialTest, ADialDrawsItsFaceAndTheKnobFrameOfItsValue)
{
    CLCDCrsDialSR* dial = OpenDial<CLCDCrsDialSR>(0, 100);
    ASSERT_NE(dial, nullptr);
    // Several redraw steps are run so the group has drawn the window before its pixels are read.
    for (int i = 0; i < 4; ++i) {
        group.RedrawStep();
    }
    const CHMIGraphDevice& device = group.image.Device8();
    auto pixel = [&](int x, int y) { return device.Pixels()[y * device.Stride() + x]; };
    EXPECT_EQ(pixel(10 + 15, 0 + 3), 187); // the red face, above the knob
    // The knob frame of step 2 sits at (3, 14) and is 15 x 15.
    EXPECT_EQ(pixel(10 + 3 + 7, 0 + 14 + 7), 15);
}

// Each picture starts with a little-endian 16-bit word from which packed_image reads the format
// and width, followed by a 16-bit height. Knob heights are 24 frame heights: 360 = 24 x 15 and 240
// = 24 x 10.
TEST(DialPicturesTest, PicturesHaveTheirSizesAndFrameCounts)
{
    struct SCase {
        SDialPictures pictures;
        int face;
        int knobWidth;
        int knobHeight;
    };
    const SCase cases[] = {
        {GetLargeDialPictures(EDialColor::kPurple), 30, 15, 360},
        {GetLargeDialGreyPictures(), 30, 15, 360},
        {GetSmallDialPictures(EDialColor::kNeutral), 19, 10, 240},
        {GetSmallDialGreyPictures(), 19, 10, 240},
    };
    for (const SCase& c : cases) {
        const auto& face = c.pictures.face->bytes;
        const auto& knob = c.pictures.knob->bytes;
        EXPECT_EQ(packed_image::Width(static_cast<std::uint16_t>(face[0] | face[1] << 8)), c.face);
        EXPECT_EQ(face[2] | face[3] << 8, c.face);
        EXPECT_EQ(packed_image::Format(static_cast<std::uint16_t>(face[0] | face[1] << 8)), packed_image::kFormat8Bit);
        EXPECT_EQ(packed_image::Width(static_cast<std::uint16_t>(knob[0] | knob[1] << 8)), c.knobWidth);
        EXPECT_EQ(knob[2] | knob[3] << 8, c.knobHeight);
    }
    // Position tables hold an x and y for each of 24 steps, making 48 entries; entry 26 is the x
    // of step 13, which is in small group 3 at (7, 1).
    EXPECT_EQ(LargeDialPositions().size(), 48u);
    EXPECT_EQ(SmallDialPositions()[2 * 13], 7);
}

TEST(DialPicturesTest, EachFaceIsDrawnInItsColour)
{
    struct SCase {
        EDialColor color;
        std::uint8_t index;
    };
    const SCase cases[] = {{EDialColor::kPurple, 225}, {EDialColor::kGreen, 134}, {EDialColor::kNeutral, 97},
                           {EDialColor::kBlue, 197},   {EDialColor::kRed, 187}};
    // The centre pixel of a face lies inside the disc, away from its rim.
    auto centre = [](const SHMIPackedImage* face, int size) {
        const int row = PackedImageRowBytes(packed_image::kFormat8Bit, size);
        return face->bytes[4 + static_cast<std::size_t>((size / 2) * row + size / 2)];
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.index));
        EXPECT_EQ(centre(GetLargeDialPictures(c.color).face, 30), c.index);
        EXPECT_EQ(centre(GetSmallDialPictures(c.color).face, 19), c.index);
    }
}

TEST(DialPicturesTest, KnobPositionsFollowTheirGroupsOfFourSteps)
{
    using SGroups = std::array<std::pair<int, int>, 6>;
    struct SCase {
        const char* name;
        std::span<const std::int8_t> table;
        SGroups groups;
    };
    const SCase cases[] = {
        {"large", LargeDialPositions(), SGroups{{{3, 14}, {1, 9}, {2, 1}, {12, 1}, {14, 6}, {13, 14}}}},
        {"small", SmallDialPositions(), SGroups{{{2, 8}, {1, 5}, {2, 1}, {7, 1}, {8, 4}, {7, 8}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.table.size(), 48u);
        // Steps come in six groups of four that share a position; step / 4 picks the group.
        for (std::size_t step = 0; step < 24; ++step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(c.table[2 * step], c.groups[step / 4].first);
            EXPECT_EQ(c.table[2 * step + 1], c.groups[step / 4].second);
        }
    }
}

} // namespace
