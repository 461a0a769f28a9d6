/*
 * Tests the EQ band holder panes: the four-band LO and HI-MID columns and the eight-band columns.
 * Each is built from a layout into a pane tree and checked for its size, colours, the child panes
 * it builds for each band type, what it binds and the pixels it draws. The fixture installs the EQ
 * owner context, puts both band handlers on band 0 and lets the selected-EQ object choose one.
 * Values written through the fixture's Put reach the built panes. The file also covers the
 * band-type steppers and formatters, and how cursor moves pass a placeholder pane.
 */
#include "console/surface/CChDispPaneEqBandHolder.h"

#include "SurfaceTestSupport.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/surface/CEqEditWidgets.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/EqEditLayouts.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// The panes of a tree of a kind, depth first.
template <class T>
int Count(CHMIPane& pane)
{
    int n = dynamic_cast<T*>(&pane) != nullptr ? 1 : 0;
    pane.GetChildren().ForEach([&n](CHMIPane& child) { n += Count<T>(child); });
    return n;
}

template <class T>
T* Find(CHMIPane& pane)
{
    if (auto* found = dynamic_cast<T*>(&pane); found != nullptr) {
        return found;
    }
    T* result = nullptr;
    pane.GetChildren().ForEach([&result](CHMIPane& child) {
        // Stops searching once a match is found, so the first T in depth-first order wins.
        if (result == nullptr) {
            result = Find<T>(child);
        }
    });
    return result;
}

class EqBandHolderTest : public testing::Test, public test::CSelectedChFixture {
protected:
    EqBandHolderTest()
    {
        // Installs the owner context the holders look up; the destructor clears it again because
        // the setting is global.
        InstallEqBandOwnerContext();
        // Both handlers start on band 0 before ChooseHandler picks the one in use.
        for (CUIEqBandHandler* h : {static_cast<CUIEqBandHandler*>(&EqBandHandler4()),
                                    static_cast<CUIEqBandHandler*>(&EqBandHandler8())}) {
            (void)h->SetBand(0);
        }
        eq.ChooseHandler();
    }
    ~EqBandHolderTest() override { SetHMIOwnerContextKindFn(nullptr); }

    template <class Holder, class... Args>
    Holder* Build(Args... args)
    {
        CHMILayoutBuilder b;
        // The holder sits at (10, 20) inside an 800 by 480 root rect, and the pixel tests add
        // these offsets.
        b.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{480}).Children();
        b.Add<Holder>(std::int16_t{10}, std::int16_t{20}, args...);
        b.End().End();
        layout.Assign(b.Take());
        root.reset(BuildStream(&layout));
        // The holder is the root's first child; nullptr is returned when the stream fails to
        // build.
        return root != nullptr ? dynamic_cast<Holder*>(root->GetChildren().Head()) : nullptr;
    }

    CUISelectedEqBand eq{&selected};
    CHMILayout layout;
    std::unique_ptr<CHMIPane> root;
};

TEST_F(EqBandHolderTest, TheLoColumnSwapsItsQControlsForAPlaceholderOnALowShelf)
{
    auto* lo = Build<CChDispPaneEqBandHolderLO>();
    ASSERT_NE(lo, nullptr);
    EXPECT_EQ(lo->Width(), 62);
    EXPECT_EQ(lo->Height(), 221);
    EXPECT_EQ(lo->GetBackColor(), 67);
    EXPECT_STREQ(lo->GetHeader(), "LO");
    EXPECT_TRUE(lo->IsSelBand());
    auto* q = Find<CEqEditPanePrmSwitcherQ>(*lo);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetBand(), 0);

    struct SCase {
        int type;
        bool hasQ;
    };
    // Types 1 and 2 have no Q (see EqTypeHasQ below), so with type 1 the dial gives way to a
    // CEqEditPaneDummyPrm while the value box stays; ending on type 1 again shows the swap works
    // in both directions.
    for (const SCase c : {SCase{1, false}, SCase{0, true}, SCase{3, true}, SCase{4, true}, SCase{1, false}}) {
        SCOPED_TRACE(c.type);
        Put(57, 0, c.type);
        EXPECT_EQ(Count<CLCDCrsDialSB>(*q), c.hasQ ? 1 : 0);
        EXPECT_EQ(Count<CEqEditPaneDummyPrm>(*q), c.hasQ ? 0 : 1);
        EXPECT_EQ(Count<CLCDPaneValueBoxDSV>(*q), 1);
    }
    // After the loop ends on type 1, the value box left in place uses the blank formatter.
    auto* blank = Find<CLCDPaneValueBoxDSV>(*q);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetFormatter(), &UIValueFormatters().blank);
    // The shelving button shows the shelf in the 4-band look.
    auto* shelf = Find<CEqEditCrsBtnEqSlvL>(*lo);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->Width(), 42);
    EXPECT_EQ(shelf->Height(), 22);
    // Image 3 follows the last loop case, type 1, and type 0 switches it to image 2.
    EXPECT_EQ(shelf->GetImageIndex(), 3);
    Put(57, 0, 0);
    EXPECT_EQ(shelf->GetImageIndex(), 2);
}

TEST_F(EqBandHolderTest, TheFourBandDialsAndBoxesBindTheirBand)
{
    auto* hiMid = Build<CChDispPaneEqBandHolderHM>();
    ASSERT_NE(hiMid, nullptr);
    EXPECT_STREQ(hiMid->GetHeader(), "HI-MID");
    EXPECT_EQ(Count<CLCDPaneDial>(*hiMid), 3);
    EXPECT_EQ(Count<CLCDPaneValueBoxDSV>(*hiMid), 3);
    auto* gain = Find<CLCDCrsDialSR>(*hiMid);
    ASSERT_NE(gain, nullptr);
    // The HI-MID gain dial converts its value with the pan dial converter.
    EXPECT_EQ(&gain->GetConverter(), &GetPanDialValueConverter());
    // Not in the 8-band style: the dials keep their colours.
    EXPECT_NE(gain->GetFaceImage(), GetLargeDialGreyPictures().face);
    // A value put at 58, 2 shows up as the raw value of the gain dial's control.
    Put(58, 2, 35);
    ASSERT_NE(gain->GetControl(), nullptr);
    EXPECT_EQ(gain->GetControl()->GetRaw(), 35);
}

TEST_F(EqBandHolderTest, TheFourBandSeparatorFallsOnePixelLeftOfTheHolder)
{
    auto* lo = Build<CChDispPaneEqBandHolderLO>();
    ASSERT_NE(lo, nullptr);
    CHMIOffScreen8 screen(800, 480);
    // The screen is filled with colour 99 first, so any pixel the holder leaves untouched reads
    // 99.
    screen.SetColors(99, 99);
    screen.FillRectXY(0, 0, 800, 480);
    root->SetGraphPort(&screen);
    lo->Draw();
    const auto at = [&screen](int x, int y) { return static_cast<int>(*screen.Device().PixelAddress(x, y)); };
    EXPECT_EQ(at(9, 20 + 100), 0);   // the separator
    EXPECT_EQ(at(8, 20 + 100), 99);  // nothing further left
    EXPECT_EQ(at(10 + 30, 20 + 56), 0);
    EXPECT_EQ(at(10 + 30, 20 + 10), 71); // the header
    root->SetGraphPort(nullptr);
}

TEST_F(EqBandHolderTest, EightBandColumnsBindTheirBandAndShowControlsByType)
{
    Select(CTargetCh::kAux, 0);
    // In the band-1 formatter type 4 is HPF, which has a Q but no gain (EqTypeHasQ(4),
    // !EqTypeHasGain(4)), so the gain place holds the placeholder.
    Put(57, 0, 4);
    auto* first = Build<CChDispPaneEqBandHolder8>(std::uint8_t{0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 31);
    EXPECT_EQ(first->Height(), 114);
    EXPECT_EQ(first->GetStyle(), 1);
    EXPECT_EQ(first->GetBackColor(), 0);
    // HPF: a Q box, no gain box.
    EXPECT_EQ(Count<CEqEditCrsValueBoxSqr5x9pRV>(*first), 2); // Q and frequency
    EXPECT_EQ(Count<CEqEditPaneDummyPrm>(*first), 1);
    auto* type = Find<CEqEditCrsValueBoxSqr5x9p>(*first);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetFormatter(), &EqTypeFormatterB1());
    EXPECT_EQ(type->Width(), 27);
    EXPECT_EQ(type->Height(), 19);
    // Value 4 maps to index 2 in the band-1 stepper, and that index is what the type box shows.
    EXPECT_EQ(type->GetValueIndex(), 2);

    // Type 2 has gain but no Q, so in this column the placeholder takes the Q place.
    Put(57, 7, 2);
    auto* last = Build<CChDispPaneEqBandHolder8>(std::uint8_t{7});
    ASSERT_NE(last, nullptr);
    // High shelf: a gain box, no Q box.
    EXPECT_EQ(Count<CEqEditCrsValueBoxSqr5x9pRV>(*last), 1);
    EXPECT_EQ(Count<CEqEditPaneDummyPrm>(*last), 1);
    EXPECT_EQ(Count<CEqEditCrsValueBoxSqr5x9p>(*last), 3); // type, frequency (RV), gain
}

TEST_F(EqBandHolderTest, AnEightBandColumnDrawsItsBandMarkerAndRowLines)
{
    Select(CTargetCh::kAux, 0);
    auto* fifth = Build<CChDispPaneEqBandHolder8>(std::uint8_t{4});
    ASSERT_NE(fifth, nullptr);
    CHMIOffScreen8 screen(800, 480);
    root->SetGraphPort(&screen);
    fifth->Draw();
    // The coordinates are relative to the holder's origin at (10, 20).
    const auto at = [&screen](int x, int y) { return static_cast<int>(*screen.Device().PixelAddress(10 + x, 20 + y)); };
    // The filled diamond of band 5 in colour 56, its square black around it.
    EXPECT_EQ(at(1 + 2 + 3, 4 + 2 + 3), 56);
    EXPECT_EQ(at(1 + 2, 4 + 2 + 3), 56);
    EXPECT_EQ(at(1 + 2, 4 + 2), 0);
    EXPECT_EQ(at(1, 4), 0);
    EXPECT_EQ(at(12, 10), 5); // the header beside the marker, in the 8-band style
    EXPECT_EQ(at(5, 42), 32);  // a row line
    EXPECT_EQ(at(5, 50), 0);   // the body
    root->SetGraphPort(nullptr);
}

TEST_F(EqBandHolderTest, TheThirdEightBandColumnNamesItsBandOnTheSubDisplay)
{
    Select(CTargetCh::kAux, 0);
    auto* third = Build<CChDispPaneEqBandHolder8>(std::uint8_t{2});
    ASSERT_NE(third, nullptr);
    auto* q = Find<CEqEditCrsValueBoxSqr5x9pRV>(*third);
    ASSERT_NE(q, nullptr);
    auto* drawer = dynamic_cast<CEqEditSubDispDrawEq8*>(q->GetAttached());
    ASSERT_NE(drawer, nullptr);
    // The column for band index 2 is captioned BAND3.
    EXPECT_STREQ(drawer->GetCaption(), "BAND3");
    EXPECT_STREQ(drawer->GetSecondCaption(), "Q");
    // A value put for band 2 shows in the column's Q box.
    Put(60, 2, 250);
    EXPECT_EQ(q->GetShownValue(), 250);
}

// A band holder with a dial built inside it.
class CHolderWithDial : public CChDispPaneEqBandHolder8 {
public:
    using CChDispPaneEqBandHolder8::CChDispPaneEqBandHolder8;
    // Factory the layout builder calls to create this pane from a stream.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHolderWithDial>(stream, parent);
    }
    // Builds no band panes, so the only child is the dial the layout adds.
    void BuildBandPanes() override {}
};

TEST_F(EqBandHolderTest, ADialInsideAnEightBandColumnShowsItsGreyPicture)
{
    CHMILayoutBuilder b;
    b.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{480}).Children();
    b.Add<CHolderWithDial>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{1}).Children();
    b.Add<CLCDCrsDialSB>(std::int16_t{0}, std::int16_t{20}, &CHMICtrlShort::Create);
    CHMICtrlShort::WriteRecord(b, nullptr, std::int16_t{0}, std::int16_t{10});
    b.End().End().End();
    layout.Assign(b.Take());
    root.reset(BuildStream(&layout));
    ASSERT_NE(root, nullptr);
    auto* dial = Find<CLCDCrsDialSB>(*root);
    ASSERT_NE(dial, nullptr);
    // Inside an eight-band holder the dial takes the grey face and knob pictures, unlike the
    // four-band gain dial above, which keeps its colours.
    EXPECT_EQ(dial->GetFaceImage(), GetLargeDialGreyPictures().face);
    EXPECT_EQ(dial->GetKnobImage(), GetLargeDialGreyPictures().knob);
}

TEST(EqTypeSteppers, TheOuterBandsStepThroughTheirTypes)
{
    CUIValueStepperEqType& b1 = EqTypeStepperB1();
    // Band 1 accepts values 1, 0 and 4 at indexes 0, 1 and 2; values 2 and 3 are not among its
    // types and map to -1.
    const std::array<std::int32_t, 5> values = {1, 0, 4, 2, 3};
    const std::array<std::int32_t, 5> positions = {0, 1, 2, -1, -1};
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(b1.ValueToIndex(values[i]), positions[i]) << values[i];
    }
    EXPECT_EQ(b1.IndexToValue(2), 4);
    EXPECT_EQ(b1.IndexToValue(-1), -1);
    // A value range of 0 to 4 maps to indexes up to 2, the last of band 1's types.
    EXPECT_EQ(b1.RangeToIndex({0, 4}).max, 2);
    EXPECT_EQ(EqTypeStepperB8().IndexToValue(0), 2);
    EXPECT_EQ(EqTypeStepperB8().IndexToValue(2), 3);
    std::array<char, 16> text{};
    for (const auto& [index, name] : {std::pair{0, "LSV"}, std::pair{1, "PEAK"}, std::pair{2, "HPF"}}) {
        EqTypeFormatterB1().Format(index, text);
        EXPECT_STREQ(text.data(), name);
    }
    // The shelf steppers order their values differently: LSV puts value 2 at index 0 and value 1
    // at index 1, while HSV puts 0 at index 0 and 2 at index 1.
    EXPECT_EQ(EqShelfStepperLSV().ValueToIndex(1), 1);
    EXPECT_EQ(EqShelfStepperLSV().ValueToIndex(2), 0);
    EXPECT_EQ(EqShelfStepperHSV().IndexToValue(1), 2);
    EXPECT_EQ(EqShelfStepperHSV().IndexToValue(0), 0);
    // Types 0, 3 and 4 have a Q and types 0, 1 and 2 have gain, so only type 0 has both.
    EXPECT_TRUE(EqTypeHasQ(0) && EqTypeHasQ(3) && EqTypeHasQ(4) && !EqTypeHasQ(1) && !EqTypeHasQ(2));
    EXPECT_TRUE(EqTypeHasGain(0) && EqTypeHasGain(1) && EqTypeHasGain(2) && !EqTypeHasGain(3) && !EqTypeHasGain(4));
}

} // namespace

namespace {

// A column of cursors with a placeholder between two of them, and one to
// the placeholder's right.
class PlaceholderTest : public test::CUITest {
protected:
    PlaceholderTest()
    {
        CHMILayoutBuilder b;
        b.Add<test::CTestWindow>('w', std::int16_t{600}, SRect16{0, 0, 64, 32}).Children();
        // Cursor 1 sits above cursor 2 with the placeholder between them at x 0 to 10, and cursor
        // 3 lies to the right at the placeholder's rows, y 10 to 16.
        b.Add<test::CCrsPane>(std::int16_t{1}, SRect16{0, 0, 10, 6});
        b.Add<CEqEditPaneDummyPrm>(std::int16_t{0}, std::int16_t{10}, std::int16_t{10}, std::int16_t{6});
        b.Add<test::CCrsPane>(std::int16_t{2}, SRect16{0, 20, 10, 26});
        b.Add<test::CCrsPane>(std::int16_t{3}, SRect16{40, 10, 50, 16});
        b.End().End();
        layout.Assign(b.Take());
        window = OpenWindow(&layout, nullptr);
    }
    [[nodiscard]] CHMICrsGroup& Cursors() const { return *window; }
    [[nodiscard]] std::int32_t FocusedId() const
    {
        CHMICursor* focused = Cursors().GetFocused();
        return focused != nullptr ? focused->GetId() : -1;
    }

    CHMILayout layout;
    CHMIWindow* window = nullptr;
};

TEST_F(PlaceholderTest, UpAndDownPassThroughAndSidewaysGoesUpward)
{
    ASSERT_NE(window, nullptr);
    Cursors().SetFocus(Cursors().FindCursorById(2));
    // Moving up from cursor 2 passes over the placeholder to cursor 1, and moving down returns to
    // cursor 2.
    EXPECT_TRUE(Cursors().GetFocused()->Move(CHMICursor::kUp));
    EXPECT_EQ(FocusedId(), 1);
    EXPECT_TRUE(Cursors().GetFocused()->Move(CHMICursor::kDown));
    EXPECT_EQ(FocusedId(), 2);
    Cursors().SetFocus(Cursors().FindCursorById(3));
    // Left from cursor 3 points at the placeholder's row, and the move ends on cursor 1, the
    // cursor above it.
    EXPECT_TRUE(Cursors().GetFocused()->Move(CHMICursor::kLeft));
    EXPECT_EQ(FocusedId(), 1);
}

} // namespace
