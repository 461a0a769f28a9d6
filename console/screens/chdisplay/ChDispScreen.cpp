// The CHANNEL DISPLAY window, its soft keys, the seams to the screens it
// opens, and the GROUP ASSIGN popup.

#include "console/params/PrmNumbers.h"
#include "console/screens/chdisplay/ChDisplay.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUIGlobalKeyHandler.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// One opener per seam, indexed by the seam's value. An empty slot makes OpenChDispSeam return
// false, so a seam does nothing until SetChDispOpener has filled it.
constinit std::array<ChDispSeamOpener, static_cast<std::size_t>(EChDispSeam::kCount)> g_openers{};
// A cursor id for the GROUP ASSIGN popup to focus on its next opening; 0 means no request.
// CLCDPUWGrpAsgn::OnOpened reads it and resets it to 0, so each request is used once.
constinit std::int16_t g_requestedFocus = 0;

[[nodiscard]] const CTargetCh* Selected() { return GetSelectedChTarget(); }

// Falls back to CTargetCh::kNone when nothing is selected, so the label switches below take their
// empty-label or default case.
[[nodiscard]] int SelectedKind()
{
    const CTargetCh* selected = Selected();
    return selected != nullptr ? selected->GetKind() : CTargetCh::kNone;
}

// DCA and mute groups: the F6 mix key is hidden for these kinds, and F7 turns into CLEAR ALL.
[[nodiscard]] bool IsGroupKind(int kind) { return kind == CTargetCh::kDca || kind == CTargetCh::kMute; }

// The soft keys' labels that depend on the kind.
const std::string kGeqEditLabel = "GEQ\rEDIT";
const std::string kCopyMainMixLabel = "COPY\rMAIN MIX";
const std::string kCopyMtxMixLabel = "COPY\rMTX MIX";
const std::string kClearAllLabel = "CLEAR\rALL";
const std::string kDcaGroupLabel = "DCA\rGROUP";
const std::string kPatchbayLabel = "Patchbay";
const std::string kNoLabel;

// The GEQ units 3 down to 0 whose insert source is the code.
[[nodiscard]] int FindGeqUnit(int code)
{
    // Scans from unit 3 down to 0, so when several units carry the same code the highest unit
    // wins; -1 when none does. The unit goes in bits 16 and up of the address, e.g. unit 2 reads
    // 0x0e020005.
    for (int unit = 3; unit >= 0; --unit) {
        if (GetCurrentPrmRW().Get(0x0e000005u | static_cast<prm::Address>(unit) << 16) == code) return unit;
    }
    return -1;
}

// A graphic-EQ FX on the code: unit and side (0 A, 1 B).
[[nodiscard]] bool FindGeqFx(int code, int& unit, int& side)
{
    constexpr std::int32_t kGraphicEqType = 12;
    CPrmRW& store = GetCurrentPrmRW();
    // Only units whose type equals kGraphicEqType count. Units run upward with side A checked
    // before side B, so the lowest unit and side A win. On a miss, unit is left at 4 and side is
    // not written.
    for (unit = 0; unit < 4; ++unit) {
        const auto u = static_cast<prm::Address>(unit) << 16;
        if (store.Get(0x0d000001u | u) != kGraphicEqType) continue;
        if (store.Get(0x0d000005u | u) == code) {
            side = 0;
            return true;
        }
        if (store.Get(0x0d000105u | u) == code) {
            side = 1;
            return true;
        }
    }
    return false;
}

// A write through the store's flag path when it has one (clamp, checkers,
// forward, notify), else its clamped write.
void WritePrm(CPrmRW& store, prm::Address address, std::int32_t value)
{
    // dynamic_cast picks the path at run time: a store that is not a CPrmFlagRW gets only the
    // clamped write. Both results are discarded.
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        (void)SetPrmWithFlags(*flagged, address, value, ch_disp::kWriteFlags);
    } else {
        (void)store.SetClamped(address, value);
    }
}

// Only a store with a flag path can reset; any other store leaves the address as it is.
void ResetPrm(CPrmRW& store, prm::Address address)
{
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        (void)ResetPrmWithFlags(*flagged, address, ch_disp::kWriteFlags);
    }
}

} // namespace

void SetChDispOpener(EChDispSeam seam, ChDispSeamOpener opener) noexcept
{
    // A null opener empties the slot again.
    g_openers[static_cast<std::size_t>(seam)] = opener;
}

bool OpenChDispSeam(EChDispSeam seam, std::int32_t argument, CHMIWindow* opener)
{
    const ChDispSeamOpener open = g_openers[static_cast<std::size_t>(seam)];
    // False both when no opener is set and when the opener itself returns false.
    return open != nullptr && open(argument, opener);
}

bool OpenChDisplayIfNoScreen()
{
    // Only posts the screen key, and only when no screen is up and an HMI task exists; true means
    // the key was queued, not that the screen is already open.
    if (GetCurrentLCDScreen() != nullptr) return false;
    CHMITask* task = GetHMITask();
    if (task == nullptr) return false;
    task->PostKey(ch_disp::kScreenKey);
    return true;
}

CHMIPane* CLCDScreenChDisp::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The unique_ptr frees the screen if Build throws, so the caller takes ownership only of a
    // fully built screen.
    auto screen = std::make_unique<CLCDScreenChDisp>(stream);
    screen->Build();
    return screen.release();
}

// ---- soft keys ------------------------------------------------------------------------------

CChDispFKeyCmdrMixCh::CChDispFKeyCmdrMixCh(CDataStream& stream)
    : CLCDFKeyCmdr(stream), CTargetChListener(GetHMISelectedChServer())
{
}

bool CChDispFKeyCmdrMixCh::IsAvailable()
{
    const CTargetChServer* server = GetServer();
    // Hidden when there is no valid target or the target is a DCA or mute group.
    return server != nullptr && server->IsValid() && !IsGroupKind(server->GetKind());
}

void CChDispFKeyCmdrMixCh::DrawLabel(CHMIGraphPort& port, const SRect16& rect)
{
    // An unavailable key draws no label at all.
    if (IsAvailable()) CLCDFKeyCmdr::DrawLabel(port, rect);
}

void CChDispFKeyCmdrMixCh::OnTargetChanged()
{
    // Only a commander that is assigned to a key asks for a rebuild, which then re-reads
    // availability and labels for the new target.
    if (GetAssignedKey() < 0) return;
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) keys->RequestRebuild();
}

const std::string& CChDispFKeyCmdrF6::GetLabel() const
{
    const int kind = SelectedKind();
    return CTargetCh::IsOutputKindOf(kind) ? kGeqEditLabel : kNoLabel;
}

bool CChDispFKeyCmdrF6::Execute()
{
    const CTargetCh* selected = Selected();
    // Uses the same output-kind test as GetLabel, so the key acts only where it shows GEQ EDIT.
    if (selected == nullptr || !CTargetCh::IsOutputKindOf(selected->GetKind())) return false;
    return ChDispGeqEdit(*selected, GetOwnerWindow());
}

bool ChDispGeqEdit(const CTargetCh& target, CHMIWindow* opener)
{
    // Search order: a GEQ unit inserted with this code, then a graphic-EQ FX on it, else the
    // effects seam with the GEQ insert kind as its argument.
    const int code = ChDispInsertCode(target);
    if (const int unit = FindGeqUnit(code); unit >= 0) {
        (void)GetTargetGeqServer().Select(unit, false);
        return OpenChDispSeam(EChDispSeam::kGeqEdit, unit, opener);
    }
    int unit = 0;
    int side = 0;
    if (FindGeqFx(code, unit, side)) {
        (void)GetTargetFxServer().Set(unit, side, true);
        // The argument packs the unit above bit 8 and the side in bit 0, e.g. unit 2 side B gives
        // 2 << 8 | 1 = 513.
        return OpenChDispSeam(EChDispSeam::kFxEdit, unit << 8 | side, opener);
    }
    return OpenChDispSeam(EChDispSeam::kEffects, static_cast<std::int32_t>(EChDispInsert::kGeq), opener);
}

const std::string& CChDispFKeyCmdrF7::GetLabel() const
{
    switch (SelectedKind()) {
    case CTargetCh::kAux: return kCopyMainMixLabel;
    case CTargetCh::kMtx: return kCopyMtxMixLabel;
    case CTargetCh::kDca:
    case CTargetCh::kMute: return kClearAllLabel;
    default: return kNoLabel;
    }
}

bool CChDispFKeyCmdrF7::Execute()
{
    const CTargetCh* selected = Selected();
    if (selected == nullptr) return false;
    const CChDisplayScreens* screens = CChDisplayScreens::Get();
    std::array<char, 96> text{};
    switch (selected->GetKind()) {
    case CTargetCh::kAux: {
        (void)std::snprintf(text.data(), text.size(), ch_disp::kCopyMainMixText, selected->GetIndex() + 1);
        // The copy runs only when OK is pressed: ChDispCopyMainMix is called with the AUX index as
        // its argument.
        CUIMsgWinReqConfirm request(text.data());
        request.onOK = &ChDispCopyMainMix;
        request.argument = selected->GetIndex();
        request.body2 = screens != nullptr ? screens->GetCloseOnAuxLayout() : nullptr;
        (void)request.Open(GetOwnerWindow());
        return true;
    }
    // MTX hands its index straight to the seam; any confirmation is up to the seam's opener.
    case CTargetCh::kMtx: return OpenChDispSeam(EChDispSeam::kCopyMtxMix, selected->GetIndex(), GetOwnerWindow());
    case CTargetCh::kDca:
    case CTargetCh::kMute: {
        CUICtrlLockUser& lock = selected->GetKind() == CTargetCh::kDca ? GetDcaLock() : GetMuteGroupLock();
        // When the group's lock reports, the key still counts as handled (true), but no
        // confirmation opens.
        if (lock.CheckAndReport()) return true;
        (void)std::snprintf(text.data(), text.size(), "Are you sure you want to clear DCA%d all assignment?",
                            selected->GetIndex() + 1);
        CUIMsgWinReqConfirm request(text.data());
        request.onOK = &ChDispClearDca;
        request.argument = selected->GetIndex();
        request.body2 = screens != nullptr ? screens->GetCloseOnDcaLayout() : nullptr;
        (void)request.Open(GetOwnerWindow());
        return true;
    }
    default: return false;
    }
}

bool ChDispCopyMainMix(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    (void)CloseWindowFKeyCallback(0, commander);
    const CTargetCh aux(CTargetCh::kAux, static_cast<int>(argument));
    // The sends are addressed by the AUX's lead index, not by the index passed in.
    const int sub = aux.GetLeadIndex();
    const CUISelectedCh* selected = GetSelectedCh();
    // Pans are copied only when the currently selected channel is stereo-linked.
    const bool withPan = selected != nullptr && selected->IsStereoLinked();
    CPrmRW& store = GetCurrentPrmRW();
    for (int i = 0; i < CTargetCh::CountOfKind(CTargetCh::kCh); ++i) {
        const CTargetCh ch(CTargetCh::kCh, i);
        // The odd member of a linked pair is skipped: with channels 4 and 5 linked, only channel
        // 4's fader and pan are copied.
        if ((i & 1) != 0 && ch.IsStereoLinked()) continue;
        // Each channel's fader value becomes its send level on the AUX, through the clamped or
        // flagged write.
        WritePrm(store, ch.PrmAddress(prm::kAuxSendLevel, sub), store.Get(ch.PrmAddress(prm::kStripFader)));
        if (withPan) {
            WritePrm(store, ch.PrmAddress(prm::kAuxSendPan, sub), store.Get(ch.PrmAddress(prm::kStripPan)));
        }
    }
    return true;
}

bool ChDispClearDca(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    (void)CloseWindowFKeyCallback(0, commander);
    CPrmRW& store = GetCurrentPrmRW();
    // Every kind listed is walked. An address of 0 means that channel has no assignment to this
    // DCA, and it is skipped.
    for (const int kind : {CTargetCh::kCh, CTargetCh::kAux, CTargetCh::kMain, CTargetCh::kMtx, CTargetCh::kMainC}) {
        for (int i = 0; i < CTargetCh::CountOfKind(kind); ++i) {
            const prm::Address address =
                CTargetCh(kind, i).GetGroupAssignAddress(CTargetCh::kDca, static_cast<int>(argument), true);
            if (address != 0) ResetPrm(store, address);
        }
    }
    return true;
}

bool CChDispFKeyCmdrF8::IsAvailable()
{
    const CTargetChServer* server = GetServer();
    // Unlike F6, F8 stays available for DCAs; only mute groups and invalid targets hide it.
    return server != nullptr && server->IsValid() && server->GetKind() != CTargetCh::kMute;
}

const std::string& CChDispFKeyCmdrF8::GetLabel() const
{
    switch (SelectedKind()) {
    case CTargetCh::kDca: return kDcaGroupLabel;
    case CTargetCh::kMute:
    // Mute groups and no selection get an empty label; every other kind shows Patchbay.
    case CTargetCh::kNone: return kNoLabel;
    default: return kPatchbayLabel;
    }
}

bool CChDispFKeyCmdrF8::Execute()
{
    if (!IsAvailable()) return false;
    const CTargetCh* selected = Selected();
    // A DCA opens the DCA group seam, every other kind the patchbay; both get the target's index.
    const bool dca = selected->GetKind() == CTargetCh::kDca;
    return OpenChDispSeam(dca ? EChDispSeam::kDcaGroup : EChDispSeam::kPatchbay, selected->GetIndex(),
                          GetOwnerWindow());
}

// ---- GROUP ASSIGN -------------------------------------------------------------------------------

std::int16_t& ChDispRequestedFocus() noexcept { return g_requestedFocus; }

CLCDPUWGrpAsgn::CLCDPUWGrpAsgn(CDataStream& stream)
    : CLCDWindowPopup(stream), CTargetChListener(GetHMISelectedChServer())
{
}

CHMIPane* CLCDPUWGrpAsgn::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDPUWGrpAsgn>(stream);
    window->Build();
    return window.release();
}

void CLCDPUWGrpAsgn::OnOpened()
{
    CLCDWindowPopup::OnOpened();
    // std::exchange reads and clears in one step, so a focus request is used once even when no
    // cursor matches it.
    const std::int16_t id = std::exchange(g_requestedFocus, std::int16_t{0});
    if (id == 0) return;
    // An id with no matching cursor leaves the focus the popup set on opening.
    if (CHMICursor* cursor = FindCursorById(id); cursor != nullptr) SetFocus(cursor);
}

void CLCDPUWGrpAsgn::OnTargetKindChanged()
{
    const CTargetChServer* server = GetServer();
    // Closes the popup when there is no server or the new target is neither a channel kind nor an
    // output kind.
    if (server == nullptr || !(server->IsChKind() || server->IsOutputKind())) (void)RequestClose();
}

CChDispPaneAsgnInfoCurCh::CChDispPaneAsgnInfoCurCh(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneInfoBox(stream, parent), CTargetChListener(GetHMISelectedChServer())
{
    // Follows at once so the name is set before the first draw.
    Follow();
}

void CChDispPaneAsgnInfoCurCh::Follow()
{
    // Copies the server's kind and index into m_name. The redraw below is requested even when
    // there is no server.
    if (const CTargetChServer* server = GetServer(); server != nullptr) {
        (void)m_name.SetSilent(server->GetKind(), server->GetIndex());
    }
    RequestRedraw();
}

void CChDispPaneAsgnInfoCurCh::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneInfoBox::DrawSelf(port);
    const CTargetChServer* server = GetServer();
    // Without a valid target only the info box itself is drawn; otherwise the name at (10, 10) and
    // the fitted channel name from (56, 6).
    if (server == nullptr || !server->IsValid()) return;
    SetLCDPaneTextStyle(port);
    port.MoveTo(10, 10);
    port.DrawString(server->GetName().c_str());
    DrawTargetChNameFitted(port, *server, SPoint16{56, 6}, port.Font());
}

CChDispCrsSelBtnAsgn::CChDispCrsSelBtnAsgn(CDataStream& stream, CHMIPane* parent, int groupKind)
    : CLCDCrsSelBtnBlue(stream, parent), CTargetChListener(GetHMISelectedChServer()),
      m_group(groupKind, HMIReadU8(stream))
{
    // Binds at construction so the button shows the current target's assignment at once.
    Rebind();
}

void CChDispCrsSelBtnAsgn::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t group)
{
    // The button's control is a CHMICtrlPrm recorded with address 0; Rebind later binds the real
    // address. The group byte is written last, after the base record, where the constructor reads
    // it.
    CLCDCrsSelBtnBlue::WriteRecord(builder, x, y, {&CHMICtrlPrm::Create, [](CHMILayoutBuilder& b) {
                                                       CHMICtrlPrm::WriteRecord(b, 0);
                                                   }},
                                   nullptr);
    builder.U8(group);
}

prm::Address CChDispCrsSelBtnAsgn::GetBoundAddress() const
{
    const auto* control = dynamic_cast<const CHMICtrlPrm*>(GetControl());
    // kNoAddress when the control is missing or is not a CHMICtrlPrm.
    return control != nullptr ? control->GetAddress() : prm::kNoAddress;
}

void CChDispCrsSelBtnAsgn::Rebind()
{
    const CTargetChServer* server = GetServer();
    auto* control = dynamic_cast<CHMICtrlPrm*>(GetControl());
    if (server == nullptr || control == nullptr) return;
    // The address depends on both the current target and this button's group. An address of 0
    // keeps the previous binding, but a redraw is still requested.
    const prm::Address address = server->GetGroupAssignAddress(m_group.GetKind(), m_group.GetIndex(), true);
    if (address != 0) (void)control->BindAddress(address);
    RequestRedraw();
}

void CChDispCrsSelBtnAsgn::DrawCaption(CHMIGraphPort& port)
{
    // The select button has put the pen at its label position, right of its
    // check box. The name box is placed on the button itself: one row above
    // the box's top, so that its text stands on the number's row.
    const char digit[2] = {static_cast<char>('1' + m_group.GetIndex()), '\0'};
    // The number is '1' plus the group index, so group 0 shows "1"; it stays a single digit only
    // for indices 0 to 8.
    port.DrawString(digit);
    DrawTargetChNameFitted(port, m_group, kNameBox, port.Font());
}
