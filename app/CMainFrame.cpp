/*
 * Implements the main window: a message map routes platform messages and the console link's
 * private messages to handlers, most of which forward to the bridge, the online manager or its
 * sync state and skip the call when that object does not exist. Construction starts the console
 * system and destruction stops its task. A timer set when the window is created runs the
 * periodical service and the console task on each tick, then any MIDI device rescan that a device
 * change left pending. Posted parsers and payload blocks arrive as message arguments and are
 * unwrapped with EmuPostedParser and BorrowPayload before use.
 */
#include "app/CMainFrame.h"

#include "app/CMidiClient.h"
#include "app/CProjectDocument.h"
#include "app/Czkt52_emuApp.h"
#include "app/EmuPanelUpdates.h"
#include "app/bridge/EmuBridge.h"
#include "app/bridge/EmuConsoleServices.h"
#include "app/link/CConsoleLink.h"
#include "app/link/COnlineManager.h"
#include "app/panel/CMainPaneScript.h"
#include "app/panel/CPaneRoot.h"
#include "console/library/CPrmSyncManager.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/stage/CZiraInfoPrms.h"
#include "framework/LCmdMessageOwning.h"
#include "framework/LPeriodicalService.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// The extended style bit that PreCreateWindow removes.
constexpr uint32_t kExStyleClientEdge = 0x200;
// Pane ids of the two key frames that ShowSofButtonFrame switches between.
constexpr int32_t kPaneKeyFrame = 1003;
constexpr int32_t kPaneSofKeyFrame = 1004;
// The command whose enabled state OnUpdateZiraSetup reports.
constexpr intptr_t kZiraSetupCommand = 32776;

// Pairs each message id with its handler; GetMessageMap puts this table under LFrameWnd's map.
constexpr std::array kMainFrameEntries{
    MsgOnCreate<&CMainFrame::OnCreateMessage>(),
    MsgOnSignal<&CMainFrame::OnDestroyMessage>(kWmDestroy),
    MsgOnSize<&CMainFrame::OnSizeMessage>(),
    MsgOnSignal<&CMainFrame::OnPaintMessage>(kWmPaint),
    MsgOnSignal<&CMainFrame::OnCloseMessage>(kWmClose),
    MsgOnUpdateUI<&CMainFrame::OnUpdateZiraSetup>(kZiraSetupCommand),
    MsgOnTimer<&CMainFrame::OnTimerMessage>(),
    MsgOnMessage<&CMainFrame::OnPowerBroadcast>(kWmPowerBroadcast),
    MsgOnMessage<&CMainFrame::OnDeviceChange>(kWmDeviceChange),
    MsgOnMessage<&CMainFrame::OnMessage924>(924),
    MsgOnMessage<&CMainFrame::OnResetMeters>(kMsgResetMeters),
    MsgOnMessage<&CMainFrame::OnPrmFromConsole>(kMsgPrmFromConsole),
    MsgOnMessage<&CMainFrame::OnControlValue>(kMsgControlValue),
    MsgOnMessage<&CMainFrame::OnSceneFromConsole>(kMsgSceneFromConsole),
    MsgOnMessage<&CMainFrame::OnLockFlags>(kMsgLockFlags),
    MsgOnMessage<&CMainFrame::OnUnitInfo>(kMsgUnitInfo),
    MsgOnMessage<&CMainFrame::OnIdentityReply>(kMsgIdentityReply),
    MsgOnMessage<&CMainFrame::OnBlockDone>(kMsgBlockDone),
    MsgOnMessage<&CMainFrame::OnLibEntry>(kMsgLibEntry),
    MsgOnMessage<&CMainFrame::OnLibEntryAck>(kMsgLibEntryAck),
    MsgOnMessage<&CMainFrame::OnConsoleAlarm>(kMsgConsoleAlarm),
    MsgOnMessage<&CMainFrame::OnConnect>(kMsgConnect),
    MsgOnMessage<&CMainFrame::OnLibEdit>(kMsgLibEdit),
    MsgOnMessage<&CMainFrame::OnUnitList>(kMsgUnitList),
    MsgOnMessage<&CMainFrame::OnUnitPrm>(kMsgUnitPrm),
    MsgOnMessage<&CMainFrame::OnUnitLibMessage>(kMsgUnitLibMessage),
    MsgOnMessage<&CMainFrame::OnUnitLibReply>(kMsgUnitLibReply),
    MsgOnMessage<&CMainFrame::OnDataSet>(kMsgDataSet),
};

// The wire side of the link, when the bridge is bound to it.
CConsoleLink* ConsoleLink() { return dynamic_cast<CConsoleLink*>(EmuGetConsole().link); }

// Null when no online manager exists.
COnlineSyncState* SyncState()
{
    COnlineManager* link = COnlineManager::Get();
    return link ? &link->GetSyncState() : nullptr;
}

} // namespace

CMainFrame::CMainFrame(LThreadMsgHandler* owner) : LFrameWnd(nullptr, owner), CurrentInstance(this)
{
    // The pending flag and the panel LED state are reset before the bridge starts the console
    // system.
    m_deviceChangePending = false;
    ForgetPanelLeds();
    EmuInitSystem();
}

CMainFrame::~CMainFrame() { EmuTaskStop(); }

const LMessageMap* CMainFrame::GetMessageMap() const
{
    // Built once, on the first call, with the base frame's map as its parent.
    static const LMessageMap map{LFrameWnd::GetMessageMap(), kMainFrameEntries};
    return &map;
}

bool CMainFrame::CreateMainWindow() { return CreateFromTemplate(kTemplate, kCreateStyle); }

bool CMainFrame::PreCreateWindow(SCreateStruct& create)
{
    // Caption, both scroll bars, system menu, resizable frame, minimise box;
    // no client edge. The frame has no borders here.
    create.style = kFrameStyle;
    create.exStyle &= ~kExStyleClientEdge;
    create.width = kClientWidth;
    create.height = kClientHeight;
    // The created size becomes the minimum that OnSizeMessage compares against.
    m_minimumSize = {create.width, create.height};
    return true;
}

void CMainFrame::OnCreateClient(LDataStream&)
{
    // The surface control lays the strips out and moves the faders.
    EmuPanelCreated();
}

std::unique_ptr<LPaneRoot> CMainFrame::CreateRootPane(const LRect&)
{
    const CMainPaneScript* scripts = CMainPaneScript::Find();
    // Without loaded scripts the root pane is given an empty main-window script.
    return std::make_unique<CPaneRoot>(this, LRect{0, 0, kClientWidth, kClientHeight},
                                       scripts ? scripts->MainWindow() : std::span<const uint8_t>{});
}

void CMainFrame::OnCocoaWindowGone()
{
    // The window's panes go with it; the frame itself lives until exit.
    std::unique_ptr<platform::NativeWindow> gone = DetachCocoaWindow();
    KillTimer(0);
    Teardown();
    m_windowGone = true;
    // Runs last, once the frame has marked its window as gone.
    if (m_onWindowGone) m_onWindowGone();
}

LVariString CMainFrame::DocumentName(const char* path)
{
    // E.g. "/a/b/show.kq52" gives "show"; a name that starts with its only dot, such as ".cfg",
    // keeps it, because the dot must come after position 0.
    std::string name(path ? path : "");
    if (name.empty()) return LVariString("Untitled");
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return LVariString(std::string_view(name));
}

void CMainFrame::SetDocumentTitle(const char* path)
{
    if (Czkt52_emuApp* app = Czkt52_emuApp::Get()) app->SetDocumentPath(path);
    LVariString title = DocumentName(path);
    title.Append(" - ");
    title.AppendString(GetTitle());
    SetTitle(title.c_str());
}

void CMainFrame::ShowSofButtonFrame(bool on)
{
    LPaneRoot* root = GetRootPane();
    if (!root) return;
    // The two key frames are shown oppositely; a pane that is not found is skipped.
    if (LPane* frame = root->FindPane(kPaneKeyFrame)) frame->Show(!on);
    if (LPane* frame = root->FindPane(kPaneSofKeyFrame)) frame->Show(on);
}

LPoint CMainFrame::ClampScrollPosition(LPoint position, LSize pane, LSize client)
{
    // E.g. pos -400, pane 965, client 800: -400 + 965 = 565 < 800, so pos becomes -165, which min
    // leaves as -165. With a client wider than the pane, pos turns positive and min brings it back
    // to 0.
    auto axis = [](int32_t pos, int32_t size, int32_t extent) {
        if (pos + size < extent) pos = extent - size;
        return std::min(pos, 0);
    };
    return {axis(position.x, pane.width, client.width), axis(position.y, pane.height, client.height)};
}

// ---- messages ----

void CMainFrame::OnCreateMessage(LCreateRecord*)
{
    // Timer 0 at the 10 ms tick; OnCocoaWindowGone kills it.
    SetTimer(0, kTickMs);
    // Device notifications need no registration here: the MIDI client reports changes.
    m_deviceNotification = 0;
    SetDocumentTitle(nullptr);
    // Fit the window into the visible area of the screen.
    LRect frame;
    // Without a frame or a usable work area, the window keeps the size it was created with.
    if (!GetFrame(frame)) return;
    const LRect before = frame;
    const platform::IntRect work = platform::Windows().WorkArea();
    if (work.IsEmpty()) return;
    // An axis larger than the work area is moved to 0 and cut to the work area's extent; an axis
    // that fits is not moved.
    if (work.width < frame.Width()) {
        frame.left = 0;
        frame.right = work.width;
    }
    if (work.height < frame.Height()) {
        frame.top = 0;
        frame.bottom = work.height;
    }
    // An unchanged frame is left alone: the window around the client area
    // (the menu bar) keeps its size.
    if (frame != before) SetWindowRect(frame, false);
}

void CMainFrame::OnSizeMessage(uint32_t type, int32_t width, int32_t height)
{
    // Any size type other than 0 leaves the client size and scroll position unchanged.
    if (type != 0) return;
    const LPaneRoot* root = GetRootPane();
    const LSize pane = root ? root->GetSize() : LSize{kClientWidth, kClientHeight};
    LPoint position{};
    // The scroll offset is kept only while the client is smaller than the minimum size on either
    // axis; otherwise it restarts at 0,0 before clamping.
    if (width < m_minimumSize.width || height < m_minimumSize.height) position = m_scrollPosition;
    m_clientSize = {width, height};
    m_scrollPosition = ClampScrollPosition(position, pane, m_clientSize);
}

void CMainFrame::OnCloseMessage()
{
    // Closing is allowed for any prompt result except 2.
    if (PromptSaveChanges() != 2) SetCloseAllowed(true);
}

void CMainFrame::OnUpdateZiraSetup(uint8_t* enabled)
{
    const COnlineManager* link = COnlineManager::Get();
    // Enabled when no online manager exists or while it is offline.
    if (enabled) *enabled = (!link || link->GetState() == COnlineManager::kStateOffline) ? 1 : 0;
}

void CMainFrame::OnTimerMessage(uintptr_t*)
{
    // Each tick runs the periodical service, then the console task, then the rescan that
    // OnDeviceChange deferred.
    if (LHMIPeriodicalService* service = LHMIPeriodicalService::Get()) service->OnTimer(nullptr);
    EmuTaskTick();
    if (m_deviceChangePending) {
        m_deviceChangePending = false;
        if (COnlineManager* link = COnlineManager::Get()) link->RescanDevices();
    }
}

LMsgResult CMainFrame::OnPowerBroadcast(intptr_t event, intptr_t)
{
    COnlineManager* link = COnlineManager::Get();
    if (!link) return 0;
    // Suspend or standby takes an online link offline; resume rescans the devices. Other events do
    // nothing, and 0 is returned in every case.
    if (event == kPowerSuspend || event == kPowerStandby) {
        if (link->GetState() == COnlineManager::kStateOnline) link->GoOffline(true);
    } else if (event == kPowerResume || event == kPowerResumeAuto) {
        link->RescanDevices();
    }
    return 0;
}

LMsgResult CMainFrame::OnDeviceChange(intptr_t event, intptr_t record)
{
    const auto* device = reinterpret_cast<const SDeviceInterfaceRecord*>(record);
    // Only an arrival or completed removal whose record has device type 5 and the MIDI class id
    // sets the flag; the rescan waits for the next tick. Returns 1 for every event.
    if ((event == kDeviceArrival || event == kDeviceRemoveComplete) && device && device->deviceType == 5 &&
        std::memcmp(device->classId, MidiDeviceClassId(), sizeof(device->classId)) == 0) {
        m_deviceChangePending = true;
    }
    return 1;
}

LMsgResult CMainFrame::OnResetMeters(intptr_t, intptr_t)
{
    EmuResetMeters();
    return 0;
}

LMsgResult CMainFrame::OnPrmFromConsole(intptr_t address, intptr_t value)
{
    EmuSetPrmFromConsole(static_cast<int32_t>(address), static_cast<int32_t>(value));
    return 0;
}

LMsgResult CMainFrame::OnControlValue(intptr_t value, intptr_t address)
{
    // wParam carries the value and lParam the address; the sync state takes them the other way
    // round.
    if (COnlineSyncState* state = SyncState()) state->OnControlValue(address, value);
    return 0;
}

LMsgResult CMainFrame::OnSceneFromConsole(intptr_t scene, intptr_t)
{
    const COnlineManager* link = COnlineManager::Get();
    // A scene change from the console reaches the sync manager only while online.
    if (link && link->GetState() == COnlineManager::kStateOnline) {
        if (CPrmSyncManager* sync = GetPrmSyncManager()) sync->SetCurrentScene(static_cast<int32_t>(scene));
    }
    return 0;
}

LMsgResult CMainFrame::OnLockFlags(intptr_t, intptr_t flags)
{
    if (COnlineSyncState* state = SyncState()) state->OnLockFlags(flags);
    return 0;
}

LMsgResult CMainFrame::OnUnitInfo(intptr_t port, intptr_t record)
{
    // The message owns the block; port A only for 0.
    const SLinkZiraRecord* received = BorrowPayload<SLinkZiraRecord>(record);
    // Port 0 is A and any other port B; the sync state is told even when no block came with the
    // message.
    CZiraInfo& info = GetZiraInfo(port == 0 ? CZiraInfo::kPortA : CZiraInfo::kPortB);
    if (received) {
        static_assert(sizeof(SLinkZiraRecord) == kZiraPortBlockSize);
        info.TakeReported(ZiraPortBlockFromBytes(*received));
    }
    if (COnlineSyncState* state = SyncState()) state->OnUnitInfo(port == 0 ? 0 : 1);
    return 0;
}

LMsgResult CMainFrame::OnIdentityReply(intptr_t wParam, intptr_t lParam)
{
    // Every reply names the device byte of later console messages, whatever the state.
    if (COnlineManager* link = COnlineManager::Get()) {
        // Without an online manager the wire link takes the reply, and gets only wParam.
        link->OnIdentityReply(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
    } else if (CConsoleLink* wire = ConsoleLink()) {
        wire->OnIdentityReply(static_cast<int32_t>(wParam));
    }
    return 0;
}

LMsgResult CMainFrame::OnBlockDone(intptr_t, intptr_t block)
{
    if (COnlineSyncState* state = SyncState()) state->OnBlockDone(block);
    return 0;
}

LMsgResult CMainFrame::OnLibEntry(intptr_t, intptr_t parser)
{
    // The bridge applies the edit; the message owns the parser.
    EmuApplyLibEdit(EmuPostedParser(parser));
    // The sync state hears of the edit after the bridge has applied it.
    if (COnlineSyncState* state = SyncState()) state->OnLibEditMessage();
    return 0;
}

LMsgResult CMainFrame::OnLibEntryAck(intptr_t okKind, intptr_t entry)
{
    if (COnlineSyncState* state = SyncState()) {
        // The low byte of okKind is passed first and the bits above it second; e.g. 0x0A01 passes
        // 1 and 10.
        state->OnLibEntryAck(static_cast<int32_t>(okKind & 0xFF), static_cast<int32_t>(okKind >> 8), entry);
    }
    return 0;
}

LMsgResult CMainFrame::OnConsoleAlarm(intptr_t alarm, intptr_t)
{
    if (CConsoleLink* wire = ConsoleLink()) wire->ShowConsoleAlarm(static_cast<int32_t>(alarm));
    return 0;
}

LMsgResult CMainFrame::OnConnect(intptr_t, intptr_t)
{
    // Only moves the online manager to the connect state.
    if (COnlineManager* link = COnlineManager::Get()) link->SetState(COnlineManager::kStateConnect);
    return 0;
}

LMsgResult CMainFrame::OnLibEdit(intptr_t, intptr_t parser)
{
    if (CEmuMsgParser* posted = EmuPostedParser(parser)) posted->Apply();
    return 0;
}

LMsgResult CMainFrame::OnUnitList(intptr_t, intptr_t parser)
{
    CEmuMsgParser* posted = EmuPostedParser(parser);
    if (!posted) return 0;
    // The kind is read before Apply and cut to six bits; e.g. 0x45 gives 5.
    const int32_t kind = posted->GetLibKind() & 0x3F;
    posted->Apply();
    if (COnlineSyncState* state = SyncState()) state->OnLibMessage(kind);
    return 0;
}

LMsgResult CMainFrame::OnDataSet(intptr_t, intptr_t dataSet)
{
    // Nothing is applied when the message carries no payload.
    if (const SLinkDataSet* received = BorrowPayload<SLinkDataSet>(dataSet)) ApplyConsoleDataSet(*received);
    return 0;
}

LMsgResult CMainFrame::OnUnitPrm(intptr_t address, intptr_t value)
{
    EmuSetUnitPrm(static_cast<int32_t>(address), static_cast<int32_t>(value));
    return 0;
}

LMsgResult CMainFrame::OnUnitLibMessage(intptr_t, intptr_t parser)
{
    if (CEmuMsgParser* posted = EmuPostedParser(parser)) posted->Apply();
    // The sync state is told of the reply even when no parser came with the message.
    if (COnlineSyncState* state = SyncState()) state->OnUnitLibReply();
    return 0;
}

LMsgResult CMainFrame::OnUnitLibReply(intptr_t, intptr_t parser)
{
    if (CEmuMsgParser* posted = EmuPostedParser(parser)) posted->Apply();
    return 0;
}
