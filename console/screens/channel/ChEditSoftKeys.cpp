/*
 * Implements the soft keys of the channel-edit screen. One is a copy/library key shown only for
 * channel and bus kinds; the other is the LINK key, which asks for confirmation before
 * stereo-linking a pair. ConfirmChLink stores the pair in one shared CChEditLinkConfirm and opens
 * a question window built from a layout written on first use. That window's LINK soft keys call
 * ApplyChLink, which reads the shared record back and writes the link parameter on the chosen
 * member. Libraries are opened through a function pointer installed with SetChEditLibraryOpener;
 * while none is installed, opening fails.
 */
#include "console/screens/channel/ChEditSoftKeys.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDMsgIcons.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUISelectedCh.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

// snprintf truncates a longer question to 127 characters.
constexpr std::size_t kQuestionLength = 128;
constinit ChEditLibraryOpener g_libraryOpener = nullptr;

// The kinds for which the copy/library key is available.
bool IsChannelOrBusKind(int kind)
{
    switch (kind) {
    case CTargetCh::kCh:
    case CTargetCh::kAux:
    case CTargetCh::kMain:
    case CTargetCh::kMtx:
    case CTargetCh::kMainC:
        return true;
    default:
        return false;
    }
}

// "LINK CH3 (KICK) and CH4 (SNARE)?" of the pair around the target.
std::string LinkQuestion(const CTargetCh& target)
{
    // Index 5 gives the pair 4 and 5, and index 4 gives the same pair.
    const int even = target.GetIndex() & ~1;
    const CTargetCh left(target.GetKind(), even);
    const CTargetCh right(target.GetKind(), even | 1);
    std::string leftName;
    std::string rightName;
    (void)CTargetCh::ReadStripName(left.GetKind(), left.GetIndex(), leftName);
    (void)CTargetCh::ReadStripName(right.GetKind(), right.GetIndex(), rightName);
    std::array<char, kQuestionLength> text{};
    (void)std::snprintf(text.data(), text.size(), "LINK %s (%s) and %s (%s)?", left.GetName().c_str(),
                        leftName.c_str(), right.GetName().c_str(), rightName.c_str());
    return text.data();
}

void WriteLinkLayout(CHMILayout& layout)
{
    CHMILayoutBuilder b;
    b.Add<CChEditPaneWinCloserChg>(std::int16_t{0}, std::int16_t{0});
    b.Add<CLCDPaneFrameBlueB>(std::int16_t{0}, std::int16_t{0}, std::int16_t{-1}, std::int16_t{-1},
                              static_cast<const SHMIDrawScript*>(nullptr));
    // Soft key 5 cancels. Keys 6 and 7 both call ApplyChLink with 1 or 0 as fromRight, which picks
    // the pair member the link is written on.
    b.Add<CHMIPaneBitMap1>(std::int16_t{82}, std::int16_t{47}, &LCDConfirmIcon(), std::uint8_t{14}, std::uint8_t{255});
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{5}, "CANCEL", &PopupMsgAnswerFKeyCallback, 0);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{6}, "LINK\r(L <- R)", &ApplyChLink, 1);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "LINK\r(L -> R)", &ApplyChLink, 0);
    b.End();
    b.BuildInto(layout);
}

} // namespace

// ---- CChEditFKeyCmdrCopyLib --------------------------------------------------------------

CChEditFKeyCmdrCopyLib::CChEditFKeyCmdrCopyLib(CDataStream& stream) : CChEditFKeyCmdrCopyLib(stream, GetSelectedCh())
{
}

CChEditFKeyCmdrCopyLib::CChEditFKeyCmdrCopyLib(CDataStream& stream, CTargetChServer* server)
    : CLCDFKeyCmdr(stream), CTargetChListener(server)
{
}

bool CChEditFKeyCmdrCopyLib::IsAvailable()
{
    const CTargetChServer* server = GetServer();
    return server != nullptr && IsChannelOrBusKind(server->GetKind());
}

void CChEditFKeyCmdrCopyLib::DrawLabel(CHMIGraphPort& port, const SRect16& rect)
{
    // When the key is unavailable, no label is drawn at all.
    if (IsAvailable()) {
        CLCDFKeyCmdr::DrawLabel(port, rect);
    }
}

void CChEditFKeyCmdrCopyLib::Reannounce()
{
    // Only a key that is assigned to a soft key asks the current manager to rebuild.
    if (GetAssignedKey() >= 0) {
        if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) {
            keys->RequestRebuild();
        }
    }
}

// ---- LINK ---------------------------------------------------------------------------------

bool CChEditFKeyCmdrLink::Execute()
{
    // Unavailable kinds do nothing. When the confirmation window opens it handles the press;
    // otherwise the base link command runs.
    if (!IsAvailable()) {
        return false;
    }
    const CTargetChServer* server = GetServer();
    if (server != nullptr && ConfirmChLink(*server, GetOwnerWindow())) {
        return true;
    }
    return CLCDFKeyCmdrChLink::Execute();
}

CChEditLinkConfirm& GetChEditLinkConfirm() noexcept
{
    // A single function-local record that the confirm step and ApplyChLink share.
    static CChEditLinkConfirm waiting;
    return waiting;
}

bool ConfirmChLink(const CTargetCh& target, CHMIWindow* opener)
{
    CUICtrlLockTargetCh lock(&target);
    // Refuses an invalid or already linked target, or one the lock reports. Only kCh, kAux and
    // kMtx can be linked, a narrower set than the copy key allows.
    if (!target.IsValid() || target.IsStereoLinked() || lock.CheckAndReport()) {
        return false;
    }
    const int kind = target.GetKind();
    if (kind != CTargetCh::kCh && kind != CTargetCh::kAux && kind != CTargetCh::kMtx) {
        return false;
    }
    (void)GetChEditLinkConfirm().SetSilent(kind, target.GetIndex());
    const std::string question = LinkQuestion(target);
    CUIMsgWinReqConfirm request(question.c_str());
    request.body1 = &ChEditLinkConfirmLayout();
    return request.Open(opener);
}

bool ApplyChLink(std::intptr_t fromRight, CHMIFKeyCmdr* commander)
{
    const CChEditLinkConfirm& waiting = GetChEditLinkConfirm();
    CUICtrlLockTargetCh lock(&waiting);
    // The stored target is checked again, because the lock state or validity may have changed
    // while the question was open.
    if (!waiting.IsValid() || lock.CheckAndReport()) {
        return false;
    }
    // For example, with stored index 4 or 5, a non-zero fromRight writes the link on member 5 and
    // zero writes it on member 4.
    const int member = fromRight != 0 ? (waiting.GetIndex() | 1) : (waiting.GetIndex() & ~1);
    const prm::Address link = CTargetCh(waiting.GetKind(), member).PrmAddress(prm::kStripLink, 0);
    (void)GetCurrentPrmRW().SetClamped(link, 1);
    return CloseWindowFKeyCallback(0, commander);
}

// ---- the library seam ---------------------------------------------------------------------

void SetChEditLibraryOpener(ChEditLibraryOpener opener) noexcept { g_libraryOpener = opener; }

bool OpenChEditLibrary(EChEditLibrary library, CHMIWindow* opener)
{
    // Returns false while no opener is installed.
    return g_libraryOpener != nullptr && g_libraryOpener(library, opener);
}

const CHMILayout& ChEditLinkConfirmLayout()
{
    static CHMILayout layout;
    // The layout is written on first use, and later calls return the same layout.
    if (layout.Bytes().empty()) {
        WriteLinkLayout(layout);
    }
    return layout;
}
