// GROUP MIX's layout streams: the two tab windows, the normal and EQ block
// of each, their scripts, the F-key row, the SOLO pictures and the tab
// memoriser that SETUP's GROUP MIX key opens.

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/HMIRefArgument.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUICtrlVar.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/kp9/ZKT09Controls.h"
#include "console/screens/kp9/ZKT09GroupEq.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09GroupMix.h"
#include "console/screens/kp9/ZKT09LedDial.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"

#include <array>
#include <span>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;
using S8 = std::int8_t;

// The null draw script for the popup window and the frame panes below that have no script of their
// own.
constexpr const SHMIDrawScript* kNoScript = nullptr;

// The right edge for labels marked kRight in WriteLabels; it lies left of the first column line at
// x 109.
constexpr S kRightX = 98;

// The SOLO button: a rounded key with "S", dark while off (upper picture),
// lit yellow while on (lower picture).
constexpr int kSoloWidth = 18;
// The height of one state: the picture stacks the off state over the on state, so it is 2 * 12 =
// 24 rows tall.
constexpr int kSoloRows = 12;
// Palette indexes used by SoloPixel. The edge index is the same in both states, while the body and
// the letter indexes change between off and on.
constexpr U8 kSoloEdge = 15;
constexpr U8 kSoloOff = 3;
constexpr U8 kSoloOn = 21;
constexpr U8 kSoloMarkOff = 15;
constexpr U8 kSoloMarkOn = 0;

// An "S" of 5 x 7 pixels, one row a byte (bit 4 the left column).
constexpr std::array<U8, 7> kSoloLetter{0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E};

// Gives the palette index of pixel (x, y) of the stacked picture. Rows 0-11 are the off state and
// rows 12-23 the on state, and r is the row inside its state. The four corners stay clear to round
// the key, the rest of the outline uses kSoloEdge, and the letter sits in a 5 x 7 box from column
// 7 and row 2 of each state. Example: (0, 12) is on, r 0 and a corner, so it is clear; (5, 15) is
// on, r 3, lx -2, outside the letter, so it gives kSoloOn.
constexpr std::uint8_t SoloPixel(int x, int y)
{
    const bool on = y >= kSoloRows;
    const int r = y % kSoloRows;
    const bool corner = (x == 0 || x == kSoloWidth - 1) && (r == 0 || r == kSoloRows - 1);
    if (corner) return lcd_picture::kClear;
    if (x == 0 || x == kSoloWidth - 1 || r == 0 || r == kSoloRows - 1) return kSoloEdge;
    const int lx = x - 7;
    const int ly = r - 2;
    if (lx >= 0 && lx < 5 && ly >= 0 && ly < 7 && ((kSoloLetter[static_cast<std::size_t>(ly)] >> (4 - lx)) & 1) != 0) {
        return on ? kSoloMarkOn : kSoloMarkOff;
    }
    return on ? kSoloOn : kSoloOff;
}

// Both states in one 18 x 24 picture, built at compile time; SData::solo packs it for every SOLO
// button.
constexpr auto kSoloPicture = lcd_picture::MakePicture<kSoloWidth, 2 * kSoloRows>(false, &SoloPixel);

// The page hook registered for kGroupMix: the memoriser's current tab window, or null while no
// CZKT09GroupMixScreens instance exists.
const CHMILayout* GroupMixPage()
{
    CZKT09GroupMixScreens* screens = CZKT09GroupMixScreens::Get();
    return screens != nullptr ? screens->Tabs().GetCurrentEntry() : nullptr;
}

// Parameter p of group g of the selected unit.
std::int32_t GroupAddress(int group, int parameter)
{
    // ORs the parameter number into the group area address, then ZKT09OnIndex moves that address
    // onto the group.
    return static_cast<std::int32_t>(ZKT09OnIndex(kp9_mix::kGroupArea | static_cast<prm::Address>(parameter), group));
}

// A control record that binds a CUICtrlPrmSelZKT09 control to one group parameter. The lambda
// captures the address by value, so the record stays valid after this call returns.
SHMICtrlRecord GroupControl(int group, int parameter)
{
    const std::int32_t address = GroupAddress(group, parameter);
    return SHMICtrlRecord{&CUICtrlPrmSelZKT09::Create,
                          [address](CHMILayoutBuilder& b) { CUICtrlPrmS::WriteRecord(b, address); }};
}

void SelectedGroupControl(CHMILayoutBuilder& b, S x, S y, int group, int parameter)
{
    GroupControl(group, parameter).Write(b, x, y);
}

// One dial row of a column: the dial with its stepper and cursor frame, and
// its value box on the same parameter.
struct SDialRow {
    HMIElementFn dial;
    S x;
    S y;
    int parameter;
    CHMIValueStepper* stepper;
    HMIElementFn box;
    S boxX;
    const CUIValueFormatter* formatter;
    std::array<S, 4> frame;
};

// Writes two elements per row, both bound to the same parameter: the dial at row.x + offset, then
// its value box boxX further right and 7 pixels lower. Only the dial gets the stepper and the
// cursor margins. Example: column 2 has offset 144, so its volume dial sits at (256, 192) and its
// box at (284, 199).
void WriteDialRow(CHMILayoutBuilder& b, const SDialRow& row, S offset, int group)
{
    const auto x = static_cast<S>(row.x + offset);
    b.Element(row.dial);
    SelectedGroupControl(b, x, row.y, group, row.parameter);
    b.Add<SetCtrlStepperCmd>(row.stepper);
    b.Add<LayoutCmdCursorMargins>(row.frame[0], row.frame[1], row.frame[2], row.frame[3]);
    b.Element(row.box);
    SelectedGroupControl(b, static_cast<S>(x + row.boxX), static_cast<S>(row.y + 7), group, row.parameter);
    // The box shows the raw value: a table stepper on it would show the table index.
    CLCDPaneValueBoxSqr::WriteSize(b, S{41}, S{16}, row.formatter);
}

// The group's EQ graph, 17 x 13, with fixed cursor margins. The group is narrowed to a signed
// byte, which holds 0-15.
void WriteGraph(CHMILayoutBuilder& b, S x, S y, int group)
{
    b.Add<CLCDCrsEQGraphZKT09Grp>(x, y, S{17}, S{13}, static_cast<S8>(group));
    b.Add<LayoutCmdCursorMargins>(S{-28}, S{-4}, S{27}, S{4});
}

// The group's name field, 70 x 16 at y 39, directly under the row of group numbers.
void WriteName(CHMILayoutBuilder& b, S x, int group)
{
    b.Add<CLCDCrsZKT09GrpName>(x, S{39}, S{70}, S{16}, static_cast<U8>(group));
}

// One tab: its soft-key label and the group shown in its first column.
struct STab {
    const char* label;
    int firstGroup;
};
// Tab 0 shows groups 0-7 and tab 1 shows groups 8-15. WriteGrid, WriteBlocks, WriteFKeys and
// WriteWindow all index this array by tab.
constexpr std::array<STab, kp9_mix::kTabCount> kTabs{{{"LAYER\r1-8", 0}, {"LAYER\r9-16", 8}}};

// Indexed by the zero-based group, so column 0 of tab 1 draws "9".
constexpr std::array<const char*, kp9::kGroupCount> kGroupNumbers{
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};

// The views' frame: the grid both share, the group numbers and the labels.
void WriteGrid(CHMIDrawScriptBuilder& d, int tab)
{
    d.LCDTextStyle();
    d.Back(kLCDColorTitleBack).Erase(SRect16{3, 3, 685, 19});
    d.FillIn(kLCDColorGroupAreaBack, SRect16{111, 57, 685, 233});
    d.Colors(kLCDColorLine, kLCDColorInsetBack).Frame(SRect16{2, 2, 686, 234});
    d.Back(kLCDColorInsetBack).Erase(SRect16{3, 21, 685, 37}).Erase(SRect16{3, 39, 109, 233});
    // Rules under the title bar (3-19), under the number row (21-37) and under the name row
    // (39-55).
    for (const S y : {S{19}, S{37}, S{55}}) d.FillIn(kLCDColorLine, SRect16{3, y, 685, static_cast<S>(y + 2)});
    // Column lines every 72 pixels from x 109 (109, 181, ... 613), so the inside of column c
    // starts at 111 + 72c.
    for (int c = 0; c < kp9_mix::kColumns; ++c) {
        const auto x = static_cast<S>(109 + kp9_mix::kColumnStep * c);
        d.FillIn(kLCDColorLine, SRect16{x, 21, static_cast<S>(x + 2), 233});
    }
    d.Colors(kLCDColorText, kLCDColorInsetBack);
    for (int c = 0; c < kp9_mix::kColumns; ++c) {
        const int group = kTabs[static_cast<std::size_t>(tab)].firstGroup + c;
        // Each number is centred at 146 + 72c, the middle of a 70-pixel column. Example: tab 1,
        // column 3 is group 11 and draws "12" at x 362.
        d.TextFlags(static_cast<S>(111 + 35 + kp9_mix::kColumnStep * c), 24,
                    kGroupNumbers[static_cast<std::size_t>(group)], kDrawTextCentred);
    }
}

// A label of a view: at its x, or right-aligned at x 98 for kRight.
struct SLabel {
    S x;
    S y;
    const char* text;
};
// Marks a label to be drawn right-aligned at kRightX instead of at its own x.
constexpr S kRight = -1;

void WriteLabels(CHMIDrawScriptBuilder& d, std::span<const SLabel> labels)
{
    d.Colors(kLCDColorText, kLCDColorInsetBack);
    for (const SLabel& label : labels) {
        if (label.x == kRight) {
            d.TextFlags(kRightX, label.y, label.text, kDrawTextRight);
        } else {
            d.TextAt(label.x, label.y, label.text);
        }
    }
}

// A separator line in colour 0 from x to 685, 2 pixels from y.
void Separator(CHMIDrawScriptBuilder& d, S left, S y)
{
    d.FillIn(kLCDColorLine, SRect16{left, y, 685, static_cast<S>(y + 2)});
}

// Label heights follow the rows of WriteNormalColumn: SOLO at the button (y 60), GRAPH at the
// graph (77), SEND at the reverb dial (101), PAN at 144 and VOLUME at the level dial (192).
constexpr std::array<SLabel, 10> kNormalLabels{{
    {kRight, 42, "NAME"},
    {kRight, 61, "SOLO"},
    {32, 80, "EQ"},
    {kRight, 80, "GRAPH"},
    {10, 104, "REVERB"},
    {kRight, 104, "SEND"},
    {kRight, 118, "[dB]"},
    {kRight, 154, "PAN"},
    {kRight, 195, "VOLUME"},
    {kRight, 209, "[dB]"},
}};

// Label heights follow WriteEqColumn: the HI, MID and LO gain labels at dials y 83, 125 and 198,
// and FREQ at the MID frequency dial (162).
constexpr std::array<SLabel, 14> kEqLabels{{
    {kRight, 42, "NAME"},
    {32, 61, "EQ"},
    {kRight, 61, "GRAPH"},
    {20, 93, "HI"},
    {kRight, 85, "GAIN"},
    {kRight, 99, "[dB]"},
    {16, 150, "MID"},
    {kRight, 127, "GAIN"},
    {kRight, 141, "[dB]"},
    {kRight, 164, "FREQ"},
    {kRight, 178, "[Hz]"},
    {18, 208, "LO"},
    {kRight, 200, "GAIN"},
    {kRight, 214, "[dB]"},
}};

// The four separators fall between the SOLO, graph, reverb, pan and volume rows.
void WriteNormalLabels(CHMIDrawScriptBuilder& d)
{
    d.Colors(kLCDColorText, kLCDColorTitleBack).TextAt(308, 6, "GROUP MIX");
    WriteLabels(d, kNormalLabels);
    for (const S y : {S{73}, S{94}, S{137}, S{180}}) Separator(d, 3, y);
}

// The title starts further left to make room for "(EQ)". The separator at y 160 starts at x 50 and
// the vertical line at x 48 ends there, so the MID label keeps one cell across both its GAIN and
// FREQ rows.
void WriteEqLabels(CHMIDrawScriptBuilder& d)
{
    d.Colors(kLCDColorText, kLCDColorTitleBack).TextAt(291, 6, "GROUP MIX").TextAt(368, 6, "(EQ)");
    WriteLabels(d, kEqLabels);
    Separator(d, 3, 76);
    Separator(d, 50, 160);
    Separator(d, 3, 118);
    Separator(d, 3, 191);
    d.FillIn(kLCDColorLine, SRect16{48, 78, 50, 233});
}

} // namespace

// Holds everything the windows refer to. The window layouts point at normal, eq, the scripts,
// solo, cursorMemory and tabs, and the memoriser points at windows. All of these are members of
// one heap object, so they keep their addresses for as long as the screens exist.
struct CZKT09GroupMixScreens::SData {
    // The memoriser takes the addresses of both window layouts before they are filled; WriteWindow
    // builds them into those same slots later.
    SData() : tabs(CHMIMemorizer::Entries{&windows[0], &windows[1]}) {}

    std::array<CHMILayout, kp9_mix::kTabCount> windows;
    std::array<CHMILayout, kp9_mix::kTabCount> normal;
    std::array<CHMILayout, kp9_mix::kTabCount> eq;
    std::array<CHMIDrawScriptData, kp9_mix::kTabCount> normalScripts;
    std::array<CHMIDrawScriptData, kp9_mix::kTabCount> eqScripts;
    // One focus memory per window, reset each time WriteWindow builds that window.
    std::array<SHMICrsMemory, kp9_mix::kTabCount> cursorMemory{};
    CUITabWindowMemorizer tabs;
    SHMIPackedImage solo{kSoloPicture};

    // Builds the two frame scripts of a tab. Both share WriteGrid and differ only in labels and
    // separators. They must exist before WriteBlocks, whose frames refer to them.
    void WriteScripts(int tab)
    {
        const auto index = static_cast<std::size_t>(tab);
        {
            CHMIDrawScriptBuilder d;
            WriteGrid(d, tab);
            WriteNormalLabels(d);
            d.End();
            d.BuildInto(normalScripts[index]);
        }
        CHMIDrawScriptBuilder d;
        WriteGrid(d, tab);
        WriteEqLabels(d);
        d.End();
        d.BuildInto(eqScripts[index]);
    }

    // Column c of a normal block for one group: the volume, reverb send and pan dials with their
    // boxes, then the SOLO button, the EQ graph and the name. The offset 72c shifts every x. The
    // dial rows use group parameters 6, 8 and 7, and the SOLO button uses parameter 1.
    void WriteNormalColumn(CHMILayoutBuilder& b, int c, int group) const
    {
        const auto offset = static_cast<S>(kp9_mix::kColumnStep * c);
        const CUIValueFormatter* levelOnly = &UIValueFormatters().levelOnly;
        const std::array<SDialRow, 3> dials{{
            {&CLCDCrsZKT09LedDialGrpLevel::Create, 112, 192, 6, &ZKT09LevelStepper(),
             &CLCDPaneZKT09LedValueBox::Create, 28, levelOnly, {-3, -12, 43, 15}},
            {&CLCDCrsZKT09LedDialRevSend::Create, 112, 101, 8, &ZKT09SourceLevelStepper(),
             &CLCDPaneZKT09LedValueBox::Create, 28, levelOnly, {-3, -7, 43, 10}},
            {&CLCDCrsZKT09LedDialPan::Create, 112, 144, 7, &UIValueSteppers().normal0,
             &CLCDPaneZKT09LedValueBox::Create, 28, &UIValueFormatters().pan, {-3, -7, 43, 10}},
        }};
        for (const SDialRow& row : dials) WriteDialRow(b, row, offset, group);
        // The SOLO button shares the packed two-state picture solo. Its control record carries the
        // group in its parameter address, which is how the button finds its group again when it is
        // focused.
        b.Add<CLCDCrsVImgBtnZKT09Grp>(static_cast<S>(137 + offset), S{60}, GroupControl(group, 1), &solo);
        b.Add<LayoutCmdCursorMargins>(S{-28}, S{-5}, S{26}, S{4});
        WriteGraph(b, static_cast<S>(137 + offset), S{77}, group);
        WriteName(b, static_cast<S>(111 + offset), group);
    }

    // Column c of an EQ block: the HI, MID and LO gain dials on parameters 5, 3 and 2, the MID
    // frequency dial on parameter 4, then the graph and the name. The frequency row uses a
    // right-aligned box at boxX -41, so in column 0 its dial is at x 152 and its box at x 111.
    static void WriteEqColumn(CHMILayoutBuilder& b, int c, int group)
    {
        const auto offset = static_cast<S>(kp9_mix::kColumnStep * c);
        CHMIValueStepper* gain = &UIValueSteppers().gain;
        const CUIValueFormatter* level = &UIValueFormatters().level;
        const std::array<SDialRow, 4> dials{{
            {&CLCDCrsZKT09LedDialEqGain::Create, 112, 83, 5, gain, &CLCDPaneZKT09LedValueBox::Create, 28, level,
             {-3, -7, 43, 9}},
            {&CLCDCrsZKT09LedDialEqGain::Create, 112, 125, 3, gain, &CLCDPaneZKT09LedValueBox::Create, 28, level,
             {-3, -7, 43, 9}},
            {&CLCDCrsZKT09LedDialEqFreq::Create, 152, 162, 4, &ZKT09EqFreqStepper(),
             &CLCDPaneZKT09LedValueBoxR::Create, -41, &UIValueFormatters().freq3, {-43, -2, 3, 3}},
            {&CLCDCrsZKT09LedDialEqGain::Create, 112, 198, 2, gain, &CLCDPaneZKT09LedValueBox::Create, 28, level,
             {-3, -7, 43, 9}},
        }};
        for (const SDialRow& row : dials) WriteDialRow(b, row, offset, group);
        WriteGraph(b, static_cast<S>(137 + offset), S{59}, group);
        WriteName(b, static_cast<S>(111 + offset), group);
    }

    // Builds both blocks of a tab. Each is a 688 x 236 frame that draws the tab's script and holds
    // eight columns, for groups first to first + 7.
    void WriteBlocks(int tab)
    {
        const auto index = static_cast<std::size_t>(tab);
        const int first = kTabs[index].firstGroup;
        {
            CHMILayoutBuilder b;
            b.Add<CLCDPaneFrameBlueSi2>(S{0}, S{0}, S{688}, S{236}, normalScripts[index].Script()).Children();
            for (int c = 0; c < kp9_mix::kColumns; ++c) WriteNormalColumn(b, c, first + c);
            b.End().End();
            b.BuildInto(normal[index]);
        }
        CHMILayoutBuilder b;
        b.Add<CLCDPaneFrameBlueSi2>(S{0}, S{0}, S{688}, S{236}, eqScripts[index].Script()).Children();
        for (int c = 0; c < kp9_mix::kColumns; ++c) WriteEqColumn(b, c, first + c);
        b.End().End();
        b.BuildInto(eq[index]);
    }

    // The soft keys both windows share. Keys 0 and 1 switch to window 0 and window 1. EDIT EQ on
    // key 2 sets the EQ view flag between 0 and 1, which the group block listens to. REVERB ON is
    // on key 4, SOLO CLEAR on key 5, RESET on key 6 and CLOSE on key 7.
    void WriteFKeys(CHMILayoutBuilder& b)
    {
        for (std::size_t other = 0; other < kTabs.size(); ++other) {
            b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(static_cast<U8>(other), kTabs[other].label,
                                                     &SwitchWindowFKeyCallback, HMIRefArgument(&windows[other]));
        }
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(U8{2}, std::type_identity<CUICtrlVar<char>>{}, "EDIT\rEQ",
                                                &ZKT09GroupMixEqEdit(), S8{0}, S8{1});
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(U8{4}, std::type_identity<CUICtrlPrmSelZKT09>{}, "REVERB\rON",
                                                static_cast<std::int32_t>(kp9_mix::kReverbOn));
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrSelZKT09GrpCtrl>>(U8{5}, "SOLO\rCLEAR", kp9::kGroupSolo);
        b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "RESET", &ZKT09GroupMixResetKey, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    }

    // Builds a tab's popup. The top frame holds the unit box, and the lower frame holds the group
    // block at (7, 13), which switches between this tab's normal and EQ layouts. Then come the tab
    // line, the memoriser index of this tab and the soft keys.
    void WriteWindow(int tab)
    {
        const auto index = static_cast<std::size_t>(tab);
        ResetCursorMemory(cursorMemory[index]);
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{381}, "KP-9 GROUP MIX", kNoScript);
        b.Add<SetWindowFocusMemoryCmd>(&cursorMemory[index]);
        b.Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{64}, kNoScript).Children();
        // The layout is built once, in the constructor, so the unit box appears only if it already
        // exists at that time.
        if (const CZKT09UnitBox* box = CZKT09UnitBox::Get(); box != nullptr) b.Include(box->GetLayout());
        b.End();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{65}, S{-1}, S{-1}, kNoScript).Children();
        b.Add<CLCDPanePrmBlkGrpMix>(S{7}, S{13}, S{688}, S{236}, static_cast<const CHMILayout*>(&normal[index]),
                                    static_cast<const CHMILayout*>(&eq[index]));
        b.End();
        // The tab line takes a 1-based position.
        b.Add<CLCDPaneTabCurLineG>(static_cast<S>(tab + 1), S{0});
        b.Add<SetMemorizerIndexCmd>(static_cast<CHMIMemorizer*>(&tabs), static_cast<U8>(tab));
        WriteFKeys(b);
        // The key at this window's own index is written twice: first by WriteFKeys as a switch
        // key, then here as the current-tab key.
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(static_cast<U8>(tab), kTabs[index].label);
        b.End().End();
        b.BuildInto(windows[index]);
    }
};

// For each tab the scripts come first, then the blocks that refer to them, then the window that
// refers to the blocks. The page hook is registered only after both windows exist.
CZKT09GroupMixScreens::CZKT09GroupMixScreens() : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    for (int tab = 0; tab < kp9_mix::kTabCount; ++tab) {
        m_data->WriteScripts(tab);
        m_data->WriteBlocks(tab);
        m_data->WriteWindow(tab);
    }
    SetZKT09PageLayout(EZKT09Page::kGroupMix, &GroupMixPage);
}

// Removes the page hook before SData is destroyed with m_data.
CZKT09GroupMixScreens::~CZKT09GroupMixScreens() { SetZKT09PageLayout(EZKT09Page::kGroupMix, nullptr); }

CUITabWindowMemorizer& CZKT09GroupMixScreens::Tabs() noexcept { return m_data->tabs; }

const CHMILayout* CZKT09GroupMixScreens::GetTab(int tab) const noexcept
{
    // Null for any tab outside 0-1.
    return tab >= 0 && tab < kp9_mix::kTabCount ? &m_data->windows[static_cast<std::size_t>(tab)] : nullptr;
}

// Passes -1 to OpenTab instead of a fixed tab index.
bool CZKT09GroupMixScreens::Open(CHMIWindow* opener) { return m_data->tabs.OpenTab(-1, opener); }
