#pragma once

// The console side of the application as one object: it builds every
// console-side singleton in component order (the emulated flash and fader
// calibration, the console periodical service, the worker tasks, the
// parameter notifiers, records and stores, the LCD drawing objects and the
// screen toolkit with the HMI task, the desktop's view of the LCD), binds the
// emulator bridge to them, and tears them down in reverse. Start runs the
// console's start-up through the bridge; Tick is the 10 ms console tick.
//
// The console periodical service is current while the object lives: every
// periodical built later (screens, listeners) joins it, and so do the
// toolkit's own (the LCD window group, key manager, LED blinker, mouse
// repeat). The HMI task starts it and ticks it after each redraw step.
//
// The singletons are process-wide: one object at a time.

#include "console/screens/system/InitializeCmd.h"

#include <array>
#include <vector>
#include <cstddef>
#include <memory>
#include <string>

class CAppPreferences;
class CFxEditScreens;
class CGeqEditScreens;
class CFxEditPageFiles;
class CVFxPages;
class CUsbMemory;
class CConsoleLink;
class CZKT09LinkSender;
class CZKT09SurfaceServices;
class CRecorders;
class CEmuUnitStores;
class CSceneScreens;
class CSystemScreens;
class CInitializeScreens;
class CSystemUpdateScreens;
class CZiraScreens;
class CMergeUnitScreens;
class CDiskScreens;
class CRemoteScreens;
class CDateTimePopup;
class CBlackoutWindow;
class CTempoPopup;
class CChDisplayScreens;
class CGroupScreens;
class CNameListScreens;
class CChDispPages;
class CPaEditScreens;
class CEqPopupScreens;
class CSelectPopups;
class CLibPopupScreens;
class CSendsScreens;
class CChNameScreens;
class CHelpScreens;
class CChCopyScreens;
class CZKT09Screens;
class CDynamicsScreens;
class CRackScreens;
class CChEditPopupKeys;
class CMeterScreens;
class CTbOscScreens;
class CMonitorScreens;
class CLinkLibraryStore;
class CEmuLibraries;
class CEmuSceneServices;
class CConsoleRecords;
class CCurSceneRW;
class CDspSceneRW;
class CRemoteSceneRW;
class CRs232cSceneRW;
class CEmuHMIServices;
class CEmuHostModifiers;
class CEmuRtcSource;
class CCmdProgressLayouts;
class CLibProgressLayout;
class CEQGraphScales;
class CHMILayout;
class CLCDFrameLayouts;
class CLCDScrTitleServer;
class CUIRtcManager;
class CEmuPanelOutput;
class CEmuLevelMeters;
class CLevelMeterGraphics;
class CLevelMeterManager;
class CUIAnalyzerManager;
class CEmuProjectService;
class CEmuFlashStores;
class CEmuGraphDeviceLCD;
class CFaderCalibrator;
class CFlashMemory;
class CHMIGraphics;
class CHMIPeriodicalService;
class CHMIToolkit;
class CLCDDrawObjects;
class CModelInfoBinding;
class CPatchbayScreens;
class CLCDGraphDevice;
class CLCDMouse;
class CLibDataMemory;
class CLCDScenePrmCheckNoticeView;
class CLCDSubDisplay;
class CRtmTask;
class CScenePrmCheckNotifier;
class CSysGlobalWinID;
class CSysPrmStores;
class CUICenterBusWatcher;
class CUIKeyManager;
class CUILEDManager;
class CUIUserBtnManager;
class CUIPanelLayer;
class CSysPrmListeners;
class CUIEncoder;
class CPanelMeterListeners;
class CUIVolumeHandler;
class CEmuSurface;
class CUIManager;
class CUISelectedAux;
class CUISelectedCh;
class CUISelectedEqBand;
struct SUISelChDirSwitches;
class LThreadMsgHandler;
class CEmuLibraryStore;
class CEmuInitialize;

// What the desktop side lends the console: both may be none.
struct SEmuConsoleHost {
    CAppPreferences* preferences = nullptr; // loaded by the start-up when given
    LThreadMsgHandler* mainFrame = nullptr; // receives the bridge's private messages
    std::string usbMemoryFolder;            // the USB memory's host folder; empty: no USB memory
};

class CEmuConsoleSystem {
public:
    // Worker tasks: tempo, disk, command, file list, play list.
    static constexpr int kWorkerTaskCount = 5;
    // Remote-party live-mix stores, targets 0 to 3.
    static constexpr int kRemoteSceneCount = 4;

    // Builds everything and binds the bridge; the console software is not
    // started yet.
    explicit CEmuConsoleSystem(const SEmuConsoleHost& host = {});
    // Stops the HMI task when it still runs, unbinds the bridge when it is
    // still bound to this object, then destroys in reverse order.
    ~CEmuConsoleSystem();
    CEmuConsoleSystem(const CEmuConsoleSystem&) = delete;
    CEmuConsoleSystem& operator=(const CEmuConsoleSystem&) = delete;

    // The console start-up (EmuInitSystem). The main frame runs it at launch;
    // a caller without a main frame runs it here. The HMI task starts once:
    // a second start leaves it as it is.
    void Start();
    // One console tick (what EmuTaskTick runs): a redraw step of the LCD
    // window group, the toolkit's periodicals, then the console periodical
    // service (notifier flush, LCD hand-over). Nothing before the start.
    void Tick();
    // The HMI task's end (what EmuTaskStop runs); once, and only after a start.
    void Stop();

    [[nodiscard]] bool IsStarted() const noexcept;
    [[nodiscard]] bool IsStopped() const noexcept;

    [[nodiscard]] CHMIPeriodicalService& GetConsoleService() const noexcept { return *m_service; }
    // The console's LCD frame buffer and the desktop's view of it, which the
    // main window's LCD pane shows.
    [[nodiscard]] CLCDGraphDevice& GetLcdDevice() const noexcept;
    [[nodiscard]] CEmuGraphDeviceLCD& GetEmuLcd() const noexcept { return *m_emuLcd; }
    [[nodiscard]] CLCDMouse& GetLcdMouse() const noexcept { return *m_lcdMouse; }
    [[nodiscard]] CHMIGraphics& GetGraphics() const noexcept { return *m_graphics; }
    [[nodiscard]] CHMIToolkit& GetToolkit() const noexcept { return *m_toolkit; }
    [[nodiscard]] CLCDSubDisplay& GetSubDisplay() const noexcept { return *m_subDisplay; }
    [[nodiscard]] CCurSceneRW& GetCurrentScene() const noexcept { return *m_currentScene; }
    [[nodiscard]] CDspSceneRW& GetLiveMix() const noexcept { return *m_liveMix; }
    [[nodiscard]] CRemoteSceneRW& GetRemoteScene(int target) const noexcept
    {
        return *m_remoteScenes[static_cast<std::size_t>(target)];
    }
    [[nodiscard]] CRs232cSceneRW& GetRs232cScene() const noexcept { return *m_rs232cScene; }
    [[nodiscard]] CConsoleRecords& GetRecords() const noexcept { return *m_records; }
    [[nodiscard]] CSysPrmStores& GetSysStores() const noexcept { return *m_sysStores; }
    [[nodiscard]] CEmuFlashStores& GetFlashStores() const noexcept { return *m_flashStores; }
    [[nodiscard]] CLibDataMemory& GetLibraryStore() const noexcept { return *m_libraryStore; }
    [[nodiscard]] CFaderCalibrator& GetFaderCalibrator() const noexcept { return *m_calibrator; }
    [[nodiscard]] CRtmTask& GetWorkerTask(int n) const noexcept { return *m_tasks[static_cast<std::size_t>(n)]; }
    [[nodiscard]] CEmuHMIServices& GetHMIServices() const noexcept;
    [[nodiscard]] CUIManager& GetUIManager() const noexcept { return *m_uiManager; }
    [[nodiscard]] CUIKeyManager& GetKeyManager() const noexcept { return *m_keyManager; }
    [[nodiscard]] CUISelectedCh& GetSelectedCh() const noexcept { return *m_selectedCh; }
    [[nodiscard]] CUISelectedAux& GetSelectedAux() const noexcept { return *m_selectedAux; }
    [[nodiscard]] CUISelectedEqBand& GetSelectedEqBand() const noexcept { return *m_selectedEqBand; }
    // Null before the HMI task's start and after its end.
    [[nodiscard]] SUISelChDirSwitches* GetDirectSwitches() const noexcept { return m_dirSwitches.get(); }
    [[nodiscard]] CUILEDManager& GetLEDManager() const noexcept { return *m_ledManager; }
    // Null before the HMI task's start and after its end.
    [[nodiscard]] CUIPanelLayer* GetPanelLayer() const noexcept { return m_panelLayer.get(); }
    // The bridge's surface services.
    [[nodiscard]] CEmuSurface& GetSurface() const noexcept { return *m_surface; }
    // The console link's wire side: ports, senders, receiver.
    [[nodiscard]] CConsoleLink& GetLink() const noexcept { return *m_link; }
    [[nodiscard]] CEmuUnitStores& GetUnits() const noexcept { return *m_units; }

private:
    class CHMIBridge;

    void BuildEmulatedHardware();
    void BuildRuntime();
    void BuildParameters();
    void BuildLibraries();
    void BuildSelection();
    void BuildScreenToolkit();
    void BuildMetering();
    void BuildSurface();
    void BindBridge(const SEmuConsoleHost& host);
    void FillTaskHooks();
    void BuildFrame();
    void CreatePanelObjects();
    void DeletePanelObjects();
    void InstallEqBandHook();

    // Emulated hardware.
    std::unique_ptr<CEmuFlashStores> m_flashStores;
    std::unique_ptr<CFlashMemory> m_flash;
    std::unique_ptr<CFaderCalibrator> m_calibrator;
    std::unique_ptr<CUsbMemory> m_usbMemory; // installed as the disk host while it lives
    // Console runtime.
    std::unique_ptr<CHMIPeriodicalService> m_service;
    std::array<std::unique_ptr<CRtmTask>, kWorkerTaskCount> m_tasks;
    // Parameter model (the notifiers are process-wide, started and stopped here).
    bool m_notifiersStarted = false;
    bool m_personalMixersStarted = false;
    // The surface's views of the personal mixers and of port B (while the model runs).
    std::unique_ptr<CZKT09SurfaceServices> m_kp9Views;
    // The HR-90 recorders' parameters and their notifier, which the HR-90 listeners bind to.
    std::unique_ptr<CRecorders> m_recorders;
    std::unique_ptr<CConsoleRecords> m_records;
    std::unique_ptr<CSysPrmStores> m_sysStores;
    std::unique_ptr<CCurSceneRW> m_currentScene;
    std::unique_ptr<CDspSceneRW> m_liveMix;
    std::array<std::unique_ptr<CRemoteSceneRW>, kRemoteSceneCount> m_remoteScenes;
    std::unique_ptr<CRs232cSceneRW> m_rs232cScene;
    std::unique_ptr<CScenePrmCheckNotifier> m_sceneCheckNotice;
    // Libraries: the flash library store (formatted at the start).
    std::unique_ptr<CLibDataMemory> m_libraryStore;
    std::unique_ptr<CEmuLibraries> m_libraryManagers; // managers, scene memory, synchronisation, fades
    std::unique_ptr<CEmuSceneServices> m_sceneServices; // the user keys' scenes, the KP-9 memories that follow
    std::unique_ptr<CSysGlobalWinID> m_sceneNoticeWinId; // the notice's single-instance window
    // Selection state.
    std::unique_ptr<CUISelectedCh> m_selectedCh;
    std::unique_ptr<CUISelectedAux> m_selectedAux;
    std::unique_ptr<CUISelectedEqBand> m_selectedEqBand;
    // Screen toolkit and the LCD.
    std::unique_ptr<CHMIGraphics> m_graphics;
    std::unique_ptr<CLCDDrawObjects> m_drawObjects;
    std::unique_ptr<CLCDSubDisplay> m_subDisplay;
    std::unique_ptr<CModelInfoBinding> m_modelInfo;
    std::unique_ptr<CHMIToolkit> m_toolkit;
    std::unique_ptr<CLCDScenePrmCheckNoticeView> m_sceneNoticeView;
    std::unique_ptr<CLCDMouse> m_lcdMouse;
    std::unique_ptr<CEmuGraphDeviceLCD> m_emuLcd;
    // Metering.
    std::unique_ptr<CLevelMeterGraphics> m_meterGraphics;
    std::unique_ptr<CLevelMeterManager> m_meterManager;
    std::unique_ptr<CUIAnalyzerManager> m_analyzer;
    // Surface control.
    std::unique_ptr<CUICenterBusWatcher> m_centerBus;
    std::unique_ptr<CEmuHostModifiers> m_hostModifiers;
    std::unique_ptr<CUIManager> m_uiManager;
    std::unique_ptr<CUIKeyManager> m_keyManager;
    std::unique_ptr<CEmuPanelOutput> m_panelOutput;
    std::unique_ptr<CUILEDManager> m_ledManager;
    std::unique_ptr<CUIUserBtnManager> m_userButtons;  // its handlers live while the HMI task runs
    // The LCD's permanent frame and the screen it shows first.
    std::unique_ptr<CEmuRtcSource> m_rtcSource;
    std::unique_ptr<CUIRtcManager> m_rtcManager;
    std::unique_ptr<CLCDScrTitleServer> m_titleServer;
    std::unique_ptr<CLCDFrameLayouts> m_frameLayouts;
    std::unique_ptr<CCmdProgressLayouts> m_progressLayouts;
    std::unique_ptr<CLibProgressLayout> m_libProgressLayout; // library commands run under it
    std::unique_ptr<CEQGraphScales> m_eqScales;
    std::unique_ptr<CSystemScreens> m_systemScreens;
    std::unique_ptr<CInitializeScreens> m_initializeScreens;
    std::unique_ptr<CSystemUpdateScreens> m_updateScreens;
    std::unique_ptr<CDiskScreens> m_diskScreens;
    std::unique_ptr<CZiraScreens> m_ziraScreens; // ZIRA CONFIG (SYSTEM F2)
    std::unique_ptr<CMergeUnitScreens> m_mergeUnitScreens; // NB-70M CONFIGURATION (ZIRA CONFIG F5)
    std::unique_ptr<CRemoteScreens> m_remoteScreens;
    std::unique_ptr<CDateTimePopup> m_dateTime;
    std::unique_ptr<CBlackoutWindow> m_blackout;
    // The EQUALIZER popup (its key joins the UI manager's list).
    std::unique_ptr<CEqPopupScreens> m_eqPopup;
    std::unique_ptr<CSelectPopups> m_selectPopups; // the rack units' source and destination popups
    std::unique_ptr<CChDisplayScreens> m_chDisplay; // the CHANNEL DISPLAY screen, its key and opener
    std::unique_ptr<CPatchbayScreens> m_patchbay;   // INPUT and OUTPUT PATCHBAY, key 260
    std::unique_ptr<CGroupScreens> m_groupScreens;  // DCA GROUP and MUTE GROUP, their keys and openers
    std::unique_ptr<CNameListScreens> m_nameList;   // NAME LIST and CH DISPLAY's DCA page
    std::unique_ptr<CChDispPages> m_chDispPages;    // its centre pages
    std::unique_ptr<CPaEditScreens> m_preampEdit;   // PREAMP EDIT
    std::unique_ptr<CLibPopupScreens> m_libPopups; // the LIBRARY keys' popups
    std::unique_ptr<CSendsScreens> m_sendsPopups;
    std::unique_ptr<CChNameScreens> m_chNameEdit;
    std::unique_ptr<CHelpScreens> m_helpScreens;
    std::unique_ptr<CChCopyScreens> m_chCopy;
    std::unique_ptr<CZKT09Screens> m_kp9Screens;
    std::unique_ptr<CDynamicsScreens> m_dynamics; // before the panel keys that open them
    std::unique_ptr<CRackScreens> m_rackScreens;   // EFFECTS and EXTERNAL INSERT
    std::unique_ptr<CFxEditScreens> m_fxEdit;       // FX EDIT, its keys and opener (after the rack)
    std::unique_ptr<CTempoPopup> m_tempoPopup;      // the TEMPO popup FX EDIT's F6 opens
    std::unique_ptr<CFxEditPageFiles> m_fxPages;    // the FX EDIT pages in its page table
    std::unique_ptr<CVFxPages> m_vintagePages;      // the vintage front panels in that table
    std::unique_ptr<CGeqEditScreens> m_geqEdit;     // GEQ EDIT, its keys and opener (after the rack)
    std::unique_ptr<CChEditPopupKeys> m_chEditKeys;       // while the HMI task runs
    std::unique_ptr<CMeterScreens> m_meterScreens;
    std::unique_ptr<CTbOscScreens> m_tbOscScreens;
    std::unique_ptr<CMonitorScreens> m_monitorScreens;
    std::unique_ptr<CSceneScreens> m_sceneScreens; // the scene screens, keys and messages
    std::unique_ptr<SUISelChDirSwitches> m_dirSwitches;  // while the HMI task runs
    std::unique_ptr<CUIPanelLayer> m_panelLayer;         // while the HMI task runs
    std::unique_ptr<CSysPrmListeners> m_sysListeners;    // while the HMI task runs
    std::unique_ptr<CUIEncoder> m_encoder;               // while the HMI task runs
    std::unique_ptr<CPanelMeterListeners> m_meterListeners;  // while the HMI task runs
    std::array<std::unique_ptr<CUIVolumeHandler>, 2> m_volumeHandlers;  // while the HMI task runs
    std::unique_ptr<CEmuSurface> m_surface;
    // Bridge.
    std::unique_ptr<CEmuLevelMeters> m_meters;
    std::unique_ptr<CEmuProjectService> m_projects;
    std::unique_ptr<CEmuLibraryStore> m_libraries;
    std::unique_ptr<CEmuInitialize> m_initialize;
    SInitializeStores m_screenInitStores;
    std::unique_ptr<CEmuUnitStores> m_units;
    std::unique_ptr<CLinkLibraryStore> m_linkLibraries;
    std::unique_ptr<CConsoleLink> m_link;
    std::unique_ptr<CZKT09LinkSender> m_kp9Sends;  // the link's KP-9 sends, installed while it exists
    std::unique_ptr<CHMIBridge> m_bridge;
};
