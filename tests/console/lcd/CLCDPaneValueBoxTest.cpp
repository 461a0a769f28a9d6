/*
 * Tests the LCD value boxes and value bars by writing a small window layout with the layout
 * builder, opening it and checking geometry, value text and mouse dragging. Every widget test goes
 * through OpenWidget, which binds the widget to a 16-bit control stored in the fixture's `cell`,
 * lets a per-test tail function write the widget's own record, then opens the window and runs one
 * redraw and one tick. Mouse input goes through the fixture's CLCDMouse, so a press, drag and
 * button-up move the control and the result is read back from `cell`. ValueBarTest counts painted
 * columns of an off-screen drawing, and the drawer tests compare bitmaps with no window at all.
 */
#include "console/lcd/CLCDPaneValueBox.h"

#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFrameDrawVBox.h"
#include "console/lcd/CLCDPaneValueBar.h"
#include "console/lcd/CLCDValueBoxPictures.h"
#include "console/lcd/CUIValueFormatter.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::CTestWindow;

// A formatter of a fixed widest text.
class CWidthFormatter : public CUIValueFormatter {
public:
    explicit CWidthFormatter(int width) : m_width(width) {}
    // Wraps the value in angle brackets, so formatted output is easy to tell from the widget's
    // plain-number path.
    void Format(std::int32_t value, std::span<char> buffer) const override { Print(buffer, "<%d>", value); }
    // The font is ignored, so the widest text is always m_width; g_noWidth reports 0 and g_width30
    // reports 30.
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& /*font*/) const override { return m_width; }

private:
    int m_width;
};

class ValueWidgetTest : public test::CUITest {
protected:
    // `objects` is built from `fonts`, which is declared before it and so is constructed first.
    // The fixture's mouse is made current for the whole test, and the destructor clears it so no
    // pointer to a destroyed mouse stays registered.
    ValueWidgetTest() : objects(fonts) { SetCurrentMouse(&mouse); }
    ~ValueWidgetTest() override { SetCurrentMouse(nullptr); }

    // A window with a plain cursor pane and the widget, whose 16-bit control
    // has the range lo..hi and the value.
    template <class Widget, class... Words>
    Widget* OpenWidget(std::int16_t lo, std::int16_t hi, std::int16_t value, std::int32_t defaultValue,
                       void (*tail)(CHMILayoutBuilder&))
    {
        // Written before the layout is built so that the control opens on the requested value.
        cell = value;
        CHMILayoutBuilder b;
        b.Add<CTestWindow>('w', std::int16_t{600}, SRect16{0, 0, 64, 32}).Children();
        b.Add<test::CCrsPane>(std::int16_t{1}, SRect16{60, 0, 63, 3});
        CHMIPaneCtrlHolder::WriteRecord(b.Element(&Widget::Create), 2, 2, &CHMICtrlShort::Create);
        // The control reads and writes `cell` and keeps it inside lo..hi.
        CHMICtrlShort::WriteRecord(b, &cell, lo, hi);
        tail(b);
        // Any default below the 16-bit range, such as kNoDefault, writes no default command;
        // values from -32768 upward do.
        if (defaultValue >= -32768) {
            b.Add<SetCtrlDefaultCmd>(defaultValue);
        }
        b.End().End();
        // Each layout stays in `layouts` for the fixture's lifetime, so one test can open several
        // widgets while earlier layouts remain valid.
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        window = OpenWindow(layouts.back().get(), nullptr);
        group.RedrawStep();
        service.Ticks(1);
        // The cursor pane is added first, so the widget is the last child; the result is null when
        // the window did not open or the widget type does not match.
        return window != nullptr ? dynamic_cast<Widget*>(window->GetChildren().Tail()) : nullptr;
    }
    void Press(std::int16_t x, std::int16_t y) { test::MousePress(mouse, x, y); }
    void DragTo(std::int16_t x, std::int16_t y) { test::MouseMoveTo(mouse, x, y); }

    // -40000 lies below the int16 range, so it can never be mistaken for a real default.
    static constexpr std::int32_t kNoDefault = -40000;
    SLCDFonts fonts;
    CLCDDrawObjects objects;
    CHMIMouseBtnRepeat repeat;
    CLCDMouse mouse;
    CHMIWindow* window = nullptr;
    std::int16_t cell = 0;
    std::vector<std::unique_ptr<CHMILayout>> layouts;
};

CWidthFormatter g_noWidth(0);
CWidthFormatter g_width30(30);

void NoFormatter(CHMILayoutBuilder& b)
{
    CLCDPaneValueBox::WriteLabels(b, "GAIN", nullptr);
}
void NoWidthFormatter(CHMILayoutBuilder& b)
{
    CLCDPaneValueBox::WriteLabels(b, "GAIN", &g_noWidth);
}
void Width30Formatter(CHMILayoutBuilder& b)
{
    CLCDPaneValueBox::WriteLabels(b, "GAIN", &g_width30);
}
void Square40x20(CHMILayoutBuilder& b)
{
    CLCDPaneValueBoxSqr::WriteSize(b, 40, 20, nullptr);
}
void Nothing(CHMILayoutBuilder& /*b*/) {}

TEST_F(ValueWidgetTest, ValueFieldIsNarrowedToTheFormattersWidestText)
{
    auto* plain = OpenWidget<CLCDPaneValueBoxStd>(0, 10, 0, kNoDefault, &NoWidthFormatter);
    ASSERT_NE(plain, nullptr);
    // With a zero-width formatter the value field spans the whole box: x 3 to 55 (52 wide), and
    // the caption is centred at 28, half of 56.
    EXPECT_EQ(plain->Width(), 56);
    EXPECT_EQ(plain->GetValueField().left, 3);
    EXPECT_EQ(plain->GetValueField().right - plain->GetValueField().left, 52);
    EXPECT_EQ(plain->GetValueField().top, 16);
    EXPECT_EQ(plain->GetCaptionOrigin().x, 28);

    auto* narrow = OpenWidget<CLCDPaneValueBoxStd>(0, 10, 0, kNoDefault, &Width30Formatter);
    ASSERT_NE(narrow, nullptr);
    // The 30-pixel text is centred in the full field 3..55, whose centre is 29, giving 29 - 15 =
    // 14 to 44.
    EXPECT_EQ(narrow->GetValueField().left, 14);
    EXPECT_EQ(narrow->GetValueField().right, 44);

    auto* dsh = OpenWidget<CLCDPaneValueBoxDSH>(0, 10, 0, kNoDefault, &NoWidthFormatter);
    ASSERT_NE(dsh, nullptr);
    EXPECT_EQ(dsh->GetValueField().left, 6);
    EXPECT_EQ(dsh->GetValueField().right, 78);
    EXPECT_EQ(dsh->GetCaptionOrigin().x, 42);

    auto* dssh = OpenWidget<CLCDPaneValueBoxDSSH>(0, 10, 0, kNoDefault, &Width30Formatter);
    ASSERT_NE(dssh, nullptr);
    // DSSH keeps its 3..54 field even though the formatter asks for 30 pixels.
    EXPECT_EQ(dssh->GetValueField().left, 3);
    EXPECT_EQ(dssh->GetValueField().right, 54);

    auto* low = OpenWidget<CLCDPaneValueBoxLow>(0, 10, 0, kNoDefault, &NoFormatter);
    ASSERT_NE(low, nullptr);
    // The Low box places its field near the top, rows 3 to 14, instead of at row 16.
    EXPECT_EQ(low->GetValueField().top, 3);
    EXPECT_EQ(low->GetValueField().bottom, 14);
    EXPECT_EQ(low->GetValueField().left, 2);
}

TEST_F(ValueWidgetTest, WithoutAFormatterTheValueIsAPlainNumber)
{
    auto* box = OpenWidget<CLCDPaneValueBoxStd>(-100, 100, -12, kNoDefault, &NoFormatter);
    ASSERT_NE(box, nullptr);
    std::array<char, CLCDPaneValueBox::kTextSize> text{};
    box->FormatValue(box->GetShownValue(), text);
    EXPECT_STREQ(text.data(), "-12");
    // The full 11-character text plus its terminator fits, so kTextSize is at least 12.
    box->FormatValue(-2147483647, text);
    EXPECT_STREQ(text.data(), "-2147483647");
}

TEST_F(ValueWidgetTest, SquareBoxDragsOneStepPerThirtyPixelsRounded)
{
    auto* box = OpenWidget<CLCDCrsValueBoxSqr>(-100, 100, 0, kNoDefault, &Square40x20);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Width(), 40);
    struct SCase {
        std::int16_t dx;
        std::int16_t expected;
    };
    // One step per 30 pixels, rounded half away from zero: 14/30 gives 0, 15/30 gives 1, -15/30
    // gives -1, 45/30 gives 2.
    for (const SCase c : {SCase{14, 0}, SCase{15, 1}, SCase{-15, -1}, SCase{45, 2}}) {
        SCOPED_TRACE(c.dx);
        // Each drag must start from 0, so `cell` is reset before the press.
        cell = 0;
        Press(20, 10);
        DragTo(static_cast<std::int16_t>(20 + c.dx), 10);
        mouse.ButtonUp(0);
        EXPECT_EQ(cell, c.expected);
    }
    // Upward counts like rightward; the press gave the box the focus.
    Press(20, 20);
    DragTo(20, 5);
    mouse.ButtonUp(0);
    // The last case left `cell` at 2, and 15 pixels upward adds one more step, giving 3.
    EXPECT_EQ(cell, 3);
    EXPECT_EQ(static_cast<CHMICrsGroup*>(window)->GetFocused(), static_cast<CHMICursor*>(box));
}

TEST_F(ValueWidgetTest, PlainCursorBoxDragCoversTheRangeInSixtyFourPixels)
{
    auto* box = OpenWidget<CLCDCrsValueBox>(0, 128, 10, kNoDefault, &NoFormatter);
    ASSERT_NE(box, nullptr);
    box->SetSize(56, 30);
    Press(10, 20);
    // The 0..128 range is spread over 64 pixels, so 2 per pixel: 32 pixels to the right add 64 to
    // the starting 10, giving 74.
    DragTo(42, 20);
    EXPECT_EQ(cell, 74);
    // A drag far past the edge is clamped to the top of the range.
    DragTo(42, -200);
    EXPECT_EQ(cell, 128);
    mouse.ButtonUp(0);
}

// ---- value bars ----------------------------------------------------------------------------

class ValueBarTest : public ValueWidgetTest {
protected:
    // Pixels of the inner rectangle that are not the background colour 0.
    [[nodiscard]] int PaintedColumns(CLCDPaneValueBar& bar)
    {
        // The image is the size of the bar itself, so bar coordinates can be used directly as
        // pixel addresses.
        CHMIOffScreen8 image(bar.Width(), bar.Height());
        bar.DrawSelf(image);
        const SRect16& r = bar.GetFullRect();
        int columns = 0;
        for (int x = r.left; x < r.right; ++x) {
            bool painted = false;
            for (int y = r.top; y < r.bottom; ++y) {
                // A column counts as soon as any of its rows differs from colour 0.
                painted = painted || *image.Device().PixelAddress(x, y) != 0;
            }
            columns += painted ? 1 : 0;
        }
        return columns;
    }
};

TEST_F(ValueBarTest, TheBarIsErasedBeyondTheValue)
{
    auto* bar = OpenWidget<CLCDCrsVBarSendHS>(0, 100, 0, kNoDefault, &Nothing);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Width(), 68);
    EXPECT_EQ(bar->Height(), 12);
    EXPECT_EQ(bar->GetFullRect().left, 2);
    EXPECT_EQ(bar->GetFullRect().right, 66);
    EXPECT_EQ(bar->GetSecondSegment().left, 49);
    EXPECT_EQ(bar->GetSecondSegment().right, 66);
    EXPECT_EQ(bar->GetBarMode(), 0);
    // `cell` is written directly; DrawSelf picks up the new value with no tick or redraw step in
    // between.
    EXPECT_EQ(PaintedColumns(*bar), 0);
    cell = 100;
    // Full scale paints the whole inner rectangle, 66 - 2 = 64 columns.
    EXPECT_EQ(PaintedColumns(*bar), 64);
    cell = 50;
    // Half of 64 columns is 32, added to the left edge at 2, so the value ends at x 34.
    EXPECT_EQ(bar->ValueEnd(), 34);
    EXPECT_EQ(PaintedColumns(*bar), 32);
}

TEST_F(ValueBarTest, ASingleValueRangeErasesTheWholeBar)
{
    auto* bar = OpenWidget<CLCDCrsVBarSendHM>(5, 5, 5, kNoDefault, &Nothing);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Width(), 132);
    // With lo equal to hi the value end stays at the left edge and nothing is painted.
    EXPECT_EQ(bar->ValueEnd(), bar->GetFullRect().left);
    EXPECT_EQ(PaintedColumns(*bar), 0);
}

TEST_F(ValueBarTest, ControlClickResetsToTheDefaultElseDrags)
{
    auto* bar = OpenWidget<CLCDCrsVBarSendHS>(0, 64, 10, 40, &Nothing);
    ASSERT_NE(bar, nullptr);
    // The control flag stays set for both widgets below and is cleared at the end. With a default
    // present, the press resets to 40 and the drag that follows leaves it there.
    keys.hostControl = true;
    Press(20, 6);
    DragTo(40, 6);
    mouse.ButtonUp(0);
    EXPECT_EQ(cell, 40);

    auto* plain = OpenWidget<CLCDCrsVBarSendHS>(0, 64, 10, kNoDefault, &Nothing);
    ASSERT_NE(plain, nullptr);
    Press(20, 6);
    // With no default, the control-press drags instead: the 0..64 range over 64 pixels is 1 per
    // pixel, so 10 pixels to the right add 10, and the vertical move does not count.
    DragTo(30, 0);
    EXPECT_EQ(cell, 20);
    mouse.ButtonUp(0);
    keys.hostControl = false;
}

TEST(ValueBoxDrawerTest, DSHDrawsItsMarkAtTheLeftBelowTheTop)
{
    CHMIOffScreen8 image(80, 30);
    const SLCDValueBoxDrawers& drawers = LCDValueBoxDrawers();
    drawers.dsh.Draw(image, {0, 0, 80, 30});
    CHMIOffScreen8 mark(6, 22);
    mark.MoveTo(0, 0);
    // The mark bitmap is drawn at the origin of its own 6x22 image so that it can be compared
    // pixel by pixel.
    mark.DrawImage(lcd_value_box::DSHMark().data());
    for (int y = 1; y < 21; ++y) {
        for (int x = 1; x < 5; ++x) {
            // Only the inner 4x20 is compared, and the drawn mark sits 4 rows lower in the box.
            ASSERT_EQ(*image.Device().PixelAddress(x, y + 4), *mark.Device().PixelAddress(x, y)) << x << "," << y;
        }
    }
    // Row 8 lies inside the mark (rows 4 to 25), while row 27 lies below it.
    EXPECT_NE(*image.Device().PixelAddress(2, 8), *image.Device().PixelAddress(2, 27));
}

TEST(ValueBoxDrawerTest, DSSHPutsTheUpperHalfLeftAndTheLowerHalfRight)
{
    CHMIOffScreen8 image(57, 17);
    CHMIOffScreen8 edges(2, 34);
    edges.MoveTo(0, 0);
    // The corner bitmap holds two 17-row halves stacked into 2x34.
    edges.DrawImage(lcd_value_box::DSSHDesc().corner.data());
    LCDValueBoxDrawers().dssh.Draw(image, {0, 0, 57, 17});
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 2; ++x) {
            ASSERT_EQ(*image.Device().PixelAddress(x, y), *edges.Device().PixelAddress(x, y));
            // The lower half (rows 17 to 33) lands in the box's two rightmost columns, 55 and 56.
            ASSERT_EQ(*image.Device().PixelAddress(55 + x, y), *edges.Device().PixelAddress(x, y + 17));
        }
    }
    // The middle is left alone.
    EXPECT_EQ(*image.Device().PixelAddress(28, 8), 0);
}

} // namespace
