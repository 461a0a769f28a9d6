// The EFFECTS and EXTERNAL INSERT screens' streams and scripts: one builder
// function per row kind, fed with the unit.

#include "console/screens/rack/RackScreens.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CUIWindowState.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/meter/MeterScalePainters.h"
#include "console/params/CTargetRack.h"
#include "console/screens/rack/CLCDPaneRackGeqFader.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/screens/rack/RackLayoutParts.h"
#include "console/screens/rack/RackPanes.h"
#include "console/screens/rack/RackSelPanes.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUIGlobalKeyHandler.h"
#include "console/surface/CUIActionKeyHandler.h"
#include "console/surface/CUIUserBtnServices.h"

namespace {

using S = std::int16_t;

// Rows start 91 pixels apart, and each row frame spans y to y+90, so neighbouring frames meet
// without overlap. With four units the rows start at 9, 100, 191 and 282, and the last row ends at
// 372, inside the screen frame at 373.
constexpr S kRowPitch = 91;
constexpr int kUnits = CTargetRack::kUnits;

using namespace rack_layout;

// The pane element comes first and the position record after it. The slot is the meter index the
// caller computes; for example FX unit 2's left input meter is 175 + 2*2 = 179.
void Meter(CHMILayoutBuilder& b, HMIElementFn meter, S x, S y, int slot)
{
    b.Element(meter);
    CLCDPaneLvMeter::WriteRecord(b, x, y, static_cast<S>(slot));
}

// SEND or RETURN of an insert at x: the port pane, the framed level with its
// value box and dial (the insert's right, the level table).
void PortColumn(CHMILayoutBuilder& b, HMIElementFn info, S x, prm::Address port, prm::Address level, prm::Address right)
{
    // The level parameter is written twice, once for the value box at x+35 and once for the dial
    // at x+5, so both show and edit the same value. The port control sits at the column's top, y
    // 33.
    b.Element(info);
    Control(&CUICtrlPrm::Create, port).Write(b, x, S{33});
    b.Add<CLCDPaneFrameVBoxDSH>(x, S{33}, S{120}, S{42});
    b.Add<CLCDPaneValueBoxDSH>(static_cast<S>(x + 35), S{39}, &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(b, level);
    CLCDPaneValueBox::WriteLabels(b, "LEVEL", &UIValueFormatters().level);
    b.Add<CLCDCrsDialSPRackExtIns>(static_cast<S>(x + 5), S{39}, &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(b, level);
    b.Add<LayoutCmdCursorMarginPreset>(lcd_cursor::kDialMarginPreset);
    b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().fineLevel));
    // The insert's right is written once, at the end of the column, after the dial and its
    // stepper.
    UserLock(b, right);
}

// A framed colour button on a unit parameter with the unit's right.
void RackButton(CHMILayoutBuilder& b, HMIElementFn element, S x, S y, S w, S h, CHMIControl::Factory factory,
                prm::Address address, const char* label, std::uint8_t colour)
{
    // The control record is built from the factory and address, so one helper serves FX, GEQ and
    // link buttons; the caller adds the lock.
    b.Element(element);
    CLCDCrsColorBtnXwBF::WriteRecord(b, x, y, Control(factory, address), label, colour, w, h);
}

// Row frame of the background script at (x, y): the label column and the content box.
void RowBackground(CHMIDrawScriptBuilder& b, S x, S y, S labelRight, S contentRight)
{
    // labelRight and contentRight are offsets from x. For x=9, labelRight 68 and contentRight 702,
    // the heading fill runs from 10 to 76 inside a frame at 9..77. The content fill runs from 79
    // to 710 inside a frame at 78..711. Vertically a row at y=9 fills 10..98 and is framed at
    // 9..99.
    const auto at = [x](int dx) { return static_cast<S>(x + dx); };
    b.FillIn(kLCDColorHeadingBack, {at(1), static_cast<S>(y + 1), at(labelRight - 1), static_cast<S>(y + 89)});
    b.Pen(kLCDColorLine).Frame({x, y, at(labelRight), static_cast<S>(y + 90)});
    b.FillIn(kLCDColorBackground, {at(labelRight + 2), static_cast<S>(y + 1), at(contentRight - 1), static_cast<S>(y + 89)});
    b.Pen(kLCDColorLine).Frame({at(labelRight + 1), y, at(contentRight), static_cast<S>(y + 90)});
}

// The scale beside a small meter whose pane has its top-left at (x, y): the
// scale picture level with the bar, one pixel right of the meter, and the
// dB marks right of the picture.
void MeterScale(CHMIDrawScriptBuilder& b, S x, S y, ELvMeterKind meter)
{
    // The picture goes at x plus the meter width plus one, at the bar's top. The marks go 3 pixels
    // further right and 2 pixels higher.
    constexpr S kMarksGap = 3;
    constexpr S kMarksAbove = 2;
    const SLvMeterGeometry& geometry = LvMeterGeometry(meter);
    const auto left = static_cast<S>(x + geometry.width + 1);
    const auto top = static_cast<S>(y + geometry.bar.y);
    b.Routine(&DrawVsScaleImage).Point(left, top);
    b.Routine(&DrawVsLabelImage).Point(static_cast<S>(left + kMarksGap), static_cast<S>(top - kMarksAbove));
}

// The LCD frame drawing of a box whose colour-0 frame lies one pixel inside it.
void LcdFrame(CHMIDrawScriptBuilder& b, const CLCDDrawObjects* objects, const SRect16& outer)
{
    // Without draw objects only this drawing is skipped; callers still draw their own line-colour
    // frame one pixel inside.
    if (objects != nullptr) {
        b.FrameDraw(&objects->frameDrawers.blueS1, outer);
    }
}

// Draws the outer box, then one row frame per unit at x 9, using the row pitch, so the FX, GEQ and
// EXTERNAL INSERT backgrounds differ only in their column widths.
void ScreenBackground(CHMIDrawScriptBuilder& b, const CLCDDrawObjects* objects, S labelRight, S contentRight)
{
    LcdFrame(b, objects, {7, 7, 713, 374});
    b.Pen(kLCDColorLine).Frame({8, 8, 712, 373});
    for (int k = 0; k < kUnits; ++k) {
        RowBackground(b, S{9}, static_cast<S>(9 + kRowPitch * k), labelRight, contentRight);
    }
}

// These are F-key commands. The integer argument is the unit number registered with each EDIT key
// in WriteFxLayout and WriteGeqLayout, and the commander is not used.
bool EditFxFKey(std::intptr_t unit, CHMIFKeyCmdr* /*commander*/) { return EditFx(static_cast<int>(unit)); }
bool EditGeqFKey(std::intptr_t unit, CHMIFKeyCmdr* /*commander*/) { return EditGeq(static_cast<int>(unit)); }
// Always reports success, including when no level meter manager exists and nothing is cleared.
bool PeakClearFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    if (CLevelMeterManager* meters = GetLevelMeterManager(); meters != nullptr) {
        meters->ClearPeaks();
    }
    return true;
}

// Gives false both when the service has no window and when Open fails.
bool OpenUniWindow(CLCDUniWindowWithState* window)
{
    return window != nullptr && window->Open(nullptr, 0);
}

} // namespace

// A negative unit leaves the current FX selection as it is. The Set result is discarded, so the
// window opens whether or not the selection succeeded.
bool EditFx(int unit)
{
    if (unit >= 0) {
        (void)GetTargetFxServer().Set(unit, -1, false);
    }
    return OpenUniWindow(UserBtnServices().fxEdit);
}

// Same as EditFx for the GEQ: a negative unit skips the selection, and the Select result is
// ignored.
bool EditGeq(int unit)
{
    if (unit >= 0) {
        (void)GetTargetGeqServer().Select(unit, false);
    }
    return OpenUniWindow(UserBtnServices().geqEdit);
}

// Any tab other than 0 maps to screen 1, so an out-of-range tab opens GEQ rather than failing. The
// unit is checked later in ShowWithUnit.
bool OpenEffectsPage(int tab, int unit)
{
    CRackScreens* screens = CRackScreens::Get();
    return screens != nullptr && screens->ShowWithUnit(tab == 0 ? 0 : 1, unit);
}

// The key code is ignored. A missing CRackScreens instance gives false; otherwise the memorizer's
// OpenTab result is returned.
bool OpenEffectsTab(std::uint16_t /*code*/)
{
    CRackScreens* screens = CRackScreens::Get();
    return screens != nullptr && screens->GetMemorizer().OpenTab(-1);
}

// The insert number is used as the row index; ShowWithUnit ignores values outside 0..kUnits-1.
bool OpenExtInsPage(int insert)
{
    CRackScreens* screens = CRackScreens::Get();
    return screens != nullptr && screens->ShowWithUnit(2, insert);
}

namespace {

// The first control of row 0 of each screen (the source buttons, ENABLE) on
// the LCD (the screen's area starts at (1, 46)); the rows lie 91 pixels apart.
constexpr std::array<SRect16, 3> kFirstControl = {{{109, 68, 211, 103}, {86, 62, 188, 97}, {88, 96, 150, 131}}};

} // namespace

// Range-checks the screen before it indexes kLayouts, kFirstControl and m_cursors. The chosen
// unit's row offset is added to row 0's rectangle. For example, screen 1 with unit 2 gives dy 182,
// so the memory becomes {86, 244, 188, 279} with index 0.
bool CRackScreens::ShowWithUnit(int screen, int unit)
{
    // Pointers to members let one table choose the layout for this object by screen number.
    static constexpr std::array<CHMILayout CRackScreens::*, 3> kLayouts{&CRackScreens::m_fx, &CRackScreens::m_geq,
                                                                     &CRackScreens::m_extIns};
    if (screen < 0 || screen > 2) {
        return false;
    }
    // Without a unit the selected one keeps the cursor, so that the focus
    // landing on its row does not select another.
    if (unit < 0) {
        // The target server can return a negative value, and the range check below then leaves the
        // memory unchanged.
        unit = screen == 0 ? GetTargetFxServer().GetTarget() : screen == 1 ? GetTargetGeqServer().GetTarget()
                                                                           : GetTargetExtInsServer().GetTarget();
    }
    // When the unit is out of range the stored cursor memory is left as it is, so the screen opens
    // wherever its cursor was last.
    if (unit >= 0 && unit < kUnits) {
        const SRect16& first = kFirstControl[static_cast<std::size_t>(screen)];
        const auto dy = static_cast<S>(kRowPitch * unit);
        SHMICrsMemory& memory = m_cursors[static_cast<std::size_t>(screen)];
        memory.index = 0;
        memory.rect = {first.left, static_cast<S>(first.top + dy), first.right, static_cast<S>(first.bottom + dy)};
    }
    // The result is whatever ShowScreen reports for the chosen layout.
    return ShowScreen(&(this->*kLayouts[static_cast<std::size_t>(screen)]));
}

// ---- CRackScreens ---------------------------------------------------------------------------

CRackScreens::CRackScreens()
    : CurrentInstance(this), m_tabs({&m_fx, &m_geq, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr})
{
    // The order matters. Rows and sub-layouts take their scripts from the script data members, so
    // WriteScripts runs first. GeqRow and ExtInsRow point at the per-unit sub-layouts, so those
    // are built before the screens. The FX and GEQ screens include m_tabRow, so WriteTabRow comes
    // before them.
    WriteScripts();
    for (int n = 0; n < kUnits; ++n) {
        WriteGeqSubLayouts(n);
        WriteExtInsSubLayout(n);
    }
    WriteTabRow();
    WriteFxLayout();
    WriteGeqLayout();
    WriteExtInsLayout();
    WriteFxStrip();
    WriteGeqStrip();
    // The EFFECTS key goes through OpenEffectsTab and the tab memorizer. The EXTERNAL INSERT key
    // handler is given m_extIns directly, so it does not call ShowWithUnit.
    m_effectsKey = std::make_unique<CUIActionKeyHandler>(rack_screen::kEffectsKey, &OpenEffectsTab);
    m_extInsKey = std::make_unique<CUIScrKeyHandler>(rack_screen::kExtInsKey, &m_extIns);
}

// The destructor is defined here, where both key-handler classes are complete types, because the
// header only forward-declares them and unique_ptr needs the full type to delete.
CRackScreens::~CRackScreens() = default;

// Each block builds one script and stores it in a member. When no draw objects are available,
// fonts and LCD frames are skipped, but lines and text are still written.
void CRackScreens::WriteScripts()
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    {
        CHMIDrawScriptBuilder b;
        ScreenBackground(b, objects, 68, 702);
        b.End();
        b.BuildInto(m_fxBack);
    }
    {
        // The GEQ content stops at 613 to leave a link column. It is split at y 190/191 into two
        // boxes, each spanning two rows, which are the pair boxes WriteGeqLayout fills.
        CHMIDrawScriptBuilder b;
        ScreenBackground(b, objects, 68, 613);
        b.VLineIn(kLCDColorLine, 622, 10, 371);
        b.FillIn(kLCDColorBackground, {624, 10, 710, 189}).Pen(kLCDColorLine).Frame({623, 9, 711, 190});
        b.FillIn(kLCDColorBackground, {624, 192, 710, 371}).Pen(kLCDColorLine).Frame({623, 191, 711, 372});
        b.End();
        b.BuildInto(m_geqBack);
    }
    {
        CHMIDrawScriptBuilder b;
        ScreenBackground(b, objects, 148, 702);
        b.End();
        b.BuildInto(m_extInsBack);
    }
    {
        // This script is drawn inside each FX row's script pane, so its coordinates are relative
        // to the row and one script serves all four units.
        CHMIDrawScriptBuilder b;
        b.Colors(kLCDColorText, kLCDColorNone);
        if (objects != nullptr) {
            b.Font(&objects->fonts.font14pl);
        }
        b.TextAt(18, 26, "L").TextAt(18, 63, "R").TextAt(412, 7, "LR").TextAt(452, 7, "BYPASS");
        if (objects != nullptr) {
            b.Font(&objects->fonts.font5x9pl);
        }
        b.TextAt(47, 3, "INSERT/SOURCE");
        LcdFrame(b, objects, {208, 7, 321, 82});
        b.Pen(kLCDColorLine).Frame({209, 8, 320, 81});
        // Only the right-hand meter of each pair gets a scale; x 169 and 353 match the right
        // meters placed in FxRow.
        MeterScale(b, 169, 22, ELvMeterKind::kVSF_R);
        MeterScale(b, 353, 22, ELvMeterKind::kVSF_R);
        b.End();
        b.BuildInto(m_fxRowText);
    }
    {
        CHMIDrawScriptBuilder b;
        b.Colors(13, kLCDColorBackground);
        if (objects != nullptr) {
            b.Font(&objects->fonts.font5x9pl);
        }
        b.TextAt(150, 71, "20").TextAt(186, 71, "50").TextAt(211, 71, "100").TextAt(237, 71, "200");
        b.TextAt(273, 71, "500").TextAt(304, 71, "1k").TextAt(330, 71, "2k").TextAt(366, 71, "5k");
        b.TextAt(392, 71, "10k").TextAt(418, 71, "20k");
        // These positions match the input and output meters placed by GeqRow at 121 and 445.
        MeterScale(b, 121, 18, ELvMeterKind::kVSF);
        MeterScale(b, 445, 18, ELvMeterKind::kVSF);
        b.End();
        b.BuildInto(m_geqRowText);
    }
    {
        CHMIDrawScriptBuilder b;
        b.Colors(kLCDColorText, kLCDColorNone);
        if (objects != nullptr) {
            b.Font(&objects->fonts.font14pl);
        }
        b.TextAt(204, 17, "INSERT");
        // In the sub-layout the meters lie in a pane at 149 nested in the script pane, so the
        // meters at 297 and 493 fall at 446 and 642 in script coordinates, where these scales are
        // drawn.
        MeterScale(b, 446, 26, ELvMeterKind::kVSF);
        MeterScale(b, 642, 26, ELvMeterKind::kVSF);
        b.End();
        b.BuildInto(m_extInsText);
    }
    {
        CHMIDrawScriptBuilder b;
        // This is a single row for the FX/GEQ EDIT strip at the origin. The 614..702 box behind
        // the strip's LINK button is framed separately from the 613 content edge.
        b.HLineIn(kLCDColorLine, 0, 90, 702);
        RowBackground(b, S{0}, S{0}, 68, 613);
        b.VLineIn(kLCDColorLine, 613, 0, 90);
        LcdFrame(b, objects, {614, 0, 702, 90});
        b.FillIn(kLCDColorBackground, {615, 1, 701, 89});
        b.End();
        b.BuildInto(m_geqStripBack);
    }
}

void CRackScreens::WriteTabRow()
{
    CHMILayoutBuilder b;
    // Both the FX and GEQ screens include this row, so keys 0 and 1 switch between them.
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabScreen>>(std::uint8_t{0}, "FX 1-4", static_cast<const CHMILayout*>(&m_fx));
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabScreen>>(std::uint8_t{1}, "GEQ 1-4", static_cast<const CHMILayout*>(&m_geq));
    b.End();
    b.BuildInto(m_tabRow);
}

// Leaves the screen's children open; each layout writer adds its content and then closes the
// screen with End().End().
void CRackScreens::ScreenHead(CHMILayoutBuilder& b, const char* title, const SHMIDrawScript* back, S key, S led,
                              SHMICrsMemory* memory)
{
    b.Element(&CLCDScreen::Create);
    CLCDScreen::WriteRecord(b, title, back);
    b.Add<SetWindowLedCmd>(led);
    b.Add<SetScreenKeyCmd>(key);
    b.Add<SetWindowFocusMemoryCmd>(memory);
    b.Children();
}

void CRackScreens::FxRow(CHMILayoutBuilder& b, int n)
{
    // The same right is attached after the info pane, the LINK button and both bypass buttons, but
    // not after the source buttons.
    const prm::Address right = UnitRight(rack_rights::kFx, n);
    // The row pane sits at its row's y, and the script pane at 69 starts past the label column.
    // The two End calls at the bottom close both panes.
    b.Add<CHMIPaneGen>(S{9}, static_cast<S>(9 + kRowPitch * n), &DrawFxRowLabel, n).Children();
    b.Add<CHMIPaneScript>(S{69}, S{0}, m_fxRowText.Script()).Children();
    for (int side = 0; side < 2; ++side) {
        b.Element(&CLCDCrsBtnSelSrcRackFx::Create);
        // The left and right source buttons sit 37 pixels apart on parameter 5, with side as the
        // sub-index.
        Control(&CUICtrlPrmFx::Create, UnitAddress(kFxBlock, n, 5, side)).Write(b, S{30}, static_cast<S>(13 + 37 * side));
    }
    // Each unit uses two consecutive meter slots per pair; unit 1, for example, takes 177/178 here
    // and 169/170 below.
    Meter(b, &CLCDPaneLvMeterVSF_L::Create, 159, 22, 175 + 2 * n);
    Meter(b, &CLCDPaneLvMeterVSF_R::Create, 169, 22, 176 + 2 * n);
    b.Element(&CLCDCrsRackFxInfo::Create);
    Control(&CUICtrlPrmFxDummy::Create, UnitAddress(kFxBlock, n, 1, 0)).Write(b, S{210}, S{9});
    UserLock(b, right);
    Meter(b, &CLCDPaneLvMeterVSF_L::Create, 343, 22, 167 + 2 * n);
    Meter(b, &CLCDPaneLvMeterVSF_R::Create, 353, 22, 168 + 2 * n);
    RackButton(b, &CLCDCrsColorBtnXwBFRackFx::Create, 400, 39, 42, 22, &CUICtrlPrmFx::Create,
        UnitAddress(kFxBlock, n, 3, 0), "LINK", kColorBtnLink);
    UserLock(b, right);
    for (int side = 0; side < 2; ++side) {
        RackButton(b, &CLCDCrsColorBtnXwBFRackFx::Create, 452, static_cast<S>(27 + 24 * side), 42, 22,
            &CUICtrlPrmFx::Create, UnitAddress(kFxBlock, n, 4, side), side == 0 ? "L" : "R", kColorBtnBypass);
        UserLock(b, right);
    }
    b.Add<CLCDPanePrmBlkRackFxDst>(S{508}, S{1}, static_cast<std::uint8_t>(n));
    b.End();
    b.End();
}

// Builds the fader layout and the PEQ graph layout for one GEQ unit. GeqRow hands both of them to
// the unit's parameter block.
void CRackScreens::WriteGeqSubLayouts(int n)
{
    {
        CHMILayoutBuilder b;
        b.Add<CLCDPaneRackGeqFader>(S{0}, S{3}, static_cast<std::uint8_t>(n));
        b.End();
        b.BuildInto(m_geqFaders[static_cast<std::size_t>(n)]);
    }
    CHMILayoutBuilder b;
    // The frame pane is opened for children, so the graph is placed inside it; the two End calls
    // close the frame and finish the layout.
    b.Add<CLCDPaneFrameBlueSi2>(S{2}, S{0}, S{273}, S{43}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    b.Add<CLCDPaneRackPeqGraph>(S{2}, S{2}, static_cast<std::uint8_t>(n));
    b.End();
    b.End();
    b.BuildInto(m_geqPeq[static_cast<std::size_t>(n)]);
}

void CRackScreens::GeqRow(CHMILayoutBuilder& b, int n)
{
    b.Add<CHMIPaneGen>(S{9}, static_cast<S>(9 + kRowPitch * n), &DrawGeqRowLabel, n).Children();
    b.Add<CHMIPaneScript>(S{69}, S{0}, m_geqRowText.Script()).Children();
    b.Element(&CLCDCrsBtnSelSrcRackGeq::Create);
    Control(&CUICtrlPrmGeq::Create, UnitAddress(kGeqBlock, n, 5, 0)).Write(b, S{7}, S{7});
    // Input meter slot 159+n and output slot 163+n, so unit 3 uses 162 and 166.
    Meter(b, &CLCDPaneLvMeterVSF::Create, 121, 18, 159 + n);
    b.Add<CLCDPanePrmBlkGeqPeq>(S{152}, S{24}, &m_geqFaders[static_cast<std::size_t>(n)],
                                &m_geqPeq[static_cast<std::size_t>(n)], static_cast<std::uint8_t>(n));
    Meter(b, &CLCDPaneLvMeterVSF::Create, 445, 18, 163 + n);
    RackButton(b, &CLCDCrsColorBtnXwBFRackGeq::Create, 474, 27, 62, 35, &CUICtrlPrmGeq::Create,
        UnitAddress(kGeqBlock, n, 4, 0), "BYPASS", kColorBtnBypass);
    UserLock(b, UnitRight(rack_rights::kGeq, n));
    b.End();
    b.End();
}

// The script pane at -146 is the parent, and the content pane at 149 nests inside it. The three
// End calls close the two panes and then the layout.
void CRackScreens::WriteExtInsSubLayout(int n)
{
    const prm::Address right = UnitRight(rack_rights::kExtIns, n);
    CHMILayoutBuilder b;
    b.Add<CHMIPaneScript>(S{-146}, S{3}, m_extInsText.Script()).Children();
    b.Add<CHMIPane>(S{149}, S{0}).Children();
    b.Element(&CLCDCrsBtnSelSrcRackExtIns::Create);
    // Source is parameter 3. The send column takes port 1 and level 5, and the return column takes
    // port 0 and level 4. The send meter is slot 187+n and the return meter 183+n.
    Control(&CUICtrlPrm::Create, ExtInsParamAddress(n, 3)).Write(b, S{26}, S{35});
    PortColumn(b, &CLCDPaneRackExtInsSendInfo::Create, 155, ExtInsParamAddress(n, 1), ExtInsParamAddress(n, 5), right);
    Meter(b, &CLCDPaneLvMeterVSF::Create, 297, 26, 187 + n);
    PortColumn(b, &CLCDPaneRackExtInsRtnInfo::Create, 355, ExtInsParamAddress(n, 0), ExtInsParamAddress(n, 4), right);
    Meter(b, &CLCDPaneLvMeterVSF::Create, 493, 26, 183 + n);
    b.End();
    b.End();
    b.End();
    b.BuildInto(m_extInsSub[static_cast<std::size_t>(n)]);
}

void CRackScreens::ExtInsRow(CHMILayoutBuilder& b, int n)
{
    b.Add<CHMIPaneGen>(S{9}, static_cast<S>(9 + kRowPitch * n), &DrawExtInsRowLabel, n).Children();
    // The background pane holds only the ENABLE button. The End after the lock's unit byte closes
    // it, and the final End closes the row pane.
    b.Add<CLCDPaneBGC>(S{0}, S{0}, kLCDColorHeadingBack).Children();
    b.Add<CLCDCrsColorBtnXwBFRackExtInsDummy>(S{78}, S{41}, "ENABLE", kColorBtnOn, S{62}, S{35},
                                              ExtInsParamAddress(n, 2));
    b.Add<MakeCtrlLockCmd>(&CUICtrlLockExtInsSrc::Make);
    b.U8(static_cast<std::uint8_t>(n));
    b.End();
    b.Add<CLCDPanePrmBlkRackExtIns>(S{149}, S{0}, S{553}, S{90}, &m_extInsSub[static_cast<std::size_t>(n)],
                                    static_cast<std::uint8_t>(n));
    b.End();
}

namespace {

// A control of the selected unit on (parameter, sub-index).
SHMICtrlRecord SelControl(CHMIControl::Factory factory, int param)
{
    // The lambda keeps param by value, so the record can be written later. The control is created
    // on the selected unit rather than a fixed address.
    return {factory, [param](CHMILayoutBuilder& b) { CUICtrlPrmS::WriteRecord(b, param); }};
}

void SubIndex(CHMILayoutBuilder& b, int sub)
{
    // Sub-index 0 writes no binding, which is why side 0 and unit-level buttons pass 0; GEQ band 0
    // passes 2.
    if (sub != 0) {
        WriteBindFxPrmIndex(b, static_cast<S>(sub));
    }
}

void SharedLock(CHMILayoutBuilder& b, CHMICtrlLock& lock) { b.Add<SetCtrlLockCmd>(&lock); }

void SelButton(CHMILayoutBuilder& b, HMIElementFn element, S x, S y, S w, S h, CHMIControl::Factory factory, int param,
               int sub, const char* label, std::uint8_t colour, CHMICtrlLock& lock)
{
    b.Element(element);
    CLCDCrsColorBtnXwBF::WriteRecord(b, x, y, SelControl(factory, param), label, colour, w, h);
    SubIndex(b, sub);
    SharedLock(b, lock);
}

// The base slots used by the strips are the unit-0 numbers from the rack rows, for example 175/176
// and 159/163.
template <class Meter>
void SelMeter(CHMILayoutBuilder& b, S x, S y, int base)
{
    b.Add<Meter>(x, y, static_cast<S>(base));
}

} // namespace

// The strip reuses FxRow's coordinates with controls on the selected unit, so FX EDIT's top row
// matches a rack row. The info pane and the LINK and bypass buttons share FxSourceLock.
void CRackScreens::WriteFxStrip()
{
    CHMILayoutBuilder b;
    b.Add<CLCDPaneSelFxNumber>(S{0}, S{0}).Children();
    b.Add<CLCDPaneFrameBlueB>(S{69}, S{0}, S{633}, S{90}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    for (int side = 0; side < 2; ++side) {
        b.Element(&CLCDCrsBtnSelSrcEditFx::Create);
        SelControl(&CUICtrlPrmSelFx::Create, 5).Write(b, S{30}, static_cast<S>(13 + 37 * side));
        SubIndex(b, side);
    }
    SelMeter<CLCDPaneLvMeterVSFSelFx_L>(b, 159, 22, 175);
    SelMeter<CLCDPaneLvMeterVSFSelFx_R>(b, 169, 22, 176);
    b.Element(&CLCDCrsRackSelFxInfo::Create);
    SelControl(&CUICtrlPrmSelFxDummy::Create, 1).Write(b, S{210}, S{9});
    SharedLock(b, FxSourceLock());
    SelMeter<CLCDPaneLvMeterVSFSelFx_L>(b, 343, 22, 167);
    SelMeter<CLCDPaneLvMeterVSFSelFx_R>(b, 353, 22, 168);
    SelButton(b, &CLCDCrsColorBtnXwBFEditFx::Create, 400, 39, 42, 22, &CUICtrlPrmSelFx::Create, 3, 0, "LINK",
        kColorBtnLink, FxSourceLock());
    for (int side = 0; side < 2; ++side) {
        SelButton(b, &CLCDCrsColorBtnXwBFEditFx::Create, 452, static_cast<S>(27 + 24 * side), 42, 22,
            &CUICtrlPrmSelFx::Create, 4, side, side == 0 ? "L" : "R", kColorBtnBypass, FxSourceLock());
    }
    b.Add<CLCDPanePrmBlkRackFxDst>(S{508}, S{1}, CLCDPanePrmBlkRackFxDst::kSelectedUnit);
    b.End();
    b.End();
    b.End();
    b.BuildInto(m_fxStrip);
}

void CRackScreens::WriteGeqStrip()
{
    CHMILayoutBuilder b;
    b.Add<CLCDPaneSelGeqNumber>(S{0}, S{0}).Children();
    b.Add<CHMIPane>(S{69}, S{0}).Children();
    b.Element(&CLCDCrsBtnSelSrcEditGeq::Create);
    SelControl(&CUICtrlPrmSelGeq::Create, 5).Write(b, S{7}, S{7});
    SelMeter<CLCDPaneLvMeterVSFSelGeq>(b, 121, 18, 159);
    b.Add<CHMIPane>(S{152}, S{27}).Children();
    // 31 faders spaced 9 pixels apart run from 0 to 270 in the pane at 152. Band b uses sub-index
    // b+2, so the bands cover 2..32, and each fader has default 0.
    for (int band = 0; band < 31; ++band) {
        b.Element(&CLCDPaneFaderGEqVS::Create);
        SelControl(&CUICtrlPrmSelGeq::Create, 2).Write(b, static_cast<S>(9 * band), S{0});
        SubIndex(b, band + 2);
        SharedLock(b, GeqSourceLock());
        b.Add<SetCtrlDefaultCmd>(0);
    }
    b.End();
    SelMeter<CLCDPaneLvMeterVSFSelGeq>(b, 445, 18, 163);
    SelButton(b, &CLCDCrsColorBtnXwBFEditGeq::Create, 474, 27, 62, 35, &CUICtrlPrmSelGeq::Create, 4, 0, "BYPASS",
        kColorBtnBypass, GeqSourceLock());
    b.End();
    // The LINK button on parameter 8 uses its own lock. It is placed in the number pane's
    // coordinates, inside the link box of m_geqStripBack.
    SelButton(b, &CLCDCrsColorBtnXwBFEditSelGeqLink::Create, 626, 27, 62, 35, &CUICtrlPrmSelGeq::Create, 8, 0, "LINK",
        kColorBtnLink, SelGeqLinkLock());
    b.End();
    b.End();
    b.BuildInto(m_geqStrip);
}

void CRackScreens::WriteFxLayout()
{
    CHMILayoutBuilder b;
    ScreenHead(b, "EFFECTS", m_fxBack.Script(), rack_screen::kEffectsKey, rack_screen::kEffectsLed, &m_cursors[0]);
    for (int n = 0; n < kUnits; ++n) {
        FxRow(b, n);
    }
    b.Add<CLCDPaneTabCurLine>(S{1}, S{0});
    // Registers m_fx as a memorizer entry while the screen is built; the GEQ screen does the same
    // for m_geq.
    b.Add<SelectMemorizerEntryCmd>(static_cast<CHMIMemorizer*>(&m_tabs), static_cast<const CHMILayout*>(&m_fx));
    b.Include(&m_tabRow);
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentB>>(std::uint8_t{0}, "FX 1-4");
    static constexpr std::array<const char*, kUnits> kKeys{"EDIT\rFX1", "EDIT\rFX2", "EDIT\rFX3", "EDIT\rFX4"};
    for (int n = 0; n < kUnits; ++n) {
        // The EDIT keys take F-keys 4 to 7, and each passes its unit number as the command
        // argument.
        b.Add<AddLCDFKeyCmdrCmd>(static_cast<std::uint8_t>(4 + n), kKeys[static_cast<std::size_t>(n)], &EditFxFKey, n);
    }
    b.End().End();
    b.BuildInto(m_fx);
}

void CRackScreens::WriteGeqLayout()
{
    CHMILayoutBuilder b;
    ScreenHead(b, "EFFECTS", m_geqBack.Script(), rack_screen::kEffectsKey, rack_screen::kEffectsLed, &m_cursors[1]);
    for (int n = 0; n < kUnits; ++n) {
        GeqRow(b, n);
    }
    // One link control per pair of units, 0-1 and 2-3. The pane y values 9 and 191 match the two
    // boxes drawn in m_geqBack, and each link lock is made with the pair's first unit.
    for (int pair = 0; pair < 2; ++pair) {
        const int unit = 2 * pair;
        const prm::Address link = GeqPairLinkAddress(unit);
        b.Add<CHMIPane>(S{623}, static_cast<S>(9 + 182 * pair)).Children();
        b.Element(&CLCDPaneRackGeqLinkInfo::Create);
        Control(&CUICtrlPrmGeq::Create, link).Write(b, S{0}, S{0});
        RackButton(b, &CLCDCrsColorBtnXwBFRackGeq::Create, 11, 72, 62, 35, &CUICtrlPrmGeq::Create, link, "LINK",
            kColorBtnLink);
        b.Add<MakeCtrlLockCmd>(&CUICtrlLockGeqLink::Make);
        b.U8(static_cast<std::uint8_t>(unit));
        b.End();
    }
    b.Add<CLCDPaneTabCurLine>(S{2}, S{0});
    b.Add<SelectMemorizerEntryCmd>(static_cast<CHMIMemorizer*>(&m_tabs), static_cast<const CHMILayout*>(&m_geq));
    b.Include(&m_tabRow);
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentB>>(std::uint8_t{1}, "GEQ 1-4");
    static constexpr std::array<const char*, kUnits> kKeys{"EDIT\rGEQ1", "EDIT\rGEQ2", "EDIT\rGEQ3", "EDIT\rGEQ4"};
    for (int n = 0; n < kUnits; ++n) {
        b.Add<AddLCDFKeyCmdrCmd>(static_cast<std::uint8_t>(4 + n), kKeys[static_cast<std::size_t>(n)], &EditGeqFKey, n);
    }
    b.End().End();
    b.BuildInto(m_geq);
}

void CRackScreens::WriteExtInsLayout()
{
    CHMILayoutBuilder b;
    ScreenHead(b, "EXTERNAL\rINSERT", m_extInsBack.Script(), rack_screen::kExtInsKey, rack_screen::kExtInsLed,
               &m_cursors[2]);
    for (int n = 0; n < kUnits; ++n) {
        ExtInsRow(b, n);
    }
    // This screen has no tab row or memorizer entry; its only F-key is PEAK CLEAR on key 5.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{5}, "PEAK\rCLEAR", &PeakClearFKey, 0);
    b.End().End();
    b.BuildInto(m_extIns);
}
