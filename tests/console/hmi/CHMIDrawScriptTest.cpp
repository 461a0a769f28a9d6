/*
 * Tests the draw-script interpreter: each test builds a byte script with CHMIDrawScriptBuilder,
 * runs it through the plain CHMIDrawScript or the CLCDDrawScript onto an 8-bit test image, and
 * checks pixels, pen position, colours, font, stream position and result code. The fixture sets
 * pen 9 and background 2, so any pixel reading 9 was painted and anything else reads kUntouched.
 * Sub-scripts run through the process-wide current interpreter, which SetCurrent and
 * BuildLCDDrawObjects change. The tests that change it put the previous one back. References to
 * fonts, texts and frame drawers go into the script as indices from the shared GetHMIRefRegistry.
 */
#include "console/hmi/CHMIDrawScript.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDDrawScript.h"
#include "tests/console/lcd/DrawTestSupport.h"

namespace {

using test::CImage8;
using test::kUntouched;

// Interprets the bytes with the given interpreter on the port, as Run does
// but without the reset, and answers the stream for inspection.
struct SInterpretResult {
    // Offset in the stream where interpretation stopped, counted past the byte that ended the
    // script.
    std::size_t position;
    // Stream result code; 0 when the script ended without error.
    std::int32_t result;
};

// Port state is not reset here, so several calls on the same image accumulate colours, pen and
// pattern, which the colour and erase tests depend on.
SInterpretResult Interpret(
    const CHMIDrawScript& interpreter, CHMIGraphPort& port, const std::vector<std::uint8_t>& bytes)
{
    CHMIStream stream(bytes);
    interpreter.Interpret(port, stream);
    return {stream.GetPosition(), stream.GetResult()};
}

class DrawScriptTest : public testing::Test {
protected:
    // The LCD interpreter gets font14pl and font5x9pl, the fonts its two text-style op codes later
    // select; SetColors(9, 2) makes painted pixels read 9.
    DrawScriptTest() : lcd(fonts.font14pl, fonts.font5x9pl) { image.SetColors(9, 2); }

    SLCDFonts fonts;
    CHMIDrawScript plain;
    CLCDDrawScript lcd;
    CImage8 image{32, 16};
};

// --- the interpreter loop ---------------------------------------------------------

TEST_F(DrawScriptTest, ScriptOfOnlyTheEndResetsThePortAndDrawsNothing)
{
    const std::array<std::uint8_t, 1> bytes{0};
    const SHMIDrawScript script{bytes};
    // Pattern, pen position and inverse flag are changed first so that the reset done by Run
    // becomes visible.
    image.SetPattern(kFillChecker);
    image.MoveTo(5, 5);
    image.SetTextInverse(true);
    plain.Run(image, &script);
    EXPECT_EQ(image.GetPenColor(), image.DefaultPen());
    EXPECT_EQ(image.GetBackColor(), image.DefaultBack());
    EXPECT_EQ(image.PenPos().x, 0);
    EXPECT_EQ(image.PenPos().y, 0);
    EXPECT_FALSE(image.TextInverse());
    EXPECT_TRUE(image.Pattern().IsSolid());
    EXPECT_TRUE(image.RectIs({0, 0, 32, 16}, kUntouched));
}

// Run returns before its reset when given no script, so the pen colour set by the fixture is still
// 9.
TEST_F(DrawScriptTest, NullScriptNeitherResetsNorDraws)
{
    plain.Run(image, nullptr);
    EXPECT_EQ(image.GetPenColor(), 9);
    EXPECT_TRUE(image.RectIs({0, 0, 32, 16}, kUntouched));
}

struct SEndCase {
    const char* name;
    bool lcdInterpreter;
    std::uint8_t op;
};

// Position 1 means only the op byte was consumed, and result 0 means an unknown op code is treated
// as a normal end rather than an error, on either interpreter.
TEST_F(DrawScriptTest, UnknownOpCodesEndTheScriptWithoutReadingOperands)
{
    // Each unknown op code is followed by what would be a valid outline.
    constexpr SEndCase kCases[] = {
        {"41 on the plain interpreter", false, 41},
        {"47 on the plain interpreter", false, 47},
        {"48 on the LCD interpreter", true, 48},
        {"0x7F", true, 0x7F},
        {"0x80 (negative as a signed byte)", true, 0x80},
        {"0xFF", true, 0xFF},
    };
    for (const SEndCase& c : kCases) {
        SCOPED_TRACE(c.name);
        image.Fill(kUntouched);
        CHMIDrawScriptBuilder b;
        // U8 writes the raw byte, so op codes the builder has no method for can be emitted.
        b.U8(c.op).Frame({0, 0, 10, 10}).End();
        const SInterpretResult r = Interpret(c.lcdInterpreter ? lcd : plain, image, b.Bytes());
        EXPECT_EQ(r.position, 1u);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(image.RectIs({0, 0, 32, 16}, kUntouched));
    }
}

// No end byte is written: the loop stops when the bytes run out, still with result 0, and pixel
// (3, 0) shows the line's far end was drawn.
TEST_F(DrawScriptTest, ScriptWithoutItsEndStopsAtTheLastByte)
{
    CHMIDrawScriptBuilder b;
    b.HLine(0, 0, 3);
    const SInterpretResult r = Interpret(plain, image, b.Bytes());
    EXPECT_EQ(r.position, b.Bytes().size());
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(image.At(3, 0), 9);
}

TEST_F(DrawScriptTest, CutOperandsDrawNothingAndEndTheScript)
{
    CHMIDrawScriptBuilder b;
    b.HLine(0, 1, 5);
    std::vector<std::uint8_t> bytes = b.Take();
    bytes.pop_back(); // x1 lacks its high byte
    const SInterpretResult r = Interpret(plain, image, bytes);
    // Nothing is drawn, so all operands are read before any drawing starts.
    EXPECT_EQ(r.result, CDataStream::kResultShortRead);
    EXPECT_TRUE(image.RectIs({0, 0, 32, 16}, kUntouched));
}

TEST_F(DrawScriptTest, DamagedReferencesEndTheScript)
{
    static const char* const kText = "A";
    CHMIDrawScriptBuilder b;
    // The text's index read as a font names nothing of that type.
    const std::uint32_t textIndex = GetHMIRefRegistry().Add(kText);
    // The index names a text, so reading it as a font fails the type check; the script ends there
    // and the following line is never drawn.
    b.Op(kDrawOpFont).U32(textIndex).HLine(0, 0, 3).End();
    SInterpretResult r = Interpret(plain, image, b.Take());
    EXPECT_EQ(r.result, kHMIResultBadReference);
    EXPECT_TRUE(image.RectIs({0, 0, 32, 16}, kUntouched));

    // A null font, pattern or image is damage too; a null text draws nothing.
    for (EHMIDrawOp op : {kDrawOpFont, kDrawOpPattern}) {
        // The tests reuse a builder after Take and expect only the new op codes, so each pass
        // interprets just this font or pattern op with index 0.
        b.Op(op).U32(0).HLine(0, 0, 3).End();
        r = Interpret(plain, image, b.Take());
        EXPECT_EQ(r.result, kDrawScriptResultMissingObject);
    }
    // A null text is not an error: the result stays 0 and the following line paints (3, 0).
    b.Text(nullptr).HLine(0, 0, 3).End();
    r = Interpret(plain, image, b.Take());
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(image.At(3, 0), 9);
}

TEST_F(DrawScriptTest, ImagesShorterThanTheirHeaderAreNotDrawn)
{
    // 8-bit, 2 x 2, but only one row present.
    static const std::array<std::uint8_t, 6> kBytes{0x02, 0x80, 0x02, 0x00, 5, 5};
    // The header promises more rows than the bytes hold, so the image is rejected as a missing
    // object instead of being read past its end.
    static const SHMIPackedImage kImage{kBytes};
    CHMIDrawScriptBuilder b;
    b.Image(0, 0, &kImage).End();
    const SInterpretResult r = Interpret(plain, image, b.Take());
    EXPECT_EQ(r.result, kDrawScriptResultMissingObject);
    EXPECT_TRUE(image.RectIs({0, 0, 32, 16}, kUntouched));
}

// --- colours, pen and lines ---------------------------------------------------------

TEST_F(DrawScriptTest, ColourOpCodes)
{
    // Each Interpret call runs on the same image without a reset, so every step checks only the
    // colours its own op codes set.
    CHMIDrawScriptBuilder b;
    b.Colors(11, 12);
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(image.GetPenColor(), 11);
    EXPECT_EQ(image.GetBackColor(), 12);
    b.Pen(13).Back(14);
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(image.GetPenColor(), 13);
    EXPECT_EQ(image.GetBackColor(), 14);
    b.ColorPreset(); // 8-bit port: pen 0, background 1
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(image.GetPenColor(), 0);
    EXPECT_EQ(image.GetBackColor(), 1);
}

// Each component moves on its own: 10 - 3 = 7 and 4 + 2 = 6; then from (1, 0), moving by (-2, -1)
// gives (-1, -1).
TEST_F(DrawScriptTest, MoveAddsEachHalfSeparately)
{
    image.MoveTo(10, 4);
    CHMIDrawScriptBuilder b;
    b.Move(-3, 2).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(image.PenPos().x, 7);
    EXPECT_EQ(image.PenPos().y, 6);
    b.MoveTo(1, 0).Move(-2, -1).End(); // x wraps below 0 without touching y
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(image.PenPos().x, -1);
    EXPECT_EQ(image.PenPos().y, -1);
}

// One line op code with the rectangle it must paint and the final pen position.
struct SLineCase {
    const char* name;
    // A plain function pointer; the capture-less lambdas in the table convert to it.
    std::vector<std::uint8_t> (*script)();
    // Half-open: a line from x 2 to 8 on row 3 is {2, 3, 9, 4}, seven pixels wide.
    SRect16 drawn; // the pixels in the pen colour (a row or a column)
    SPoint16 pen;  // where the pen ends
};

// Appends the end op code and hands the bytes over.
std::vector<std::uint8_t> Bytes(CHMIDrawScriptBuilder& b) { return b.End().Take(); }

// Relative cases start with an absolute MoveTo, because the pen position carries over from the
// previous case.
const SLineCase kLineCases[] = {
    {"13 line",
        [] {
            CHMIDrawScriptBuilder b;
            b.Line(2, 3, 8, 3);
            return Bytes(b);
        },
        {2, 3, 9, 4}, {8, 3}},
    {"14 line to",
        [] {
            CHMIDrawScriptBuilder b;
            b.MoveTo(4, 1).LineTo(4, 6);
            return Bytes(b);
        },
        {4, 1, 5, 7}, {4, 6}},
    {"15 line by",
        [] {
            CHMIDrawScriptBuilder b;
            b.MoveTo(4, 1).LineBy(5, 0);
            return Bytes(b);
        },
        {4, 1, 10, 2}, {9, 1}},
    {"16 horizontal",
        [] {
            CHMIDrawScriptBuilder b;
            b.HLine(3, 5, 7);
            return Bytes(b);
        },
        {3, 5, 8, 6}, {7, 5}},
    {"17 horizontal to",
        [] {
            CHMIDrawScriptBuilder b;
            b.MoveTo(3, 5).HLineTo(1);
            return Bytes(b);
        },
        {1, 5, 4, 6}, {1, 5}},
    {"18 horizontal by",
        [] {
            CHMIDrawScriptBuilder b;
            b.MoveTo(3, 5).HLineBy(4);
            return Bytes(b);
        },
        {3, 5, 8, 6}, {7, 5}},
    {"20 vertical",
        [] {
            CHMIDrawScriptBuilder b;
            b.VLine(6, 2, 9);
            return Bytes(b);
        },
        {6, 2, 7, 10}, {6, 9}},
    {"21 vertical to",
        [] {
            CHMIDrawScriptBuilder b;
            b.MoveTo(6, 2).VLineTo(4);
            return Bytes(b);
        },
        {6, 2, 7, 5}, {6, 4}},
    {"22 vertical by",
        [] {
            CHMIDrawScriptBuilder b;
            b.MoveTo(6, 9).VLineBy(-3);
            return Bytes(b);
        },
        {6, 6, 7, 10}, {6, 6}},
};

// Counting every pixel equal to 9 against the rectangle's area proves nothing outside the expected
// row or column was painted.
TEST_F(DrawScriptTest, LinesIncludeBothEndsAndLeaveThePenAtTheEnd)
{
    for (const SLineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        // Pixels are cleared between cases, but the pen position is not.
        image.Fill(kUntouched);
        (void)Interpret(plain, image, c.script());
        EXPECT_TRUE(image.RectIs(c.drawn, 9));
        int painted = 0;
        for (std::uint8_t p : image.Pixels()) painted += p == 9 ? 1 : 0;
        EXPECT_EQ(painted, c.drawn.Width() * c.drawn.Height());
        EXPECT_EQ(image.PenPos().x, c.pen.x);
        EXPECT_EQ(image.PenPos().y, c.pen.y);
    }
}

// The pen colour 255 leaves the pixels alone, as the transparent background does in the erase
// test, yet the pen still ends at the line's end point (6, 1).
TEST_F(DrawScriptTest, LinesLeaveThePenAtTheEndEvenWhenNotPainted)
{
    CHMIDrawScriptBuilder b;
    b.Pen(255).HLine(1, 1, 6).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(image.PenPos().x, 6);
    EXPECT_EQ(image.PenPos().y, 1);
}

// Each *In op carries its own colour. Afterwards pen and background are back to 9 and 2, but the
// pen position stays where the last shape left it.
TEST_F(DrawScriptTest, ColouredShapesRestoreBothColoursButNotThePen)
{
    CHMIDrawScriptBuilder b;
    b.HLineIn(30, 0, 0, 4).VLineIn(31, 0, 2, 5).FillIn(33, {20, 2, 23, 4}).FrameIn(32, {10, 2, 14, 6}).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_TRUE(image.RectIs({0, 0, 5, 1}, 30));
    EXPECT_TRUE(image.RectIs({0, 2, 1, 6}, 31));
    EXPECT_EQ(image.At(10, 2), 32);
    EXPECT_EQ(image.At(13, 5), 32);
    // (11, 3) lies inside the outline {10, 2, 14, 6}, so only the edges are painted.
    EXPECT_EQ(image.At(11, 3), kUntouched);
    EXPECT_TRUE(image.RectIs({20, 2, 23, 4}, 33));
    EXPECT_EQ(image.GetPenColor(), 9);
    EXPECT_EQ(image.GetBackColor(), 2);
    EXPECT_EQ(image.PenPos().x, 13); // the outline's last corner
    EXPECT_EQ(image.PenPos().y, 5);
}

// For {2, 3, 9, 8} the last corner is (right - 1, bottom - 1) = (8, 7), the last pixel painted,
// with (9, 7) just outside.
TEST_F(DrawScriptTest, OutlineLeavesThePenInsideItsLastCorner)
{
    CHMIDrawScriptBuilder b;
    b.Frame({2, 3, 9, 8}).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(image.PenPos().x, 8);
    EXPECT_EQ(image.PenPos().y, 7);
    EXPECT_EQ(image.At(2, 3), 9);
    EXPECT_EQ(image.At(8, 7), 9);
    EXPECT_EQ(image.At(9, 7), kUntouched);
    EXPECT_EQ(image.At(3, 4), kUntouched);
}

// Background 255 leaves the erased pixels untouched. With a real background, Erase fills solid in
// that colour while pen position, pen colour and the chosen pattern stay as they were.
TEST_F(DrawScriptTest, EraseWithTransparentBackgroundLeavesThePixels)
{
    CHMIDrawScriptBuilder b;
    b.Back(255).Erase({0, 0, 8, 8}).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_TRUE(image.RectIs({0, 0, 32, 16}, kUntouched));
    b.Back(3).Pattern(&kFillChecker).MoveTo(5, 6).Erase({0, 0, 4, 2}).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_TRUE(image.RectIs({0, 0, 4, 2}, 3)); // solid, whatever the pattern
    EXPECT_EQ(image.PenPos().x, 5);
    EXPECT_EQ(image.GetPenColor(), 9);
    EXPECT_FALSE(image.Pattern().IsSolid());
}

// With kFillEvenRows, row 0 of the first fill is painted and row 1 is skipped; after Solid the
// second fill covers every pixel.
TEST_F(DrawScriptTest, FillFollowsThePatternUntilSolidAgain)
{
    CHMIDrawScriptBuilder b;
    b.Pattern(&kFillEvenRows).Fill({0, 0, 4, 4}).Solid().Fill({8, 0, 12, 4}).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_TRUE(image.RectIs({0, 0, 4, 1}, 9));
    EXPECT_TRUE(image.RectIs({0, 1, 4, 2}, kUntouched));
    EXPECT_TRUE(image.RectIs({8, 0, 12, 4}, 9));
}

// The whole image is compared with the same pixel and triangle calls made directly on a second
// image, so the triangle's exact edge pixels come from the port's own fill.
TEST_F(DrawScriptTest, PlotAndTriangle)
{
    CHMIDrawScriptBuilder b;
    b.Plot(30, 15).Triangle({2, 2}, {2, 6}, {6, 6}).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(image.At(30, 15), 9);
    CImage8 expected(32, 16);
    expected.SetColors(9, 2);
    expected.SetPixel(30, 15);
    expected.FillTriangle({2, 2}, {2, 6}, {6, 6});
    EXPECT_EQ(image.Pixels(), expected.Pixels());
}

// --- sub-scripts ---------------------------------------------------------------------

TEST_F(DrawScriptTest, SubScriptKeepsItsFontButNotItsColours)
{
    CHMIDrawScriptBuilder sb;
    sb.Pen(36).Font(&fonts.font5x9pl).MoveTo(20, 10).End();
    CHMIDrawScriptData sub(sb.Take());
    CHMIDrawScriptBuilder b;
    b.Pen(5).MoveTo(1, 1).Sub(sub.Script()).End();
    (void)Interpret(lcd, image, b.Take());
    EXPECT_EQ(image.GetPenColor(), 5);
    EXPECT_EQ(image.PenPos().x, 1);
    EXPECT_EQ(&image.Font(), &fonts.font5x9pl);
}

// The sub-script's origin is the port origin (1, 1) plus (10, 5), so its line at x 0 to 2 lands at
// x 11 to 13 on row 6. Back at the outer level, the origin is (1, 1) again, so a line at (0, 0)
// paints (1, 1).
TEST_F(DrawScriptTest, SubScriptAtAPointMovesTheOriginOnlyForItself)
{
    CHMIDrawScriptBuilder sb;
    sb.HLine(0, 0, 2).End();
    CHMIDrawScriptData sub(sb.Take());
    image.SetOrigin(1, 1);
    CHMIDrawScriptBuilder b;
    b.SubAt(10, 5, sub.Script()).HLine(0, 0, 0).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_TRUE(image.RectIs({11, 6, 14, 7}, 9));
    EXPECT_EQ(image.At(1, 1), 9);
    EXPECT_EQ(image.Origin().x, 1);
    EXPECT_EQ(image.Origin().y, 1);
}

// The unknown byte 99 ends only the sub-script, so its second line is skipped, and the outer
// script still draws row 2.
TEST_F(DrawScriptTest, EndOrUnknownOpCodeEndsOnlyItsOwnLevel)
{
    CHMIDrawScriptBuilder sb;
    sb.HLine(0, 0, 1).U8(99).HLine(0, 1, 1).End();
    CHMIDrawScriptData sub(sb.Take());
    CHMIDrawScriptBuilder b;
    b.Sub(sub.Script()).HLine(0, 2, 1).End();
    (void)Interpret(lcd, image, b.Take());
    EXPECT_EQ(image.At(0, 0), 9);
    EXPECT_EQ(image.At(0, 1), kUntouched);
    EXPECT_EQ(image.At(0, 2), 9);
}

// The outer script always runs on the plain interpreter; only the current interpreter decides
// whether the sub-script understands the LCD text-style op.
TEST_F(DrawScriptTest, NestedScriptsRunThroughTheCurrentInterpreter)
{
    CHMIDrawScriptBuilder sb;
    sb.LCDTextStyle().End();
    CHMIDrawScriptData sub(sb.Take());
    CHMIDrawScriptBuilder b;
    b.Sub(sub.Script()).End();
    const std::vector<std::uint8_t> bytes = b.Take();
    (void)Interpret(plain, image, bytes); // the plain interpreter is current: 46 unknown
    EXPECT_NE(&image.Font(), &fonts.font14pl);
    // SetCurrent answers the previously installed interpreter, which is restored at the end so
    // later tests see the same state.
    const CHMIDrawScript* previous = CHMIDrawScript::SetCurrent(&lcd);
    (void)Interpret(plain, image, bytes);
    EXPECT_EQ(&image.Font(), &fonts.font14pl);
    (void)CHMIDrawScript::SetCurrent(previous);
}

// The builder records a reference to self before self is given bytes; once assigned, each level
// starts by running itself again until the depth limit answers kHMIResultTooDeep.
TEST_F(DrawScriptTest, ScriptsThatReachThemselvesStop)
{
    CHMIDrawScriptData self;
    CHMIDrawScriptBuilder b;
    b.Sub(self.Script()).Sub(self.Script()).HLine(0, 0, 0).End();
    self.Assign(b.Take());
    CHMIStream stream(self.Bytes());
    plain.Interpret(image, stream);
    EXPECT_EQ(stream.GetResult(), kHMIResultTooDeep);
    EXPECT_EQ(image.At(0, 0), kUntouched); // no level got past its first instruction
}

// --- text -------------------------------------------------------------------------------

// The script's drawing compared with the same port operations called directly.
class DrawScriptTextTest : public DrawScriptTest {
protected:
    // Both images get the same font and colours, so any pixel difference comes from the script
    // alone.
    DrawScriptTextTest()
    {
        for (CImage8* p : {&image, &expected}) {
            p->SetFont(fonts.font5x9pl);
            p->SetColors(9, 2);
        }
    }
    CImage8 expected{32, 16};
};

// With both alignment flags set, the output matches right-aligned drawing, and the inverse flag
// ends off because it was not requested.
TEST_F(DrawScriptTextTest, RightFlagWinsOverCentre)
{
    CHMIDrawScriptBuilder b;
    b.TextFlags(30, 2, "AB", kDrawTextRight | kDrawTextCentred).End();
    (void)Interpret(plain, image, b.Take());
    expected.MoveTo(30, 2);
    expected.DrawStringRight("AB");
    EXPECT_EQ(image.Pixels(), expected.Pixels());
    EXPECT_FALSE(image.TextInverse());
}

TEST_F(DrawScriptTextTest, CentredAndInverseFlags)
{
    CHMIDrawScriptBuilder b;
    b.TextFlags(16, 2, "AB", kDrawTextCentred | kDrawTextInverse).End();
    (void)Interpret(plain, image, b.Take());
    expected.SetTextInverse(true);
    expected.MoveTo(16, 2);
    expected.DrawStringCentered("AB");
    EXPECT_EQ(image.Pixels(), expected.Pixels());
    EXPECT_TRUE(image.TextInverse());
}

// The port starts inverse, yet text ops clear the flag: both strings match plain drawing and the
// flag ends false.
TEST_F(DrawScriptTextTest, TextOpCodesSwitchInverseOff)
{
    image.SetTextInverse(true);
    CHMIDrawScriptBuilder b;
    b.TextAt(1, 2, "A").Text("B").End();
    (void)Interpret(plain, image, b.Take());
    expected.MoveTo(1, 2);
    expected.DrawString("A");
    expected.DrawString("B");
    EXPECT_EQ(image.Pixels(), expected.Pixels());
    EXPECT_FALSE(image.TextInverse());
}

// Bit 15 of y is taken as the inverse flag and stripped from the coordinate: 0x8005 draws inverse
// at y 5.
TEST_F(DrawScriptTextTest, CharacterWithBit15OfYIsInverse)
{
    CHMIDrawScriptBuilder b;
    b.Op(kDrawOpCharAt).Point(3, static_cast<std::int16_t>(0x8005)).U8('W').End();
    (void)Interpret(plain, image, b.Take());
    expected.SetTextInverse(true);
    expected.MoveTo(3, 5);
    expected.DrawChar('W');
    EXPECT_EQ(image.Pixels(), expected.Pixels());
    EXPECT_EQ(image.PenPos().y, 5);
}

// Unlike the text ops, the character op at the pen keeps an inverse flag already set on the port.
TEST_F(DrawScriptTextTest, CharacterAtPenKeepsTheInverseFlag)
{
    image.SetTextInverse(true);
    image.MoveTo(2, 1);
    CHMIDrawScriptBuilder b;
    b.Char('X').End();
    (void)Interpret(plain, image, b.Take());
    expected.SetTextInverse(true);
    expected.MoveTo(2, 1);
    expected.DrawChar('X');
    EXPECT_EQ(image.Pixels(), expected.Pixels());
}

// A centred character matches centring a one-character string; the final true of CharRepeat draws
// the four dashes inverse.
TEST_F(DrawScriptTextTest, CentredAndRepeatedCharacters)
{
    CHMIDrawScriptBuilder b;
    b.CharCentered(10, 0, 'M').CharRepeat(2, 8, '-', 4, true).End();
    (void)Interpret(plain, image, b.Take());
    expected.MoveTo(10, 0);
    expected.DrawStringCentered("M");
    expected.SetTextInverse(true);
    expected.MoveTo(2, 8);
    expected.DrawCharRepeat('-', 4);
    EXPECT_EQ(image.Pixels(), expected.Pixels());
}

// The plain interpreter knows the font op code. The two style op codes go through the LCD
// interpreter, which sets the fonts it was built with and fixed pen and background colours.
TEST_F(DrawScriptTextTest, FontOpCodeAndTheTwoLCDTextStyles)
{
    CHMIDrawScriptBuilder b;
    b.Font(&fonts.font20p).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(&image.Font(), &fonts.font20p);
    b.LCDTextStyle().End();
    (void)Interpret(lcd, image, b.Take());
    EXPECT_EQ(&image.Font(), &fonts.font14pl);
    EXPECT_EQ(image.GetPenColor(), 34);
    EXPECT_EQ(image.GetBackColor(), 255);
    b.SmallTextStyle().End();
    (void)Interpret(lcd, image, b.Take());
    EXPECT_EQ(&image.Font(), &fonts.font5x9pl);
    EXPECT_EQ(image.GetPenColor(), 8);
    EXPECT_EQ(image.GetBackColor(), 255);
}

// --- images and routines -----------------------------------------------------------------

// 8-bit, 2 x 3: rows (1 2), (3 4), (5 6); within each word the left pixel is the high byte.
constexpr std::array<std::uint8_t, 10> kSmallImage{0x02, 0x80, 0x03, 0x00, 2, 1, 4, 3, 6, 5};

// ImageRows starting at row 1 for two rows places source rows 1 and 2 at y 1 and 2: (10, 1) is 3,
// (11, 2) is 6, and row 3 stays untouched.
TEST_F(DrawScriptTest, ImagesAndImageRows)
{
    static const SHMIPackedImage kImage{kSmallImage};
    CHMIDrawScriptBuilder b;
    b.Image(1, 1, &kImage).ImageRows(10, 1, &kImage, 1, 2).End();
    (void)Interpret(plain, image, b.Take());
    EXPECT_EQ(image.At(1, 1), 1);
    EXPECT_EQ(image.At(2, 3), 6);
    EXPECT_EQ(image.At(10, 1), 3);
    EXPECT_EQ(image.At(11, 2), 6);
    EXPECT_EQ(image.At(10, 3), kUntouched);
}

// Counts calls so the test can see the routine ran exactly once.
int g_routineCalls = 0;
// A routine reads its own operands from the script stream, so the interpreter resumes right after
// them.
void RoutineWithOperand(CHMIGraphPort& port, CHMIStream& stream)
{
    ++g_routineCalls;
    port.SetPenColor(HMIReadU8(stream));
}

TEST_F(DrawScriptTest, RoutineReadsItsOperandsAndTheScriptGoesOn)
{
    g_routineCalls = 0;
    CHMIDrawScriptBuilder b;
    // The byte 44 belongs to the routine; the line that follows is then drawn in pen colour 44.
    b.Routine(&RoutineWithOperand).U8(44).HLine(0, 0, 2).End();
    const SInterpretResult r = Interpret(plain, image, b.Take());
    EXPECT_EQ(g_routineCalls, 1);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(image.RectIs({0, 0, 3, 1}, 44));
}

// --- the LCD interpreter and its start-up ------------------------------------------------

TEST(LCDDrawScriptTest, HelpFrameScriptDrawsOutlinesAndTheSunkenFrame)
{
    SLCDFrameDrawers drawers;
    SLCDFonts fonts;
    const CLCDDrawScript lcd(fonts.font14pl, fonts.font5x9pl);
    // The frame drawer goes into the registry as CLCDFrameDraw, the type the script's frame op
    // expects.
    const std::uint32_t ref = GetHMIRefRegistry().Add(static_cast<CLCDFrameDraw*>(&drawers.dblueS));
    std::vector<std::uint8_t> bytes{0x05, 0x00,                           //
        0x18, 0x09, 0x00, 0x09, 0x00, 0x9A, 0x00, 0x2A, 0x00,             //
        0x18, 0x08, 0x00, 0x08, 0x00, 0x9B, 0x00, 0x2B, 0x00,             //
        0x29, 0, 0, 0, 0, 0x07, 0x00, 0x07, 0x00, 0x9C, 0x00, 0x2C, 0x00, //
        0x00};
    // The size check keeps the patch below on the four zero placeholder bytes.
    ASSERT_EQ(bytes.size(), 34u);
    // Writes the registry index low byte first into bytes 21 to 24.
    for (int i = 0; i < 4; ++i) bytes[21 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(ref >> (8 * i));
    const SHMIDrawScript script{bytes};

    test::CLCDTestPort lcdPort(170, 50);
    // Run resets the port before interpreting, as the LCD panes do.
    lcd.Run(lcdPort.port, &script);

    // Colour-0 outlines (9, 9, 154, 42) and (8, 8, 155, 43), nothing inside them.
    for (const SRect16& r : {SRect16{9, 9, 154, 42}, SRect16{8, 8, 155, 43}}) {
        SCOPED_TRACE(r.left);
        for (int x = r.left; x < r.right; ++x) {
            EXPECT_TRUE(lcdPort.Is(x, r.top, 0));
            EXPECT_TRUE(lcdPort.Is(x, r.bottom - 1, 0));
        }
        for (int y = r.top; y < r.bottom; ++y) {
            EXPECT_TRUE(lcdPort.Is(r.left, y, 0));
            EXPECT_TRUE(lcdPort.Is(r.right - 1, y, 0));
        }
    }
    EXPECT_TRUE(lcdPort.Untouched(10, 10));
    EXPECT_TRUE(lcdPort.Untouched(80, 30));
    // The dark blue sunken frame into (7, 7, 156, 44): dark top and left, light
    // bottom and right, nothing outside it.
    EXPECT_TRUE(lcdPort.Is(80, 7, 64));
    EXPECT_TRUE(lcdPort.Is(7, 25, 64));
    EXPECT_TRUE(lcdPort.Is(80, 43, 70));
    EXPECT_TRUE(lcdPort.Is(155, 25, 69));
    EXPECT_TRUE(lcdPort.Untouched(80, 6));
    EXPECT_TRUE(lcdPort.Untouched(6, 25));
    EXPECT_TRUE(lcdPort.Untouched(156, 25));
    EXPECT_TRUE(lcdPort.Untouched(80, 44));
    EXPECT_TRUE(lcdPort.Untouched(7, 7)); // the cut corner
}

// BuildLCDDrawObjects installs its own interpreter as current for as long as the returned objects
// live; after they are destroyed, RunHMIDrawScript finds none and draws nothing.
TEST(LCDDrawScriptTest, StartUpObjectsServeThePanes)
{
    SLCDFonts fonts;
    CImage8 image(16, 8);
    CHMIDrawScriptBuilder b;
    b.LCDTextStyle().HLine(0, 0, 3).End();
    CHMIDrawScriptData script(b.Take());
    const CHMIDrawScript* installed = nullptr;
    {
        const std::unique_ptr<CLCDDrawObjects> objects = BuildLCDDrawObjects(fonts);
        installed = &objects->drawScript;
        EXPECT_EQ(&CHMIDrawScript::GetCurrent(), installed);
        RunHMIDrawScript(*script.Script(), image);
        EXPECT_TRUE(image.RectIs({0, 0, 4, 1}, 34));
        // The blueS3 frame drawer reports three extra lines.
        EXPECT_EQ(objects->frameDrawers.blueS3.ExtraLines(), 3);
    }
    EXPECT_NE(&CHMIDrawScript::GetCurrent(), installed);
    image.Fill(kUntouched);
    RunHMIDrawScript(*script.Script(), image); // no interpreter installed: nothing
    EXPECT_TRUE(image.RectIs({0, 0, 16, 8}, kUntouched));
}

// The script pane at (5, 3) draws its script with that point as origin, so the line at x 0 to 3
// lands at x 5 to 8 on row 3.
TEST(LCDDrawScriptTest, PaneFromALayoutStreamDrawsItsScriptAtItsOrigin)
{
    SLCDFonts fonts;
    SLCDFrameDrawers drawers;
    CHMIDrawScriptBuilder sb;
    sb.Pen(7).HLine(0, 0, 3).FrameAndInside(&drawers.blueB, {0, 2, 8, 8}).End();
    CHMIDrawScriptData script(sb.Take());
    CHMILayoutBuilder b;
    b.Add<CHMIPaneRect>(0, 0, 32, 16).Children().Add<CHMIPaneScript>(5, 3, script.Script()).End().End();
    CHMILayout layout(b.Take());
    const std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    ASSERT_NE(root, nullptr);
    CImage8 image(32, 16);
    root->SetGraphPort(&image);
    // The objects must exist before Draw so that an interpreter is installed while the pane's
    // script runs.
    const std::unique_ptr<CLCDDrawObjects> objects = BuildLCDDrawObjects(fonts);
    root->Draw();
    EXPECT_TRUE(image.RectIs({5, 3, 9, 4}, 7));
    EXPECT_EQ(image.At(4, 3), kUntouched);
    // The frame at {0, 2, 8, 8} shifted by the pane's (5, 3) puts its top edge on row 5 and its
    // bottom edge on row 10.
    EXPECT_EQ(image.At(9, 5), 71);  // the button's top edge
    EXPECT_EQ(image.At(9, 8), 67);  // its inside
    EXPECT_EQ(image.At(9, 10), 64); // its bottom edge
}

} // namespace
