/*
 * Builds the INPUT and OUTPUT patchbay layouts once, in the constructor. WriteScripts prepares a
 * shared frame script and two backgrounds that draw it and then add their own label, so it has to
 * run before WriteScreen, whose screens use those backgrounds. Each screen's tab keys point at the
 * other layout. The key handler is made last, over the filled tab memorizer. OpenPatchbayForTarget
 * sets the bank and stores the column and row positions in the saved scroll memories, and only
 * then opens the tab.
 */
#include "console/screens/patchbay/PatchbayScreens.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDScreen.h"
#include "console/routing/CPBPaneCurPortInfo.h"
#include "console/routing/PBPortNames.h"
#include "console/screens/library/LibPopups.h"
#include "console/screens/patchbay/PatchbayPanes.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUITabScrKeyHandler.h"

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// Null until SetPatchbayPreampOpener installs one; while it is null, PreampFKey returns false.
constinit PatchbayPreampOpener g_preamp = nullptr;

// The right-pointing triangle between the CURRENT ASSIGN boxes and at the
// corner of the headings: 7 x 13, one bit per pixel, drawn in the pen.
constexpr std::array<std::uint8_t, 4 + 13 * 2> MakeTriangle()
{
    // The first four bytes are the width (7) and height (13) as little-endian 16-bit words; every
    // row word starts at zero.
    std::array<std::uint8_t, 4 + 13 * 2> picture{7, 0, 13, 0};
    for (int y = 0; y < 13; ++y) {
        // reach equals min(y, 12 - y). Row 0 gets one pixel (0x80), row 6 gets seven (0xFE) and
        // row 12 one again, so the shape points right from its middle row.
        const int reach = 6 - (y < 7 ? 6 - y : y - 6);
        std::uint8_t bits = 0;
        // Sets pixels from the left, starting at the byte's top bit; the eighth bit is never
        // reached because reach is at most 6.
        for (int x = 0; x <= reach; ++x) bits = static_cast<std::uint8_t>(bits | 0x80 >> x);
        // A row is a little-endian 16-bit word whose high byte holds the first eight pixels.
        picture[static_cast<std::size_t>(4 + 2 * y + 1)] = bits;
    }
    return picture;
}
// Being constexpr, the picture is fixed at compile time, and kTriangleImage wraps that one array.
constexpr auto kTriangle = MakeTriangle();
constexpr SHMIPackedImage kTriangleImage{kTriangle};

// The window handed to the opener is always null; the key's result is the opener's own result.
bool PreampFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return g_preamp != nullptr && g_preamp(nullptr);
}

// Soft keys 2, 3 and 4 select banks 0, 1 and 2, in label order; the bank number is the commander's
// argument.
void BankKeys(CHMILayoutBuilder& b)
{
    static constexpr std::array<const char*, 3> kLabels{"ZIRA A", "ZIRA B", "CONSOLE"};
    for (int bank = 0; bank < 3; ++bank) {
        b.Add<AddLCDFKeyCmd<CPBFKeyCmdrCtrlBankSel>>(static_cast<U8>(2 + bank), kLabels[static_cast<std::size_t>(bank)],
                                                    std::int32_t{bank});
    }
}

// A negative selection (nothing found) leaves the memory as it was. Otherwise the selection is
// stored, and first moves back only when it is unset or lies past it. Example: first 10 with
// selected 4 gives first 4; selected 15 keeps first at 10.
void Keep(SHMIScrollMemory& memory, int /*first*/, int selected)
{
    if (selected < 0) return;
    memory.selected = static_cast<std::int16_t>(selected);
    if (memory.first < 0 || selected < memory.first) memory.first = static_cast<std::int16_t>(selected);
}

} // namespace

void SetPatchbayPreampOpener(PatchbayPreampOpener opener) noexcept { g_preamp = opener; }

// Tab slots 0 and 1 are the INPUT and OUTPUT layouts; the other six are empty.
CPatchbayScreens::CPatchbayScreens()
    : CurrentInstance(this), m_tabs({&m_input, &m_output, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr})
{
    WriteScripts();
    WriteScreen(m_input, true);
    WriteScreen(m_output, false);
    m_key = std::make_unique<CUITabScrKeyHandler>(patchbay::kKey, m_tabs);
}

CPatchbayScreens::~CPatchbayScreens() = default;

void CPatchbayScreens::WriteScripts()
{
    {
        CHMIDrawScriptBuilder d;
        // The two CURRENT ASSIGN boxes and the unit box: the blue frame with two inner lines.
        const CLCDFrameDraw* blue = LCDPaneFrameDrawer(ELCDPaneFrameStyle::kBlueSi2);
        // From left to right: the two CURRENT ASSIGN boxes, then the unit box.
        for (const SRect16& r : {SRect16{11, 40, 143, 66}, SRect16{160, 40, 292, 66}, SRect16{301, 8, 565, 66}}) {
            d.FrameDraw(blue, r);
        }
        // Clears the insides of the two CURRENT ASSIGN boxes, 3 pixels in from their frames, where
        // the info panes are placed.
        d.Colors(kLCDColorCaptionText, kLCDColorInfoBack).Erase({14, 43, 140, 63}).Erase({163, 43, 289, 63});
        d.Back(kLCDColorHeadingBack).Erase({15, 75, 160, 110});
        d.LCDTextStyle();
        d.Image(148, 46, &kTriangleImage).Image(145, 86, &kTriangleImage);
        d.Pen(kLCDColorCaptionText).TextAt(95, 16, "CURRENT ASSIGN");
        d.Pen(kLCDColorLine).Fill({38, 112, 40, 350});
        d.End();
        d.BuildInto(m_frameScript);
    }
    // Each background first runs the shared frame script and then writes its own corner label, so
    // m_frameScript has to be built before these.
    for (bool input : {true, false}) {
        CHMIDrawScriptBuilder d;
        d.Sub(m_frameScript.Script()).LCDTextStyle().TextAt(57, 95, input ? "INPUTS" : "OUTPUTS").End();
        d.BuildInto(input ? m_inputBack : m_outputBack);
    }
}

void CPatchbayScreens::WriteScreen(CHMILayout& layout, bool input)
{
    CHMILayoutBuilder b;
    b.Element(&CLCDScreen::Create);
    CLCDScreen::WriteRecord(b, "PATCHBAY", (input ? m_inputBack : m_outputBack).Script());
    b.Add<SetWindowLedCmd>(patchbay::kLed);
    b.Add<SetScreenKeyCmd>(patchbay::kKey);
    b.Children();
    b.Add<CLCDPaneScrollBarVwF>(S{692}, S{109}, S{19}, S{243});
    b.Add<CPBPaneScrollBarHwF>(S{134}, S{357}, S{554}, S{19});
    if (input) {
        // Children() opens the frame's panes, and the End below closes them. The panes are the
        // bank label, the column headings, the meters, the row list and the matrix lines.
        b.Add<CPBCrsMatrixFrmInput>(S{12}, S{72}, S{676}, S{281}).Children();
        b.Add<CPBPaneBankInfo>(S{45}, S{7});
        b.Add<CPBPaneInputListH>(S{150}, S{21}, S{523}, S{17});
        b.Add<CPBPaneInputMeters>(S{150}, S{3}, S{523}, S{17});
        b.Add<CPBPaneInputListV>(S{28}, S{40}, S{120}, S{238});
        // Twelve channel rows, 20 pixels apart, each one 18 tall; the last argument is the row's
        // index among the visible rows.
        for (int i = 0; i < 12; ++i) {
            b.Add<CPBPaneMatrixInput>(S{150}, static_cast<S>(40 + 20 * i), S{523}, S{18}, static_cast<std::int8_t>(i));
        }
        b.End();
        b.Add<CPBPaneCurInputInfo1>(S{14}, S{43}, S{126}, S{20});
        b.Add<CPBPaneCurInputInfo2>(S{163}, S{43}, S{126}, S{20});
    } else {
        b.Add<CPBCrsMatrixFrmOutput>(S{12}, S{72}, S{676}, S{281}).Children();
        b.Add<CPBPaneBankInfo>(S{45}, S{7});
        b.Add<CPBPaneOutputListH>(S{150}, S{21}, S{523}, S{17});
        b.Add<CPBPaneOutputMeters>(S{150}, S{3}, S{523}, S{17});
        b.Add<CPBPaneOutputListV>(S{28}, S{40}, S{120}, S{238});
        // Twenty-one port columns, 25 pixels apart (the meter width), each one 23 wide.
        for (int i = 0; i < 21; ++i) {
            b.Add<CPBPaneMatrixOutput>(static_cast<S>(150 + 25 * i), S{40}, S{23}, S{238}, static_cast<std::int8_t>(i));
        }
        b.End();
        b.Add<CPBPaneCurOutputInfo1>(S{14}, S{43}, S{126}, S{20});
        b.Add<CPBPaneCurOutputInfo2>(S{163}, S{43}, S{126}, S{20});
    }
    b.Add<CPBPaneCurPortInfo>(S{304}, S{11}, S{258}, S{52});
    // The tab line marks tab 1 on the INPUT screen and tab 2 on the OUTPUT screen.
    b.Add<CLCDPaneTabCurLine>(static_cast<S>(input ? 1 : 2), S{0});
    b.Add<SelectMemorizerEntryCmd>(static_cast<CHMIMemorizer*>(&m_tabs), static_cast<const CHMILayout*>(&layout));
    if (input) {
        // Keys 0 and 1 are the tabs (the current one shown highlighted), 2 to 4 the banks, 5
        // LIBRARY, and 6 PREAMP EDIT on INPUT only.
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentB>>(U8{0}, "INPUT");
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabScreen>>(U8{1}, "OUTPUT", static_cast<const CHMILayout*>(&m_output));
    } else {
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabScreen>>(U8{0}, "INPUT", static_cast<const CHMILayout*>(&m_input));
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentB>>(U8{1}, "OUTPUT");
    }
    BankKeys(b);
    b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "LIBRARY", input ? &OpenInPbLibWindow : &OpenOutPbLibWindow, 0);
    if (input) b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "PREAMP\rEDIT", &PreampFKey, 0);
    b.End();
    b.End();
    b.BuildInto(layout);
}

bool OpenPatchbayForTarget(const CTargetCh& target)
{
    CPatchbayScreens* screens = CPatchbayScreens::Get();
    // DCA strips, invalid targets and a missing screens object all give false before any state is
    // touched.
    if (screens == nullptr || !target.IsValid() || target.GetKind() == CTargetCh::kDca) return false;
    if (target.IsOutputKind()) {
        const int port = FindFirstOutputPort(target);
        int index = -1;
        // When the port has no bank, the bank and the column are left alone. The source row is
        // still stored afterwards, unless Keep receives a negative value.
        const int bank = GetOutputPortBank(port, &index);
        if (bank >= 0) {
            GetPortBankSelect().SetBank(bank);
            Keep(PatchbaySavedPosition(EPBSavedList::kOutputColumns), 0, index);
        }
        Keep(PatchbaySavedPosition(EPBSavedList::kOutputRows), 0, FindOutputSourceOfTarget(target));
        return screens->GetMemorizer().OpenTab(1);
    }
    int row = -1;
    // For input strips, the channel row is the strip's own index, and the column comes from the
    // bank lookup of its input patch.
    const int bank = GetInputPortBank(GetInputPatchOfTarget(target), &row);
    if (bank >= 0) {
        GetPortBankSelect().SetBank(bank);
        Keep(PatchbaySavedPosition(EPBSavedList::kInputColumns), 0, row);
    }
    Keep(PatchbaySavedPosition(EPBSavedList::kInputRows), 0, target.GetIndex());
    return screens->GetMemorizer().OpenTab(0);
}

// Returns false when no channel is selected.
bool OpenPatchbayForTargetFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    const CTargetCh* target = GetSelectedChTarget();
    return target != nullptr && OpenPatchbayForTarget(*target);
}
