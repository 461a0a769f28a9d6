/*
 * Runs the synchronisation between computer and console as numbered steps. GoToStep resolves a
 * step through the state's MapStep until it maps to itself. EnterStep then sends that step's
 * request and re-arms the tick countdown. Replies from the link (control values, lock flags, unit
 * info, block and entry acks) move the transfer to the next step. The base state counts down 100
 * ms ticks, and the online state throttles current-scene sends. The console-to-computer and
 * computer-to-console states and their partial variants share the configuration, unit and block
 * steps, differ in how entries move, and return to the online state at step 29.
 */
#include "app/link/COnlineSyncState.h"

#include "console/library/CPrmSyncManager.h"

#include "app/bridge/EmuBridge.h"
#include "app/link/CConsoleLink.h"
#include "app/link/CDlgOnlineSync.h"
#include "app/link/COnlineManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kTickMs = 100;
constexpr std::int32_t kControlStart = 0x22000000;
constexpr std::int32_t kControlClose = 0x22000001;
constexpr std::int32_t kControlReread = 0x22000002;
constexpr std::int32_t kControlWrite = 0x22000003;
constexpr std::int32_t kControlRefuse = 0x22000004;
constexpr std::int32_t kSceneNumber = 0x22000008;
// The console's remote party: its library writes carry it in their origin.
constexpr int kConsoleParty = 1;
constexpr std::int32_t kLockFlags = 0x22000010;
constexpr std::int32_t kZiraPortA = 0x10007100;
constexpr std::int32_t kZiraPortB = 0x10007200;
constexpr std::int32_t kZiraInfoSize = 45;
constexpr std::int32_t kUnitListKp9PortB = 0x30450000;
constexpr std::int32_t kUnitImageRequest = 0x01140000;
constexpr std::int32_t kUnitCount = 128;
constexpr std::int32_t kFrameSizeParam = 0x1700004F;
constexpr std::int32_t kBusyAnswer = 127;
// The libraries' lock bits that a transfer can move: all but bit 2 (GEQ,
// whose library no step moves) and bit 5 (unused).
constexpr std::int32_t kMovableLocks = 0x3FDB;

// A block of parameters read in one request: either two parameters (their
// system-exclusive addresses) or a packed address and a byte count.
struct SSyncBlock {
    std::int32_t first;     // parameter id, or packed address when bytes > 0
    std::int32_t last;      // parameter id (bytes == 0 and extra == 0)
    std::int32_t bytes;     // bytes from a packed address
    std::int32_t extra;     // bytes beyond the first parameter's address
    std::int32_t lastLinear;  // a fixed last linear address (0: none)
};

// Each row is one GET request of step 12 or 27, taken in order. Rows with a byte count are sent as
// they stand; the others are sized from parameter addresses by BlockRequest.
constexpr std::array<SSyncBlock, 22> kBlocks{{
    {0x17000000, 0x17000003, 0, 0, 0},
    {0x1700000A, 0x1700000A, 0, 0, 0},
    {0x17000004, 0x17000009, 0, 0, 0},
    {0x17000022, 0x17000029, 0, 0, 0},
    {0x17000030, 0, 0, 15, 0},
    {0x10000100, 0, 48, 0, 0},
    {0x10000200, 0, 144, 0, 0},
    {0x10001000, 0, 32, 0, 0},
    {0x10001100, 0, 3, 0, 0},
    {0x10001200, 0, 8, 0, 0},
    {0x10001300, 0, 4, 0, 0},
    {0x10001400, 0, 4, 0, 0},
    {0x10001500, 0, 4, 0, 0},
    {0x1000167F, 0, 1, 0, 0},
    {0x1000173F, 0, 1, 0, 0},
    {0x1000177F, 0, 1, 0, 0},
    {0x10001800, 0, 2, 0, 0},
    {0x10001C00, 0, 14, 0, 0},
    {0x10001D00, 0, 10, 0, 0},
    {0x17000034, 0, 0, 16, 0},
    {0x09000001, 0, 0, 0, 0x100002F},
    {0x17000049, 0x1700004A, 0, 0, 0},
}};
// The last row is requested only when HasExtraBlock holds.
constexpr std::int32_t kCommonBlocks = 21;

// Rows give step, library kind, entry count, label and library flag. The counts add up to 1
// current scene, 300 scenes and 1850 library entries, the totals ProgressMaximum uses.
constexpr std::array<SSyncEntryStep, 13> kEntrySteps{{
    {13, 64, 1, "Current Scene", false},
    {14, 0, 300, "Scene", true},
    {15, 2, 200, "Effect", true},
    {16, 6, 200, "Channel", true},
    {17, 8, 200, "AUX/MTX/MAIN", true},
    {18, 10, 200, "Gate/Exp", true},
    {19, 12, 200, "Comp", true},
    {20, 14, 200, "Limiter", true},
    {21, 16, 200, "4-Band EQ", true},
    {22, 18, 200, "8-Band EQ", true},
    {23, 20, 100, "Input Patchbay", true},
    {24, 22, 100, "Output Patchbay", true},
    {25, 24, 50, "KP-9", true},
}};

// The transfer speed: frame size minus one and pause per slider position.
constexpr std::array<std::array<std::uint8_t, 2>, 4> kSpeeds{{{0x7F, 0x00}, {0x7F, 0x01}, {0x1F, 0x02}, {0x1F, 0x05}}};

// The (packed address, size) of a block; size 0 when the block has no address.
std::pair<std::int32_t, std::int32_t> BlockRequest(CConsoleLink& link, const SSyncBlock& b)
{
    // For example, the row {0x10000100, 0, 48} is requested as 48 bytes at 0x10000100.
    if (b.bytes > 0) return {b.first, b.bytes};
    const sysex::SSysExParam first = link.SysExOfParam(static_cast<prm::Address>(b.first));
    // A parameter without a system-exclusive address gives size 0, which RequestBlock skips.
    if (first.size == 0) return {0, 0};
    std::int32_t lastLinear = first.linear + b.extra;
    // The size runs from the first linear address to the last, both included: extra 15 gives 16
    // bytes, and two parameters give their linear distance plus one.
    if (b.lastLinear != 0) {
        lastLinear = b.lastLinear;
    } else if (b.last != 0) {
        const sysex::SSysExParam last = link.SysExOfParam(static_cast<prm::Address>(b.last));
        if (last.size == 0) return {0, 0};
        lastLinear = last.linear;
    }
    return {sysex::PackSysExAddress(first.linear), lastLinear - first.linear + 1};
}

} // namespace

const SSyncEntryStep* FindEntryStep(std::int32_t step) noexcept
{
    for (const SSyncEntryStep& s : kEntrySteps) {
        if (s.step == step) return &s;
    }
    return nullptr;
}

// -------------------------------------------------------------------- base

COnlineManager* COnlineSyncState::Manager() { return COnlineManager::Get(); }

CConsoleLink* COnlineSyncState::Link()
{
    COnlineManager* manager = Manager();
    return manager ? manager->GetLink() : nullptr;
}

void COnlineSyncState::OnTick()
{
    // A countdown of 0 is disarmed; only a counting state reaches 0, and it times out once.
    if (m_countdown > 0 && --m_countdown == 0) OnTimeout();
}

void COnlineSyncState::OnTimeout()
{
    if (COnlineManager* manager = Manager()) manager->AbortSync(onlinetext::kCommError, false);
}

void COnlineSyncState::ReArm()
{
    // A state without a time-out keeps its countdown; otherwise the countdown is the time-out over
    // 100 ms, so the 1000 ms identity wait gives 10 ticks.
    if (m_timeout != 0) m_countdown = m_timeout / kTickMs;
}

void COnlineSyncState::GoToStep(std::int32_t step)
{
    // Steps are remapped until one maps to itself. In the console-to-computer state without scenes
    // or libraries, 14 becomes 15, then 26, then 29.
    for (std::int32_t mapped = MapStep(step); mapped != step; mapped = MapStep(step)) step = mapped;
    if (step == m_step) return;
    m_step = step;
    // Each step restarts its sub-step at 0; EnterStep resets the index and count.
    m_subStep = 0;
    EnterStep();
}

void COnlineSyncStateWaitID::OnTimeout()
{
    if (COnlineManager* manager = Manager()) manager->AbortSync(onlinetext::kNoResponse, true);
}

// ------------------------------------------------------------------ online

void COnlineSyncStateOnline::OnEnter()
{
    m_sceneWindow = 0;
    m_pending = false;
    COnlineSyncState::OnEnter();
}

void COnlineSyncStateOnline::OnLeave()
{
    COnlineSyncState::OnLeave();
    m_sceneWindow = 0;
    // Leaving sends any scene held back, so no edit waits on a window that no longer ticks.
    FlushPendingScene();
}

void COnlineSyncStateOnline::OnTick()
{
    COnlineSyncState::OnTick();
    // When the window closes, one send covers every request that arrived during it.
    if (m_sceneWindow > 0 && --m_sceneWindow == 0) FlushPendingScene();
}

void COnlineSyncStateOnline::FlushPendingScene()
{
    if (!m_pending) return;
    m_pending = false;
    if (CConsoleLink* link = Link()) link->SendCurrentScene(0);
}

void COnlineSyncStateOnline::OnControlValue(std::intptr_t address, std::intptr_t value)
{
    COnlineManager* manager = Manager();
    // Only the reread address with bit 0 set acts; every other control value is ignored here.
    if (address != kControlReread || (value & 1) == 0 || manager == nullptr) return;
    // The console asks to be read again: without scenes and libraries
    // unless it asks for them and the user's options allow them.
    const SOnlineSyncOptions& options = manager->Options();
    // The first two flags are always set. Value 0x0D with both options on moves scenes and
    // libraries too, and value 0x01 moves neither.
    std::array<std::uint8_t, 4> flags{1, 1, 0, 0};
    flags[COnlineSyncStateAll::kScenes] = options.scenes != 0 && (value & 4) != 0;
    flags[COnlineSyncStateAll::kLibraries] = options.libraries != 0 && (value & 8) != 0;
    manager->States().c2pi.SetFlags(flags);
    manager->SetSyncState(manager->States().c2pi);
}

void COnlineSyncStateOnline::OnLibEntryAck(std::int32_t, std::int32_t kind, std::intptr_t entry)
{
    // The console's ack of kind 0, entry 0 ends the window at once and flushes a held scene.
    if (kind != 0 || entry != 0) return;
    m_sceneWindow = 0;
    FlushPendingScene();
}

void COnlineSyncStateOnline::OnInitialize(const std::uint8_t* sections)
{
    COnlineManager* manager = Manager();
    if (manager == nullptr || sections == nullptr) return;
    // The four section bytes become the partial computer-to-console state's flags before that
    // state is entered.
    manager->States().p2ci.SetInitializeFlags({sections[0], sections[1], sections[2], sections[3]});
    manager->SetSyncState(manager->States().p2ci);
}

bool COnlineSyncStateOnline::TryBeginSceneSend()
{
    // During the window a send is only marked pending and reported as not begun. Outside it the
    // send goes ahead and opens a window of kSceneWindowTicks ticks.
    if (m_sceneWindow > 0) {
        m_pending = true;
        return false;
    }
    m_sceneWindow = kSceneWindowTicks;
    return true;
}

CLinkSyncRouting* COnlineSyncStateOnline::Routing(CConsoleLink& link) { return &link.GetOnlineRouting(); }

// --------------------------------------------------------------- transfers

CLinkSyncRouting* COnlineSyncStateAll::Routing(CConsoleLink& link) { return &link.GetTransferRouting(); }

void COnlineSyncStateAll::SetExpectedBlock(std::int32_t packed)
{
    if (CConsoleLink* link = Link()) link->GetTransferRouting().SetExpectedBlock(packed);
}

void COnlineSyncStateAll::SetExpectedLibrary(std::int32_t packed)
{
    if (CConsoleLink* link = Link()) link->GetTransferRouting().SetExpectedLibrary(packed);
}

void COnlineSyncStateAll::InitOptionsFromDialog()
{
    m_flags = {1, 1, 1, 1};
    if (COnlineManager* manager = Manager()) {
        m_flags[kScenes] = manager->Options().scenes != 0 ? 1 : 0;
        m_flags[kLibraries] = manager->Options().libraries != 0 ? 1 : 0;
    }
}

void COnlineSyncStateAll::OnEnter()
{
    SetExpectedBlock(CLinkRoutingTransfer::kNone);
    SetExpectedLibrary(CLinkRoutingTransfer::kNone);
    // -1 marks that no configuration has been sent, so OnLeave has nothing to close.
    m_config = -1;
    m_receiving = false;
    InitOptions();
    if (CConsoleLink* link = Link()) {
        link->SendMetersOff();
        link->PostResetMeters();
    }
    m_countdown = 0;
    m_timeout = kTransferTimeoutMs;
    // Step 1 is remapped at once, so a read without locks reaches step 6 and sends the
    // configuration before the dialog opens.
    GoToStep(1);
    COnlineManager* manager = Manager();
    // A first step that already ended the transfer opens no dialog.
    if (manager == nullptr || &manager->GetSyncState() != this) return;
    // The progress dialog runs modally until EndDialogs ends it on the next state change.
    CDlgSyncProgress dialog(*this);
    (void)dialog.DoModal();
}

void COnlineSyncStateAll::OnLeave()
{
    // A configuration still open means the transfer ended before GoOnline, so the console gets
    // refuse and then close with the same byte.
    if (m_config >= 0) {
        if (CConsoleLink* link = Link()) {
            (void)link->SendConsolePUT1Byte(kControlRefuse, m_config);
            (void)link->SendConsolePUT1Byte(kControlClose, m_config);
        }
        m_config = -1;
    }
    SetExpectedBlock(CLinkRoutingTransfer::kNone);
    SetExpectedLibrary(CLinkRoutingTransfer::kNone);
    // A transfer that ends before its entries were written changes no library.
    if (CPrmSyncManager* sync = GetPrmSyncManager(); sync != nullptr && sync->GetCommand() != nullptr) sync->Stop();
    COnlineSyncState::OnLeave();
}

void COnlineSyncStateAll::OnTick()
{
    COnlineSyncState::OnTick();
    // Step 3 is reached through MapStep, and the prompt runs from the next tick, outside any reply
    // handler.
    if (m_step == 3) AskLockPrompt();
}

std::int32_t COnlineSyncStateAll::MapStep(std::int32_t step) const
{
    // Step 5 is only the prompt's answer, and it moves on to the configuration.
    if (step == 5) return 6;
    if (step == 14 && !Has(kScenes)) return 15;
    if (step == 15 && !Has(kLibraries)) return 26;
    return step;
}

std::int32_t COnlineSyncStateAll::MaskLockWord(std::int32_t word) const
{
    // For example, word 0x0005 keeps 0x0001 after the mask; without scenes it becomes 0, and
    // without libraries only bit 0 remains.
    word &= kMovableLocks;
    if (!Has(kScenes)) word &= ~1;
    if (!Has(kLibraries)) word &= 1;
    return word;
}

std::int32_t COnlineSyncStateAll::ProgressMaximum() const
{
    // With both kinds moved, the maximum is 1 + 300 + 1850 = 2151.
    return 1 + (Has(kScenes) ? 300 : 0) + (Has(kLibraries) ? 1850 : 0);
}

void COnlineSyncStateAll::EnterStep()
{
    m_index = 0;
    m_count = 0;
    CConsoleLink* link = Link();
    if (link == nullptr) return;
    switch (m_step) {
    case 6:
        ReArm();
        SendConfiguration();
        return;
    case 8:
        ReArm();
        (void)link->SendConsoleGET1(kZiraPortA, kZiraInfoSize);
        return;
    case 9:
        ReArm();
        (void)link->SendConsoleGET1(kZiraPortB, kZiraInfoSize);
        return;
    case 10:
        ReArm();
        (void)link->SendConsoleGET1(kUnitListKp9PortB, 0);
        return;
    case 11:
        SetLabel("KP-9", false);
        // Step 11 asks each port-B unit for its image, one at a time, through AskUnits and
        // OnUnitLibReply.
        m_requestAddress = kUnitImageRequest;
        m_count = kUnitCount;
        AskUnits();
        return;
    case 29:
        GoOnline();
        return;
    default:
        EnterOwnStep();
        return;
    }
}

void COnlineSyncStateAll::SendConfiguration()
{
    CConsoleLink* link = Link();
    COnlineManager* manager = Manager();
    if (link == nullptr || manager == nullptr) return;
    // For example, a direction code of 1 with scenes and libraries gives 0x0D. The byte is kept
    // for the close and refuse messages.
    m_config = GetDirectionCode() | (Has(kScenes) ? 4 : 0) | (Has(kLibraries) ? 8 : 0);
    // Speeds outside 0..3 are clamped, so 7 uses the last row of kSpeeds.
    const std::int32_t speed = std::clamp(manager->Options().speed, 0, 3);
    const sysex::SSysExParam frame = link->SysExOfParam(static_cast<prm::Address>(kFrameSizeParam));
    if (frame.size != 0) {
        (void)link->SendConsolePUT1(sysex::PackSysExAddress(frame.linear), kSpeeds[static_cast<std::size_t>(speed)]);
    }
    (void)link->SendConsolePUT1Byte(kControlStart, m_config);
}

void COnlineSyncStateAll::GoOnline()
{
    CConsoleLink* link = Link();
    COnlineManager* manager = Manager();
    // Closing here and setting -1 keeps OnLeave from sending refuse afterwards.
    if (link != nullptr && m_config >= 0) (void)link->SendConsolePUT1Byte(kControlClose, m_config);
    m_config = -1;
    // What a console-to-computer transfer buffered is written now.
    if (CPrmSyncManager* sync = GetPrmSyncManager()) {
        sync->Run();
        sync->CloseIfIdle();
    }
    if (manager == nullptr) return;
    // Edits travel while online as the last synchronise dialog chose.
    if (link != nullptr) link->SetSyncedOptions(manager->Options().scenes != 0, manager->Options().libraries != 0);
    // SetState installs the base state first, which runs this state's OnLeave with m_config
    // already at -1; the online state is entered only after that.
    manager->SetState(COnlineManager::kStateOnline);
    manager->SetSyncState(manager->States().online);
    if (link != nullptr) {
        (void)link->SendConsoleGET1(kSceneNumber, 2);
        link->RequestMeters();
    }
}

void COnlineSyncStateAll::OnControlValue(std::intptr_t address, std::intptr_t value)
{
    COnlineManager* manager = Manager();
    if (manager == nullptr) return;
    if (m_step == 6 && address == kControlStart) {
        // 127 from the console means busy; any other answer to the start moves on to step 7.
        if (value == kBusyAnswer) {
            manager->AbortSync(onlinetext::kBusy, true);
        } else {
            GoToStep(7);
        }
        return;
    }
    // A refuse at any step ends the transfer with the refused text.
    if (address == kControlRefuse) manager->AbortSync(onlinetext::kRefused, true);
}

void COnlineSyncStateAll::OnUnitInfo(std::int32_t port)
{
    // Port 0 answers step 8 and port 1 answers step 9; a reply for any other port or step is
    // ignored.
    if (m_step == 8 && port == 0) {
        GoToStep(9);
    } else if (m_step == 9 && port == 1) {
        GoToStep(10);
    }
}

void COnlineSyncStateAll::OnLibMessage(std::int32_t kind)
{
    // Only the unit list of kind 5 that step 10 waits for moves on.
    if (m_step != 10 || kind != 5) return;
    ReArm();
    GoToStep(11);
}

void COnlineSyncStateAll::AskUnits()
{
    ReArm();
    CConsoleLink* link = Link();
    const std::vector<std::int32_t> units = link ? link->UnitIdsOfPort(1) : std::vector<std::int32_t>{};
    // When the index passes the last unit, or no link gives an empty list, the step ends.
    if (m_index < static_cast<std::int32_t>(units.size())) {
        SetExpectedLibrary(m_requestAddress);
        (void)link->SendUnitGET1(units[static_cast<std::size_t>(m_index)], m_requestAddress, 0);
        return;
    }
    SetExpectedLibrary(CLinkRoutingTransfer::kNone);
    GoToStep(m_step + 1);
}

void COnlineSyncStateAll::OnUnitLibReply()
{
    if (m_step != 11) return;
    SetExpectedLibrary(CLinkRoutingTransfer::kNone);
    ++m_index;
    AskUnits();
}

void COnlineSyncStateAll::RequestBlock()
{
    CConsoleLink* link = Link();
    if (link == nullptr) return;
    const std::int32_t blocks = HasExtraBlock() ? kCommonBlocks + 1 : kCommonBlocks;
    // A block without a system-exclusive address is skipped: no request
    // could be answered at 00 00 00 00.
    while (m_subStep < blocks) {
        const auto [packed, size] = BlockRequest(*link, kBlocks[static_cast<std::size_t>(m_subStep)]);
        if (size > 0) {
            ReArm();
            SetExpectedBlock(packed);
            (void)link->SendConsoleGET1(packed, size);
            return;
        }
        ++m_subStep;
    }
    SetExpectedBlock(CLinkRoutingTransfer::kNone);
    GoToStep(m_step + 1);
}

void COnlineSyncStateAll::OnBlockDone(std::intptr_t)
{
    if (m_step != 12 && m_step != 27) return;
    // Each answered block moves to the next row, and RequestBlock's loop skips rows without an
    // address.
    ++m_subStep;
    RequestBlock();
}

void COnlineSyncStateAll::ReceiveEntries(std::int32_t kind, std::int32_t count, const char* label, bool library)
{
    SetLabel(label, library);
    m_kind = kind;
    // For example, kind 6 requests at 0x20060000, and the entry index goes in the request's second
    // argument.
    m_requestAddress = 0x20000000 + (kind << 16);
    SetExpectedBlock(CLinkRoutingTransfer::kNone);
    m_index = 0;
    m_count = count;
    // OnLibEditMessage counts entries only while receiving, so an edit arriving outside a receive
    // step is ignored.
    m_receiving = true;
    RequestEntry();
}

void COnlineSyncStateAll::RequestEntry()
{
    CConsoleLink* link = Link();
    if (link == nullptr) return;
    if (m_index >= m_count) {
        m_receiving = false;
        GoToStep(m_step + 1);
        return;
    }
    ReArm();
    SetExpectedLibrary(m_requestAddress);
    (void)link->SendConsoleGET1(m_requestAddress, m_index);
}

void COnlineSyncStateAll::OnLibEditMessage()
{
    if (!m_receiving) return;
    SetExpectedLibrary(CLinkRoutingTransfer::kNone);
    AdvanceProgress();
    ++m_index;
    RequestEntry();
}

void COnlineSyncStateAll::SetLabel(const char* text, bool library)
{
    if (m_dialog) m_dialog->SetLabel(text, library);
}

void COnlineSyncStateAll::AdvanceProgress()
{
    if (m_dialog) m_dialog->Advance();
}

void COnlineSyncStateAll::SetProgressRange(std::int32_t maximum)
{
    if (m_dialog) m_dialog->SetRange(0, maximum);
}

void COnlineSyncStateAll::AskLockPrompt()
{
    // Moving to step 4 first keeps OnTick from opening the prompt a second time.
    GoToStep(4);
    const std::int32_t w = m_lockWord;
    std::string text = "Locked data exist in ";
    if (w & 1) {
        text += "SCENE";
        // Bit 0 alone gives SCENE, bit 0 with any other movable bit gives SCENE and LIBRARY, and
        // no bit 0 gives LIBRARY.
        if (w & 0x3FFE) text += " and LIBRARY";
    } else {
        text += "LIBRARY";
    }
    text += ".\t\nDo you want to overwrite locked data?\t";
    CDlgSyncLockConfirm dialog(text.c_str());
    if (dialog.DoModal() == 1) {
        GoToStep(5);
    } else if (COnlineManager* manager = Manager()) {
        // Declining ends the link without a message.
        manager->AbortSync(nullptr, false);
    }
}

// ------------------------------------------------------ console to computer

std::int32_t COnlineSyncStateC2P::MapStep(std::int32_t step) const
{
    switch (step) {
    // Step 1 stores the masked lock word for the prompt. A non-zero word asks first; otherwise the
    // configuration is sent.
    case 1: {
        // The computer's own locks, as far as this transfer would overwrite them.
        m_lockWord = MaskLockWord(EmuGetLockedDataMask());
        return m_lockWord != 0 ? 3 : 6;
    }
    // Reading has no work in step 7, and 26 skips the write steps and goes online.
    case 7: return 8;
    case 26: return 29;
    default: return COnlineSyncStateAll::MapStep(step);
    }
}

void COnlineSyncStateC2P::EnterOwnStep()
{
    if (m_step == 12) {
        RequestBlock();
        return;
    }
    if (m_step == 13) {
        // Step 13 is the first entry step, so the progress range is set once, before any entry.
        SetProgressRange(ProgressMaximum());
        // The console's entries are buffered until the whole transfer came.
        if (CPrmSyncManager* sync = GetPrmSyncManager()) sync->Open(kConsoleParty, CPrmSyncManager::kFlagWithCommand);
    }
    if (const SSyncEntryStep* s = FindEntryStep(m_step)) ReceiveEntries(s->kind, s->count, s->label, s->library);
}

void COnlineSyncStateC2P::OnTimeout()
{
    COnlineManager* manager = Manager();
    if (manager == nullptr) return;
    // No answer to the configuration gives the no-response text; silence later on is a
    // communication error.
    if (m_step == 6) {
        manager->AbortSync(onlinetext::kNoResponse, true);
    } else {
        manager->AbortSync(onlinetext::kCommError, false);
    }
}

std::int32_t COnlineSyncStateC2Pi::MapStep(std::int32_t step) const
{
    // With nothing to move, step 1 skips the lock prompt and the configuration and goes to the
    // unit steps at 8.
    const bool moves = Has(kScenes) || Has(kLibraries);
    if (step == 1) {
        // Asked as in the full transfer: locked entries are not overwritten silently.
        m_lockWord = moves ? MaskLockWord(EmuGetLockedDataMask()) : 0;
        if (m_lockWord != 0) return 3;
        return moves ? 6 : 8;
    }
    if (step == 2) return 8;
    return COnlineSyncStateC2P::MapStep(step);
}

// ------------------------------------------------------ computer to console

std::int32_t COnlineSyncStateP2C::MapStep(std::int32_t step) const
{
    switch (step) {
    // Writing begins by reading the console's lock flags in step 2.
    case 1: return 2;
    case 7: return 8;
    default: return COnlineSyncStateAll::MapStep(step);
    }
}

void COnlineSyncStateP2C::EnterOwnStep()
{
    CConsoleLink* link = Link();
    if (link == nullptr) return;
    switch (m_step) {
    case 2:
        ReArm();
        (void)link->SendConsoleGET1(kLockFlags, 13);
        return;
    case 12:
        SendSystemSettings();
        // The next tick's time-out moves on to step 13.
        m_countdown = 1;
        return;
    case 26:
        SetLabel("Writing...", false);
        // The time-out is disarmed while the console writes; its write answer moves the transfer
        // to step 27.
        m_countdown = 0;
        (void)link->SendConsolePUT1Byte(kControlWrite, m_config);
        return;
    case 27:
        // Step 27 reads the blocks back, as the console-to-computer state does in step 12.
        RequestBlock();
        return;
    case 28:
        (void)link->SendCurrentSceneNumber(EmuCurrentSceneNumber());
        // Step 28 sends the current scene number, then reads the single current-mix entry of kind
        // 64.
        ReceiveEntries(64, 1, "", false);
        return;
    default:
        break;
    }
    if (m_step == 13) SetProgressRange(ProgressMaximum());
    if (const SSyncEntryStep* s = FindEntryStep(m_step)) SendEntries(s->kind, s->count, s->label, s->library);
}

void COnlineSyncStateP2C::SendSystemSettings() { EmuSendSystemSettings(); }

void COnlineSyncStateP2C::SendEntries(std::int32_t kind, std::int32_t count, const char* label, bool library)
{
    SetLabel(label, library);
    m_kind = kind;
    m_index = 0;
    m_count = count;
    SendEntry();
}

void COnlineSyncStateP2C::SendEntry()
{
    ReArm();
    if (CConsoleLink* link = Link()) (void)link->SendLibEntry(m_kind, m_index);
}

void COnlineSyncStateP2C::OnLibEntryAck(std::int32_t ok, std::int32_t kind, std::intptr_t entry)
{
    // An ack counts only during entry steps 13..25 and only for the entry just sent; all other
    // acks are ignored.
    if (m_step < 13 || m_step > 25 || kind != m_kind || entry != m_index) return;
    if (ok == 0) {
        if (COnlineManager* manager = Manager()) manager->AbortSync(onlinetext::kCommError, false);
        return;
    }
    AdvanceProgress();
    // Each ack sends the next entry; after the last one, the next step follows, remapped past any
    // skipped kinds.
    if (++m_index < m_count) {
        SendEntry();
    } else {
        GoToStep(m_step + 1);
    }
}

void COnlineSyncStateP2C::OnControlValue(std::intptr_t address, std::intptr_t value)
{
    if (m_step == 26) {
        if (address == kControlWrite) GoToStep(27);
        return;
    }
    COnlineSyncStateAll::OnControlValue(address, value);
}

void COnlineSyncStateP2C::OnLockFlags(std::intptr_t word)
{
    if (m_step != 2) return;
    // The reply disarms the step-2 time-out. Without locks the transfer goes to 5, which maps on
    // to 6.
    m_countdown = 0;
    m_lockWord = MaskLockWord(static_cast<std::int32_t>(word));
    GoToStep(m_lockWord != 0 ? 3 : 5);
}

void COnlineSyncStateP2C::OnTimeout()
{
    COnlineManager* manager = Manager();
    if (manager == nullptr) return;
    if (m_step == 2) {
        manager->AbortSync(onlinetext::kNoResponse, true);
    } else if (m_step == 12) {
        GoToStep(13);
    } else {
        manager->AbortSync(onlinetext::kCommError, false);
    }
}

std::int32_t COnlineSyncStateP2Ci::MapStep(std::int32_t step) const
{
    const bool moves = Has(kScenes) || Has(kLibraries);
    switch (step) {
    // The partial write checks no locks. With scenes or libraries to move it sends the
    // configuration; otherwise it starts at the unit steps.
    case 1: return moves ? 6 : 8;
    // System settings, the current scene and the write step are each skipped when they were not
    // asked for.
    case 12: return Has(kSystem) ? 12 : 13;
    case 13: return Has(kCurrentScene) ? 13 : 14;
    case 26: return moves ? 26 : 27;
    default: return COnlineSyncStateP2C::MapStep(step);
    }
}

void COnlineSyncStateP2Ci::InitOptions()
{
    // The console's requested sections are narrowed by the user's options, so a section switched
    // off there is never moved.
    m_flags = m_initFlags;
    if (COnlineManager* manager = Manager()) {
        const SOnlineSyncOptions& options = manager->Options();
        if (options.scenes == 0) m_flags[kScenes] = 0;
        if (options.libraries == 0) m_flags[kLibraries] = 0;
    }
}
