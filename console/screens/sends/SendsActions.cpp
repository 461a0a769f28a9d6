// The SENDS key's choice of page and the soft-key actions of the sends
// popups, ALL CH SEND POINTS and COPY MTX MIX.

#include "console/params/PrmNumbers.h"
#include "console/screens/sends/SendsPopups.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUISelectedCh.h"

#include <vector>

namespace {

// Carries out the sends popups' soft-key actions and the SENDS key's choice of which popup layout
// to open. The SENDS key object picks the aux, tabbed mtx or mtx-only stream from the selected
// channel's kind flags and the selected bus; page tabs come back through SwitchSendsPopupPage.
// Edits to the selected channel go through EditableSelected, which refuses when the channel lock
// reports. ALL CH SEND POINTS keeps pending choices in the aux and mtx choice arrays until OK
// applies them to channels 1 to 32. COPY MTX MIX snapshots one matrix's sends from every source
// and writes them to each chosen matrix.
CHMIWindow* OwnerOf(CHMIFKeyCmdr* commander) { return commander != nullptr ? commander->GetOwnerWindow() : nullptr; }

// The sends of the selected channel may be edited (the lock reports a refusal).
const CTargetCh* EditableSelected()
{
    // The lock is built per call with the channel and bus groups. A true CheckAndReport means the
    // edit is refused and the refusal has already been reported.
    CUICtrlLockSelCh lock(sends_popup::kChannelGroup, sends_popup::kBusGroup);
    if (lock.CheckAndReport()) {
        return nullptr;
    }
    const CTargetCh* selected = GetSelectedChTarget();
    return selected != nullptr && selected->IsValid() ? selected : nullptr;
}

// Writes 1 or 0, clamped, to the on parameter of buses 0 to count - 1. Returns false only when the
// selection can't be edited.
bool SetAllSendsOn(int param, int count, bool on)
{
    const CTargetCh* selected = EditableSelected();
    if (selected == nullptr) {
        return false;
    }
    CPrmRW& store = GetCurrentPrmRW();
    for (int bus = 0; bus < count; ++bus) {
        (void)store.SetClamped(selected->PrmAddress(param, bus), on ? 1 : 0);
    }
    return true;
}

bool SetSendUnity(int kind, int levelPrm, const CTargetChServer* target)
{
    const CTargetCh* selected = EditableSelected();
    if (selected == nullptr) {
        return false;
    }
    // Nothing is written when the edited target is missing or of another kind, yet true is still
    // returned. The level is written to the lead bus, so a linked pair is set through its lead.
    if (target != nullptr && target->GetKind() == kind) {
        const int bus = SendLeadBus(kind, target->GetIndex());
        (void)GetCurrentPrmRW().SetClamped(selected->PrmAddress(levelPrm, bus), ch_sends::kUnity);
    }
    return true;
}

// For each even bus whose odd partner leads back to it, copies the even choice to the odd bus:
// with buses 2 and 3 linked, choices[3] takes choices[2]. This must run before ApplyChoices, which
// resets choices to -1.
template <std::size_t N>
void CopyLinkedChoices(std::array<std::int8_t, N>& choices, int kind)
{
    for (std::size_t bus = 0; bus < N; bus += 2) {
        if (SendLeadBus(kind, static_cast<int>(bus) + 1) == static_cast<int>(bus)) {
            choices[bus + 1] = choices[bus];
        }
    }
}

template <std::size_t N>
void ApplyChoices(std::array<std::int8_t, N>& choices, int param)
{
    // Only choices other than -1 (Keep) are written, and each is reset to -1 once written.
    for (std::size_t bus = 0; bus < N; ++bus) {
        if (choices[bus] != -1) {
            (void)SetSendPointForAllCh(param, static_cast<int>(bus), choices[bus]);
            choices[bus] = -1;
        }
    }
}

// The sources that feed the matrices, in the order of the copy.
std::vector<CTargetCh> MtxMixSources()
{
    std::vector<CTargetCh> sources;
    // The list order fixes each record's index in PasteMtxMix; reading and writing both walk this
    // list, so the records line up with their sources.
    for (int ch = 0; ch < 32; ++ch) sources.emplace_back(CTargetCh::kCh, ch);
    for (int aux = 0; aux < ch_sends::kAuxCount; ++aux) sources.emplace_back(CTargetCh::kAux, aux);
    sources.emplace_back(CTargetCh::kMain, 0);
    sources.emplace_back(CTargetCh::kMainC, 0);
    return sources;
}

CHMIWindow* FindCopyMtxMix()
{
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    // Walks the current window group from the front and returns the first COPY MTX MIX window it
    // finds.
    for (CHMIWindow* w = group != nullptr ? group->GetFront() : nullptr; w != nullptr; w = w->GetNext()) {
        if (dynamic_cast<CLCDWinPopupCopyMtxMix*>(w) != nullptr) return w;
    }
    return nullptr;
}

} // namespace

// ---- the SENDS key ----------------------------------------------------------------------------

CUIPUWKeyAuxSends::CUIPUWKeyAuxSends(const SStreams& streams)
    : CUIPUWKeyChEdit(sends_popup::kSendsKey, nullptr, ch_edit::kMaskSends), CTargetChListener(GetSelectedCh()),
      m_streams(streams)
{
}

// kFollowBus picks the aux page when the selected bus is an aux, and the mtx page otherwise. The
// aux page needs the aux flag. Failing that, the mtx flag gives the tabbed mtx stream when aux is
// also allowed, or the mtx-only stream when it is not; with neither flag the stream stays null.
// Example: a channel with only the mtx flag asking for the aux page gets mtxBus. Returns whether
// the stream differs from before.
bool CUIPUWKeyAuxSends::ChooseSendsPopupStream(int request)
{
    const CHMILayout* before = m_stream;
    m_stream = nullptr;
    const std::uint32_t flags = SelectedChKindFlags();
    const CUISelectedAux* aux = GetSelectedAux();
    const int busKind = aux != nullptr ? aux->GetBus().GetKind() : CTargetCh::kNone;
    const int busIndex = aux != nullptr ? aux->GetBus().GetIndex() : -1;
    m_request = request;
    int page = request;
    if (request == sends_popup::kFollowBus) {
        page = busKind == CTargetCh::kAux ? sends_popup::kAuxPage : sends_popup::kMtxPage;
    }
    if (page == sends_popup::kAuxPage && (flags & sends_popup::kAuxMask) != 0) {
        m_stream = m_streams.aux;
        // Cursor memory moves only for a bus index inside the page's range: 0 to 7 for aux, 0 to 3
        // for mtx.
        if (busIndex >= 0 && busIndex <= 7) MoveAuxCursorMemory();
    } else if ((flags & sends_popup::kMtxMask) != 0) {
        m_stream = (flags & sends_popup::kAuxMask) != 0 ? m_streams.mtx : m_streams.mtxBus;
        if (busIndex >= 0 && busIndex <= 3) MoveMtxCursorMemory();
    }
    return m_stream != before;
}

// Picks the stream that follows the selected bus before the base handler opens or closes the
// popup.
bool CUIPUWKeyAuxSends::OnOwnKey()
{
    (void)ChooseSendsPopupStream(sends_popup::kFollowBus);
    return CUIPUWKeyChEdit::OnOwnKey();
}

// Closes and reopens only when the stream changed and the close succeeded. The && chain
// short-circuits, so an unchanged stream leaves the open window alone.
void CUIPUWKeyAuxSends::Reopen(int request)
{
    if (ChooseSendsPopupStream(request) && Close() && m_stream != nullptr) {
        (void)Open(nullptr, 0);
    }
}

// Closing first lets Toggle open the newly chosen stream. The result tells whether a window ended
// up open.
bool CUIPUWKeyAuxSends::SwitchPage(int request)
{
    (void)Close();
    (void)ChooseSendsPopupStream(request);
    Toggle();
    return FindOpen() != nullptr;
}

// The request arrives as the soft key's integer argument and is narrowed back to a page number.
bool SwitchSendsPopupPage(std::intptr_t request, CHMIFKeyCmdr* /*commander*/)
{
    CSendsScreens* screens = CSendsScreens::Get();
    return screens != nullptr && screens->GetKey().SwitchPage(static_cast<int>(request));
}

// ---- sends soft keys ------------------------------------------------------------------------------

bool SetAllAuxSendsOn(std::intptr_t on, CHMIFKeyCmdr* /*commander*/)
{
    return SetAllSendsOn(prm::kAuxSendOn, ch_sends::kAuxCount, on != 0);
}

bool SetAllMtxSendsOn(std::intptr_t on, CHMIFKeyCmdr* /*commander*/)
{
    return SetAllSendsOn(prm::kMtxSendOn, ch_sends::kMtxCount, on != 0);
}

bool SetAuxSendUnity(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return SetSendUnity(CTargetCh::kAux, prm::kAuxSendLevel, AuxEditTarget());
}

bool SetMtxSendUnity(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return SetSendUnity(CTargetCh::kMtx, prm::kMtxSendLevel, MtxEditTarget());
}

// The window opens owned by the pressing key's window, or with no owner when there is no
// commander.
bool OpenAllChSendPoints(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    const CSendsScreens* screens = CSendsScreens::Get();
    return screens != nullptr && OpenWindow(screens->GetAllChSendPointsLayout(), OwnerOf(commander)) != nullptr;
}

// ---- ALL CH SEND POINTS ------------------------------------------------------------------------------

bool ApplyAllChSendPoints(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // Closing may delete the commander: it is not touched afterwards.
    (void)CloseWindowFKeyCallback(0, commander);
    // Linked copies come first, so the odd bus of a pair takes its lead's choice before
    // ApplyChoices writes and clears both arrays.
    CopyLinkedChoices(SendPointChoiceAux(), CTargetCh::kAux);
    CopyLinkedChoices(SendPointChoiceMtx(), CTargetCh::kMtx);
    ApplyChoices(SendPointChoiceAux(), prm::kAuxSendPoint);
    ApplyChoices(SendPointChoiceMtx(), prm::kMtxSendPoint);
    return true;
}

// The lock watches channel, which is reassigned on each pass, so IsLocked reports on the channel
// at hand and locked channels are skipped. Returns true when at least one of channels 0 to 31 was
// written.
bool SetSendPointForAllCh(int param, int bus, std::int32_t value)
{
    CTargetCh channel;
    CUICtrlLockTargetCh lock(&channel, sends_popup::kChannelGroup, sends_popup::kBusGroup);
    CPrmRW& store = GetCurrentPrmRW();
    bool written = false;
    for (int ch = 0; ch < 32; ++ch) {
        channel = CTargetCh(CTargetCh::kCh, ch);
        if (lock.IsLocked()) {
            continue;
        }
        (void)store.SetClamped(channel.PrmAddress(param, bus), value);
        written = true;
    }
    return written;
}

// ---- COPY MTX MIX -------------------------------------------------------------------------------------

void ReadMtxMixSource(SMtxMixRecord& record, int matrix, const CTargetCh& source)
{
    CPrmRW& store = GetCurrentPrmRW();
    // Reads the on value, narrowed to 16 bits, and the level of source's send to the given matrix.
    record.on = static_cast<std::int16_t>(store.Get(source.PrmAddress(prm::kMtxSendOn, matrix)));
    record.level = store.Get(source.PrmAddress(prm::kMtxSendLevel, matrix));
}

void WriteMtxMixSource(const SMtxMixRecord& record, int matrix, const CTargetCh& source)
{
    CPrmRW& store = GetCurrentPrmRW();
    (void)store.SetClamped(source.PrmAddress(prm::kMtxSendOn, matrix), record.on);
    (void)store.SetClamped(source.PrmAddress(prm::kMtxSendLevel, matrix), record.level);
}

// Opens a confirm message owned by the popup's window; its OK button calls PasteMtxMix with the
// message as owner.
bool ConfirmPasteMtxMix(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CUIMsgWinReqConfirmSelCh request(sends_popup::kPasteQuestion);
    request.buttonLabel = "PASTE";
    request.onOK = &PasteMtxMix;
    return request.Open(OwnerOf(commander));
}

bool PasteMtxMix(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // The commander belongs to the confirm message, and the message's opener is taken as the COPY
    // MTX MIX popup.
    CHMIWindow* message = OwnerOf(commander);
    CHMIWindow* popup = message != nullptr ? message->GetOpener() : nullptr;
    if (message != nullptr) {
        (void)message->RequestClose();
    }
    const CTargetCh* selected = GetSelectedChTarget();
    if (selected != nullptr && selected->GetKind() == CTargetCh::kMtx) {
        // All records are read before any write, so the snapshot holds the source matrix as it
        // was. Destination bit mtx selects matrix mtx: mask 0b0101 writes to matrices 0 and 2,
        // each at its lead index.
        const int source = selected->GetLeadIndex();
        const std::vector<CTargetCh> sources = MtxMixSources();
        std::vector<SMtxMixRecord> records(sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i) {
            ReadMtxMixSource(records[i], source, sources[i]);
        }
        for (int mtx = 0; mtx < ch_sends::kMtxCount; ++mtx) {
            if ((CopyMtxMixDestinations() & (1u << mtx)) == 0) continue;
            const int destination = CTargetCh(CTargetCh::kMtx, mtx).GetLeadIndex();
            for (std::size_t i = 0; i < sources.size(); ++i) {
                WriteMtxMixSource(records[i], destination, sources[i]);
            }
        }
    }
    // When the opener is not the copy popup, the window group is searched instead. The popup
    // closes even if nothing was pasted.
    if (popup == nullptr || dynamic_cast<CLCDWinPopupCopyMtxMix*>(popup) == nullptr) {
        popup = FindCopyMtxMix();
    }
    if (popup != nullptr) {
        (void)popup->RequestClose();
    }
    return true;
}

bool OpenCopyMtxMix(CHMIWindow* opener)
{
    const CSendsScreens* screens = CSendsScreens::Get();
    if (screens == nullptr) {
        return false;
    }
    // The destination mask is cleared, so the popup opens with no matrix chosen.
    CopyMtxMixDestinations() = 0;
    return OpenWindow(screens->GetCopyMtxMixLayout(), opener) != nullptr;
}
