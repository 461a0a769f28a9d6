// RECALL PARAMETER EDIT, its DETAIL tabs and GLOBAL SCOPE, written as their tables read.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CTargetCh.h"
#include "console/screens/scene/SceneControls.h"
#include "console/screens/scene/SceneNameEdit.h"
#include "console/screens/scene/SceneRecallPrmEdit.h"
#include "console/screens/scene/SceneScreens.h"
#include "console/surface/CUICtrlPrm.h"

#include <array>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;
// A null draw script, for windows and frames that draw no script of their own.
constexpr const SHMIDrawScript* kNoScript = nullptr;
// The values the ALL and CLR buttons write: 1 and 0.
constexpr std::int8_t kAll = 1;
constexpr std::int8_t kClear = 0;
// A function-local static, so the pointer passed to WriteSize stays valid for as long as the
// layout is used.
const CUIValueFormatterDecimal& FadeTimeFormatter()
{
    static const CUIValueFormatterDecimal formatter(4, 1, "sec");
    return formatter;
}

// Puts the element in bits 8-15 and the parameter in the low byte under a fixed high part:
// parameter 0x17 with element 3 gives 0x17000317. Every element used here is below 32.
constexpr std::uint32_t SysAddress(int parameter, int element)
{
    return 0x17000000u | static_cast<std::uint32_t>(element) << 8 | static_cast<std::uint32_t>(parameter);
}

// The lambda captures the packed address by value, so the record can be written after this call
// returns.
SHMICtrlRecord SysElement(int parameter, int element)
{
    const std::uint32_t address = SysAddress(parameter, element);
    return {&CUICtrlPrmSys::Create, [address](CHMILayoutBuilder& b) { CUICtrlPrmSys::WriteRecord(b, address); }};
}

// Everything is captured by value. bytes is the run's start, bit the index inside it and count the
// run length. kind and channel become the two bytes that CUICtrlVarRecallFltCh reads after the bit
// map.
SHMICtrlRecord ChannelBit(std::uint8_t* bytes, int bit, int count, int kind, int channel)
{
    return {&CUICtrlVarRecallFltCh::Create, [=](CHMILayoutBuilder& b) {
                CUICtrlVarRecallFltCh::WriteRecord(b, bytes, bit, count, static_cast<std::int8_t>(kind),
                                                   static_cast<std::int8_t>(channel));
            }};
}

void Frame(CHMILayoutBuilder& b) { b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, kNoScript); }

// Both buttons sit at y 3 at the given x, and each is followed at once by its own guard.
void AllAndClear(CHMILayoutBuilder& b, S allX, S clearX)
{
    b.Add<CLCDCrsSelBtnAllRev>(allX, S{3}, kAll, "ALL");
    scene::GuardWithStoreRight(b);
    b.Add<CLCDCrsSelBtnAllRev>(clearX, S{3}, kClear, "CLR");
    scene::GuardWithStoreRight(b);
}

// The guard is added directly after its button, the same pairing AllAndClear writes by hand.
template <class TButton, class... A>
void Guarded(CHMILayoutBuilder& b, A&&... fields)
{
    b.Add<TButton>(std::forward<A>(fields)...);
    scene::GuardWithStoreRight(b);
}

// The tab keys: each tab's own key is its current-tab key.
void TabKeys(CHMILayoutBuilder& b, std::span<const char* const> labels, int current, CHMIFKeyCmdr::Callback open)
{
    // Tab i gets soft key i. The current tab's key takes no callback, and the others call open
    // with their index, so DetailTabFKey receives 0-3. CLOSE is fixed at key 7, so the labels must
    // stay at seven or fewer.
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        const auto position = static_cast<U8>(i);
        if (i == current) {
            b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(position, labels[static_cast<std::size_t>(i)]);
        } else {
            b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(position, labels[static_cast<std::size_t>(i)], open, i);
        }
    }
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
}

// One label per DETAIL tab, in the order of tab indices 0-3 that kDetailTab maps CH, BUS, FX and
// GRP to.
constexpr std::array<const char*, scene::kDetailTabs> kDetailLabels{"CH 1-32", "AUX/MTX\rMAIN", "FX/GEQ\rEXT FX",
                                                                      "DCA/Mute\rGROUP"};
constexpr std::array<const char*, scene::kScopeTabs> kScopeLabels{"CH 1-32", "AUX/MTX\rMAIN", "OTHER"};

// A PARAMETER SCOPE button: its position in the box, the element of the scope parameter it edits,
// and its caption.
struct SScopeButton {
    S x;
    S y;
    int element;
    const char* label;
};

// Two rows at y 42 and 62 with buttons 80 pixels apart, elements 0-13 in reading order.
constexpr std::array<SScopeButton, 14> kInputScope{{
    {5, 42, 0, "Preamp"}, {85, 42, 1, "Phase"}, {165, 42, 2, "ATT"},  {245, 42, 3, "HPF"},
    {325, 42, 4, "Gate"}, {405, 42, 5, "Comp"}, {485, 42, 6, "EQ"},   {5, 62, 7, "Fader"},
    {85, 62, 8, "Pan"},   {165, 62, 9, "LCR"},  {245, 62, 10, "Send"}, {325, 62, 11, "Direct"},
    {405, 62, 12, "Mute"}, {485, 62, 13, "To MAIN"},
}};
// The same pattern with 100-pixel spacing, elements 0-9.
constexpr std::array<SScopeButton, 10> kOutputScope{{
    {45, 42, 0, "ATT"},      {145, 42, 1, "EQ"},    {245, 42, 2, "Fader"},    {345, 42, 3, "Balance"},
    {445, 42, 4, "LCR"},     {45, 62, 5, "Limiter"}, {145, 62, 6, "Delay"},   {245, 62, 7, "MTX Send"},
    {345, 62, 8, "Mute"},    {445, 62, 9, "To MAIN"},
}};
// The scope parameters of tabs 0 and 1, passed to SysAddress.
constexpr int kInputScopePrm = 0x17;
constexpr int kOutputScopePrm = 0x18;

// The child pane at 43,10 holds the box. The two End calls close the box and then that pane.
void ParameterScopeBox(CHMILayoutBuilder& b, int parameter, std::span<const SScopeButton> buttons)
{
    b.Add<CHMIPane>(S{43}, S{10}).Children();
    scene::CaptionedBox(b, S{0}, S{0}, S{616}, S{83}, "PARAMETER SCOPE", S{246}, S{5});
    for (const SScopeButton& button : buttons) {
        Guarded<CLCDCrsSelBtnBlueRev>(b, button.x, button.y, SysElement(parameter, button.element), button.label);
    }
    AllAndClear(b, S{521}, S{571});
    b.End().End();
}

// A column of channel buttons over consecutive elements of a system parameter.
void ScopeChannels(CHMILayoutBuilder& b, S x, S y, int parameter, int kind, int count, int firstElement = 0)
{
    // Rows are 20 pixels apart, and element and channel index move together. On tab 0, column 2
    // starts at element 16, so its rows are channels 16-23.
    for (int j = 0; j < count; ++j) {
        Guarded<CLCDCrsSelBtnChNameBoxRev>(b, x, static_cast<S>(y + 20 * j), SysElement(parameter, firstElement + j),
                                           nullptr, static_cast<std::int8_t>(kind),
                                           static_cast<std::int8_t>(firstElement + j));
    }
}

// The number-and-name frame: outline and divider.
void WriteNumberFrameScript(CHMIDrawScriptData& numberFrame)
{
    // The divider at x 43 matches the x at which WriteRecallPrmWindow places the scene name,
    // leaving the number to its left.
    CHMIDrawScriptBuilder b;
    b.FrameIn(kLCDColorLine, SRect16{2, 2, 210, 24}).Back(kLCDColorInfoBack).Erase(SRect16{3, 3, 209, 23});
    b.VLineIn(kLCDColorLine, 43, 3, 23).End();
    b.BuildInto(numberFrame);
}

// The categories frame: grid, title and category labels.
void WriteCategoriesFrameScript(CHMIDrawScriptData& categoriesFrame)
{
    CHMIDrawScriptBuilder b;
    // The grid has a 76-pixel pitch. Column i spans 4+76i to 76+76i, its label is centred at
    // 40+76i and its button sits at 32+76i, so nine columns end at 684 inside the 686-wide frame.
    b.Colors(kLCDColorLine, kLCDColorInfoBack).Frame(SRect16{2, 2, 686, 120}).Erase(SRect16{3, 3, 685, 119});
    // Horizontal rules run under the title, under the labels and under the buttons.
    for (const S y : {S{29}, S{67}, S{93}}) b.FillIn(kLCDColorLine, SRect16{3, y, 685, static_cast<S>(y + 3)});
    // These dividers stop at the button row (y 93). Those at 229 and 533 run on to 119 and split
    // the bottom row into the three boxes filled below.
    for (const S x : {S{77}, S{153}, S{305}, S{381}, S{457}, S{609}})
        b.FillIn(kLCDColorLine, SRect16{x, 31, static_cast<S>(x + 2), 93});
    for (const S x : {S{229}, S{533}}) b.FillIn(kLCDColorLine, SRect16{x, 31, static_cast<S>(x + 2), 119});
    // A box behind each category's button, one per table row.
    for (int i = 0; i < scene::kCategoryCount; ++i)
        b.FillIn(kLCDColorLine, SRect16{static_cast<S>(4 + 76 * i), 70, static_cast<S>(76 + 76 * i), 92});
    b.FillIn(kLCDColorLine, SRect16{4, 96, 228, 118}).FillIn(kLCDColorLine, SRect16{232, 96, 532, 118});
    b.FillIn(kLCDColorLine, SRect16{536, 96, 684, 118});
    b.LCDTextStyle().Colors(kLCDColorText, kLCDColorInfoBack).TextAt(269, 11, "RECALL").TextAt(326, 11, "PARAMETERS");
    for (int i = 0; i < scene::kCategoryCount; ++i) {
        const scene::SSceneCategory& row = scene::SceneCategories()[static_cast<std::size_t>(i)];
        const auto x = static_cast<S>(40 + 76 * i);
        // Single-line rows are centred at y 44 and two-line rows at 36 and 52: PREAMP alone, INPUT
        // over PATCH.
        if (row.label2 == nullptr) {
            b.TextFlags(x, 44, row.label1, kDrawTextCentred);
        } else {
            b.TextFlags(x, 36, row.label1, kDrawTextCentred).TextFlags(x, 52, row.label2, kDrawTextCentred);
        }
    }
    // F4 is soft key position 3, where WriteRecallPrmSoftKeys puts DETAIL.
    b.Back(kLCDColorDarkPaneBack).TextAt(250, 102, "Press [F4 (DETAIL)] for Detail Settings.").End();
    b.BuildInto(categoriesFrame);
}

// The window, its frame, the edit buffer and the scene's number and name.
void WriteRecallPrmWindow(CHMILayoutBuilder& b, scene::SRecallPrmBuffer& buffer, const CHMIDrawScriptData& numberFrame)
{
    // The CLCDPaneSceneRecallPrm added below builds the server over this buffer and loads the
    // cursor scene when it is created.
    b.Add<CLCDWinPopupTargetScene>(S{-1}, S{-1}, S{-1}, S{268}, "RECALL PARAMETER EDIT", kNoScript).Children();
    Frame(b);
    b.Add<CLCDPaneSceneRecallPrm>(S{0}, S{0}, &buffer);
    // The number frame draws the script from WriteNumberFrameScript, and the number and name are
    // its children.
    b.Add<CLCDPaneFrameBlueS>(S{8}, S{29}, S{212}, S{26}, numberFrame.Script()).Children();
    b.Add<CLCDPaneCurSceneNumber>(S{10}, S{8}, kLCDColorInfoBack).Children();
    b.Add<CLCDPaneCurSceneName>(S{43}, S{0});
    b.End().End();
}

// The nine category buttons.
void WriteCategoryButtons(CHMILayoutBuilder& b, scene::SRecallPrmBuffer& buffer,
                          const CHMIDrawScriptData& categoriesFrame, std::array<CHMILayout, scene::kDetailTabs>& detail)
{
    // The categories with channel bits open their detail tab.
    constexpr std::array<int, scene::kCategoryCount> kDetailTab{-1, -1, -1, 0, 1, 2, 3, -1, -1};
    b.Add<CLCDPaneFrameBlueS>(S{7}, S{84}, S{688}, S{122}, categoriesFrame.Script()).Children();
    // Each button edits its category's state byte within 0-2 and has no caption, since the frame
    // script draws the labels. Rows 3-6 get the detail layouts of tabs 0-3. The other rows get
    // none, so their buttons never open DETAIL.
    for (int i = 0; i < scene::kCategoryCount; ++i) {
        const int tab = kDetailTab[static_cast<std::size_t>(i)];
        Guarded<CLCDCrsSceneRecallPrmBtn>(b, static_cast<S>(32 + 76 * i), S{73},
                                          CUICtrlVarInt<std::uint8_t>::Record(&buffer.states[static_cast<std::size_t>(i)], 0, 2),
                                          nullptr, tab >= 0 ? &detail[static_cast<std::size_t>(tab)] : nullptr);
    }
    b.End();
}

// FADE: USE FADE, the fade time and PAN.
void WriteFadeBox(CHMILayoutBuilder& b, std::uint8_t* info)
{
    scene::CaptionedBox(b, S{339}, S{10}, S{164}, S{65}, "FADE", S{67}, S{15});
    // Bit 0 of byte 0 is kInfoFade and bit 6 is kInfoPan. Together with kInfoKP9 below, these are
    // among the bits MergeRecallPrm takes from the buffer.
    Guarded<CLCDCrsSelBtnBlue>(b, S{5}, S{22}, BitRecord(info, 0, 8), "USE FADE");
    b.Add<CLCDCrsValueBoxSqr>(S{97}, S{22}, &CUICtrlVarInt<std::uint16_t>::Create);
    // The fade time is edited in place in the buffer through RecallPrmFadeTime, within 0-1000.
    CUICtrlVarInt<std::uint16_t>::WriteRecord(b, scene::RecallPrmFadeTime(), 0, 1000);
    CLCDPaneValueBoxSqr::WriteSize(b, S{61}, S{18}, &FadeTimeFormatter());
    scene::GuardWithStoreRight(b);
    Guarded<CLCDCrsSelBtnBlue>(b, S{5}, S{42}, BitRecord(info, 6, 8), "PAN");
    b.End();
}

// KP-9 MEMORY: RECALL from, the memory number and the icon.
void WriteKp9MemoryBox(CHMILayoutBuilder& b, std::uint8_t* info, const CHMIDrawScriptData& kp9IconScript)
{
    scene::CaptionedBox(b, S{517}, S{10}, S{177}, S{65}, "KP-9 MEMORY", S{67}, S{15});
    Guarded<CLCDCrsSelBtnBlue>(b, S{15}, S{42}, BitRecord(info, 2, 8), "RECALL from");
    b.Add<CLCDCrsValueBoxSqr>(S{129}, S{42}, &CUICtrlVarInt<std::uint8_t>::Create);
    // The KP-9 memory number is info byte 1, within 0-16, and bit 2 of byte 0 above is kInfoKP9.
    CUICtrlVarInt<std::uint8_t>::WriteRecord(b, info + scene::kInfoKP9Memory, 0, 16);
    CLCDPaneValueBoxSqr::WriteSize(b, S{43}, S{18}, &KP9MemoryFormatter());
    scene::GuardWithStoreRight(b);
    b.Add<CHMIPaneScript>(S{10}, S{7}, kp9IconScript.Script());
    b.End();
}

void WriteRecallPrmSoftKeys(CHMILayoutBuilder& b, std::uint8_t* info)
{
    // Positions are 0-based: RECALL FILTER is F1, DETAIL F4, CANCEL F7 and OK F8. The filter
    // control is given the buffer's info.
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(U8{0}, std::type_identity<CUICtrlScnRecallFltSw>{}, "RECALL\rFILTER",
                                          info);
    b.Add<AddLCDFKeyCmdrCmd>(U8{3}, "DETAIL", &scene::RecallPrmDetailFKey, 0);
    b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "CANCEL", &CloseWindowFKeyCallback, 0);
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "OK", &scene::RecallPrmOKFKey, 0);
    b.Add<LatchFKeyCmdrCmd>();
}

// A column of RECALL CHANNELS, and its rows 20 pixels apart.
void DetailColumn(CHMILayoutBuilder& d, S x) { d.Add<CHMIPane>(x, S{42}).Children(); }

// Row j's y offset inside its column is 20 pixels per row.
S DetailRow(int j) { return static_cast<S>(20 * j); }

// CH 1-32 in four columns.
void WriteChannelColumns(CHMILayoutBuilder& d, std::uint8_t* info)
{
    for (int c = 0; c < 4; ++c) {
        DetailColumn(d, static_cast<S>(24 + 170 * c));
        for (int j = 0; j < 8; ++j) {
            // Channel n is bit n of the 32-bit run at info byte 6. For example, n = 21 (column 2,
            // row 5) is bit 5 of byte 8.
            const int n = 8 * c + j;
            Guarded<CLCDCrsSelBtnNumNameBoxRev>(d, S{0}, DetailRow(j), ChannelBit(info + 6, n, 32, CTargetCh::kCh, n),
                                                nullptr, std::int8_t{CTargetCh::kCh}, static_cast<std::int8_t>(n));
        }
        d.End();
    }
}

// AUX 1-8; MTX 1-4, MAIN L/R and MAIN C.
void WriteBusColumns(CHMILayoutBuilder& d, std::uint8_t* info)
{
    DetailColumn(d, S{194});
    for (int j = 0; j < 8; ++j) {
        // AUX 1-8 are the eight bits of byte 11.
        Guarded<CLCDCrsSelBtnTypGrpChNameBoxRev>(d, S{0}, DetailRow(j), ChannelBit(info + 11, j, 8, CTargetCh::kAux, j),
                                                 nullptr, std::int8_t{CTargetCh::kAux}, static_cast<std::int8_t>(j));
    }
    d.End();
    DetailColumn(d, S{364});
    // MTX 1-4 take rows 0-3 from byte 12, and row 4 stays empty.
    for (int j = 0; j < 4; ++j) {
        Guarded<CLCDCrsSelBtnTypGrpChNameBoxRev>(d, S{0}, DetailRow(j), ChannelBit(info + 12, j, 4, CTargetCh::kMtx, j),
                                                 nullptr, std::int8_t{CTargetCh::kMtx}, static_cast<std::int8_t>(j));
    }
    // MAIN L and R are bits 0 and 1 of the 3-bit run at byte 10, in rows 5 and 6. Both are built
    // with kMain, so each is read at bit 0 and writes both bits.
    for (int j = 0; j < 2; ++j) {
        Guarded<CLCDCrsSelBtnTypGrpChNameBoxRev>(d, S{0}, DetailRow(5 + j),
                                                 ChannelBit(info + 10, j, 3, CTargetCh::kMain, j),
                                                 nullptr, std::int8_t{CTargetCh::kMain}, static_cast<std::int8_t>(j));
    }
    // MAIN C is bit 2 of the same run, in row 7, and is built as a separate control.
    Guarded<CLCDCrsSelBtnTypGrpChNameBoxRev>(d, S{0}, DetailRow(7), ChannelBit(info + 10, 2, 3, CTargetCh::kMainC, 0),
                                             nullptr, std::int8_t{CTargetCh::kMainC}, std::int8_t{0});
    d.End();
}

// FX, GEQ and EXT FX 1-4.
void WriteFxColumns(CHMILayoutBuilder& d, std::uint8_t* info)
{
    constexpr std::array<std::array<const char*, 4>, 3> kLabels{{{"FX1", "FX2", "FX3", "FX4"},
                                                                 {"GEQ1", "GEQ2", "GEQ3", "GEQ4"},
                                                                 {"EXT FX1", "EXT FX2", "EXT FX3", "EXT FX4"}}};
    // FX, GEQ and EXT FX are bytes 15, 16 and 17, four bits each. They use plain bit records
    // rather than channel bits, in columns 120 pixels apart.
    for (int c = 0; c < 3; ++c) {
        DetailColumn(d, static_cast<S>(194 + 120 * c));
        for (int j = 0; j < 4; ++j) {
            Guarded<CLCDCrsSelBtnBlueRev>(d, S{0}, DetailRow(j), BitRecord(info + 15 + c, j, 4),
                                          kLabels[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)]);
        }
        d.End();
    }
}

// DCA and MUTE groups 1-4.
void WriteGroupColumns(CHMILayoutBuilder& d, std::uint8_t* info)
{
    // DCA is byte 14 at x 194 and MUTE is byte 13 at x 364, the same bytes as the GRP runs in the
    // category table.
    for (const auto& [x, byte, kind] : {std::tuple<S, int, int>{194, 14, CTargetCh::kDca},
                                        std::tuple<S, int, int>{364, 13, CTargetCh::kMute}}) {
        DetailColumn(d, x);
        for (int j = 0; j < 4; ++j) {
            Guarded<CLCDCrsSelBtnTypGrpChNameBoxRev>(d, S{0}, DetailRow(j), ChannelBit(info + byte, j, 4, kind, j),
                                                     nullptr, static_cast<std::int8_t>(kind),
                                                     static_cast<std::int8_t>(j));
        }
        d.End();
    }
}

// One tab of RECALL PARAMETER DETAIL.
void WriteDetailTab(CHMILayout& layout, int tab, std::uint8_t* info, CUITabWindowMemorizer& detailTabs)
{
    CHMILayoutBuilder d;
    d.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{296}, "RECALL PARAMETER DETAIL", kNoScript);
    d.Add<SetMemorizerIndexCmd>(static_cast<CHMIMemorizer*>(&detailTabs), static_cast<U8>(tab));
    d.Children();
    Frame(d);
    scene::CaptionedBox(d, S{8}, S{30}, S{685}, S{204}, "RECALL CHANNELS", S{282}, S{5});
    // Tabs 0-2 have their own writers. Tab 3, and any other index, falls to the groups.
    switch (tab) {
    case 0: WriteChannelColumns(d, info); break;
    case 1: WriteBusColumns(d, info); break;
    case 2: WriteFxColumns(d, info); break;
    default: WriteGroupColumns(d, info); break;
    }
    AllAndClear(d, S{590}, S{640});
    d.End();
    // The tab indicator is given tab+1, so tab 0 draws at 1.
    d.Add<CLCDPaneTabCurLineG>(static_cast<S>(tab + 1), S{0});
    TabKeys(d, kDetailLabels, tab, &scene::DetailTabFKey);
    d.End().End();
    d.BuildInto(layout);
}

} // namespace

// ---- RECALL PARAMETER EDIT ---------------------------------------------------------------------

void CSceneScreens::WriteRecallPrmLayouts()
{
    // info points into the static buffer, so every record below can keep that pointer.
    scene::SRecallPrmBuffer& buffer = scene::RecallPrmBuffer();
    std::uint8_t* info = buffer.info.data();
    // The scripts are written into members first, since panes below are given their Script()
    // pointers.
    WriteNumberFrameScript(m_numberFrame);
    WriteCategoriesFrameScript(m_categoriesFrame);

    CHMILayoutBuilder b;
    WriteRecallPrmWindow(b, buffer, m_numberFrame);
    // m_detail is only referred to here and is built below. The buttons need the entries'
    // addresses, not their contents.
    WriteCategoryButtons(b, buffer, m_categoriesFrame, m_detail);
    WriteFadeBox(b, info);
    WriteKp9MemoryBox(b, info, m_kp9IconScript);
    WriteRecallPrmSoftKeys(b, info);
    b.End().End();
    b.BuildInto(m_recallPrm);

    // ---- DETAIL: one stream per tab
    for (int tab = 0; tab < scene::kDetailTabs; ++tab) {
        // Each tab builds into its own m_detail entry, the one its category button holds.
        WriteDetailTab(m_detail[static_cast<std::size_t>(tab)], tab, info, m_detailTabs);
    }
}

// ---- GLOBAL SCOPE ----------------------------------------------------------------------------

void CSceneScreens::WriteGlobalScopeLayouts()
{
    // Each tab gets its own window record, its own focus memory slot and its own memorizer index.
    for (int tab = 0; tab < scene::kScopeTabs; ++tab) {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{370}, "GLOBAL SCOPE", kNoScript);
        b.Add<SetWindowFocusMemoryCmd>(&m_scopeFocus[static_cast<std::size_t>(tab)]);
        b.Add<SetMemorizerIndexCmd>(static_cast<CHMIMemorizer*>(&m_scopeTabs), static_cast<U8>(tab));
        b.Children();
        Frame(b);
        b.Add<CLCDPaneTabCurLineG>(static_cast<S>(tab + 1), S{0});
        // Tabs 0 and 1 share the PARAMETER SCOPE plus CHANNEL SCOPE shape. Tab 2 holds the groups
        // and the other items.
        if (tab < 2) {
            ParameterScopeBox(b, tab == 0 ? kInputScopePrm : kOutputScopePrm,
                              tab == 0 ? std::span<const SScopeButton>(kInputScope)
                                       : std::span<const SScopeButton>(kOutputScope));
            scene::CaptionedBox(b, S{43}, S{103}, S{616}, S{204}, "CHANNEL SCOPE", S{254}, S{5});
            if (tab == 0) {
                for (int c = 0; c < 4; ++c) {
                    // CH 1-32 form four columns 160 pixels apart, each column eight elements of
                    // parameter 0x0B starting at 8c.
                    ScopeChannels(b, static_cast<S>(5 + 160 * c), S{42}, 0x0B, CTargetCh::kCh, 8, 8 * c);
                }
            } else {
                // AUX, MTX, MAIN and MAIN C each have their own parameter, so every column starts
                // at element 0. MAIN starts at y 142 and MAIN C at 182, below the four MTX rows at
                // 42-102.
                ScopeChannels(b, S{145}, S{42}, 0x0E, CTargetCh::kAux, 8);
                ScopeChannels(b, S{345}, S{42}, 0x0F, CTargetCh::kMtx, 4);
                ScopeChannels(b, S{345}, S{142}, 0x0C, CTargetCh::kMain, 2);
                ScopeChannels(b, S{345}, S{182}, 0x0D, CTargetCh::kMainC, 1);
            }
            AllAndClear(b, S{521}, S{571});
            // Closes the CHANNEL SCOPE box.
            b.End();
        } else {
            scene::CaptionedBox(b, S{45}, S{96}, S{337}, S{123}, "DCA/MUTE GROUP", S{109}, S{5});
            ScopeChannels(b, S{5}, S{42}, 0x11, CTargetCh::kDca, 4);
            ScopeChannels(b, S{205}, S{42}, 0x10, CTargetCh::kMute, 4);
            AllAndClear(b, S{236}, S{286});
            b.End();
            scene::CaptionedBox(b, S{466}, S{96}, S{177}, S{142}, "OTHER", S{22}, S{5});
            constexpr std::array<const char*, 5> kOther{"FX1-4", "GEQ1-4", "EXT FX1-4", "IN PATCH", "OUT PATCH"};
            // Five single buttons, each on element 0 of parameters 0x12 to 0x16 in order.
            for (int j = 0; j < 5; ++j) {
                Guarded<CLCDCrsSelBtnBlueRev>(b, S{5}, static_cast<S>(42 + 20 * j), SysElement(0x12 + j, 0),
                                              kOther[static_cast<std::size_t>(j)]);
            }
            AllAndClear(b, S{82}, S{132});
            b.End();
        }
        // The tab keys are added after the tab's content, on every tab.
        TabKeys(b, kScopeLabels, tab, &scene::GlobalScopeTabFKey);
        b.End().End();
        b.BuildInto(m_scope[static_cast<std::size_t>(tab)]);
    }
}
