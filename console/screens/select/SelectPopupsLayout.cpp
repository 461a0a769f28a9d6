// The select popups' pages, written as their tables read: one builder for
// the seven source pages fed by the page, popup and radio tables, and the
// destination page with its 32 channel radios.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/params/CPrmListenerVarBitMap.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/screens/select/CLCDPaneSelSrc.h"
#include "console/screens/select/CLCDWinPopupSelSrc.h"
#include "console/screens/select/CLCDWindowPopupFxDst.h"
#include "console/screens/select/SelectPopups.h"

#include <span>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;
// Frame panes of both popups get no draw script of their own.
constexpr const SHMIDrawScript* kNoScript = nullptr;
// Shared by every source page and the destination window.
constexpr S kPopupHeight = 374;

// What a page's radio box holds.
enum class ERadioSet { kChannels, kBus, kBusWithNone, kAuxOutputs };

// One tab of a source popup: caption goes to the radio box, tabLabel to both tab keys, radios
// picks the set in SourceRadios.
struct SSrcPage {
    const char* caption;
    const char* tabLabel;
    ERadioSet radios;
};

// value is the radio's own value; kind and index pick the channel whose name box it shows.
struct SBusRadio {
    S x;
    S y;
    std::int8_t value;
    std::int8_t kind;
    std::int8_t index;
};

// Eight AUX radios in the x 145 column, then four MTX, two MAIN and a MAIN C in the x 345 column.
// The MAIN radios skip y 132, and values are not contiguous.
constexpr std::array<SBusRadio, 15> kBusRadios{{
    {145, 52, 34, CTargetCh::kAux, 0},  {145, 72, 35, CTargetCh::kAux, 1},  {145, 92, 36, CTargetCh::kAux, 2},
    {145, 112, 37, CTargetCh::kAux, 3}, {145, 132, 38, CTargetCh::kAux, 4}, {145, 152, 39, CTargetCh::kAux, 5},
    {145, 172, 40, CTargetCh::kAux, 6}, {145, 192, 41, CTargetCh::kAux, 7}, {345, 52, 50, CTargetCh::kMtx, 0},
    {345, 72, 51, CTargetCh::kMtx, 1},  {345, 92, 52, CTargetCh::kMtx, 2},  {345, 112, 53, CTargetCh::kMtx, 3},
    {345, 152, 32, CTargetCh::kMain, 0}, {345, 172, 33, CTargetCh::kMain, 1}, {345, 192, 55, CTargetCh::kMainC, 0},
}};

// NONE sits above the first channel column on channel pages and above the AUX column on bus pages.
constexpr SPoint16 kChannelNone{5, 32};
constexpr SPoint16 kBusNone{145, 32};

// A channel of the four columns of eight: CH 1-32 and the destination radios.
[[nodiscard]] constexpr SPoint16 ChannelRadioAt(int k)
{
    // Four columns of eight. Example: k 10 is column 1, row 2, giving (165, 92); k 31 gives (485,
    // 192).
    return {static_cast<S>(5 + 160 * (k / 8)), static_cast<S>(52 + 20 * (k % 8))};
}
// A third column at x 245. Example: i 7 gives (245, 192).
[[nodiscard]] constexpr SPoint16 AuxOutputRadioAt(int i) { return {245, static_cast<S>(52 + 20 * i)}; }

[[nodiscard]] std::int32_t RefArgument(const CHMILayout* layout)
{
    // The tab key's argument is the registry's key for the page layout, not the pointer itself.
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(layout));
}

// The box and the pane that hold a page's radios, opened for its children.
void RadioBox(CHMILayoutBuilder& b, const char* caption)
{
    // Two child levels are left open, for the pane and the box, so a caller's Ends after the
    // radios must close them.
    b.Add<CHMIPane>(S{0}, S{90}).Children();
    b.Add<CLCDPaneSelBtnBox>(S{43}, S{8}, S{616}, S{214}, caption);
    b.Add<SetSelBtnCaptionPos>(S{215}, S{5});
    b.Children();
}

} // namespace

// One source popup. table is indexed by every page index, so it needs at least pages.size()
// entries.
struct CSelectPopups::SSrcPopup {
    HMIElementFn window;
    const char* title;
    HMIElementFn box;
    HMIElementFn diagram;
    SHMICtrlRecord control;
    CHMICtrlLock* lock;
    CHMIFKeyCmdr::Callback selectNone;
    CHMIMemorizer* memorizer;
    std::span<CHMILayout> pages;
    std::span<const SSrcPage> table;
    CHMILayout* header;
    CHMILayout* keyRow;
};

namespace {

constexpr std::array<SSrcPage, 3> kFxPages{{
    {"Select Channel for FX INSERT", "CH 1-32\rINSERT", ERadioSet::kChannels},
    {"Select Channel for FX INSERT", "BUS\rINSERT", ERadioSet::kBus},
    {"Select SOURCE for FX Input", "AUX\rOUT", ERadioSet::kAuxOutputs},
}};
constexpr std::array<SSrcPage, 2> kGeqPages{{
    {"Select Channel for GEQ INSERT", "CH 1-32\rINSERT", ERadioSet::kChannels},
    {"Select Channel for GEQ INSERT", "BUS\rINSERT", ERadioSet::kBusWithNone},
}};
constexpr std::array<SSrcPage, 2> kExtInsPages{{
    {"Select Channel for EXT FX INSERT", "CH 1-32\rINSERT", ERadioSet::kChannels},
    {"Select Channel for EXT FX INSERT", "BUS\rINSERT", ERadioSet::kBus},
}};

// The field is captured by value because the record's writer runs later, when the page is built.
SHMICtrlRecord SourceControl(CHMIControl::Factory factory, std::int32_t field)
{
    return {factory, [field](CHMILayoutBuilder& b) { CUICtrlPrmS::WriteRecord(b, field); }};
}

// The lock always goes on; the control ID only when asked. NONE radios get none.
void LockedRadio(CHMILayoutBuilder& b, CHMICtrlLock* lock, std::int8_t value, bool withId)
{
    b.Add<SetCtrlLockCmd>(lock);
    if (withId) {
        b.Add<SetCtrlIdCmd>(static_cast<S>(value));
    }
}

void NoneRadio(CHMILayoutBuilder& b, SPoint16 at, const SHMICtrlRecord& control, CHMICtrlLock* lock)
{
    // NONE's own value is -1.
    b.Add<CLCDCrsRadioBlue>(at.x, at.y, control, "NONE", std::int8_t{-1});
    LockedRadio(b, lock, -1, false);
}

void ChannelRadio(CHMILayoutBuilder& b, SPoint16 at, const SHMICtrlRecord& control, CHMICtrlLock* lock,
                  std::int8_t value, std::int8_t kind, std::int8_t index)
{
    // No label text is given; the name box shows the channel named by kind and index.
    b.Add<CLCDCrsRadioChNameBox>(at.x, at.y, control, static_cast<const char*>(nullptr), value, kind, index);
    LockedRadio(b, lock, value, true);
}

// kChannels gives NONE plus 32 radios valued 0-31. kBusWithNone adds NONE, then falls through to
// the 15 bus radios. kAuxOutputs gives eight radios valued 42-49.
void SourceRadios(CHMILayoutBuilder& b, ERadioSet set, const SHMICtrlRecord& control, CHMICtrlLock* lock)
{
    switch (set) {
    case ERadioSet::kChannels:
        NoneRadio(b, kChannelNone, control, lock);
        for (int k = 0; k < 32; ++k) {
            ChannelRadio(b, ChannelRadioAt(k), control, lock, static_cast<std::int8_t>(k), CTargetCh::kCh,
                         static_cast<std::int8_t>(k));
        }
        break;
    case ERadioSet::kBusWithNone:
        NoneRadio(b, kBusNone, control, lock);
        [[fallthrough]];
    case ERadioSet::kBus:
        for (const SBusRadio& radio : kBusRadios) {
            ChannelRadio(b, {radio.x, radio.y}, control, lock, radio.value, radio.kind, radio.index);
        }
        break;
    case ERadioSet::kAuxOutputs:
        for (int i = 0; i < 8; ++i) {
            ChannelRadio(b, AuxOutputRadioAt(i), control, lock, static_cast<std::int8_t>(42 + i), CTargetCh::kAux,
                         static_cast<std::int8_t>(i));
        }
        break;
    }
}

// The source box and the diagram.
void WriteHeader(CHMILayout& layout, HMIElementFn box, HMIElementFn diagram)
{
    // Built once per popup and included by each of its pages.
    CHMILayoutBuilder b;
    b.Element(box);
    CHMIPaneRect::WriteRecord(b, S{58}, S{58}, S{126}, S{26});
    b.Element(diagram);
    CHMIPaneRect::WriteRecord(b, S{191}, S{9}, S{353}, S{70});
    b.End();
    b.BuildInto(layout);
}

} // namespace

// Page i of a popup uses cursor memory firstCursor + i and memorizer index i. Header and key row
// are shared.
void CSelectPopups::WriteSourcePopup(const SSrcPopup& popup, int firstCursor)
{
    WriteHeader(*popup.header, popup.box, popup.diagram);
    {
        CHMILayoutBuilder b;
        // One other-tab key per page at slot i. SELECT NONE sits at slot 5 and CLOSE at slot 7.
        for (std::size_t i = 0; i < popup.pages.size(); ++i) {
            b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(static_cast<U8>(i), popup.table[i].tabLabel,
                                                     &SwitchWindowFKeyCallback, RefArgument(&popup.pages[i]));
        }
        b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "SELECT\rNONE", popup.selectNone, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End();
        b.BuildInto(*popup.keyRow);
    }
    for (std::size_t tab = 0; tab < popup.pages.size(); ++tab) {
        const SSrcPage& page = popup.table[tab];
        CHMILayoutBuilder b;
        b.Element(popup.window);
        CHMIWindow::WriteRecord(b, S{-1}, S{-1}, S{-1}, kPopupHeight, popup.title, m_srcFrame.Script());
        b.Add<SetWindowFocusMemoryCmd>(&m_cursors[static_cast<std::size_t>(firstCursor) + tab]);
        b.Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, kNoScript).Children();
        b.Include(popup.header);
        RadioBox(b, page.caption);
        SourceRadios(b, page.radios, popup.control, popup.lock);
        b.End().End().End();
        // The current-tab line is given tab + 1, so the first page passes 1.
        b.Add<CLCDPaneTabCurLineG>(static_cast<S>(tab + 1), S{0});
        b.Add<SetMemorizerIndexCmd>(popup.memorizer, static_cast<U8>(tab));
        b.Include(popup.keyRow);
        // The current page's key uses the same slot as its other-tab key in the included row.
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(static_cast<U8>(tab), page.tabLabel);
        b.End().End();
        b.BuildInto(popup.pages[tab]);
    }
}

// Uses the same page skeleton as a source page. The header has the destination box and diagram at
// other positions, the key row is CLOSE alone, and there are 32 radios each carrying its channel's
// input-patch address.
void CSelectPopups::WriteDestinationPopup()
{
    {
        CHMILayoutBuilder b;
        b.Element(&CLCDPaneSelDstFx::Create);
        CHMIPaneRect::WriteRecord(b, S{518}, S{58}, S{126}, S{26});
        b.Element(&CLCDPaneSelDstInfoFx::Create);
        CHMIPaneRect::WriteRecord(b, S{277}, S{9}, S{234}, S{70});
        b.End();
        b.BuildInto(m_fxDstHeader);
    }
    {
        CHMILayoutBuilder b;
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End();
        b.BuildInto(m_fxDstCloseKey);
    }
    const SHMICtrlRecord port{&CHMICtrlChar::Create,
                              [](CHMILayoutBuilder& b) { CHMICtrlChar::WriteRecord(b, nullptr, -1, 103); }};
    CHMILayoutBuilder b;
    b.Element(&CLCDWindowPopupFxDst::Create);
    CHMIWindow::WriteRecord(b, S{-1}, S{-1}, S{-1}, kPopupHeight, "FX DESTINATION SELECT", m_dstFrame.Script());
    // The last cursor memory, index 7, is the destination page's own.
    b.Add<SetWindowFocusMemoryCmd>(&m_cursors[kCursorMemories - 1]);
    b.Children();
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, kNoScript).Children();
    b.Include(&m_fxDstHeader);
    RadioBox(b, "Select DESTINATION for FX Output");
    for (int i = 0; i < 32; ++i) {
        const SPoint16 at = ChannelRadioAt(i);
        b.Element(&CLCDCrsRadioSelDstFx::Create);
        // Own value 0 here is replaced in CLCDCrsRadioSelDstFx's constructor by the selected
        // output's port.
        CLCDCrsRadioSelDstWC::WriteRecord(b, at.x, at.y, port, std::int8_t{0}, CTargetCh::kCh,
                                          static_cast<std::int8_t>(i), InputPatchSourceAddress(i));
        // Every destination radio shares FxDestinationLock, and its ID is its channel index.
        b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&FxDestinationLock()));
        b.Add<SetCtrlIdCmd>(static_cast<S>(i));
    }
    b.End().End().End();
    b.Include(&m_fxDstCloseKey);
    b.End().End();
    b.BuildInto(m_fxDstPage);
}

// Each triangle lies inside its popup's box span: source box x 58-184 with triangle 118-144,
// destination box x 518-644 with triangle 564-590.
void CSelectPopups::WriteScripts()
{
    {
        CHMIDrawScriptBuilder b;
        b.Colors(63, kLCDColorBackground).Triangle({131, 130}, {118, 143}, {144, 143}).End();
        b.BuildInto(m_srcFrame);
    }
    {
        CHMIDrawScriptBuilder b;
        b.Colors(63, kLCDColorBackground).Triangle({577, 130}, {564, 143}, {590, 143}).End();
        b.BuildInto(m_dstFrame);
    }
}

// ---- the set ----------------------------------------------------------------------------------

namespace {

// Fills the first pages.size() entries; the rest stay value-initialised. The caller must not pass
// more pages than Entries holds.
[[nodiscard]] CHMIMemorizer::Entries Entries(std::span<const CHMILayout> pages)
{
    CHMIMemorizer::Entries entries{};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        entries[i] = &pages[i];
    }
    return entries;
}
} // namespace

// The memorizers take addresses of page arrays declared earlier; the layouts behind them are only
// filled later in this body.
CSelectPopups::CSelectPopups()
    : CurrentInstance(this), m_fxSrcTabs(Entries(m_fxSrcPages)), m_geqSrcTabs(Entries(m_geqSrcPages), 2),
      m_extInsSrcTabs(Entries(m_extInsSrcPages)), m_fxDstTabs(Entries(std::span<const CHMILayout>(&m_fxDstPage, 1)))
{
    // The cursor memories are reset before any page records their addresses.
    for (SHMICrsMemory& memory : m_cursors) {
        ResetCursorMemory(memory);
    }
    // The frame scripts come first, because every window record takes a script from them.
    WriteScripts();
    const std::array<SSrcPopup, 3> popups{{
        {&CLCDWinPopupSelSrcFx::Create, "FX INSERT/SOURCE SELECT", &CLCDPaneSelSrcFx::Create,
         &CLCDPaneSelSrcInfoFx::Create, SourceControl(&CUICtrlPrmRackFxIn::Create, 0), &FxSourceLock(),
         &SelectNoneFxSource, &m_fxSrcTabs, m_fxSrcPages, kFxPages, &m_headers[0], &m_keyRows[0]},
        {&CLCDWinPopupSelSrcGeq::Create, "GEQ INSERT SELECT", &CLCDPaneSelSrcGeq::Create,
         &CLCDPaneSelSrcInfoGeq::Create, SourceControl(&CUICtrlPrmSelGeq::Create, 5), &GeqSourceLock(),
         &SelectNoneGeqSource, &m_geqSrcTabs, m_geqSrcPages, kGeqPages, &m_headers[1], &m_keyRows[1]},
        {&CLCDWinPopupSelSrcExtIns::Create, "EXT FX INSERT SELECT", &CLCDPaneSelSrcExtIns::Create,
         &CLCDPaneSelSrcInfoExtIns::Create, SourceControl(&CUICtrlPrmSelExtIns::Create, 3), &ExtInsSourceLock(),
         &SelectNoneExtInsSource, &m_extInsSrcTabs, m_extInsSrcPages, kExtInsPages, &m_headers[2], &m_keyRows[2]},
    }};
    // Cursor memories run consecutively: FX pages 0-2, GEQ 3-4, external insert 5-6, leaving 7 for
    // the destination page.
    int firstCursor = 0;
    for (const SSrcPopup& popup : popups) {
        WriteSourcePopup(popup, firstCursor);
        firstCursor += static_cast<int>(popup.pages.size());
    }
    WriteDestinationPopup();
}

CSelectPopups::~CSelectPopups() = default;
