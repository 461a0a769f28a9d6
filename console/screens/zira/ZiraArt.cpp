/*
 * Builds the draw scripts for the ZIRA setup example diagrams, and provides helpers that append
 * arrowheads, connectors and unit pictures to a draw-script builder. The constructor first builds
 * the shared parts once into member script data. It then composes diagrams 0, 1, 4 and 5, each
 * from the base part plus placed parts, using Sub and SubAt with the parts' Script() results. Each
 * finished diagram's script is copied into the example art that Example() returns. Because the
 * diagrams take the parts' scripts, the parts must be written before any diagram.
 */
#include "console/screens/zira/ZiraArt.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/routing/PBBankLayout.h"

namespace zira_art {

void ArrowUp(CHMIDrawScriptBuilder& d, std::uint8_t colour, std::int16_t x, std::int16_t y)
{
    // The apex is at (x+4, y) and the base runs along y+4, so the head points up.
    d.Pen(colour).Triangle({x, static_cast<std::int16_t>(y + 4)}, {static_cast<std::int16_t>(x + 4), y},
                           {static_cast<std::int16_t>(x + 8), static_cast<std::int16_t>(y + 4)});
}

void ArrowDown(CHMIDrawScriptBuilder& d, std::uint8_t colour, std::int16_t x, std::int16_t y)
{
    // The base runs along y from x to x+8 and the apex is at (x+4, y+4), so the head points down.
    d.Pen(colour).Triangle({x, y}, {static_cast<std::int16_t>(x + 8), y},
                           {static_cast<std::int16_t>(x + 4), static_cast<std::int16_t>(y + 4)});
}

void ArrowRight(CHMIDrawScriptBuilder& d, std::uint8_t colour, std::int16_t x, std::int16_t y)
{
    // The flat side runs along x from y to y+8 and the tip is at (x+4, y+4), so the head points
    // right.
    d.Pen(colour).Triangle({x, y}, {static_cast<std::int16_t>(x + 4), static_cast<std::int16_t>(y + 4)},
                           {x, static_cast<std::int16_t>(y + 8)});
}

void ArrowLeft(CHMIDrawScriptBuilder& d, std::uint8_t colour, std::int16_t x, std::int16_t y)
{
    // The flat side is at x+4 and the tip is at (x, y+4), so the head points left.
    d.Pen(colour).Triangle({static_cast<std::int16_t>(x + 4), y}, {x, static_cast<std::int16_t>(y + 4)},
                           {static_cast<std::int16_t>(x + 4), static_cast<std::int16_t>(y + 8)});
}

void Connector(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y)
{
    // The frame spans (x, y) to (x+10, y+10), and inside it a filled square is inset by 3 on each
    // side (x+3 to x+7).
    d.FrameIn(
        kLCDColorIndicatorOn, SRect16{x, y, static_cast<std::int16_t>(x + 10), static_cast<std::int16_t>(y + 10)});
    d.FillIn(kLCDColorIndicatorOn,
        SRect16{static_cast<std::int16_t>(x + 3), static_cast<std::int16_t>(y + 3), static_cast<std::int16_t>(x + 7),
            static_cast<std::int16_t>(y + 7)});
}

void SmallConnector(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y)
{
    d.FrameIn(kLCDColorIndicatorOn, SRect16{x, y, static_cast<std::int16_t>(x + 4), static_cast<std::int16_t>(y + 4)});
}

void UnitPicture(CHMIDrawScriptBuilder& d, std::int32_t model, std::int16_t x, std::int16_t y)
{
    // A model with no picture adds nothing to the script.
    if (const SHMIPackedImage* picture = GetZiraUnitPicture(model)) {
        d.Image(x, y, picture);
    }
}

} // namespace zira_art

using namespace zira_art;

namespace {

using S = std::int16_t;

constexpr std::int32_t kStageUnitModel = 2; // NB-62
constexpr std::int32_t kRecorderModel = 11; // HR-90

// Builds an SRect16 from left, top, right and bottom, in that order.
constexpr SRect16 R(S left, S top, S right, S bottom) { return {left, top, right, bottom}; }

struct SPlaced {
    S x;
    S y;
};

} // namespace

CZiraArt::CZiraArt(const CLCDDrawObjects& objects) : m_objects(objects)
{
    // The parts must exist before WriteDiagram runs, because each diagram embeds their scripts.
    WriteParts();
    // Only ids 0, 1, 4 and 5 are built; the other slots of m_diagrams and m_example.diagrams are
    // not written here.
    for (int id : {0, 1, 4, 5}) {
        WriteDiagram(id);
        // Each diagram's finished script is published through the example art at the same index.
        m_example.diagrams[static_cast<std::size_t>(id)] = m_diagrams[static_cast<std::size_t>(id)].Script();
    }
}

void CZiraArt::WriteParts()
{
    const auto& fonts = m_objects.fonts;
    {
        CHMIDrawScriptBuilder d;
        // The base part fills the whole background, then frames a status box for this unit at the
        // bottom.
        d.Font(&fonts.font14pl).FillIn(kLCDColorInfoBack, R(0, 0, 480, 301)).FrameIn(kLCDColorLine, R(135, 226, 445, 295));
        d.Colors(kLCDColorText, kLCDColorStatusBack).Erase(R(136, 227, 444, 294)).TextAt(259, 280, "THIS UNIT");
        // Each port label is the shared text followed by a separate letter character, with a
        // connector drawn beside it.
        d.Colors(kLCDColorCaptionText, kLCDColorInfoBack).TextAt(180, 199, "ZIRA").CharAt(220, 199, 'A');
        d.TextAt(345, 199, "ZIRA").CharAt(385, 199, 'B');
        Connector(d, 204, 189);
        Connector(d, 369, 189);
        d.End().BuildInto(m_base);
    }
    {
        CHMIDrawScriptBuilder d;
        d.Font(&fonts.font14pl)
            .Colors(kLCDColorText, kLCDColorStatusBack)
            .TextAt(432, 91, "KP-9")
            .TextAt(315, 155, "SPLIT");
        // The mixer branch is an upstream arrow, a vertical line down from it at x 446..448, and a
        // horizontal line running left to x=365.
        ArrowUp(d, kLCDColorZiraUpstream, 443, 113);
        d.FillIn(kLCDColorZiraUpstream, R(446, 117, 448, 152)).FillIn(kLCDColorZiraUpstream, R(365, 150, 448, 152));
        d.End().BuildInto(m_mixerBranch);
    }
    // The stage unit part is built twice, without and then with its two signal lines; the flag
    // selects which member receives it.
    for (bool lines : {false, true}) {
        CHMIDrawScriptBuilder d;
        d.Font(&fonts.font14pl);
        UnitPicture(d, kStageUnitModel, 0, 0);
        d.Colors(kLCDColorText, kLCDColorInfoBack).TextFlags(44, 47, "SLAVE", kDrawTextCentred);
        Connector(d, 42, 76);
        d.Colors(kLCDColorCaptionText, kLCDColorInfoBack).TextFlags(43, 60, "ZIRA", kDrawTextCentred);
        ArrowUp(d, kLCDColorZiraUpstream, 36, 82);
        ArrowDown(d, kLCDColorZiraDownstream, 44, 172);
        if (lines) {
            // The upstream line (x 39..41) starts at y=86, the base of the up arrow drawn at y=82.
            // The downstream line (x 47..49) ends at y=172, the base of the down arrow.
            d.FillIn(kLCDColorZiraUpstream, R(39, 86, 41, 176)).FillIn(kLCDColorZiraDownstream, R(47, 82, 49, 172));
        }
        d.End().BuildInto(lines ? m_stageUnitLines : m_stageUnit);
    }
    {
        CHMIDrawScriptBuilder d;
        // The split group is like the stage unit, but has no picture and only the downstream line.
        d.Font(&fonts.font14pl).Colors(kLCDColorText, kLCDColorInfoBack).TextFlags(44, 47, "FOH", kDrawTextCentred);
        Connector(d, 42, 76);
        ArrowDown(d, kLCDColorZiraDownstream, 44, 172);
        d.FillIn(kLCDColorZiraDownstream, R(47, 82, 49, 172));
        d.Colors(kLCDColorCaptionText, kLCDColorInfoBack).TextFlags(44, 60, "SPLIT", kDrawTextCentred);
        d.End().BuildInto(m_splitGroup);
    }
    {
        CHMIDrawScriptBuilder d;
        d.Font(&fonts.font14pl).Colors(kLCDColorText, kLCDColorInfoBack);
        // Negative x places these texts left of the part's origin; they land on screen only
        // because WriteDiagram places the part at x=117 or x=281.
        d.TextAt(-27, 82, "MONITOR/").TextAt(-35, 96, "BROADCAST").TextAt(9, 155, "SPLITTER");
        ArrowUp(d, kLCDColorZiraUpstream, 0, 113);
        d.FillIn(kLCDColorZiraUpstream, R(3, 117, 5, 152)).FillIn(kLCDColorZiraUpstream, R(5, 150, 83, 152));
        // Two short ticks at x=83 and x=86 cross the end of the horizontal line at y 150..152.
        d.VLineIn(kLCDColorZiraUpstream, 83, 149, 153).VLineIn(kLCDColorZiraUpstream, 86, 149, 153);
        SmallConnector(d, 74, 143);
        d.End().BuildInto(m_splitter);
    }
}

void CZiraArt::WriteDiagram(int id)
{
    const auto& fonts = m_objects.fonts;
    CHMIDrawScriptBuilder d;
    // Every diagram starts from the shared base script.
    d.Sub(m_base.Script());
    d.Font(&fonts.font14p).Colors(kLCDColorText, kLCDColorInfoBack);
    // Ids other than 0 and 1 take the default case, which adds 'A' for id 4 and 'B' for any other
    // id.
    switch (id) {
    case 0: d.TextAt(9, 10, "FOH").TextAt(51, 10, "Example"); break;
    case 1: d.TextAt(9, 10, "Monitor/").TextAt(9, 34, "Broadcast").TextAt(9, 58, "Example"); break;
    default: d.TextAt(9, 10, "FOH").CharAt(51, 10, id == 4 ? 'A' : 'B').TextAt(69, 10, "Example"); break;
    }
    // Ids 0 and 1 add the mixer branch. On the left, id 0 places the lined stage unit with a
    // splitter and id 1 places the split group without one. Both place the lined stage unit at
    // x=326 and a splitter at x=281 on the right.
    if (id == 0 || id == 1) {
        d.Sub(m_mixerBranch.Script());
        d.SubAt(162, 11, id == 0 ? m_stageUnitLines.Script() : m_splitGroup.Script());
        if (id == 0) d.SubAt(117, 0, m_splitter.Script());
        d.SubAt(326, 11, m_stageUnitLines.Script()).SubAt(281, 0, m_splitter.Script());
    } else {
        // Ids 4 and 5 place one unit part at both ports. Id 4 uses the plain part, because its
        // lines are drawn separately below; id 5 uses the lined part and also adds the left
        // splitter.
        const SHMIDrawScript* unit = id == 4 ? m_stageUnit.Script() : m_stageUnitLines.Script();
        d.SubAt(162, 11, unit).SubAt(326, 11, unit);
        if (id == 5) d.SubAt(117, 0, m_splitter.Script());
    }
    if (id == 4) {
        // Each array is a path of 2-pixel-thick segments drawn as filled rectangles. The upstream
        // and downstream paths run side by side about 8 pixels apart: the first upstream segment
        // is at x 201..203, the first downstream segment at x 209..211.
        constexpr SRect16 kUp[] = {R(201, 97, 203, 107), R(201, 107, 262, 109), R(260, 109, 262, 171),
                                   R(201, 171, 262, 173), R(201, 173, 203, 187), R(365, 97, 367, 103),
                                   R(306, 101, 365, 103), R(306, 103, 308, 177), R(306, 177, 365, 179),
                                   R(365, 177, 367, 187)};
        constexpr SRect16 kDown[] = {R(209, 93, 211, 101), R(209, 101, 270, 103), R(268, 103, 270, 177),
                                     R(209, 177, 270, 179), R(209, 179, 211, 183), R(373, 93, 375, 109),
                                     R(314, 107, 373, 109), R(314, 109, 316, 171), R(314, 171, 373, 173),
                                     R(373, 171, 375, 183)};
        for (const SRect16& r : kUp) d.FillIn(kLCDColorZiraUpstream, r);
        for (const SRect16& r : kDown) d.FillIn(kLCDColorZiraDownstream, r);
    }
    if (id == 4 || id == 5) {
        // The sync arrow's tip is at x=334 for id 4 and x=416 for id 5. The horizontal line starts
        // 4 pixels right of the tip and runs to x=431, where it meets the vertical line at x=432.
        const S tip = id == 4 ? 334 : 416;
        d.Font(&fonts.font14pl)
            .Colors(kLCDColorText, kLCDColorInfoBack)
            .TextAt(389, 91, "VIDEO SYNC/")
            .TextAt(389, 108, "WORD CLOCK");
        d.VLineIn(kLCDColorText, 432, 122, 139).HLineIn(kLCDColorText, static_cast<S>(tip + 4), 139, 431);
        d.Pen(kLCDColorText).Triangle({tip, 139}, {static_cast<S>(tip + 6), 135}, {static_cast<S>(tip + 6), 143});
        d.Font(&fonts.font5x9pl).Colors(kLCDColorCaptionText, kLCDColorInfoBack);
        // Id 4 labels the links of both ports, while id 5 labels only the first.
        if (id == 4) {
            d.TextAt(227, 156, "ZIRA A").TextAt(227, 116, "ZIRA").CharAt(250, 116, 67);
            d.TextAt(320, 156, "ZIRA B").TextAt(320, 116, "ZIRA").CharAt(343, 116, 68);
        } else {
            d.TextAt(332, 156, "ZIRA A").TextAt(332, 116, "ZIRA").CharAt(355, 116, 67);
        }
        // The recorder picture sits at x=244 for id 4 and x=326 for id 5, at y=126.
        UnitPicture(d, kRecorderModel, id == 4 ? 244 : 326, 126);
    }
    d.Font(&fonts.font14pl).Colors(kLCDColorText, kLCDColorStatusBack);
    // The left console label reads SPLIT only in diagram 1; the right label always reads MASTER.
    d.TextFlags(206, 212, id == 1 ? "SPLIT" : "MASTER", kDrawTextCentred);
    d.TextFlags(370, 212, "MASTER", kDrawTextCentred);
    UnitPicture(d, kConsoleModel, 267, 229);
    // Only diagram 1 adds a second console picture near the top left.
    if (id == 1) UnitPicture(d, kConsoleModel, 183, 8);
    d.End().BuildInto(m_diagrams[static_cast<std::size_t>(id)]);
}

void zira_art::UseTextFont(CHMIGraphPort& port)
{
    // When GetLCDFonts returns null, no font is set and the port keeps its current font.
    if (const SLCDFonts* fonts = GetLCDFonts()) port.SetFont(fonts->font14pl);
}
