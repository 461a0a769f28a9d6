// KP-9 SETUP's layout stream and scripts, its opener and keys 398-461.

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/screens/kp9/ZKT09Controls.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09LedDial.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SetupPopups.h"
#include "console/screens/kp9/ZKT09SourceLevPan.h"
#include "console/surface/CUIActionKeyHandler.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/screens/kp9/ZKT09SourceAssign.h"
#include "console/surface/CUIUserBtnServices.h"

#include <array>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// Each fader is placed at y 39 inside the SOURCE LEVEL box. Each group dial is placed at x 99 + 72
// × (g % 8): group 0 is at 99, group 7 at 603, and group 8 goes back to 99 on the other row.
constexpr S kFaderY = 39;
constexpr S kGroupStartX = 99;
constexpr S kGroupStepX = 72;
// Groups 0-7 go on the lower row (y 70) and later groups on the upper row (y 21). This matches the
// LAYER 1-8 and LAYER 9-16 labels that WriteBodyScripts draws at these same y values.
constexpr S kUpperRowY = 21;
constexpr S kLowerRowY = 70;

// One knob of the head's knob box. x is the knob's left edge, and its label is centred at x + 10.
// A null stepper or converter factory means WriteKnobs adds no such command for that knob.
struct SKnob {
    S x;
    const char* first;
    const char* second; // null: a one-line label
    prm::Address address;
    CHMIValueStepper* (*stepper)();
    const CUIDialValueConverter* (*converter)();
};

// These wrappers turn the reference-returning stepper and converter getters into plain function
// pointers, so the constant knob table can hold them.
CHMIValueStepper* To0dB() { return &ZKT09LevelStepperTo0dB(); }
CHMIValueStepper* ToPlus10dB() { return &ZKT09SourceLevelStepper(); }
const CUIDialValueConverter* Vol() { return &ZKT09VolConverter(); }
const CUIDialValueConverter* Lmt() { return &ZKT09LmtConverter(); }

// This one table drives both the label script (WriteHeadScripts) and the knob controls
// (WriteKnobs), so a row's x places both its label and its knob. For example, AUX at x 3 has its
// label centred at 13. BASS and TRE get neither a stepper nor a converter, and LIM gets only the
// limiter converter.
const std::array<SKnob, 7> kKnobs{{
    {3, "AUX", "IN", 0x28000004, &To0dB, &Vol},
    {23, "AMB", "MIC", 0x28000002, &ToPlus10dB, &Vol},
    {44, "LINE", "OUT", 0x10000002, &ToPlus10dB, &Vol},
    {65, "BASS", nullptr, 0x18000000, nullptr, nullptr},
    {85, "TRE", nullptr, 0x18000002, nullptr, nullptr},
    {105, "LIM", nullptr, 0x18000005, nullptr, &Lmt},
    {126, "VOL", nullptr, 0x18000004, &ToPlus10dB, &Vol},
}};

// These are the labels of the five groups of eight sources. Each group takes a 132-pixel column of
// the source box.
constexpr std::array<const char*, 5> kFaderGroups{"1-8", "9-16", "17-24", "25-32", "33-40"};

// The window's cursor comes back to where it was when it closed.
constinit SHMICrsMemory g_cursorMemory{};

// This is the callback of the key range handler that the constructor installs. It reports the key
// as unhandled when no setup screens instance is current.
bool OnSetupKey(std::uint16_t code)
{
    CZKT09SetupScreens* screens = CZKT09SetupScreens::Get();
    return screens != nullptr && screens->OnUnitKey(code);
}

// This is the page layout provider that the constructor registers for the setup page. It gives
// null when no instance is current.
const CHMILayout* SetupPage()
{
    const CZKT09SetupScreens* screens = CZKT09SetupScreens::Get();
    return screens != nullptr ? screens->GetLayout() : nullptr;
}

// Writes a control holder record with its position and the selected-unit parameter factory, then
// the parameter address as a 32-bit value. Callers place it right after an Element and before that
// element's stepper or cursor commands.
void SelectedUnitControl(CHMILayoutBuilder& b, S x, S y, prm::Address address)
{
    CHMIPaneCtrlHolder::WriteRecord(b, x, y, &CUICtrlPrmSelZKT09::Create);
    CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(address));
}

} // namespace

// Holds the draw scripts and the built layout. WriteLayout builds the scripts first because their
// Script() results are passed into the frames while the layout stream is written.
struct CZKT09SetupScreens::SData {
    CHMIDrawScriptData head;
    CHMIDrawScriptData unitBox;
    CHMIDrawScriptData knobBox;
    CHMIDrawScriptData sourceBox;
    CHMIDrawScriptData groupBox;
    CHMILayout layout;

    void WriteHeadScripts()
    {
        {
            CHMIDrawScriptBuilder d;
            // This is the line at y 94 that closes the head area. The body frame starts just below
            // it, at y 95.
            d.HLineIn(kLCDColorLine, 0, 94, 701).End();
            d.BuildInto(head);
        }
        {
            CHMIDrawScriptBuilder d;
            d.FillIn(kLCDColorInfoBack, SRect16{3, 3, 355, 31});
            // The unit box gets its heading sub-script only when a unit box instance exists.
            // Otherwise it is drawn with just the fill and the frame.
            if (const CZKT09UnitBox* box = CZKT09UnitBox::Get(); box != nullptr) d.SubAt(3, 3, box->GetHeading());
            d.FrameIn(kLCDColorLine, SRect16{0, 0, 358, 80}).End();
            d.BuildInto(unitBox);
        }
        CHMIDrawScriptBuilder d;
        // The labels stand in 20-pixel columns: the small text.
        d.SmallTextStyle().FillIn(kLCDColorInfoBack, SRect16{0, 3, 148, 25}).FillIn(kLCDColorStripBack, SRect16{0, 27, 148, 47});
        // A 2-pixel line at y 25-27 divides the label band (y 3-25) from the strip below it.
        d.FillIn(kLCDColorLine, SRect16{0, 25, 148, 27});
        // These vertical dividers fall between knob columns. The one at 42 lies between AMB (23)
        // and LINE (44), the one at 63 between LINE and BASS (65), and the one at 124 between LIM
        // (105) and VOL (126).
        for (const S x : {S{42}, S{63}, S{124}}) d.FillIn(kLCDColorLine, SRect16{x, 3, static_cast<S>(x + 2), 47});
        d.Colors(kLCDColorBrightText, kLCDColorInfoBack);
        for (const SKnob& k : kKnobs) {
            const S centre = static_cast<S>(k.x + 10);
            // A one-line label is centred vertically at y 11. A two-line label splits into y 7 and
            // y 16.
            if (k.second == nullptr) {
                d.TextFlags(centre, 11, k.first, kDrawTextCentred);
            } else {
                d.TextFlags(centre, 7, k.first, kDrawTextCentred).TextFlags(centre, 16, k.second, kDrawTextCentred);
            }
        }
        d.End();
        d.BuildInto(knobBox);
    }

    void WriteBodyScripts()
    {
        {
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorListBack).TextFlags(328, 5, "SOURCE LEVEL", kDrawTextCentred);
            for (std::size_t g = 0; g < kFaderGroups.size(); ++g) {
                // Group g's label is centred at 62 + 132g, from 62 for "1-8" up to 590 for
                // "33-40". The 3-pixel divider starts at 131 + 132g, so the first one (131-134)
                // falls between fader 7 at x 115 and fader 8 at x 135. The last group gets no
                // divider.
                const auto centre = static_cast<S>(62 + 132 * static_cast<int>(g));
                d.TextFlags(centre, 23, kFaderGroups[g], kDrawTextCentred);
                if (g + 1 < kFaderGroups.size()) {
                    const auto x = static_cast<S>(131 + 132 * static_cast<int>(g));
                    d.FillIn(kLCDColorInfoBack, SRect16{x, 20, static_cast<S>(x + 3), 79});
                }
            }
            d.End();
            d.BuildInto(sourceBox);
        }
        CHMIDrawScriptBuilder d;
        d.LCDTextStyle().Colors(kLCDColorText, kLCDColorListBack).TextAt(12, 5, "GROUP MIX");
        d.TextAt(92, 5, "(").TextAt(100, 5, "VOLUME").TextAt(148, 5, ")");
        // The LAYER labels name the rows that WriteGroups fills. Each label sits 4 and 18 pixels
        // below its row's y, to the left of the first group cell at x 99.
        d.TextFlags(48, kUpperRowY + 4, "LAYER", kDrawTextCentred).TextFlags(48, kUpperRowY + 18, "9-16", kDrawTextCentred);
        d.TextFlags(48, kLowerRowY + 4, "LAYER", kDrawTextCentred).TextFlags(48, kLowerRowY + 18, "1-8", kDrawTextCentred);
        d.End();
        d.BuildInto(groupBox);
    }

    void WriteKnobs(CHMILayoutBuilder& b)
    {
        // Every knob becomes a VolKnob pane with a selected-unit control at y 27 of the knob box.
        // The stepper and converter commands follow only when the table row has them.
        for (const SKnob& k : kKnobs) {
            b.Element(&CLCDPaneZKT09VolKnob::Create);
            SelectedUnitControl(b, k.x, S{27}, k.address);
            if (k.stepper != nullptr) b.Add<SetCtrlStepperCmd>(k.stepper());
            if (k.converter != nullptr) b.Add<LayoutCmdDialConverter>(k.converter());
        }
    }

    void WriteFaders(CHMILayoutBuilder& b)
    {
        // Fader x is 3 + 132 × (i / 8) + 16 × (i % 8). For example, i 0 is at 3, i 7 at 115, i 8
        // at 135 and i 9 at 151, which lines the faders up under the five column labels. Each
        // fader attaches a cursor sub-display that shows "SRC", the level value and "LEVEL".
        for (int i = 0; i < kp9::kSourceCount; ++i) {
            b.Element(&CLCDCrsFaderZKT09ChV::Create);
            const auto x = static_cast<S>(3 + 132 * (i / 8) + 16 * (i % 8));
            SelectedUnitControl(b, x, kFaderY, ZKT09OnIndex(kp9::kSourceLevel, i));
            b.Add<SetCtrlStepperCmd>(&ZKT09SourceLevelStepper());
            b.Add<LayoutCmdAttachCursorObject>(&CLCDSubDispDrawZKT09Prm::Make)
                .Str("SRC")
                .Ref(static_cast<const CUIValueFormatter*>(&UIValueFormatters().level))
                .Str("LEVEL");
        }
    }

    void WriteGroups(CHMILayoutBuilder& b)
    {
        // Each group gets three parts. The first is a 70×16 name cell at the row position. The
        // second is an LED dial 1 pixel right and 18 pixels down. The third is a 41×16 value box
        // 28 right and 7 down from the dial. The dial and the value box are both bound to the same
        // group level address and use the same stepper.
        for (int g = 0; g < kp9::kGroupCount; ++g) {
            const auto x = static_cast<S>(kGroupStartX + kGroupStepX * (g % 8));
            const S y = g < 8 ? kLowerRowY : kUpperRowY;
            b.Add<CLCDCrsZKT09GrpName>(x, y, S{70}, S{16}, static_cast<U8>(g));
            const auto dialX = static_cast<S>(x + 1);
            const auto dialY = static_cast<S>(y + 18);
            b.Element(&CLCDCrsZKT09LedDialGrpLevel::Create);
            SelectedUnitControl(b, dialX, dialY, ZKT09OnIndex(kp9::kGroupLevel, g));
            b.Add<SetCtrlStepperCmd>(&ZKT09LevelStepper());
            b.Add<LayoutCmdCursorMargins>(S{-3}, S{-2}, S{43}, S{3});
            b.Element(&CLCDPaneZKT09LedValueBox::Create);
            SelectedUnitControl(b, static_cast<S>(dialX + 28), static_cast<S>(dialY + 7),
                                ZKT09OnIndex(kp9::kGroupLevel, g));
            CLCDPaneValueBoxSqr::WriteSize(b, S{41}, S{16}, &UIValueFormatters().levelOnly);
            b.Add<SetCtrlStepperCmd>(&ZKT09LevelStepper());
        }
    }

    void WriteHead(CHMILayoutBuilder& b)
    {
        // Children() opens a nesting level that a later End() closes. Here the End at 210 closes
        // the unit box, 213 closes the knob box and 214 closes this head frame, so added panes
        // must stay between the matching pair.
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{94}, head.Script()).Children();
        b.Element(&CLCDPaneZKT09Displayed::Create);
        // The Displayed pane gets a system control, not a selected-unit one, because its address
        // kDisplayed is written as a plain 32-bit value.
        CHMIPaneCtrlHolder::WriteRecord(b, S{0}, S{0}, &CUICtrlPrmSys::Create);
        b.U32(kp9::kDisplayed);
        b.Add<CLCDPaneFrameBlueSi2>(S{172}, S{7}, S{358}, S{80}, unitBox.Script()).Children();
        b.Add<CLCDCrsZKT09ListOneLine>(S{3}, S{32}, S{352}, S{28});
        // The unit list line is given no left or right cursor neighbour.
        b.Add<SetCursorNeighboursCmd>(U8{CHMICursor::kLeft}, CHMICursor::kNeighbourNone);
        b.Add<SetCursorNeighboursCmd>(U8{CHMICursor::kRight}, CHMICursor::kNeighbourNone);
        b.Add<CLCDPaneZKT09SelSysVersion>(S{46}, S{62});
        b.Add<CLCDPaneZKT09SelPanelVersion>(S{186}, S{62});
        b.End();
        b.Add<CLCDPaneFrameBlueSi2>(S{533}, S{38}, S{148}, S{49}, knobBox.Script()).Children();
        WriteKnobs(b);
        b.End();
        b.End();
    }

    // The scripts must be built before the builder runs, because their Script() values go into the
    // stream. The window popup gets the focus memory, and then its children are written in order:
    // state holder, head, and body with its source and group boxes. The soft keys come after the
    // body frame is closed, still inside the window's children, followed by the closing Ends and
    // the build into layout.
    void WriteLayout(CUIWindowStateServer& server)
    {
        WriteHeadScripts();
        WriteBodyScripts();
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupZKT09Overview>(S{-1}, S{-1}, S{-1}, S{381}, "KP-9 SETUP",
                                         static_cast<const SHMIDrawScript*>(nullptr));
        b.Add<SetWindowFocusMemoryCmd>(&g_cursorMemory);
        b.Children();
        b.Add<CUIWindowStateHolder>(&server);
        WriteHead(b);
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{95}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        b.Add<CLCDPaneFrameBlueS>(S{22}, S{10}, S{659}, S{81}, sourceBox.Script()).Children();
        WriteFaders(b);
        b.End();
        b.Add<CLCDPaneFrameBlueS>(S{13}, S{101}, S{676}, S{120}, groupBox.Script()).Children();
        WriteGroups(b);
        b.End();
        b.End();
        // Soft keys 0-7 run left to right. Keys 2-5 all call OpenZKT09SetupPageKey and differ only
        // in the page number they pass.
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrArrow>>(U8{0}, "PREV\rUNIT", &SelectPrevZKT09Unit, CLCDFKeyCmdrArrow::kLeft);
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrArrow>>(U8{1}, "NEXT\rUNIT", &SelectNextZKT09Unit, CLCDFKeyCmdrArrow::kRight);
        b.Add<AddLCDFKeyCmdrCmd>(U8{2}, "SOURCE\rLEV/PAN", &OpenZKT09SetupPageKey,
                                 static_cast<std::int32_t>(EZKT09SetupPage::kSourceLevPan));
        b.Add<AddLCDFKeyCmdrCmd>(U8{3}, "SOURCE\rASSIGN", &OpenZKT09SetupPageKey,
                                 static_cast<std::int32_t>(EZKT09SetupPage::kSourceAssign));
        b.Add<AddLCDFKeyCmdrCmd>(U8{4}, "GROUP\rMIX", &OpenZKT09SetupPageKey,
                                 static_cast<std::int32_t>(EZKT09SetupPage::kGroupMix));
        b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "PREF", &OpenZKT09SetupPageKey,
                                 static_cast<std::int32_t>(EZKT09SetupPage::kPreferences));
        // SOLO CLEAR uses a group-control key commander on the kGroupSolo parameter, not a
        // callback.
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrSelZKT09GrpCtrl>>(U8{6}, "SOLO\rCLEAR", kp9::kGroupSolo);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(layout);
    }
};

// The window is handed the layout's address while the layout is still empty, and WriteLayout fills
// it in the body. After that, the constructor installs the key range handler, the user-button hook
// and the page provider, and only then creates the popup, assign and level/pan screens.
CZKT09SetupScreens::CZKT09SetupScreens()
    : CurrentInstance(this), m_data(std::make_unique<SData>()), m_window(&m_data->layout, m_state)
{
    m_data->WriteLayout(m_state);
    m_keys = std::make_unique<CUIActionRangeKeyHandler>(kp9::kKeySetupFirst, kp9::kKeySetupLast, &OnSetupKey);
    UserBtnServices().zkt09Setup = &m_window;
    SetZKT09PageLayout(EZKT09Page::kSetup, &SetupPage);
    m_popups = std::make_unique<CZKT09SetupPopups>();
    m_assign = std::make_unique<CZKT09SourceAssignScreens>();
    m_levPan = std::make_unique<CZKT09SourceLevPanScreens>();
}

// The sub-screens are destroyed first, then the page provider is cleared. The user-button hook is
// cleared only if it still points at this window, so a hook set by another owner is left alone.
CZKT09SetupScreens::~CZKT09SetupScreens()
{
    m_assign.reset();
    m_levPan.reset();
    m_popups.reset();
    SetZKT09PageLayout(EZKT09Page::kSetup, nullptr);
    if (UserBtnServices().zkt09Setup == &m_window) UserBtnServices().zkt09Setup = nullptr;
}

const CHMILayout* CZKT09SetupScreens::GetLayout() const noexcept { return &m_data->layout; }

bool CZKT09SetupScreens::Open(CHMIWindow* opener) { return m_window.Open(opener, 0); }

// A key in the setup range picks the port-B unit at row code − kKeySetupFirst. Pressing the key of
// the unit already targeted while the window is open closes the window instead. Every in-range key
// returns true even when nothing happens, for example with no server, or when code is first + 2
// but only two units are listed (unit −1). Out-of-range keys return false.
bool CZKT09SetupScreens::OnUnitKey(std::uint16_t code)
{
    if (code < kp9::kKeySetupFirst || code > kp9::kKeySetupLast) return false;
    const int row = code - kp9::kKeySetupFirst;
    CTargetZKT09Server* server = GetTargetZKT09Server();
    if (server == nullptr) return true;
    const CTargetZKT09List list(kp9::kPortB);
    if (m_window.FindOpen() != nullptr && server->GetPort() == kp9::kPortB && list.GetRowOfTarget(*server) == row) {
        (void)m_window.Close();
        return true;
    }
    const int unit = row < list.GetCount() ? list.GetUnitAt(row) : -1;
    if (unit < 0) return true;
    (void)server->SetPortAndUnit(kp9::kPortB, unit);
    (void)Open(nullptr);
    return true;
}
