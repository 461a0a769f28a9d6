// The panel kit on its own: the VFD font and its glyph image, the VFD
// windows' text rule, drawing and drag, the knobs' frames and drags, the
// KF-55 mode knob and stepper, and the panel faces and sunken windows.

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/screens/fxedit/vintage/VFxKit.h"
#include "console/screens/fxedit/vintage/VFxPanelScripts.h"
#include "console/screens/fxedit/vintage/VFxWidgets.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using S = std::int16_t;

// The palette index at (x, y) of cell n of the glyph image.
std::uint8_t GlyphPixel(int n, int x, int y)
{
    // The glyph image stacks its cells in one column, so cell n starts at row n * kCellHeight.
    return VFxImagePixel(&VfdGlyphImage(), x, n * vfx_font::kCellHeight + y);
}

// True when the port shows glyph n with its cell's top-left corner at (x, y).
bool ShowsGlyph(CHMIOffScreen8& port, int x, int y, int n)
{
    // Only the glyph's non-clear pixels are compared. What shows under its clear pixels is never
    // checked.
    for (int row = 0; row < vfx_font::kCellHeight; ++row) {
        for (int col = 0; col < vfx_font::kCellWidth; ++col) {
            const std::uint8_t want = GlyphPixel(n, col, row);
            // The point of the next character may light the corner.
            if (col == 9 && row == vfx_font::kPointRow) continue;
            if (want != vfx_art::kClear && *port.Device().PixelAddress(x + col, y + row) != want) return false;
        }
    }
    return true;
}

// Returns the glyph's cell number, or -1 for a character outside the set.
int Glyph(char c)
{
    return VfdGlyphNumber(c);
}

TEST(VfdFont, TheGlyphImageHoldsOneDistinctCellPerCharacterDrawnFromTheSegments)
{
    // The image is 10 wide and 615 tall: 41 cells of 15 rows. Glyph 0 is the space and glyph 40 is
    // 'Z'.
    const SPoint16 size = VFxImageSize(&VfdGlyphImage());
    EXPECT_EQ(size.x, 10);
    EXPECT_EQ(size.y, 615);
    std::set<std::vector<std::uint8_t>> cells;
    for (int n = 0; n < vfx_font::kGlyphs; ++n) {
        std::vector<std::uint8_t> cell;
        int lit = 0;
        int dim = 0;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 10; ++x) {
                const std::uint8_t p = GlyphPixel(n, x, y);
                cell.push_back(p);
                lit += p == vfx_art::kVfdLit ? 1 : 0;
                dim += p == vfx_art::kVfdDim ? 1 : 0;
            }
        }
        // Every position shows all its segments: lit ones bright, the rest dim.
        EXPECT_GT(lit + dim, 40) << n;
        // Only glyph 0, the space, lights nothing; every other glyph lights at least one pixel.
        EXPECT_EQ(lit == 0, n == 0) << n;
        cells.insert(cell);
        // The point's column and row stay free.
        EXPECT_EQ(GlyphPixel(n, 9, 13), 0) << n;
    }
    // The set keeps one copy of equal cells, so a size of kGlyphs shows that no two glyph cells
    // are alike.
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(vfx_font::kGlyphs));
    // "8" lights at least what "0" and "1" light (they share its seven segments).
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (GlyphPixel(Glyph('1'), x, y) == vfx_art::kVfdLit) {
                EXPECT_EQ(GlyphPixel(Glyph('8'), x, y), vfx_art::kVfdLit) << x << "," << y;
            }
        }
    }
}

TEST(VfdFont, TheCharacterSetAndMetrics)
{
    const CVFxTextFontVFD& font = VFxKit().font;
    EXPECT_EQ(font.GetHeight(), 15);
    EXPECT_EQ(font.GetLeading(), 0);
    EXPECT_EQ(font.GetGapWidth(), 0);
    struct SCase {
        int ch;
        int number;
    };
    // Lower-case letters, the point and '%' lie outside the set. They have width 0, and GetGlyph
    // fails for them.
    for (const SCase& c : {SCase{' ', 0}, SCase{'*', 1}, SCase{'/', 4}, SCase{'0', 5}, SCase{'9', 14},
                           SCase{'A', 15}, SCase{'Z', 40}, SCase{'a', -1}, SCase{'.', -1}, SCase{'%', -1}}) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(VfdGlyphNumber(c.ch), c.number);
        EXPECT_EQ(font.GetCharWidth(c.ch), c.number >= 0 ? 10 : 0);
        SGlyphDesc glyph;
        EXPECT_EQ(font.GetGlyph(c.ch, glyph), c.number >= 0);
    }
    // A point takes no width of its own, and "ms" is lower case, so both strings measure two
    // cells: 20.
    EXPECT_EQ(font.GetStringWidth("8.8."), 20);
    EXPECT_EQ(font.GetStringWidth("10ms"), 20);
}

TEST(VfdFont, PointsSitInThePreviousCellAndLeaveThePenColour)
{
    CHMIOffScreen8 port(40, 20);
    port.SetFont(VFxKit().font);
    port.SetColors(7, 0);
    port.FillRectXY(0, 0, 40, 20);
    port.SetColors(34, 0);
    port.MoveTo(0, 2);
    // The background is 7 and the pen colour is 34.
    port.DrawString("8.8.");
    EXPECT_TRUE(ShowsGlyph(port, 0, 2, Glyph('8')));
    EXPECT_TRUE(ShowsGlyph(port, 10, 2, Glyph('8')));
    // Each point lights column 9, row 13 of the cell before it, in kLCDColorVfdLit rather than the
    // pen colour. This is why ShowsGlyph skips that pixel.
    EXPECT_EQ(*port.Device().PixelAddress(9, 2 + 13), kLCDColorVfdLit);
    EXPECT_EQ(*port.Device().PixelAddress(19, 2 + 13), kLCDColorVfdLit);
    // Only the two 8s move the pen on, 10 each.
    EXPECT_EQ(port.PenPos().x, 20);
    EXPECT_EQ(port.GetPenColor(), 34);
    // No trailing gap is erased after the text.
    EXPECT_EQ(*port.Device().PixelAddress(20, 5), 7);
}

TEST(VfdFont, CharactersOutsideTheSetDrawNothingAndTakeNoPlace)
{
    CHMIOffScreen8 port(40, 20);
    port.SetFont(VFxKit().font);
    port.MoveTo(0, 0);
    // 'a' and '%' draw nothing and move nothing, so '7' lands at x 0 and the pen stops at 10.
    port.DrawString("a%7");
    EXPECT_TRUE(ShowsGlyph(port, 0, 0, Glyph('7')));
    EXPECT_EQ(port.PenPos().x, 10);
}

TEST(VfdWindow, TheLastCountingCharactersRightAligned)
{
    struct SCase {
        const char* text;
        int cells;
        const char* shown;
    };
    // Only characters in the set count; the point and characters outside the set do not. The last
    // `cells` counting characters are kept, with spaces padded in front. So "10ms" in 3 cells
    // keeps 1 and 0 and pads one space, and "12.34.5" in 2 cells keeps "4.5".
    for (const SCase& c : {SCase{"0", 3, "  0"}, SCase{"100", 3, "100"}, SCase{"1234", 3, "234"},
                           SCase{"10ms", 3, " 10ms"}, SCase{"1.50", 2, "50"}, SCase{"1.00", 3, "1.00"},
                           SCase{"-.9", 2, "-.9"}, SCase{"C", 3, "  C"}, SCase{"L63", 3, "L63"}, SCase{"", 3, "   "},
                           SCase{"1/4T", 5, " 1/4T"}, SCase{"12.34.5", 2, "4.5"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VfdFitText(c.text, c.cells), c.shown);
    }
}

class VFxWidgetTest : public test::CUITest {
protected:
    // A 800 x 480 root holding the widget at (10, 20) on a 16-bit cell lo..hi.
    template <class W>
    W* Build(S lo, S hi, std::int16_t value, const CUIValueFormatter* formatter = nullptr, S defaultValue = -1,
             bool labels = false)
    {
        // The control is bound to this field. Tests set the value by writing it and read results
        // back from it.
        cell = value;
        CHMILayoutBuilder b;
        b.Add<CHMIPaneRect>(S{0}, S{0}, S{800}, S{480}).Children();
        b.Element(&W::Create);
        // The control holder places the widget at (10, 20) and binds a CHMICtrlShort to cell with
        // the range lo..hi.
        CHMIPaneCtrlHolder::WriteRecord(b, 10, 20, &CHMICtrlShort::Create);
        CHMICtrlShort::WriteRecord(b, &cell, lo, hi);
        if (labels) CVFxCrsValueBoxVFD::WriteLabels(b, caption, formatter);
        // A negative defaultValue means no default record is written.
        if (defaultValue >= 0) b.Add<SetCtrlDefaultCmd>(defaultValue);
        b.End().End();
        layout.Assign(b.Take());
        root.reset(BuildStream(&layout));
        // The widget is the root's first child. The result is null when the build fails or the
        // child is not a W.
        return root != nullptr ? dynamic_cast<W*>(root->GetChildren().Head()) : nullptr;
    }
    // A KM-33 mode button on a cell lo..hi with its own value and mask.
    CVFxKM33CrsBtnGray* Button(S lo, S hi, std::int16_t value, std::int8_t own, std::uint16_t mask)
    {
        cell = value;
        CHMILayoutBuilder b;
        b.Add<CHMIPaneRect>(S{0}, S{0}, S{800}, S{480}).Children();
        b.Element(&CVFxKM33CrsBtnGray::Create);
        CHMIPaneCtrlHolder::WriteRecord(b, 10, 20, &CHMICtrlShort::Create);
        CHMICtrlShort::WriteRecord(b, &cell, lo, hi);
        // own is the value a press writes, and mask picks which values light the button.
        CVFxKM33CrsBtn::WriteFields(b, own, mask);
        b.End().End();
        layout.Assign(b.Take());
        root.reset(BuildStream(&layout));
        return root != nullptr ? dynamic_cast<CVFxKM33CrsBtnGray*>(root->GetChildren().Head()) : nullptr;
    }
    template <class W>
    W* Box(S lo, S hi, std::int16_t value, const CUIValueFormatter* formatter = nullptr)
    {
        // Box always writes the caption labels, which Build leaves out by default.
        return Build<W>(lo, hi, value, formatter, -1, true);
    }
    void Draw()
    {
        // The whole port is refilled with colour 7 before each draw, so nothing from an earlier
        // draw survives.
        port.SetColors(7, 7);
        port.FillRectXY(0, 0, 800, 480);
        root->SetGraphPort(&port);
        root->Draw();
    }
    [[nodiscard]] std::uint8_t Pixel(int x, int y) { return *port.Device().PixelAddress(x, y); }
    template <class T>
    static void Drag(T& widget, SPoint16 press, SPoint16 to)
    {
        // The press point has to be in place before OnTrackStarted, because the drag is measured
        // from it.
        HMIMouseState().pressLocal = press;
        widget.OnTrackStarted();
        (void)widget.TrackTo(to);
    }

    std::int16_t cell = 0;
    // The caption picture the windows are given.
    const SHMIPackedImage* caption = VFxLegend("LEVEL", 27, 6);
    CHMILayout layout;
    std::unique_ptr<CHMIPane> root;
    CHMIOffScreen8 port{800, 480};
};

TEST_F(VFxWidgetTest, AVfd3WindowShowsBlankCellsThenTheNumber)
{
    auto* box = Box<CVFxCrsValueBoxVFD3>(0, 100, 0);
    ASSERT_NE(box, nullptr);
    // The text area is 30 wide: three 10-pixel cells starting 26 pixels in.
    EXPECT_EQ(box->Width(), 81);
    EXPECT_EQ(box->Height(), 28);
    const SRect16 area = box->GetTextArea();
    EXPECT_EQ(area.left, 26);
    EXPECT_EQ(area.top, 8);
    EXPECT_EQ(area.Width(), 30);
    EXPECT_EQ(area.Height(), 15);
    Draw();
    const int x = 10 + area.left;
    const int y = 20 + area.top;
    // The value 0 is right-aligned: two space glyphs, then '0'.
    EXPECT_TRUE(ShowsGlyph(port, x, y, 0));
    EXPECT_TRUE(ShowsGlyph(port, x + 10, y, 0));
    EXPECT_TRUE(ShowsGlyph(port, x + 20, y, Glyph('0')));
    // The window is black between its caps, with its line at the bottom.
    EXPECT_EQ(Pixel(10 + 12, 20 + 3), 0);
    EXPECT_EQ(Pixel(10 + 40, 20 + 27), 15);
    // The caption picture from the stream is centred over the window, its
    // first two rows above it: every opaque pixel lands there.
    ASSERT_EQ(box->GetCaptionImage(), caption);
    const SPoint16 size = VFxImageSize(caption);
    // The caption's left edge is 10 + 81 / 2 + 1 - 27 / 2 = 10 + 40 + 1 - 13 = 38.
    const int left = 10 + 81 / 2 + 1 - size.x / 2;
    int opaque = 0;
    for (int cy = 0; cy < size.y; ++cy) {
        for (int cx = 0; cx < size.x; ++cx) {
            const std::uint8_t want = VFxImagePixel(caption, cx, cy);
            if (want == vfx_art::kClear) continue;
            ++opaque;
            // Drawing starts at y 18, two rows above the window's top at 20.
            EXPECT_EQ(Pixel(left + cx, 20 - 2 + cy), want) << cx << "," << cy;
        }
    }
    EXPECT_GT(opaque, 0);
    // The box reads the cell on each draw, so a redraw shows "100".
    cell = 100;
    Draw();
    EXPECT_TRUE(ShowsGlyph(port, x, y, Glyph('1')));
    EXPECT_TRUE(ShowsGlyph(port, x + 10, y, Glyph('0')));
    EXPECT_TRUE(ShowsGlyph(port, x + 20, y, Glyph('0')));
}

TEST_F(VFxWidgetTest, TheBlankFormatterLeavesEveryCellUnlit)
{
    // 42 is a valid value, yet the blank formatter shows only space glyphs.
    auto* box = Box<CVFxCrsValueBoxVFD2>(0, 99, 42, &VFxKit().blank);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Width(), 61);
    Draw();
    const SRect16 area = box->GetTextArea();
    EXPECT_EQ(area.left, 21);
    EXPECT_TRUE(ShowsGlyph(port, 10 + area.left, 20 + area.top, 0));
    EXPECT_TRUE(ShowsGlyph(port, 10 + area.left + 10, 20 + area.top, 0));
}

TEST_F(VFxWidgetTest, EachWindowKindHasItsCellsAndHighlight)
{
    struct SCase {
        CVFxCrsValueBoxVFD* box;
        int cells;
        int left;
    };
    auto check = [](const SCase& c) {
        ASSERT_NE(c.box, nullptr);
        EXPECT_EQ(c.box->GetCells(), c.cells);
        EXPECT_EQ(c.box->GetTextArea().left, c.left);
        EXPECT_EQ(c.box->GetTextArea().Width(), 10 * c.cells);
        // The highlight surrounds the digits: the text area grown by 2 and 3, its left 2 further.
        EXPECT_EQ(c.box->GetMargins().left, c.left - 4);
    };
    check({Box<CVFxCrsValueBoxVFD4>(0, 9999, 0), 4, 21});
    check({Box<CVFxCrsValueBoxVFD5>(0, 20, 0), 5, 16});
    check({Box<CVFxCrsValueBoxVFD3>(0, 20, 0), 3, 26});
}

TEST_F(VFxWidgetTest, AWindowSpansItsWholeRangeOver64Pixels)
{
    auto* box = Box<CVFxCrsValueBoxVFD3>(0, 197, 0);
    ASSERT_NE(box, nullptr);
    // A drag of 64 pixels upward covers the whole range 0 to 197.
    Drag(*box, {40, 15}, {40, 15 - 64});
    EXPECT_EQ(cell, 197);
    cell = 0;
    // One pixel up moves 197 / 64, about 3.08, so the value moves 3.
    Drag(*box, {40, 15}, {40, 14});
    EXPECT_EQ(cell, 3);
}

TEST_F(VFxWidgetTest, KnobDragsFollowTheRangeWithItsSensitivity)
{
    struct SCase {
        S hi;
        SPoint16 to;
        int moved;
    };
    // Each case starts at 0 and drags from (10, 20). With range 0-1, 32 pixels right move 1 but 15
    // pixels move nothing. With range 0-100, 310 pixels up stop at 100. With range 0-4800, one
    // pixel right moves 18.
    for (const SCase& c : {SCase{1, {42, 20}, 1}, SCase{1, {25, 20}, 0}, SCase{100, {20, 25}, 5},
                           SCase{100, {10, -290}, 100}, SCase{4800, {11, 20}, 18}}) {
        SCOPED_TRACE(c.hi);
        auto* knob = Build<CVFxCrsDialSxxDS>(0, c.hi, 0);
        ASSERT_NE(knob, nullptr);
        Drag(*knob, {10, 20}, c.to);
        EXPECT_EQ(cell, c.moved);
    }
}

TEST_F(VFxWidgetTest, AControlClickResetsTheKnobToItsDefaultWithoutADrag)
{
    auto* knob = Build<CVFxCrsDialSxx>(0, 100, 80, nullptr, 50);
    ASSERT_NE(knob, nullptr);
    // With the host control key held, starting a track jumps from 80 to the default 50 at once,
    // with no TrackTo.
    keys.hostControl = true;
    HMIMouseState().pressLocal = {10, 20};
    knob->OnTrackStarted();
    EXPECT_EQ(cell, 50);
    // The key is released again after the check.
    keys.hostControl = false;
}

TEST_F(VFxWidgetTest, TheKnobDrawsTheFrameOfItsValueAtItsQuadrantsOrigin)
{
    auto* knob = Build<CVFxCrsDialSxx>(0, 100, 50);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->Width(), 54);
    EXPECT_EQ(knob->Height(), 51);
    // 50 in 0-100 shows frame 12.
    EXPECT_EQ(knob->GetKnobStep(), 12);
    Draw();
    const SVFxKnobPictures pictures = VFxKnobPictures(VFxKnobSxx());
    const SPoint16 origin = VFxKnobOrigin(VFxKnobSxx(), 12);
    EXPECT_EQ(origin.x, 23);
    EXPECT_EQ(origin.y, 7);
    int pointer = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 25; ++x) {
            // Frames are stacked 24 rows apart in the strip, so frame 12 starts at row 288.
            const std::uint8_t want = pictures.strip->At(x, 12 * 24 + y);
            if (want == vfx_art::kClear) continue;
            EXPECT_EQ(Pixel(10 + origin.x + x, 20 + origin.y + y), want) << x << "," << y;
            pointer += want == vfx_art::kKnobPointer ? 1 : 0;
        }
    }
    EXPECT_GT(pointer, 0);
    // Frame 12 points up and a little right; frame 2 down-left: the pointers differ.
    cell = 0;
    EXPECT_EQ(knob->GetKnobStep(), 2);
    EXPECT_EQ(VFxKnobOrigin(VFxKnobSxx(), 2).y, 24);
}

TEST_F(VFxWidgetTest, TheKF55ModeKnobRunsBackwards)
{
    auto* knob = Build<CVFxKF55ModeCrsDial>(0, 4, 1);
    ASSERT_NE(knob, nullptr);
    CHMIControl* control = knob->GetControl();
    ASSERT_NE(control, nullptr);
    struct SCase {
        std::int16_t from;
        int step;
        std::int16_t to;
        int frame;
    };
    // A step down raises the value and a step up lowers it. It is held at 0 and 4, and the frame
    // is 10 minus twice the value: 0 shows 10, 1 shows 8, 2 shows 6 and 4 shows 2.
    for (const SCase& c : {SCase{1, -1, 2, 6}, SCase{4, -1, 4, 2}, SCase{0, 1, 0, 10}, SCase{0, -1, 1, 8},
                           SCase{3, 1, 2, 6}}) {
        SCOPED_TRACE(c.from);
        cell = c.from;
        control->GetStepper().Step(*control, c.step, 0);
        EXPECT_EQ(cell, c.to);
        EXPECT_EQ(knob->GetKnobStep(), c.frame);
    }
    // Four steps down from 0 reach 4 (frame 2).
    cell = 0;
    // Each step down adds one: 0, 1, 2, 3, 4.
    for (int n = 0; n < 4; ++n) control->GetStepper().Step(*control, -1, 0);
    EXPECT_EQ(cell, 4);
    // A drag right lowers the value.
    cell = 4;
    Drag(*knob, {10, 20}, {42, 20});
    EXPECT_LT(cell, 4);
}

TEST_F(VFxWidgetTest, AModeOutsideTheTableDrawsNoKnob)
{
    // A stored value need not lie in 0-4 (an image from the console carries any value).
    auto* knob = Build<CVFxKF55ModeCrsDial>(-10, 10, 7);
    ASSERT_NE(knob, nullptr);
    // 7 lies outside 0-4, so the knob has no frame (-1). The same holds for -1.
    EXPECT_EQ(knob->GetKnobStep(), -1);
    cell = -1;
    EXPECT_EQ(knob->GetKnobStep(), -1);
    Draw(); // must not read past the table
    cell = 0;
    EXPECT_EQ(knob->GetKnobStep(), 10);
    // The plain five-position knob puts anything else at its last position.
    auto* em = Build<CVFxKF55CrsDialEM>(0, 4, 3);
    ASSERT_NE(em, nullptr);
    // This knob's frame is 2 plus twice the value: 3 shows 8 and 4 shows 10.
    EXPECT_EQ(em->GetKnobStep(), 8);
    cell = 4;
    EXPECT_EQ(em->GetKnobStep(), 10);
}

TEST_F(VFxWidgetTest, SwitchesIgnoreStepsAndTogglePressed)
{
    auto* sw = Build<CVFxCrsSlideSwV>(0, 1, 0);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->Width(), 16);
    EXPECT_EQ(sw->Height(), 30);
    EXPECT_EQ(sw->GetMargins().left, 0);
    EXPECT_EQ(sw->GetMargins().bottom, 0);
    // A step leaves both the value and the frame alone; only a press changes them.
    static_cast<CHMICursor*>(sw)->StepValue(1, 0);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(sw->GetImageIndex(), 0);
    // Each click toggles the value between 0 and 1, and the frame follows.
    sw->OnClick();
    EXPECT_EQ(cell, 1);
    EXPECT_EQ(sw->GetImageIndex(), 1);
    sw->OnClick();
    EXPECT_EQ(cell, 0);
    auto* seesaw = Build<CVFxKE77CrsSeesawSwV>(0, 1, 1);
    ASSERT_NE(seesaw, nullptr);
    EXPECT_EQ(seesaw->Width(), 25);
    EXPECT_EQ(seesaw->Height(), 25);
    // At its default 1 the seesaw shows its second frame.
    EXPECT_EQ(seesaw->GetImageIndex(), 1);
    // The seesaw's left margin is -2, where the slide switch's is 0.
    EXPECT_EQ(seesaw->GetMargins().left, -2);
}

TEST_F(VFxWidgetTest, AKM33ButtonLightsOnlyForItsMasksValues)
{
    auto* button = Button(-40, 40, 0, 1, 34);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Width(), 34);
    EXPECT_EQ(button->Height(), 24);
    for (std::int16_t value = -40; value <= 40; ++value) {
        cell = value;
        // Values outside 0-15 light nothing, whatever their low bits.
        EXPECT_EQ(button->IsLit(), value == 1 || value == 5) << value;
        EXPECT_EQ(button->GetImageIndex(), button->IsLit() ? 1 : 0) << value;
    }
    cell = 5;
    // A click on a lit button leaves the value alone; a click on an unlit one writes its own value
    // 1.
    button->OnClick(); // lit: nothing
    EXPECT_EQ(cell, 5);
    cell = 7;
    button->OnClick();
    EXPECT_EQ(cell, 1);
}

// ---- panel faces -----------------------------------------------------------------------------

// A legend picture holds every row of its letters, centred: a 6-row picture
// from its top row down (the letters take five), a 7-row one a row lower.
TEST(VFxPanels, LegendsHoldEveryRowOfTheirLetters)
{
    struct SCase {
        const char* text;
        int width, height;
        int firstRow;
    };
    const SCase cases[] = {
        {"LFO-1 DEPTH", 53, 6, 0}, {"MANUAL", 59, 6, 0}, {"LEVEL", 27, 6, 0},
        {"MODULATION", 91, 7, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        const SHMIPackedImage* legend = VFxLegend(c.text, c.width, c.height);
        ASSERT_NE(legend, nullptr);
        for (int y = 0; y < c.height; ++y) {
            bool ink = false;
            // Ink means kLCDColorBrightText.
            for (int x = 0; x < c.width; ++x) ink = ink || VFxImagePixel(legend, x, y) == kLCDColorBrightText;
            // Exactly five rows carry ink, starting at firstRow.
            EXPECT_EQ(ink, y >= c.firstRow && y < c.firstRow + 5) << "row " << y;
        }
    }
}

TEST(VFxPanels, AFacePaintsTopRowTilesAndBottomRowToTheExactHeight)
{
    for (int height : {94, 70, 5, 7}) {
        SCOPED_TRACE(height);
        CHMIOffScreen8 port(702, 120);
        port.SetColors(200, 200);
        port.FillRectXY(0, 0, 702, 120);
        const SVFxPanelTiles tiles = VFxFrontPanelTiles();
        // Row 0 comes from the top tile and the last row from the bottom tile. The rows between
        // repeat the 4-row body tile from its row 0. For height 5, rows 1 to 3 use body rows 0 to
        // 2.
        DrawVFxPanelFace(port, tiles, height);
        EXPECT_EQ(*port.Device().PixelAddress(5, 0), tiles.top->At(5, 0));
        for (int y = 1; y < height - 1; ++y) {
            EXPECT_EQ(*port.Device().PixelAddress(5, y), tiles.body->At(5, (y - 1) % 4)) << y;
        }
        EXPECT_EQ(*port.Device().PixelAddress(5, height - 1), tiles.bottom->At(5, 0));
        // The row just below the face keeps the background 200, so nothing is drawn past the
        // height.
        EXPECT_EQ(*port.Device().PixelAddress(5, height), 200);
    }
}

TEST(VFxPanels, ASunkenWindowIsFilledBlackBeforeItsEdges)
{
    SLCDFonts fonts;
    CLCDDrawObjects objects(fonts); // the draw-script interpreter
    CHMIOffScreen8 port(702, 94);
    port.SetColors(9, 9);
    port.FillRectXY(0, 0, 702, 94);
    // Runs the KL-99 panel script straight on a port filled with 9.
    RunHMIDrawScript(*VFxScripts().kl99.Script(), port);
    auto pixel = [&](int x, int y) { return *port.Device().PixelAddress(x, y); };
    EXPECT_EQ(pixel(150, 40), 0);  // inside the buttons' window
    EXPECT_EQ(pixel(94, 40), 1);   // its left edge
    EXPECT_EQ(pixel(150, 14), 2);  // top
    EXPECT_EQ(pixel(280, 40), 211); // right
    EXPECT_EQ(pixel(150, 81), 211); // bottom
    EXPECT_EQ(pixel(285, 40), 9);  // between two windows nothing is drawn
}

TEST(VFxPanels, ThePlainDrawerLightsItsFourCornerPixels)
{
    CHMIOffScreen8 port(50, 50);
    port.SetColors(9, 9);
    port.FillRectXY(0, 0, 50, 50);
    // The rect's right and bottom are exclusive, so the last pixels are column 39 and row 29.
    VFxKit().plain.DrawFrameAndInside(port, {10, 10, 40, 30});
    auto pixel = [&](int x, int y) { return *port.Device().PixelAddress(x, y); };
    // The top-left corner is 37, the top-right and bottom-left corners 3, and the bottom-right
    // corner 1. The top and left edges are 97, the bottom and right edges 72, and the inside 3.
    EXPECT_EQ(pixel(10, 10), 37);
    EXPECT_EQ(pixel(39, 10), 3);
    EXPECT_EQ(pixel(10, 29), 3);
    EXPECT_EQ(pixel(39, 29), 1);
    EXPECT_EQ(pixel(20, 10), 97);
    EXPECT_EQ(pixel(10, 20), 97);
    EXPECT_EQ(pixel(20, 29), 72);
    EXPECT_EQ(pixel(39, 20), 72);
    EXPECT_EQ(pixel(20, 20), 3);
}

} // namespace
