/*
 * Implements FX EDIT's behaviour: the soft-key labels and actions, the handler for key codes 388
 * to 391, and the window, body, page-area and F-key panes that follow the selected effect unit.
 * Each pane holds CFxEditPrmWatch listeners on the selected unit's type (and sometimes link)
 * address, and rebinds them when the rack target changes. A type change first resets the unit's
 * page silently in the body pane, then the page area recomputes its mode key (type << 16 | page)
 * and rebuilds from the page table or the generic page. Cursor records and the TEMPO stream live
 * in file-scope state shared by every window instance.
 */
#include "console/screens/fxedit/FxEdit.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIRefRegistry.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/params/CPrmRW.h"
#include "console/params/FxTypeTable.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/library/LibPopups.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/surface/CUIPopupChannelKeys.h"

#include <memory>

namespace {

using S = std::int16_t;

// The page marker frame spans x 9..555. Each page's tab slot starts at 9 + 78 * page, so page 2's
// marker begins at 9 + 156 + 4 = 169.
constexpr S kMarkerLeft = 9;
constexpr S kMarkerRight = 555;
constexpr S kTabPitch = 78;
// The marker is drawn at 327 in the body and at 327 - 91 = 236 in the page area, which sits at y
// 91. Both land on the same screen line.
constexpr S kBodyBottom = 327;
constexpr S kPageTop = 91;

// Stays null until SetFxEditTempoStream is called; while it is null, FxEditKeyAction refuses the
// TEMPO key.
constinit const CHMILayout* g_tempo = nullptr;

// One cursor record per unit, reached only through CursorMemory. A unit's cursor position
// therefore outlasts any window that used it.
std::array<SHMICrsMemory, fx_edit::kUnits> g_cursors{};

[[nodiscard]] int SelectedUnit() { return GetTargetFxServer().GetTarget(); }

// These are the types that get TEMPO on key 5 instead of a page key.
[[nodiscard]] bool IsDelayType(int type) { return (type >= 3 && type <= 6) || type == fx::kFxTypeKL99; }

// The labels of the types that name their keys; null where the type names none.
struct SKeyLabels {
    int type;
    std::array<const char*, 4> keys; // F1..F4
};
// A type listed here uses only these labels. A null entry yields LIBRARY on key 6 and ""
// elsewhere, never TEMPO or a PARAM label.
constexpr std::array<SKeyLabels, 4> kTypeLabels = {{
    {1, {"REVERB", "EQ", nullptr, nullptr}},
    {2, {"REVERB", "EQ", "GATE", nullptr}},
    {11, {"Enhancer\rDeEsser", "EQ A", "EQ B", "DELAY"}},
    {fx_edit::kKM33, {"1+4", "2+4", "3+4", nullptr}},
}};
// Indexed by key; FxEditKeyLabel stops keys above 6, so only the first seven entries are ever
// read.
constexpr std::array<const char*, 8> kParamLabels = {"PARAM 1", "PARAM 2", "PARAM 3", "PARAM 4",
                                                     "PARAM 5", "PARAM 6", "PARAM 7", "PARAM 8"};

// The page marker row: a frame over the tabs, the marker (our own art: a
// bar with a notch pointing down at the key) under the current page's tab.
constexpr S kMarkerHeight = 6;

// The frame is always drawn; the bar and notch appear only when the type has this page and a page
// 1. Example for page 1: left = 91, the bar runs to 161 on rows top+1..top+3, mid = 91 + 70/2 =
// 126, and the notch joins (122, top+3), (130, top+3) and (126, bottom-1).
void DrawPageMarker(CHMIGraphPort& port, S bottom)
{
    const int type = SelectedFxType();
    const int page = GetEditFxPageServer().GetPage();
    // The marker band is 6 rows high; in the body that is rows 321..327.
    const S top = static_cast<S>(bottom - kMarkerHeight);
    port.SetPenColor(kLCDColorMarkerEdge);
    port.FrameRectXY(kMarkerLeft, top, kMarkerRight, bottom);
    if (FxEditHasPage(type, page)) {
        const S left = static_cast<S>(kMarkerLeft + kTabPitch * page + 4);
        port.SetPenColor(kLCDColorMarkerFill);
        port.FillRectXY(left, top + 1, left + kTabPitch - 8, top + 3);
        const S mid = static_cast<S>(left + (kTabPitch - 8) / 2);
        port.FillTriangle({static_cast<S>(mid - 4), static_cast<S>(top + 3)},
                          {static_cast<S>(mid + 4), static_cast<S>(top + 3)}, {mid, static_cast<S>(bottom - 1)});
    }
}

} // namespace


// Checks run in this order: range, per-type table, TEMPO, page label, LIBRARY. Example: a delay
// type on key 5 gets "TEMPO" even when it has a page 5.
const char* FxEditKeyLabel(int type, int key)
{
    // Keys outside 0..6 have no label.
    if (key < 0 || key > fx_edit::kLibraryKey) {
        return "";
    }
    for (const SKeyLabels& row : kTypeLabels) {
        if (row.type == type) {
            // Keys 4..6 have no column in the table and count as null.
            const char* label = key < 4 ? row.keys[static_cast<std::size_t>(key)] : nullptr;
            if (label != nullptr) return label;
            return key == fx_edit::kLibraryKey ? "LIBRARY" : "";
        }
    }
    if (IsDelayType(type) && key == fx_edit::kTempoKey) {
        return "TEMPO";
    }
    if (FxEditHasPage(type, key)) {
        return kParamLabels[static_cast<std::size_t>(key)];
    }
    return key == fx_edit::kLibraryKey ? "LIBRARY" : "";
}

void SetFxEditTempoStream(const CHMILayout* stream) noexcept { g_tempo = stream; }

const CHMILayout* FxEditTempoStream() noexcept { return g_tempo; }

// Precedence: TEMPO on key 5 for delay types, the KM-33 mode keys 0..2, the library key, then a
// page switch. A page switch returns false when the page is already current or has no stream.
bool FxEditKeyAction(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    if (commander == nullptr) {
        return false;
    }
    const int key = commander->GetPosition();
    const int type = SelectedFxType();
    if (IsDelayType(type) && key == fx_edit::kTempoKey) {
        // The stream is added to the ref registry and opened with the commander as argument. With
        // no stream the result is false.
        return g_tempo != nullptr && OpenWindowWithArg(GetHMIRefRegistry().Add(g_tempo), commander);
    }
    // The KM-33 keys write mode values 5 to 7 into (group 2, index 1) of the selected unit. For
    // example, key 1 (F2) writes 6.
    if (type == fx_edit::kKM33 && key <= 2) {
        CPrmRW& store = GetCurrentPrmRW();
        const prm::Address mode = SelectedFxAddress(2, 1);
        // A store that accepts flags gets the write with kWriteFlags; any other store gets a
        // clamped write.
        if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
            return SetPrmWithFlags(*flagged, mode, key + 5, fx_edit::kWriteFlags);
        }
        return store.SetClamped(mode, key + 5);
    }
    if (key == fx_edit::kLibraryKey) {
        return FxEditLibraryKey(0, commander);
    }
    // Every remaining key is used directly as a page number.
    return GetEditFxPageServer().SetPage(key, false);
}

bool FxEditLibraryKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return commander != nullptr && OpenFxLibrary(commander->GetWindow());
}

// Codes 388..391 map to units 0..3; for example, 390 selects unit 2. Pressing the shown unit's key
// while the window is open closes it. Any other press selects that unit and opens the window.
bool FxEditKey(std::uint16_t code)
{
    CFxEditScreens* screens = CFxEditScreens::Get();
    if (screens == nullptr || code < fx_edit::kFirstKey || code > fx_edit::kLastKey) {
        return false;
    }
    const int unit = code - fx_edit::kFirstKey;
    CLCDUniWindowWithState& opener = screens->Opener();
    if (opener.FindOpen() != nullptr && unit == SelectedUnit()) {
        return opener.Close();
    }
    (void)GetTargetFxServer().Set(unit, -1, false);
    return opener.Open(nullptr, 0);
}

// ---- CLCDWinPopupEditFx -------------------------------------------------------------------

CLCDWinPopupEditFx::CLCDWinPopupEditFx(CDataStream& stream) : CLCDWinPopupGeqFader(stream)
{
    // BindListeners must run first, because it sets m_unit, which picks the cursor record.
    BindListeners();
    SetFocusMemory(&CursorMemory(m_unit));
}

// The focus memory points into the file-scope array, which outlives the window, so it is cleared
// here.
CLCDWinPopupEditFx::~CLCDWinPopupEditFx() { SetFocusMemory(nullptr); }

CHMIPane* CLCDWinPopupEditFx::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The unique_ptr frees the window if Build throws; release hands ownership to the caller.
    auto window = std::make_unique<CLCDWinPopupEditFx>(stream);
    window->Build();
    return window.release();
}

SHMICrsMemory& CLCDWinPopupEditFx::CursorMemory(int unit) noexcept
{
    // A unit outside 0..kUnits-1 falls back to unit 0's record.
    return g_cursors[static_cast<std::size_t>(unit >= 0 && unit < fx_edit::kUnits ? unit : 0)];
}

// m_type's callback does nothing, so a type change does not rebind the window. Only link and
// target changes reach BindListeners.
void CLCDWinPopupEditFx::BindListeners()
{
    m_unit = SelectedUnit();
    (void)m_type.BindAddress(SelectedFxAddress(1, 0));
    (void)m_link.BindAddress(GetTargetFxServer().GetLinkAddress());
}

// The selected unit's addresses depend on the link, so a link change rebinds both watches.
void CLCDWinPopupEditFx::OnLinkChanged(void* self)
{
    static_cast<CLCDWinPopupEditFx*>(self)->BindListeners();
}

// Focus is cleared before rebinding. m_unit then selects the new unit's cursor record, and
// FocusByRect sets focus again.
void CLCDWinPopupEditFx::OnRackTargetChanged()
{
    SetFocus(nullptr);
    BindListeners();
    SetFocusMemory(&CursorMemory(m_unit));
    (void)FocusByRect();
}

bool CLCDWinPopupEditFx::OnKeyDown(std::int32_t key)
{
    // The base class sees the key first; a channel key closes the popup only if the base did not
    // take it.
    return CLCDWinPopupGeqFader::OnKeyDown(key) || ClosePopupOnChannelKey(this, key);
}

bool CLCDWinPopupEditFx::CollectFKeys(CHMIFKeyBuffer& buffer)
{
    // The page's handlers fill the buffer before the base, so their keys take precedence.
    GetFKeyHandlers().ForEach([&buffer](CHMIFKeyHandler& handler) { handler.Collect(buffer); });
    return CLCDWinPopupGeqFader::CollectFKeys(buffer);
}

// Band n maps to group 2, index n + 2; band 0 maps to index 2.
prm::Address CLCDWinPopupEditFx::BandParamAddress(int band) { return SelectedFxAddress(2, band + 2); }

CHMICtrlLock* CLCDWinPopupEditFx::GetBandLock() { return &FxSourceLock(); }

// ---- CLCDPanePrmBlkEditFx -------------------------------------------------------------------

CLCDPanePrmBlkEditFx::CLCDPanePrmBlkEditFx(CDataStream& stream, CHMIPane* parent) : CLCDPanePrmBlk(stream, parent)
{
    // Bound before the page area inside: on a type change the page is reset
    // before the page area computes its key.
    (void)m_type.BindAddress(SelectedFxAddress(1, 0));
    // Starting from the current value means the first notification without a real type change does
    // not reset the page.
    m_lastType = m_type.GetCache();
}

const CHMILayout* CLCDPanePrmBlkEditFx::GetLayoutScript() const
{
    const CFxEditScreens* screens = CFxEditScreens::Get();
    return screens != nullptr ? screens->GetHeaderLayout() : nullptr;
}

void CLCDPanePrmBlkEditFx::DrawSelf(CHMIGraphPort& port) { DrawPageMarker(port, kBodyBottom); }

// Rebinding updates m_lastType without resetting the page, so the new unit keeps its stored page.
void CLCDPanePrmBlkEditFx::OnRackTargetChanged()
{
    (void)m_type.BindAddress(SelectedFxAddress(1, 0));
    m_lastType = m_type.GetCache();
    RequestRedraw();
}

// Only a real type change resets the page; a notification with the same value just redraws.
// Example: type 3 becomes 11, the page drops to 0, and the page area (bound later) then computes
// 11 << 16 | 0.
void CLCDPanePrmBlkEditFx::OnTypeChanged(void* self)
{
    auto* body = static_cast<CLCDPanePrmBlkEditFx*>(self);
    const std::int32_t type = body->m_type.GetCache();
    if (type != body->m_lastType) {
        body->m_lastType = type;
        // This reset is silent; the page area learns of the change through its own type watch, not
        // OnPageChanged.
        GetEditFxPageServer().ResetPageSilently(SelectedUnit());
    }
    body->RequestRedraw();
}

// ---- CLCDPanePrmBlkEditFxPrms ---------------------------------------------------------------

CLCDPanePrmBlkEditFxPrms::CLCDPanePrmBlkEditFxPrms(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent)
{
    (void)m_type.BindAddress(SelectedFxAddress(1, 0));
}

// If the stored page has no stream for the type, the key uses page 0 and page 0 is stored.
// Example: type 2, page 3 gives 131072 + 3 = 131075; with page 3 unregistered it gives 131072.
std::int32_t CLCDPanePrmBlkEditFxPrms::GetMode()
{
    const int type = m_type.GetCache();
    int page = GetEditFxPageServer().GetPage();
    if (FxEditPageStream(type, page) == nullptr) {
        page = 0;
        GetEditFxPageServer().ResetPageSilently(SelectedUnit());
    }
    // Going through unsigned puts the type in the high 16 bits and the page in the low 16 bits, as
    // TypeOfKey and PageOfKey expect.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(type) << 16 | static_cast<std::uint32_t>(page));
}

// Uses the key that GetMode last stored. The registered page comes first, then the type's generic
// page, and null without a screens instance.
const CHMILayout* CLCDPanePrmBlkEditFxPrms::GetLayoutScript() const
{
    const std::int32_t key = GetStoredMode();
    if (const CHMILayout* page = FxEditPageStream(TypeOfKey(key), PageOfKey(key)); page != nullptr) {
        return page;
    }
    const CFxEditScreens* screens = CFxEditScreens::Get();
    return screens != nullptr ? screens->GetGenericPage(TypeOfKey(key)) : nullptr;
}

void CLCDPanePrmBlkEditFxPrms::DrawSelf(CHMIGraphPort& port)
{
    port.SetBackColor(kLCDColorEditBack);
    // The whole pane is erased before the marker, since the pane draws no script of its own.
    port.EraseRect(GetLocalRect());
    DrawPageMarker(port, static_cast<S>(kBodyBottom - kPageTop));
}

void CLCDPanePrmBlkEditFxPrms::OnRackTargetChanged()
{
    (void)m_type.BindAddress(SelectedFxAddress(1, 0));
    // Refresh recomputes the key for the newly bound unit's type and page.
    Refresh();
}

// By the time this runs, the body pane has already reset the page, because it bound its watch
// first.
void CLCDPanePrmBlkEditFxPrms::OnTypeChanged(void* self) { static_cast<CLCDPanePrmBlkEditFxPrms*>(self)->Refresh(); }

// ---- generic cells --------------------------------------------------------------------------

CLCDPaneRackEditFx::CLCDPaneRackEditFx(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_index(static_cast<std::uint16_t>(HMIReadS16(stream)))
{
    // The size is fixed at 120 x 42, whatever the record says.
    SetSize(kWidth, kHeight);
}

// The index is written after the base record, in the order the constructor reads it back.
void CLCDPaneRackEditFx::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint16_t index)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.S16(static_cast<std::int16_t>(index));
}

// Drawing order: the inner rectangle is erased, then the frame drawers run if available, then a
// line frame is drawn one pixel in.
void CLCDPaneRackEditFx::DrawSelf(CHMIGraphPort& port)
{
    const SRect16 outer{0, 0, kWidth, kHeight};
    const SRect16 inner{2, 2, kWidth - 2, kHeight - 2};
    port.SetBackColor(kLCDColorEditBack);
    port.EraseRect(inner);
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        objects->frameDrawers.blueQS.Draw(port, inner);
        objects->frameDrawers.blueS1.Draw(port, outer);
    }
    port.SetPenColor(kLCDColorLine);
    port.FrameRectXY(1, 1, kWidth - 1, kHeight - 1);
}

// ---- CLCDFKeyCmdrEditFx ---------------------------------------------------------------------

CLCDFKeyCmdrEditFx::CLCDFKeyCmdrEditFx(CDataStream& stream) : CLCDFKeyCmdr(stream) { Rebind(); }

void CLCDFKeyCmdrEditFx::Rebind()
{
    (void)m_type.BindAddress(SelectedFxAddress(1, 0));
    (void)m_link.BindAddress(GetTargetFxServer().GetLinkAddress());
}

// A fixed label from the record wins. F1-F7 are written with "", so they compute the label each
// call into m_shown, which keeps the returned reference valid.
const std::string& CLCDFKeyCmdrEditFx::GetLabel() const
{
    const std::string& fixed = CLCDFKeyCmdr::GetLabel();
    if (!fixed.empty()) {
        return fixed;
    }
    m_shown = FxEditKeyLabel(SelectedFxType(), GetPosition());
    return m_shown;
}

// Keys without a page, and every key of a single-page type, get the plain image; the current
// page's key gets the current-tab image.
ELCDFKeyImage CLCDFKeyCmdrEditFx::GetKeyImage()
{
    const int type = SelectedFxType();
    const int key = GetPosition();
    if (!FxEditHasPage(type, key)) {
        return ELCDFKeyImage::kPlain;
    }
    return key == GetEditFxPageServer().GetPage() ? ELCDFKeyImage::kTabCurrentB : ELCDFKeyImage::kTabOthersB;
}

void CLCDFKeyCmdrEditFx::AskRebuild()
{
    // A commander not assigned to a key (negative) has nothing to rebuild.
    if (GetAssignedKey() < 0) {
        return;
    }
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) {
        keys->RequestRebuild();
    }
}

void CLCDFKeyCmdrEditFx::OnRackTargetChanged()
{
    Rebind();
    AskRebuild();
}

// Shared by the type and link watches, since the link changes which address holds the type.
void CLCDFKeyCmdrEditFx::OnTypeChanged(void* self)
{
    auto* key = static_cast<CLCDFKeyCmdrEditFx*>(self);
    key->Rebind();
    key->AskRebuild();
}
