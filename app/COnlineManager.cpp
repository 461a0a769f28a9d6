/*
 * Drives the connection to the console as a state machine that the periodic service ticks every
 * kPeriodMs. ToggleOnline runs the synchronise dialog and its prompt, fills a list of MIDI input
 * candidates and moves to Connect. Each OnPeriodic tick then acts on Closing, Broken or Connect:
 * Connect opens the next candidate's ports and waits for the identity reply, which leads to
 * Synchronising or a failure. A failure goes to Closing and posts a retry with the next candidate,
 * showing its message only once the list is empty. SetState tells listeners and swaps the
 * sync-state object, which ends open dialogs and reroutes the link. The first manager built
 * becomes the global one and answers the solo rules' online query.
 */
#include "app/COnlineManager.h"

#include "app/CAppCommandsStandIn.h"
#include "app/CConsoleLink.h"
#include "app/CDlgOnlineSync.h"
#include "app/EmuBridge.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CWholeSceneSendGate.h"
#include "framework/LMessageBox.h"
#include "framework/LMidiSystem.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The first manager built; Get, the listeners' constructors and QueryOnlineState read it.
COnlineManager* gManager = nullptr;

constexpr std::uint32_t kBoxOkCancelWarning = 0x11;
constexpr std::int32_t kAnswerOk = 1;
constexpr std::int32_t kAnswerCancel = 2;

// The solo rules ask whether the console is connected.
std::int32_t QueryOnlineState()
{
    const COnlineManager* manager = COnlineManager::Get();
    // With no manager the console counts as offline.
    return manager ? manager->GetState() : COnlineManager::kStateOffline;
}

// The output device of an input name: its first " IN" turned into " OUT".
std::string OutputNameOf(std::string_view input)
{
    std::string name(input);
    // Only the first " IN" changes, so "M IN 2" becomes "M OUT 2"; a name without " IN" comes back
    // unchanged.
    if (const auto at = name.find(" IN"); at != std::string::npos) name.replace(at, 3, " OUT");
    return name;
}

} // namespace

// A listener built before any manager exists joins nothing and is never told of changes.
COnlineListener::COnlineListener()
{
    if (COnlineManager* manager = COnlineManager::Get()) manager->AddListener(*this);
}

COnlineManager::COnlineManager() : LHMIPeriodical(false)
{
    // A second manager leaves the global and the query as they are, because the check on the next
    // line fails for it.
    if (!gManager) gManager = this;
    if (gManager == this) SetOnlineStateQuery(QueryOnlineState);
}

COnlineManager::COnlineManager(LHMIPeriodicalService& service) : LHMIPeriodical(service, false)
{
    if (!gManager) gManager = this;
    if (gManager == this) SetOnlineStateQuery(QueryOnlineState);
}

COnlineManager::~COnlineManager()
{
    // Only the global manager removes the query, so destroying a second manager leaves the first
    // one's hooks in place.
    if (gManager != this) return;
    SetOnlineStateQuery(nullptr);
    gManager = nullptr;
}

COnlineManager* COnlineManager::Get() noexcept { return gManager; }

void COnlineManager::BindLink(CConsoleLink* link, LMidiSystem* midi) noexcept
{
    mLink = link;
    mMidi = midi;
}

// With a bound link, the dialog and the direction checks read and edit the link's options;
// otherwise they use the manager's own copy.
SOnlineSyncOptions& COnlineManager::Options() noexcept { return mLink ? mLink->SyncOptions() : mOptions; }

void COnlineManager::Start()
{
    Attach();
    (void)SetPeriod(kPeriodMs);
    StartCountdown();
    mStarted = true;
}

void COnlineManager::Stop()
{
    // Closing the ports first also drops half-received messages before the countdown stops.
    ClosePorts();
    ClearCandidates();
    StopCountdown();
    mStarted = false;
}

void COnlineManager::AddCandidate(const char* name) { mCandidates.push_back({LVariString(name ? name : "")}); }

// The model name always comes first, then each input whose name contains it without being equal to
// it, in device-list order. For example, with model "M" and inputs "M" and "M IN 2", the list is
// "M", "M IN 2". Without a MIDI system only the model name is added.
void COnlineManager::FillCandidates()
{
    AddCandidate(kModelName);
    if (mMidi == nullptr) return;
    LMidiDevices& inputs = mMidi->GetInDevices();
    for (std::int32_t i = 0; i < inputs.GetCount(); ++i) {
        LMidiDevice* device = inputs.At(i);
        if (device == nullptr) continue;
        const std::string_view name = device->GetName().c_str();
        if (name != kModelName && name.find(kModelName) != std::string_view::npos) {
            AddCandidate(std::string(name).c_str());
        }
    }
}

void COnlineManager::ToggleOnline()
{
    // Candidates go first, so a failure during closing has nothing to retry. Any state other than
    // offline means disconnect: the next tick does the closing.
    ClearCandidates();
    if (mState != kStateOffline) {
        SetState(kStateClosing);
        return;
    }
    CDlgSynchronize dialog(Options());
    if (dialog.DoModal() != 1) return;
    // A nonzero direction needs the overwrite warning accepted. Direction 0 offers to save the
    // document first, and only a cancel stops it.
    if (Options().direction != 0) {
        if (ShowMessageBox(onlinetext::kOverwrite, kBoxOkCancelWarning, nullptr) != kAnswerOk) return;
    } else if (PromptSaveChanges() == kAnswerCancel) {
        return;
    }
    FillCandidates();
    SetState(kStateConnect);
}

void COnlineManager::OnPeriodic(std::int32_t)
{
    switch (mState) {
    case kStateClosing:
        ClosePorts();
        EmuResetMeters();
        SetState(kStateOffline);
        break;
    case kStateBroken:
        Fail(onlinetext::kUsbBroken, false);
        break;
    case kStateConnect:
        // Connect consumes one candidate per tick. Success starts the identity wait, and failure
        // reports it with the model name.
        if (OpenCandidatePorts()) {
            mStates.waitId.SetTimeoutMs(kIdentityTimeoutMs);
            // The timeout is set before SetState, so the wait object has it when it is entered.
            SetState(kStateWaitIdentity, &mStates.waitId);
            if (mLink) mLink->SendIdentityRequest();
        } else {
            Fail(onlinetext::kCannotFind, true);
        }
        break;
    default:
        break;
    }
    // The current sync state ticks after the transitions, so a state entered on this tick gets its
    // first tick at once.
    mSyncState->OnTick();
    // Whole-scene sends are rate-limited by the link's own tick.
    GetWholeSceneSendGate().OnLinkTick();
}

void COnlineManager::SetState(std::int32_t state, COnlineSyncState* object)
{
    // Repeating the current state does nothing, even when an object is passed.
    if (state == mState) return;
    mState = state;
    // Online, Offline and Closing use the base object, and Synchronising picks by direction. Other
    // states keep the caller's object, and null keeps the current one.
    switch (state) {
    case kStateOnline:
        if (mLink) mLink->RequestMeters();
        object = &mStates.base;
        break;
    case kStateOffline:
        EmuClearOnlineParams();
        object = &mStates.base;
        break;
    case kStateSynchronising:
        ClearCandidates();
        object = Options().direction == 0 ? static_cast<COnlineSyncState*>(&mStates.c2p) : &mStates.p2c;
        break;
    case kStateClosing:
        object = &mStates.base;
        break;
    default:
        break;
    }
    // If a call in the switch already moved the state on, these listeners are skipped here.
    if (mState == state) {
        for (COnlineListener* listener = mListeners.First(); listener; listener = mListeners.Next()) {
            listener->OnOnlineStateChanged();
        }
    }
    if (object != nullptr) SetSyncState(*object);
}

void COnlineManager::EndDialogs()
{
    for (CDlgOnlineSync* dialog = mDialogs.First(); dialog; dialog = mDialogs.Next()) dialog->EndDialog(kAnswerCancel);
}

void COnlineManager::AddDialog(CDlgOnlineSync& dialog) { mDialogs.Join(&dialog); }

void COnlineManager::RemoveDialog(CDlgOnlineSync& dialog) { (void)mDialogs.Leave(&dialog); }

void COnlineManager::SetSyncState(COnlineSyncState& object)
{
    // Setting the same object again ends no dialogs.
    if (&object == mSyncState) return;
    EndDialogs();
    COnlineSyncState* old = mSyncState;
    mSyncState = &object;
    // The MIDI thread routes by the state that is current from now on.
    if (mLink) mLink->SetRouting(object.Routing(*mLink));
    old->OnLeave();
    object.OnEnter();
}

void COnlineManager::OnIdentityReply(std::int32_t device, std::int32_t revision)
{
    // The link hears every reply. Only in WaitIdentity does the revision matter: 0 starts
    // synchronising, and any other value is a mismatch.
    if (mLink) mLink->OnIdentityReply(device);
    if (mState != kStateWaitIdentity) return;
    if (revision == 0) {
        SetState(kStateSynchronising);
    } else {
        Fail(onlinetext::kVersionMismatch, false);
    }
}

void COnlineManager::Fail(const char* message, bool withModelName)
{
    // Closing is set first; the message appears only when no candidate is left to retry.
    SetState(kStateClosing);
    if (!RetryNext()) ShowMessage(message, withModelName);
}

void COnlineManager::AbortSync(const char* message, bool withModelName)
{
    // No tick runs at once here, and a null message shows nothing.
    GoOffline(false);
    if (!RetryNext() && message != nullptr) ShowMessage(message, withModelName);
}

bool COnlineManager::RetryNext()
{
    if (mCandidates.empty()) return false;
    // The connect is posted, so OpenCandidatePorts runs later and closes the old ports itself.
    if (mLink) (void)mLink->PostConnect();
    return true;
}

void COnlineManager::GoOffline(bool atOnce)
{
    SetState(kStateClosing);
    if (atOnce) OnPeriodic(0);
}

void COnlineManager::ShowMessage(const char* text, bool withModelName)
{
    std::string shown(text ? text : "");
    if (withModelName) {
        // Only the first "%s" takes the model name; then every tab is removed, not just trailing
        // ones.
        if (const auto at = shown.find("%s"); at != std::string::npos) shown.replace(at, 2, kModelName);
    }
    // The tabs are the desktop texts' layout marks, not shown here.
    std::string clean;
    for (const char c : shown) {
        if (c != '\t') clean.push_back(c);
    }
    (void)ShowMessageBox(clean.c_str(), 0, nullptr);
}

void COnlineManager::ShowOfflineOnly() { ShowMessage(onlinetext::kOfflineOnly); }

void COnlineManager::OnWirelessActive()
{
    // A wireless session only matters while online.
    if (mState == kStateOnline) Fail(onlinetext::kRefused, true);
}

void COnlineManager::RescanDevices()
{
    if (mMidi) mMidi->Rescan();
    // The rescan always runs; the ports are checked only while connecting, synchronising or
    // online.
    if (mState != kStateOnline && mState != kStateWaitIdentity && mState != kStateSynchronising) return;
    if (mLink == nullptr) return;
    // Each missing direction is closed on its own. When both are missing, the second
    // SetState(kStateBroken) is a no-op.
    if (!mLink->IsInputPresent()) {
        mLink->CloseInput();
        SetState(kStateBroken);
    }
    if (!mLink->IsOutputPresent()) {
        mLink->CloseOutput();
        SetState(kStateBroken);
    }
}

bool COnlineManager::OpenCandidatePorts()
{
    // The candidate is popped before the open, so a failure moves on to the next one.
    if (mCandidates.empty() || mLink == nullptr || mMidi == nullptr) return false;
    // A retry posted by a failure may arrive before the closing tick: the
    // old ports and half-received messages go before the next attempt.
    ClosePorts();
    const std::string input = mCandidates.front().name.c_str();
    mCandidates.pop_front();
    LMidiDevice* in = mMidi->GetInDevices().FindByName(input.c_str());
    LMidiDevice* out = mMidi->GetOutDevices().FindByName(OutputNameOf(input).c_str());
    // On ALSA a two-way port shows under one name in both lists.
    if (out == nullptr) out = mMidi->GetOutDevices().FindByName(input.c_str());
    if (mLink->OpenPorts(in, out)) return true;
    // A failed open closes whatever half opened.
    ClosePorts();
    return false;
}

void COnlineManager::ClosePorts()
{
    // Without a link, the parsers are kept too.
    if (mLink == nullptr) return;
    mLink->ClosePorts();
    // No read call runs now: the half-received messages can go.
    EmuDiscardParsers();
}
