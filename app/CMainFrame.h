#pragma once

#include "common/CurrentInstance.h"
#include "console/link/ConsoleLinkMessages.h"
#include "framework/LFrameWnd.h"

#include <cstdint>
#include <memory>
#include <span>

class CPaneRoot;
class Czkt52_emuApp;

// The one main window: the console panel and the emulated LCD, the 10 ms
// tick that drives the console software, sleep and wake, device changes and
// the private messages of the console link.
// The main frame of the running application is its current instance
// (CMainFrame::Get()); none before it is built.
class CMainFrame : public LFrameWnd, public common::CurrentInstance<CMainFrame> {
public:
    static constexpr int32_t kTemplate = 128;
    static constexpr uint32_t kCreateStyle = 0xCF0000;
    static constexpr uint32_t kFrameStyle = 0xFE0000;
    static constexpr int32_t kClientWidth = 965;
    static constexpr int32_t kClientHeight = 685;
    static constexpr uint32_t kTickMs = 10;
    static constexpr intptr_t kDeviceArrival = 0x8000;
    static constexpr intptr_t kDeviceRemoveComplete = 0x8004;
    static constexpr intptr_t kPowerSuspend = 4;
    static constexpr intptr_t kPowerStandby = 5;
    static constexpr intptr_t kPowerResume = 7;
    static constexpr intptr_t kPowerResumeAuto = 8;

    // Starts the console software (the bridge's system start).
    explicit CMainFrame(LThreadMsgHandler* owner);
    // Stops the console task.
    ~CMainFrame() override;

    // Creates the platform window from template 128; the create message
    // follows from the run loop.
    bool CreateMainWindow();

    bool PreCreateWindow(SCreateStruct& create) override;
    void OnCreateClient(LDataStream& stream) override;
    std::unique_ptr<LPaneRoot> CreateRootPane(const LRect& rect) override;
    // The main frame outlives its platform window: a gone window ends the run.
    void OnCocoaWindowGone() override;
    const LMessageMap* GetMessageMap() const override;

    // The window title: the document name, " - " and the template's title.
    void SetDocumentTitle(const char* path);
    // Shows the sends-on-fader key frame (1004) instead of the key frame (1003), or back.
    void ShowSofButtonFrame(bool on);

    // Each axis: keeps position + pane size from leaving a gap before the
    // client extent, then at most 0.
    [[nodiscard]] static LPoint ClampScrollPosition(LPoint position, LSize pane, LSize client);
    // The document name of a path: file name without folder and extension, "Untitled" when empty.
    [[nodiscard]] static LVariString DocumentName(const char* path);

    // Message handlers.
    void OnCreateMessage(LCreateRecord* record);
    void OnDestroyMessage() {}
    void OnSizeMessage(uint32_t type, int32_t width, int32_t height);
    void OnPaintMessage() {}
    void OnCloseMessage();
    void OnUpdateZiraSetup(uint8_t* enabled);
    void OnTimerMessage(uintptr_t* timerId);
    LMsgResult OnPowerBroadcast(intptr_t event, intptr_t);
    LMsgResult OnDeviceChange(intptr_t event, intptr_t record);
    LMsgResult OnMessage924(intptr_t, intptr_t) { return 0; }
    LMsgResult OnResetMeters(intptr_t, intptr_t);
    LMsgResult OnPrmFromConsole(intptr_t address, intptr_t value);
    LMsgResult OnControlValue(intptr_t value, intptr_t address);
    LMsgResult OnSceneFromConsole(intptr_t scene, intptr_t);
    LMsgResult OnLockFlags(intptr_t, intptr_t flags);
    LMsgResult OnUnitInfo(intptr_t port, intptr_t record);
    LMsgResult OnIdentityReply(intptr_t wParam, intptr_t lParam);
    LMsgResult OnBlockDone(intptr_t, intptr_t block);
    LMsgResult OnLibEntry(intptr_t, intptr_t parser);
    LMsgResult OnLibEntryAck(intptr_t okKind, intptr_t entry);
    LMsgResult OnConsoleAlarm(intptr_t alarm, intptr_t);
    LMsgResult OnConnect(intptr_t, intptr_t);
    LMsgResult OnLibEdit(intptr_t, intptr_t parser);
    LMsgResult OnUnitList(intptr_t, intptr_t parser);
    LMsgResult OnDataSet(intptr_t, intptr_t dataSet);
    LMsgResult OnUnitPrm(intptr_t address, intptr_t value);
    LMsgResult OnUnitLibMessage(intptr_t, intptr_t parser);
    LMsgResult OnUnitLibReply(intptr_t, intptr_t parser);

    [[nodiscard]] bool IsDeviceChangePending() const noexcept { return m_deviceChangePending; }
    [[nodiscard]] LPoint GetScrollPosition() const noexcept { return m_scrollPosition; }
    [[nodiscard]] LSize GetMinimumSize() const noexcept { return m_minimumSize; }
    [[nodiscard]] bool IsWindowGone() const noexcept { return m_windowGone; }
    // Called with the run loop to stop once the platform window is gone.
    void SetOnWindowGone(std::function<void()> action) { m_onWindowGone = std::move(action); }

private:
    intptr_t m_deviceNotification = 0;
    bool m_deviceChangePending = false;
    LSize m_minimumSize{kClientWidth, kClientHeight};
    LSize m_clientSize{kClientWidth, kClientHeight};
    LPoint m_scrollPosition;
    bool m_windowGone = false;
    std::function<void()> m_onWindowGone;
};
