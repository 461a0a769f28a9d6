/*
 * Builds the two seed scripts the vocabulary holds. A small sub-script (pen 3, one horizontal
 * line, end) goes into subScript first. Then a main script calls that sub-script twice and uses
 * each builder call once, naming the image, the font, the fill pattern, one frame drawer and a
 * local routine. Its bytes go into everyOp.
 */
#include "DrawScriptVocabulary.h"

#include "console/hmi/CHMIGraphPort.h"

namespace fuzz {

namespace {

const char kText[] = "AB";

// A routine that reads its own operand, as the screens' routines do.
void PenRoutine(CHMIGraphPort& port, CHMIStream& stream)
{
    // The operand read here is the U8(9) that follows Routine in the main script, so that pair
    // must stay together.
    port.SetPenColor(HMIReadU8(stream));
}

} // namespace

SDrawScriptVocabulary::SDrawScriptVocabulary()
{
    CHMIDrawScriptBuilder sub;
    sub.Pen(3).HLine(0, 0, 4).End();
    // This must come before the main builder runs, because Sub and SubAt take subScript.Script()
    // and the data has to be in place by then.
    subScript.Assign(sub.Take());

    // This one drawer is used by every frame and bar call below.
    const CLCDFrameDraw* drawer = &drawers.blueS2;
    CHMIDrawScriptBuilder b;
    b.Reset()
        .Sub(subScript.Script())
        .SubAt(2, 2, subScript.Script())
        .Colors(1, 2)
        .Pen(4)
        .Back(5)
        .ColorPreset()
        .Pattern(&kFillChecker)
        .Solid()
        .Plot(1, 1)
        .MoveTo(3, 3)
        .Move(1, -1)
        .Line(0, 0, 9, 5)
        .LineTo(2, 8)
        .LineBy(-1, 3)
        .HLine(0, 1, 7)
        .HLineTo(2)
        .HLineBy(-3)
        .HLineIn(6, 1, 2, 8)
        .VLine(1, 0, 7)
        .VLineTo(2)
        .VLineBy(-3)
        .VLineIn(6, 2, 1, 8)
        .Frame({1, 1, 9, 9})
        .FrameIn(7, {2, 2, 8, 8})
        .Fill({3, 3, 6, 6})
        .FillIn(8, {0, 0, 2, 2})
        .Erase({4, 4, 5, 5})
        .Triangle({0, 0}, {9, 2}, {4, 9})
        .Font(&fonts.font14pl)
        .TextAt(1, 1, kText)
        .Text(kText)
        .TextFlags(20, 2, kText, 3)
        .CharAt(5, 5, 'A', true)
        .Char('B')
        .CharCentered(10, 10, 'C')
        .CharRepeat(0, 12, '-', 4)
        .Image(1, 1, &image)
        .ImageRows(5, 1, &image, 1, 2)
        .Routine(&PenRoutine)
        .U8(9)
        .FrameDraw(drawer, {1, 1, 20, 12})
        .FrameSides(drawer, {1, 1, 20, 12}, 5)
        .FrameAndInside(drawer, {2, 2, 18, 10})
        .VBar(drawer, 3, 1, 9)
        .HBar(drawer, 1, 3, 9)
        .LCDTextStyle()
        .SmallTextStyle()
        .End();
    everyOp = b.Take();
}

} // namespace fuzz
