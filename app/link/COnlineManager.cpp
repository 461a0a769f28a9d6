/*
 * Runs the connection to one console as a state machine on the main thread. ToggleOnline lists
 * candidate input ports and moves to connect. Each 100 ms OnPeriodic tick opens the next
 * candidate, closes ports or reports a broken link, then ticks the current synchronisation state
 * and watches the output backlog. SetState picks the synchronisation state object for each
 * connection state and tells the listeners; SetSyncState ends open dialogs, reroutes the link and
 * swaps states. A failure tries the remaining candidates before any message is shown.
 */
#include "app/link/COnlineManager.h"

#include "app/bridge/EmuBridge.h"
#include "app/link/CConsoleLink.h"
#include "app/link/CDlgOnlineSync.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CWholeSceneSendGate.h"
#include "framework/LMessageBox.h"
#include "framework/LMidiSystem.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr std::uint32_t kBoxOkCancelWarning = 0x11;
constexpr std::int32_t kAnswerOk = 1;
constexpr std::int32_t kAnswerCancel = 2;

// The solo rules ask whether the console is connected.
std::int32_t QueryOnlineState()
{
    const COnlineManager* manager = COnlineManager::Get();
    // With no manager built, the console counts as offline.
    return manager ? manager->GetState() : COnlineManager::kStateOffline;
}

// The output device of an input name: its first " IN" turned into " OUT".
std::string OutputNameOf(std::string_view input)
{
    std::string name(input);
    // Only the first match changes: "KQ-52 IN" gives "KQ-52 OUT", and a name without " IN" comes
    // back unchanged.
    if (const auto at = name.find(" IN"); at != std::string::npos) name.replace(at, 3, " OUT");
    return name;
}

} // namespace

COnlineListener::COnlineListener()
{
    if (COnlineManager* manager = COnlineManager::Get()) manager->AddListener(*this);
}

COnlineManager::COnlineManager() : LHMIPeriodical(false), CurrentInstance(this)
{
    SetOnlineStateQuery(QueryOnlineState);
}

COnlineManager::COnlineManager(LHMIPeriodicalService& service) : LHMIPeriodical(service, false), CurrentInstance(this)
{
    SetOnlineStateQuery(QueryOnlineState);
}

COnlineManager::~COnlineManager()
{
    // When Get() returns another manager, that manager's query stays installed.
    if (Get() == this) SetOnlineStateQuery(nullptr);
}

void COnlineManager::BindLink(CConsoleLink* link, LMidiSystem* midi) noexcept
{
    m_link = link;
    m_midi = midi;
}

SOnlineSyncOptions& COnlineManager::Options() noexcept { return m_link ? m_link->SyncOptions() : m_options; }

void COnlineManager::Start()
{
    // Attach, the 100 ms period and the countdown together start the OnPeriodic tick that drives
    // every state below.
    Attach();
    (void)SetPeriod(kPeriodMs);
    StartCountdown();
    m_started = true;
}

void COnlineManager::Stop()
{
    ClosePorts();
    ClearCandidates();
    StopCountdown();
    m_started = false;
}

// A null name is kept as an empty candidate.
void COnlineManager::AddCandidate(const char* name) { m_candidates.push_back({LVariString(name ? name : "")}); }

void COnlineManager::FillCandidates()
{
    AddCandidate(kModelName);
    if (m_midi == nullptr) return;
    LMidiDevices& inputs = m_midi->GetInDevices();
    for (std::int32_t i = 0; i < inputs.GetCount(); ++i) {
        LMidiDevice* device = inputs.At(i);
        if (device == nullptr) continue;
        const std::string_view name = device->GetName().c_str();
        // The bare model name was added first, so an input with exactly that name is not listed
        // twice; names that only contain it, such as "2- KQ-52", follow in device order.
        if (name != kModelName && name.find(kModelName) != std::string_view::npos) {
            AddCandidate(std::string(name).c_str());
        }
    }
}

void COnlineManager::ToggleOnline()
{
    ClearCandidates();
    // Any state but offline turns ONLINE into a disconnect, and the next tick closes the ports.
    if (m_state != kStateOffline) {
        SetState(kStateClosing);
        return;
    }
    if (!m_portRefusal.empty()) {
        // No console can be reached in this run: asking how to synchronise,
        // or whether to save first, would only delay saying so.
        ShowMessage(m_portRefusal.c_str(), false);
        return;
    }
    CDlgSynchronize dialog(Options());
    if (dialog.DoModal() != 1) return;
    // A non-zero direction writes to the console and asks for confirmation. Direction 0 reads from
    // it and may first ask to save the document, where answer 2 stops.
    if (Options().direction != 0) {
        if (ShowMessageBox(onlinetext::kOverwrite, kBoxOkCancelWarning, nullptr) != kAnswerOk) return;
    } else if (m_savePrompt != nullptr && m_savePrompt() == kAnswerCancel) {
        return;
    }
    // Candidates are listed only after every question has been answered, and the connect state
    // makes the next tick try the first of them.
    FillCandidates();
    SetState(kStateConnect);
}

void COnlineManager::OnPeriodic(std::int32_t)
{
    switch (m_state) {
    case kStateClosing:
        ClosePorts();
        EmuResetMeters();
        SetState(kStateOffline);
        break;
    case kStateBroken:
        Fail(onlinetext::kUsbBroken, false);
        break;
    case kStateConnect:
        if (OpenCandidatePorts()) {
            // The 1000 ms identity time-out is set on the wait state before it is entered, so it
            // applies to this attempt.
            m_states.waitId.SetTimeoutMs(kIdentityTimeoutMs);
            SetState(kStateWaitIdentity, &m_states.waitId);
            if (m_link) m_link->SendIdentityRequest();
        } else if (m_portRefusal.empty()) {
            Fail(onlinetext::kCannotFind, true);
        } else {
            Fail(m_portRefusal.c_str(), false);
        }
        break;
    default:
        break;
    }
    // Whatever the connection state, the current synchronisation state counts down its time-out on
    // each tick.
    m_syncState->OnTick();
    // Whole-scene sends are rate-limited by the link's own tick.
    GetWholeSceneSendGate().OnLinkTick();
    WatchOutput();
}

void COnlineManager::WatchOutput()
{
    // The backlog is read only while ports are open; otherwise an empty backlog resets the stall
    // count.
    const bool open = m_state == kStateOnline || m_state == kStateWaitIdentity || m_state == kStateSynchronising;
    const platform::MidiBacklog backlog = open && m_link != nullptr ? m_link->OutputBacklog() : platform::MidiBacklog{};
    // Progress means the taken count changed. A console that takes anything, or nothing pending,
    // restarts the count.
    if (backlog.pending == 0 || backlog.taken != m_outputTaken) {
        m_outputTaken = backlog.taken;
        m_outputStalledTicks = 0;
        return;
    }
    // The link's time-out in 100 ms ticks; for example, 3000 ms would give 30 ticks.
    constexpr auto kStallTicks = static_cast<std::int32_t>(COnlineSyncState::kTransferTimeoutMs / kPeriodMs);
    if (++m_outputStalledTicks < kStallTicks) return;
    m_outputStalledTicks = 0;
    AbortSync(onlinetext::kCommError, false);
}

void COnlineManager::SetState(std::int32_t state, COnlineSyncState* object)
{
    // Setting the current state again does nothing: no listener is told, and the synchronisation
    // state is kept.
    if (state == m_state) return;
    m_state = state;
    switch (state) {
    case kStateOnline:
        if (m_link) m_link->RequestMeters();
        object = &m_states.base;
        break;
    case kStateOffline:
        EmuClearOnlineParams();
        object = &m_states.base;
        break;
    case kStateSynchronising:
        ClearCandidates();
        // Direction 0 reads the console into the computer (c2p); any other value writes to it
        // (p2c).
        object = Options().direction == 0 ? static_cast<COnlineSyncState*>(&m_states.c2p) : &m_states.p2c;
        break;
    case kStateClosing:
        object = &m_states.base;
        break;
    // Connect, wait-identity and broken keep the object passed in, if any; wait-identity gets its
    // own from OnPeriodic.
    default:
        break;
    }
    if (m_state == state) {
        for (COnlineListener* listener = m_listeners.First(); listener; listener = m_listeners.Next()) {
            listener->OnOnlineStateChanged();
        }
    }
    if (object != nullptr) SetSyncState(*object);
}

void COnlineManager::EndDialogs()
{
    for (CDlgOnlineSync* dialog = m_dialogs.First(); dialog; dialog = m_dialogs.Next()) dialog->EndDialog(kAnswerCancel);
}

void COnlineManager::AddDialog(CDlgOnlineSync& dialog) { m_dialogs.Join(&dialog); }

void COnlineManager::RemoveDialog(CDlgOnlineSync& dialog) { (void)m_dialogs.Leave(&dialog); }

void COnlineManager::SetSyncState(COnlineSyncState& object)
{
    if (&object == m_syncState) return;
    // Every open progress or lock dialog ends with 2 before any state leaves, so no modal loop
    // outlives the state it shows.
    EndDialogs();
    COnlineSyncState* old = m_syncState;
    m_syncState = &object;
    // The MIDI thread routes by the state that is current from now on.
    if (m_link) m_link->SetRouting(object.Routing(*m_link));
    // The old state leaves before the new one enters. A transfer's OnEnter runs its progress
    // dialog modally and may change state again from inside it.
    old->OnLeave();
    object.OnEnter();
}

void COnlineManager::OnIdentityReply(std::int32_t device, std::int32_t revision)
{
    // The link learns the device even outside wait-identity; only that state acts on the revision.
    if (m_link) m_link->OnIdentityReply(device);
    if (m_state != kStateWaitIdentity) return;
    // Revision 0 is the only one accepted; any other closes the link with the version text.
    if (revision == 0) {
        SetState(kStateSynchronising);
    } else {
        Fail(onlinetext::kVersionMismatch, false);
    }
}

void COnlineManager::Fail(const char* message, bool withModelName)
{
    SetState(kStateClosing);
    // While candidates remain, a new connect is posted and the message is held back, so the user
    // hears only of the last failure.
    if (!RetryNext()) ShowMessage(message, withModelName);
}

void COnlineManager::AbortSync(const char* message, bool withModelName)
{
    GoOffline(false);
    // A null message ends the link silently, as when the lock prompt is declined.
    if (!RetryNext() && message != nullptr) ShowMessage(message, withModelName);
}

bool COnlineManager::RetryNext()
{
    if (m_candidates.empty()) return false;
    if (m_link) (void)m_link->PostConnect();
    return true;
}

void COnlineManager::GoOffline(bool atOnce)
{
    SetState(kStateClosing);
    // At once runs the closing tick now, so the ports are closed and the state is offline on
    // return. That tick also runs the synchronisation tick and the output watch once more.
    if (atOnce) OnPeriodic(0);
}

void COnlineManager::ShowMessage(const char* text, bool withModelName)
{
    std::string shown(text ? text : "");
    if (withModelName) {
        // Only the first "%s" is filled: kCannotFind becomes "Cannot find the KQ-52 console.".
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
    // Only the online state reacts; every other state is left as it is.
    if (m_state == kStateOnline) Fail(onlinetext::kRefused, true);
}

void COnlineManager::RescanDevices()
{
    if (m_midi) m_midi->Rescan();
    // Devices are rescanned in every state, but only a link with ports open checks that both sides
    // are still present.
    if (m_state != kStateOnline && m_state != kStateWaitIdentity && m_state != kStateSynchronising) return;
    if (m_link == nullptr) return;
    // Each missing side is closed on its own, and the broken state makes the next tick fail with
    // the USB text.
    if (!m_link->IsInputPresent()) {
        m_link->CloseInput();
        SetState(kStateBroken);
    }
    if (!m_link->IsOutputPresent()) {
        m_link->CloseOutput();
        SetState(kStateBroken);
    }
}

bool COnlineManager::OpenCandidatePorts()
{
    if (m_candidates.empty() || m_link == nullptr || m_midi == nullptr) return false;
    // A retry posted by a failure may arrive before the closing tick: the
    // old ports and half-received messages go before the next attempt.
    ClosePorts();
    const std::string input = m_candidates.front().name.c_str();
    // Each attempt consumes the front candidate, so a retry after a failure opens the next name.
    m_candidates.pop_front();
    LMidiDevice* in = m_midi->GetInDevices().FindByName(input.c_str());
    LMidiDevice* out = m_midi->GetOutDevices().FindByName(OutputNameOf(input).c_str());
    // On ALSA a two-way port shows under one name in both lists.
    if (out == nullptr) out = m_midi->GetOutDevices().FindByName(input.c_str());
    // A failed open may leave one side open; closing again leaves the link with no ports.
    if (m_link->OpenPorts(in, out)) return true;
    ClosePorts();
    return false;
}

void COnlineManager::ClosePorts()
{
    if (m_link == nullptr) return;
    m_link->ClosePorts();
    // No read call runs now: the half-received messages can go.
    EmuDiscardParsers();
}
