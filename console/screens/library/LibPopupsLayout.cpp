// The library popups, written as their tables read: the shared frame,
// target box, caption and list pane once, then each popup with its list,
// its selection boxes and its soft keys.

#include "console/screens/library/LibPopups.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUICtrlVar.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/screens/library/CLCDFKeyLibList.h"
#include "console/screens/library/CLCDWinPopupChLib.h"
#include "console/screens/library/LibListLayout.h"
#include "console/screens/library/LibPopupKinds.h"

#include <span>
#include <type_traits>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;
using namespace lib_popup;
// Passed wherever a layout item takes a draw script of its own and these layouts give it none.
constexpr const SHMIDrawScript* kNoScript = nullptr;
constexpr std::int8_t kAll = 1;   // every button recalls its section
constexpr std::int8_t kClear = 0; // every button keeps its section
constexpr U8 kStoreOption = 1;
// Height shared by the NAME EDIT and LIBRARY STORE windows built by NameWindow.
constexpr std::int16_t kNameWindowHeight = 170;

// The list pane's sizes: 8 rows, or 9 in the channel popup.
struct SListSize {
    // Row count handed to the list control.
    U8 rows;
    // Height of the framed header behind the list; CLCDPanePrmBlkChLib blocks are given the same
    // height (222 at the channel popup, 202 at the EQ popup).
    S frameHeight;
    S barHeight;
    S listHeight;
};
// The ninth row adds 20 pixels to each height: 202 to 222, 170 to 190 and 165 to 185.
constexpr SListSize kListSize{8, 202, 170, 165};
constexpr SListSize kChListSize{9, 222, 190, 185};

// The manager found here goes straight into the list panes without a null check.
CLibManager* Manager(int id) { return CLibManager::Find(id); }

// Registers the layout's address with the HMI ref registry and returns the handle as the 32-bit
// argument of a soft-key callback, so the layout has to stay in place while the key exists.
std::int32_t StreamArgument(const CHMILayout& layout)
{
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(&layout));
}

// Same as StreamArgument, for a recall-bits word, so a key callback reaches the word through the
// handle.
std::int32_t WordArgument(std::uint32_t& word) { return static_cast<std::int32_t>(GetHMIRefRegistry().Add(&word)); }

// Turns everything added to the builder into the finished layout; each caller ends its build with
// a final End first.
void Build(CHMILayout& layout, CHMILayoutBuilder& b) { b.BuildInto(layout); }

// The scroll bar, the framed header and the list with its scroll memory; extra: the kind's own fields.
template <class TList, class... A>
void ListPane(CHMILayoutBuilder& b, const SListSize& size, CLibRecallFilter* filter, int library, EScrollMemory memory,
              A&&... extra)
{
    // The bar sits at x 293, just right of the 292-wide frame, and takes its length from the size.
    b.Add<CLCDPaneScrollBarVwF>(S{293}, S{32}, CLCDPaneScrollBar::kBarThickness, size.barHeight);
    b.Add<CLCDPaneScrollFrameTS>(S{0}, S{0}, S{292}, size.frameHeight, GetLibListLayouts().HeaderScript());
    // The list is inset at (5, 37) inside the frame; extra arguments follow the two zeros, as with
    // the COMP popup's second manager.
    b.Add<TList>(S{5}, S{37}, S{282}, size.listHeight, size.rows, filter, Manager(library), S{0}, S{0},
                 std::forward<A>(extra)...);
    // Added after the list it belongs to, linking it to the scroll memory kept for this popup
    // kind.
    b.Add<SetLibListScrollMemoryCmd>(&LibPopupScrollMemory(memory));
}

// The box of the selected channel with its caption, in a holder at (19, y).
void TargetBox(CHMILayoutBuilder& b, S y, const SHMIDrawScript* caption)
{
    // Children opens the holder so the box and caption nest in it; the End below closes it,
    // leaving the builder as it was.
    b.Add<CHMIPane>(S{19}, y).Children();
    b.Add<CLCDPanePrmBoxLibTargCh>(S{0}, S{0});
    // The caption is drawn 20 pixels above the box.
    b.Add<CHMIPaneScript>(S{2}, S{-20}, caption);
    b.End();
}

// Leaves the frame open for children; the caller's next End closes it, as at the End after the
// selection blocks in WriteChannel.
void Frame(CHMILayoutBuilder& b) { b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, kNoScript).Children(); }

// A docked popup of a plain window class and its title.
template <class TWindow>
void Window(CHMILayoutBuilder& b, S height, const char* title)
{
    b.Add<TWindow>(S{-1}, S{-1}, S{-1}, height, title, kNoScript);
}

// Binds a control to a single bit of the word; the bit number is narrowed to 8 bits, which covers
// the numbers used here (up to 16).
SHMICtrlRecord Bit(std::uint32_t* word, int bit)
{
    return {&CHMICtrlBitLong::Create,
            [word, bit](CHMILayoutBuilder& b) { CHMICtrlBitLong::WriteRecord(b, word, static_cast<U8>(bit)); }};
}

// One selection button: its place in the box, its label, the bit of the recall word it drives, and
// whether it uses the aux-only button class.
struct SSelButton {
    S x;
    S y;
    const char* label;
    int bit;
    bool auxOnly = false;
};

// Rows step by 20 pixels, with a gap after Pan (164) where WriteChannel puts the centre-bus block
// at y 182 before AUX/MTX Send at 204. The bit numbers follow no order of their own.
constexpr SSelButton kInputButtons[] = {
    {5, 24, "Phase", 3},  {5, 44, "ATT", 4},    {5, 64, "HPF", 5},           {5, 84, "Gate", 6},
    {5, 104, "Comp", 7},  {5, 124, "EQ", 8},    {5, 144, "Fader", 12},       {5, 164, "Pan", 13},
    {5, 204, "AUX/MTX Send", 10}, {5, 224, "Direct Out", 14}, {5, 244, "To MAIN", 11},
};
// LCR and To MAIN are the only entries with auxOnly set, so they alone get the aux-only button
// class.
constexpr SSelButton kOutputButtons[] = {
    {5, 24, "ATT", 4},       {5, 44, "EQ", 8},         {5, 64, "Fader", 12},   {5, 84, "Balance", 13},
    {5, 104, "LCR", 15, true}, {5, 124, "Limiter", 9}, {5, 144, "Delay", 16},  {5, 164, "To MAIN", 11, true},
};
// Bit of the two single LCR buttons WriteChannel builds; it matches the LCR entry of
// kOutputButtons.
constexpr int kLcrBit = 15;

// The change callback is attached only when one is given; the EQ box passes none.
void SelButton(CHMILayoutBuilder& b, const SSelButton& button, std::uint32_t* word, CHMIControl::ChangeCallback changed)
{
    if (button.auxOnly) {
        b.Add<CLCDCrsSelBtnBlueRevAuxOnly>(button.x, button.y, Bit(word, button.bit), button.label);
    } else {
        b.Add<CLCDCrsSelBtnBlueRev>(button.x, button.y, Bit(word, button.bit), button.label);
    }
    if (changed != nullptr) {
        b.Add<SetCtrlChangedCallbackCmd>(changed);
    }
}

void SelBox(CHMILayoutBuilder& b, S y, S height)
{
    // The box is 157 wide, the width of the CLCDPanePrmBlkChLib blocks that hold it.
    b.Add<CLCDPaneSelBtnBox>(S{0}, y, S{157}, height, "RECALL PARAM");
    b.Add<SetSelBtnCaptionPos>(S{23}, S{5});
}

// ALL and CLR share the box's right column at x 112, 24 pixels apart, carrying kAll and kClear.
void AllAndClear(CHMILayoutBuilder& b)
{
    b.Add<CLCDCrsSelBtnAllRev>(S{112}, S{22}, kAll, "ALL");
    b.Add<CLCDCrsSelBtnAllRev>(S{112}, S{46}, kClear, "CLR");
}

// The library keys, the kind's keys last (a key added last at a position shows).
void LibKeys(CHMILayoutBuilder& b, bool preview)
{
    // The preview flag picks the row-key set; only the patchbay popups pass false and get the
    // plain user keys.
    const CLibListLayouts& keys = GetLibListLayouts();
    b.Include(preview ? &keys.UserRowKeys() : &keys.UserKeys());
}

// Wraps a body layout built by the list layouts in a name-edit window of kNameWindowHeight; the
// body is included, not rebuilt.
void NameWindow(CHMILayout& layout, const char* title, const CHMILayout& body)
{
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupChLibNameEdit>(S{-1}, S{-1}, S{-1}, kNameWindowHeight, title, kNoScript).Include(&body).End();
    Build(layout, b);
}

// Draws the FX list header: column rules at 175, 219, 383 and 583 with NO., NAME, TYPE and STATUS
// between them, the grid line and the "Library for" caption; detail adds a rule at 547 and a RAM
// heading between TYPE and STATUS.
void FxHeaderSteps(CHMIDrawScriptBuilder& b, bool detail)
{
    b.LCDTextStyle().Colors(kLCDColorLine, kLCDColorInfoBack);
    for (const S x : {S{175}, S{219}, S{383}, S{583}}) b.VLine(x, 3, 18);
    b.Colors(kLCDColorText, kLCDColorInfoBack);
    b.TextAt(188, 6, "NO.").TextAt(284, 6, "NAME").TextAt(448, 6, "TYPE").TextAt(589, 6, "STATUS");
    b.Pen(kLCDColorGrid).VLine(3, 19, 259);
    for (const S x : {S{175}, S{219}, S{383}, S{547}, S{583}}) b.Plot(x, 19);
    b.HLine(3, 259, 174);
    b.Colors(kLCDColorText, kLCDColorDarkPaneBack).TextAt(53, 25, "Library for");
    if (detail) {
        b.Colors(kLCDColorLine, kLCDColorInfoBack)
            .VLine(547, 3, 18)
            .Pen(kLCDColorText)
            .TextAt(551, 6, "RAM")
            .Pen(kLCDColorGrid)
            .Plot(547, 19);
    }
    b.Pen(kLCDColorGrid).HLine(3, 79, 174);
    b.End();
}

// The FX-style view: a 12-row list from x 175, the first header rule, 471 wide, with no recall
// filter; a bar at 650 right of the 649-wide frame; and the target box at (27, 40).
template <class TList, class TTarget>
void UnitView(CHMILayoutBuilder& b, const SHMIDrawScript* header, int library, EScrollMemory memory)
{
    b.Add<CLCDPaneScrollBarVwF>(S{650}, S{18}, CLCDPaneScrollBar::kBarThickness, S{245});
    b.Add<CLCDPaneScrollFrameTSH>(S{0}, S{0}, S{649}, S{263}, header, U8{16}, U8{0});
    b.Add<TList>(S{175}, S{20}, S{471}, S{240}, U8{12}, static_cast<CLibRecallFilter*>(nullptr), Manager(library), S{0},
                 S{0});
    b.Add<SetLibListScrollMemoryCmd>(&LibPopupScrollMemory(memory));
    b.Add<TTarget>(S{27}, S{40}, S{127}, S{30});
}

} // namespace

// WriteChannel, WriteDynamics, WriteEq, WriteFx and WriteGeq read these scripts through Script(),
// so they are built here.
void CLibPopupScreens::WriteScripts()
{
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle().TextAt(0, 0, "Library for this CH").End();
        b.BuildInto(m_caption);
    }
    {
        CHMIDrawScriptBuilder b;
        FxHeaderSteps(b, false);
        b.BuildInto(m_fxHeader);
    }
    {
        CHMIDrawScriptBuilder b;
        FxHeaderSteps(b, true);
        b.BuildInto(m_fxDetailHeader);
    }
    {
        CHMIDrawScriptBuilder b;
        // Caption placed above the RAM access box of the detail FX view.
        b.LCDTextStyle().Colors(kLCDColorText, kLCDColorDarkPaneBack).TextAt(0, 0, "RAM Access Used").End();
        b.BuildInto(m_ramCaption);
    }
}

// The two windows are what the channel popup's NAME EDIT and STORE keys open through
// StreamArgument; m_extFxKeep holds one key, 5, that answers 1.
void CLibPopupScreens::WriteShared()
{
    NameWindow(m_chNameWindow, "NAME EDIT", GetLibListLayouts().NameBody());
    NameWindow(m_chStoreWindow, "LIBRARY STORE", GetLibListLayouts().StoreBody());
    CHMILayoutBuilder b;
    b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "DON'T\rDISABLE", &PbLibExtFxAnswer, 1).End();
    Build(m_extFxKeep, b);
}

// Builds the parts first (input and output lists, the two LCR buttons, the input and output
// selection boxes), then the popup, where each CLCDPanePrmBlkChLib gets an input-side and an
// output-side layout.
void CLibPopupScreens::WriteChannel()
{
    {
        CHMILayoutBuilder b;
        ListPane<CLCDCrsChLibList>(b, kChListSize, &ChLibRecallFilterCh(), lib::kLibCh, kScrollCh);
        b.End();
        Build(m_chList, b);
    }
    {
        CHMILayoutBuilder b;
        ListPane<CLCDCrsChLibList>(b, kChListSize, &ChLibRecallFilterOut(), lib::kLibOutCh, kScrollOutCh);
        b.End();
        Build(m_outChList, b);
    }
    // Two one-button layouts that differ only in label, both on kLcrBit of the input word; they
    // are handed as a pair to the centre-bus block below.
    for (const auto& [layout, label] : {std::pair{&m_lcrOn, "LCR"}, std::pair{&m_lcrOff, "----"}}) {
        CHMILayoutBuilder b;
        SelButton(b, {2, 2, label, kLcrBit}, &ChLibRecallBitsCh(), &ChLibInputButtonChanged);
        b.End();
        Build(*layout, b);
    }
    {
        CHMILayoutBuilder b;
        SelBox(b, S{0}, S{265});
        // Opens the box so the buttons nest in it; End().End() closes the box and ends the build.
        b.Children();
        for (const SSelButton& button : kInputButtons) {
            SelButton(b, button, &ChLibRecallBitsCh(), &ChLibInputButtonChanged);
        }
        // Fits the 20-pixel gap left in kInputButtons between Pan and AUX/MTX Send.
        b.Add<CLCDPanePrmBlkUseCenterBus>(S{3}, S{182}, S{104}, S{20}, &m_lcrOn, &m_lcrOff);
        AllAndClear(b);
        b.End().End();
        Build(m_chInputBox, b);
    }
    {
        CHMILayoutBuilder b;
        // The output box sits at y 80 and is 185 high; its list of buttons is shorter than the
        // input one.
        SelBox(b, S{80}, S{185});
        b.Children();
        for (const SSelButton& button : kOutputButtons) {
            SelButton(b, button, &ChLibRecallBitsOut(), &ChLibOutputButtonChanged);
        }
        AllAndClear(b);
        b.End().End();
        Build(m_chOutputBox, b);
    }
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupChLib>(S{-1}, S{-1}, S{-1}, kChPopupHeight, "CHANNEL LIBRARY", kNoScript, "AUX/MTX/MAIN LIBRARY");
    Frame(b);
    TargetBox(b, S{50}, m_caption.Script());
    // 312 wide holds the 292-wide list frame plus the bar at 293; 222 is kChListSize.frameHeight.
    b.Add<CLCDPanePrmBlkChLib>(S{191}, S{50}, S{312}, S{222}, &m_chList, &m_outChList);
    b.Add<CLCDPanePrmBlkChLib>(S{522}, S{4}, S{157}, S{265}, &m_chInputBox, &m_chOutputBox);
    b.End();
    // The library keys go in first so keys 2 and 4 added after them take those positions.
    LibKeys(b, true);
    b.Add<AddLCDFKeyCmdrCmd>(U8{2}, "NAME\rEDIT", &LibListNameEditFKeyCallback, StreamArgument(m_chNameWindow));
    b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(U8{4}, "STORE", &LibListStoreFKeyCallback, StreamArgument(m_chStoreWindow),
                                          kStoreOption);
    b.End();
    // Each popup is stored at the index of its ELibPopup value.
    Build(m_popups[static_cast<std::size_t>(ELibPopup::kChannel)], b);
}

// Gate, limiter and comp popups share one shape; only comp uses its own list class, which also
// gets the output comp manager.
void CLibPopupScreens::WriteDynamics()
{
    struct SDynPopup {
        ELibPopup popup;
        const char* title;
        int library;
        EScrollMemory memory;
    };
    for (const SDynPopup& p : {SDynPopup{ELibPopup::kGate, "GATE/EXP LIBRARY", lib::kLibGate, kScrollGate},
                               SDynPopup{ELibPopup::kLimiter, "LIMITER LIBRARY", lib::kLibLmt, kScrollLimiter},
                               SDynPopup{ELibPopup::kComp, "COMP LIBRARY", lib::kLibComp, kScrollComp}}) {
        CHMILayoutBuilder b;
        Window<CLCDWindowPopup2>(b, kPopupHeight, p.title);
        Frame(b);
        TargetBox(b, S{30}, m_caption.Script());
        // Unlike the channel and EQ popups, the list sits in a plain pane at (191, 30) rather than
        // a CLCDPanePrmBlkChLib.
        b.Add<CHMIPane>(S{191}, S{30}).Children();
        if (p.popup == ELibPopup::kComp) {
            ListPane<CLCDCrsCompLibList>(b, kListSize, nullptr, p.library, p.memory, Manager(lib::kLibOutComp));
        } else {
            ListPane<CLCDCrsChLibList>(b, kListSize, nullptr, p.library, p.memory);
        }
        // Closes the list holder and the frame, then the last End ends the build.
        b.End().End();
        LibKeys(b, true);
        b.End();
        Build(m_popups[static_cast<std::size_t>(p.popup)], b);
    }
}

// Like the channel popup but with one selection box: the second block gets a null output layout,
// and PREVIEW and RECALL both carry a handle to the EQ recall-bits word.
void CLibPopupScreens::WriteEq()
{
    {
        CHMILayoutBuilder b;
        ListPane<CLCDCrsChLibList>(b, kListSize, &EqLibRecallFilter(), lib::kLibEq, kScrollEq);
        b.End();
        Build(m_eqList, b);
    }
    {
        CHMILayoutBuilder b;
        ListPane<CLCDCrsChLibList>(b, kListSize, nullptr, lib::kLibOutEq, kScrollOutEq);
        b.End();
        Build(m_outEqList, b);
    }
    {
        CHMILayoutBuilder b;
        SelBox(b, S{0}, S{66});
        b.Children();
        // HPF and EQ drive bits 0 and 1 of the EQ word; no change callback is attached.
        SelButton(b, {5, 24, "HPF", 0}, &EqLibRecallBits(), nullptr);
        SelButton(b, {5, 44, "EQ", 1}, &EqLibRecallBits(), nullptr);
        b.End().End();
        Build(m_eqBox, b);
    }
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupChLib>(S{-1}, S{-1}, S{-1}, kPopupHeight, "4-BAND EQ LIBRARY", kNoScript, "8-BAND EQ LIBRARY");
    Frame(b);
    TargetBox(b, S{30}, m_caption.Script());
    // 202 is kListSize.frameHeight, matching the list pane inside.
    b.Add<CLCDPanePrmBlkChLib>(S{191}, S{30}, S{312}, S{202}, &m_eqList, &m_outEqList);
    b.Add<CLCDPanePrmBlkChLib>(S{522}, S{43}, S{157}, S{66}, &m_eqBox, static_cast<const CHMILayout*>(nullptr));
    b.End();
    LibKeys(b, true);
    b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(U8{1}, "PREVIEW", &LibListPreviewWithBitsFKeyCallback,
                                          WordArgument(EqLibRecallBits()), U8{CLCDFKeyLibList::kShowPreview});
    b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(U8{3}, "RECALL", &LibListRecallWithBitsFKeyCallback,
                                          WordArgument(EqLibRecallBits()), U8{0});
    b.Add<LatchFKeyCmdrCmd>();
    b.End();
    Build(m_popups[static_cast<std::size_t>(ELibPopup::kEq)], b);
}

// Patchbay popups have no target box and use the plain user keys (LibKeys with false).
void CLibPopupScreens::WritePatchbays()
{
    struct SPbPopup {
        ELibPopup popup;
        const char* title;
        int library;
        EScrollMemory memory;
    };
    for (const SPbPopup& p :
         {SPbPopup{ELibPopup::kInPb, "INPUT PATCHBAY LIBRARY", lib::kLibInPb, kScrollInPb},
          SPbPopup{ELibPopup::kOutPb, "OUTPUT PATCHBAY LIBRARY", lib::kLibOutPb, kScrollOutPb}}) {
        CHMILayoutBuilder b;
        Window<CLCDWindowPopup2>(b, kPopupHeight, p.title);
        Frame(b);
        b.Add<CHMIPane>(S{191}, S{30}).Children();
        if (p.popup == ELibPopup::kInPb) {
            ListPane<CLCDCrsInPbLibList>(b, kListSize, nullptr, p.library, p.memory);
        } else {
            ListPane<CLCDCrsOutPbLibList>(b, kListSize, nullptr, p.library, p.memory);
        }
        b.End().End();
        LibKeys(b, false);
        b.End();
        Build(m_popups[static_cast<std::size_t>(p.popup)], b);
    }
}

// Builds a normal and a detail view of the FX list; the list-type block holds both, and the DETAIL
// key on position 0 works on FxLibListDetail with the values 0 and 1.
void CLibPopupScreens::WriteFx()
{
    {
        CHMILayoutBuilder b;
        UnitView<CLCDCrsFxLibList, CLCDPaneFxLibTargetFxInfo>(b, m_fxHeader.Script(), lib::kLibFx, kScrollFx);
        b.End();
        Build(m_fxNormal, b);
    }
    {
        CHMILayoutBuilder b;
        UnitView<CLCDCrsFxLibListDetail, CLCDPaneFxLibTargetFxInfo>(b, m_fxDetailHeader.Script(), lib::kLibFx,
                                                                    kScrollFx);
        // The RAM box sits below the target box (27, 40, 30 high), with its caption 20 pixels
        // above at y 104.
        b.Add<CLCDPaneFxLibRamAcsInfo>(S{4}, S{124}, S{171}, S{126});
        b.Add<CHMIPaneScript>(S{26}, S{104}, m_ramCaption.Script());
        b.End();
        Build(m_fxDetail, b);
    }
    CHMILayoutBuilder b;
    Window<CLCDWinPopupFxLib>(b, kFxPopupHeight, "FX LIBRARY");
    Frame(b);
    b.Add<CLCDPanePrmBlkFxLibListType>(S{16}, S{7}, S{669}, S{263}, &m_fxNormal, &m_fxDetail);
    b.End();
    LibKeys(b, true);
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(U8{0}, std::type_identity<CUICtrlVar<char>>{}, "DETAIL",
                                          &FxLibListDetail(), std::int8_t{0}, std::int8_t{1});
    b.End();
    Build(m_popups[static_cast<std::size_t>(ELibPopup::kFx)], b);
}

void CLibPopupScreens::WriteGeq()
{
    CHMILayoutBuilder b;
    // The GEQ popup carries the FX popup's title.
    Window<CLCDWinPopupGeqLib>(b, kFxPopupHeight, "FX LIBRARY");
    Frame(b);
    // A plain pane at (16, 7), where the FX popup puts its list-type block, holds the single
    // normal-header view.
    b.Add<CHMIPane>(S{16}, S{7}).Children();
    UnitView<CLCDCrsGeqLibList, CLCDPaneFxLibTargetGeqInfo>(b, m_fxHeader.Script(), lib::kLibGeq, kScrollGeq);
    b.End().End();
    LibKeys(b, true);
    b.End();
    Build(m_popups[static_cast<std::size_t>(ELibPopup::kGeq)], b);
}
