#include "app/CEmuConsoleSystem.h"

#include "app/link/CConsoleLink.h"
#include "app/link/CLinkStores.h"
#include "app/link/CZKT09LinkSender.h"
#include "console/kp9/CZKT09Model.h"

#include "app/EmuPanelUpdates.h"
#include "app/bridge/EmuBridge.h"
#include "app/devices/CEmuFlashStores.h"
#include "app/devices/CEmuGraphDevice.h"
#include "app/devices/CFaderCalibrator.h"
#include "app/devices/CFlashMemory.h"
#include "app/emu/CEmuHMITask.h"
#include "app/emu/CEmuHostModifiers.h"
#include "app/emu/CEmuInitialize.h"
#include "app/emu/CEmuLevelMeters.h"
#include "app/emu/CEmuLibraries.h"
#include "app/emu/CEmuLibraryStore.h"
#include "app/emu/CEmuProjectService.h"
#include "app/devices/CUsbMemory.h"
#include "console/disk/CDiskFile.h"
#include "console/disk/CDiskPlaylist.h"
#include "console/disk/CDiskProjCmd.h"
#include "console/screens/disk/DiskScreens.h"
#include "console/screens/system/InitializeScreens.h"
#include "console/screens/system/SystemUpdateScreens.h"
#include "console/screens/zira/ZiraScreens.h"
#include "console/screens/mergeunit/MergeUnitScreens.h"
#include "console/screens/remote/RemoteScreens.h"
#include "console/screens/system/BlackoutWindow.h"
#include "console/screens/system/DateTimePopup.h"
#include "console/screens/system/TempoPopup.h"
#include "app/emu/CEmuRtcSource.h"
#include "app/emu/CEmuSceneServices.h"
#include "app/emu/CEmuSurface.h"
#include "app/emu/CModelInfoBinding.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/hmi/CUIWindowState.h"
#include "console/surface/CUIUserBtnServices.h"
#include "console/lcd/CEQGraphScales.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/lcd/CLCDScenePrmCheckNoticeView.h"
#include "console/lcd/CLCDScrTitle.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "console/lcd/CUIValueStepper.h"
#include "console/library/CLibDataMemory.h"
#include "console/meter/CLevelMeterGraphics.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/meter/CUIAnalyzerManager.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/CScenePrmCheckNotifier.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CUICenterBus.h"
#include "console/params/CUIRtcManager.h"
#include "console/params/FxTypeTable.h"
#include "console/params/SMixScenePrm.h"
#include "console/runtime/CPeriodicalService.h"
#include "console/runtime/CRtmTaskKinds.h"
#include "console/screens/channel/ChEditPopup.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/screens/groups/GroupScreens.h"
#include "console/screens/namelist/NameList.h"
#include "console/screens/chdisplay/ChDispPages.h"
#include "console/screens/channel/PreampEdit.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/screens/dynamics/DynPopups.h"
#include "console/screens/eq/EqPopup.h"
#include "console/screens/sends/SendsPopups.h"
#include "console/screens/chname/ChNameEdit.h"
#include "console/screens/help/HelpScreens.h"
#include "console/screens/chcopy/ChCopy.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/library/CLCDWinPopupLibProgress.h"
#include "console/screens/library/LibPopups.h"
#include "console/screens/meter/MeterScreens.h"
#include "console/screens/scene/SceneScreens.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/routing/PBPortNames.h"
#include "console/screens/patchbay/PatchbayScreens.h"
#include "console/screens/rack/RackPanes.h"
#include "console/screens/rack/RackScreens.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/geqedit/GeqEdit.h"
#include "console/screens/fxedit/pages/FxPageFiles.h"
#include "console/screens/fxedit/vintage/VFxPages.h"
#include "console/screens/select/SelectPopups.h"
#include "console/screens/system/SystemScreen.h"
#include "console/screens/tbosc/TbOscScreen.h"
#include "console/screens/monitor/MonitorScreen.h"
#include "console/surface/CChDispPaneEqBandHolder.h"
#include "console/surface/CLCDFrameLayout.h"
#include "console/surface/CLCDWindowBG.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CPanelMeterListeners.h"
#include "console/surface/CSysPrmListeners.h"
#include "console/surface/CTempoTask.h"
#include "console/surface/CUIEncoder.h"
#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUILEDManager.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUISelChDirSwHandler.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUISelectedEqBand.h"
#include "console/surface/CUIUserBtnManager.h"
#include "console/surface/CUIVolumeHandler.h"
#include "console/surface/CZKT09SurfaceServices.h"
#include "console/recorder/CTransportKeys.h"
#include "console/recorder/ZKT90TrackNames.h"
#include "console/stage/CPrmZKT70RW.h"

namespace {

// A recorder track fed by output source `code` takes the patchbay's name of
// that source: its fixed name, else the name of its strip.
bool NameTrackSource(int code, char* buffer, std::size_t length)
{
    const int n = FindOutputSourceIndex(code);
    std::string text;
    (void)GetOutputSourceName(n, text);
    if (n < 0 || text.empty() || length == 0) {
        return false;
    }
    std::snprintf(buffer, length, "%s", text.c_str());
    return true;
}

// CHANNEL DISPLAY's NAME EDIT, COPY and COPY MTX MIX keys open the popups of
// the name-edit, channel-copy and sends screens; null takes them away again.
void InstallChDisplayOpeners(bool install)
{
    SetChDispOpener(EChDispSeam::kNameEdit, install ? [](std::int32_t, CHMIWindow* opener) {
        return OpenChNameEdit(GetSelectedCh(), opener);
    } : ChDispSeamOpener{nullptr});
    SetChDispOpener(EChDispSeam::kChannelCopy, install ? [](std::int32_t, CHMIWindow* opener) {
        return OpenChannelCopy(opener);
    } : ChDispSeamOpener{nullptr});
    SetChDispOpener(EChDispSeam::kCopyMtxMix, install ? [](std::int32_t, CHMIWindow* opener) {
        return OpenCopyMtxMix(opener);
    } : ChDispSeamOpener{nullptr});
    // The insert indicators and F6's fallback: the rack page of the unit just selected.
    // F6 on a channel inserted into an effect: FX EDIT of the unit CH DISPLAY
    // selected, on the page it set.
    SetChDispOpener(EChDispSeam::kFxEdit, install ? [](std::int32_t, CHMIWindow*) {
        return UserBtnServices().fxEdit != nullptr && UserBtnServices().fxEdit->Open(nullptr, 0);
    } : ChDispSeamOpener{nullptr});
    SetChDispOpener(EChDispSeam::kGeqEdit, install ? [](std::int32_t, CHMIWindow*) {
        return UserBtnServices().geqEdit != nullptr && UserBtnServices().geqEdit->Open(nullptr, 0);
    } : ChDispSeamOpener{nullptr});
    SetChDispOpener(EChDispSeam::kEffects, install ? [](std::int32_t page, CHMIWindow*) {
        return page == static_cast<std::int32_t>(EChDispInsert::kExt) ? OpenExtInsPage(-1) : OpenEffectsPage(page, -1);
    } : ChDispSeamOpener{nullptr});
    // F8: the patchbay at the selected channel's port.
    SetChDispOpener(EChDispSeam::kPatchbay, install ? [](std::int32_t, CHMIWindow*) {
        return OpenPatchbayForTargetFKey(0, nullptr);
    } : ChDispSeamOpener{nullptr});
}

// A parameter listener bound to a pane asks the pane to redraw; the redraw
// itself happens in the window group's next redraw step.
void RedrawPane(CHMIPane* pane)
{
    if (pane != nullptr) {
        pane->RequestRedraw();
    }
}

// The channel-edit popups' LIBRARY keys: one opener for every kind they name.
bool OpenChEditLibraryPopup(EChEditLibrary library, CHMIWindow* opener)
{
    switch (library) {
    case EChEditLibrary::kChannel:
    case EChEditLibrary::kOutputChannel: return OpenChannelLibrary(opener);
    case EChEditLibrary::kGate: return OpenGateLibrary(opener);
    case EChEditLibrary::kComp: return OpenCompLibrary(opener);
    case EChEditLibrary::kEq4Band:
    case EChEditLibrary::kEq8Band: return OpenEqLibPopup(opener);
    case EChEditLibrary::kLimiter: return OpenOutDynLibrary(opener);
    }
    return false;
}

// The system store whose date-format setting the file lists read.
CSysPrmRW* g_dateFormatStore = nullptr;
constexpr prm::Address kDateFormatPrm = 0x17000022;

std::int32_t ReadDateFormat()
{
    return g_dateFormatStore != nullptr ? g_dateFormatStore->Get(kDateFormatPrm) : 0;
}

} // namespace

// The bridge's way into the HMI task. The task starts once and ends once,
// whoever asks (this object or the main frame through the bridge).
class CEmuConsoleSystem::CHMIBridge final : public CEmuHMITask {
public:
    CHMIBridge(CHMITask& task, CHMIMouse* mouse) noexcept : CEmuHMITask(task, mouse) {}

    void InitTask() override
    {
        if (m_initialised) {
            return;
        }
        m_initialised = true;
        CEmuHMITask::InitTask();
    }
    void StartTask() override
    {
        if (!m_initialised || m_begun) {
            return;
        }
        m_begun = true;
        CEmuHMITask::StartTask();
    }
    void StopTask() override
    {
        if (!m_initialised || m_stopped) {
            return;
        }
        m_stopped = true;
        CEmuHMITask::StopTask();
    }

    [[nodiscard]] bool IsStarted() const noexcept { return m_begun; }
    [[nodiscard]] bool IsStopped() const noexcept { return m_stopped; }

private:
    bool m_initialised = false;
    bool m_begun = false;
    bool m_stopped = false;
};

CEmuConsoleSystem::CEmuConsoleSystem(const SEmuConsoleHost& host)
{
    BuildEmulatedHardware();
    BuildRuntime();
    BuildParameters();
    BuildLibraries();
    BuildSelection();
    BuildScreenToolkit();
    BuildMetering();
    BuildSurface();
    BuildFrame();
    BindBridge(host);
}

CEmuConsoleSystem::~CEmuConsoleSystem()
{
    // The link's input stops first: the meters it writes go with the task's end.
    if (m_link != nullptr) {
        m_link->ClosePorts();
    }
    // The bridge first, while everything it reaches still exists.
    Stop();
    if (EmuGetConsole().hmi == m_bridge.get()) {
        EmuUnbindConsole();
    }
    m_bridge.reset();
    m_meterManager->SetSender(nullptr);
    m_analyzer->SetSender(nullptr);
    // No read call of the link runs once its ports are closed.
    m_kp9Sends.reset();
    m_libraryManagers->UnbindLink();
    m_link.reset();
    SetInitializeStores(nullptr);
    m_initialize.reset();
    m_libraries.reset();
    m_linkLibraries.reset();
    m_units.reset();
    if (g_dateFormatStore == &m_sysStores->Ui()) {
        SetDateFormatReader(nullptr);
        g_dateFormatStore = nullptr;
    }
    if (GetDiskProjectHost() == m_projects.get()) {
        SetDiskProjectHost(nullptr);
    }
    m_projects.reset();
    if (m_usbMemory != nullptr && &DiskHost() == m_usbMemory.get()) {
        SetDiskHost(nullptr);
    }
    m_usbMemory.reset();
    m_meters.reset();

    // The frame's data and servers (its window went with the task's end).
    SetRackPortNamers(nullptr, nullptr);
    SetInputPortNamer(nullptr);
    SetFxLibraryOpener(nullptr);
    SetRackPopups({});
    m_rackScreens.reset();
    m_selectPopups.reset();
    SetChEditLibraryOpener(nullptr);
    m_helpScreens.reset();
    m_libPopups.reset();
    InstallChDisplayOpeners(false);
    m_monitorScreens.reset();
    m_tbOscScreens.reset();
    m_nameList.reset();
    SetPatchbayPreampOpener(nullptr);
    m_patchbay.reset();
    m_groupScreens.reset();
    m_chCopy.reset();
    m_chNameEdit.reset();
    m_sendsPopups.reset();
    m_dynamics.reset();
    m_eqPopup.reset();
    m_chDispPages.reset();
    m_preampEdit.reset();
    m_chDisplay.reset();
    m_meterScreens.reset();
    m_sceneScreens.reset();
    if (m_tempoPopup != nullptr && FxEditTempoStream() == m_tempoPopup->GetLayout()) {
        SetFxEditTempoStream(nullptr);
    }
    m_tempoPopup.reset();
    m_remoteScreens.reset();
    m_dateTime.reset();
    m_blackout.reset();
    m_diskScreens.reset();
    m_updateScreens.reset();
    m_initializeScreens.reset();
    m_mergeUnitScreens.reset();
    m_ziraScreens.reset();
    m_systemScreens.reset();
    m_eqScales.reset();
    m_libProgressLayout.reset();
    m_progressLayouts.reset();
    m_frameLayouts.reset();
    m_titleServer.reset();
    m_rtcManager.reset();
    m_rtcSource.reset();

    // Surface control, in reverse.
    DeletePanelObjects();
    m_meterListeners.reset();
    m_surface.reset();
    m_ledManager.reset();
    if (GetPanelOutput() == m_panelOutput.get()) {
        SetPanelOutput(nullptr);
    }
    m_panelOutput.reset();
    m_keyManager.reset();
    m_uiManager.reset();
    m_hostModifiers.reset();
    m_centerBus.reset();

    // Metering, in reverse (panes still bound forget their meters).
    m_analyzer.reset();
    m_meterManager.reset();
    m_meterGraphics.reset();

    // Screen toolkit and the LCD, in reverse.
    m_emuLcd.reset();
    m_lcdMouse.reset();
    SetPrmPaneRedrawHook(nullptr);
    m_sceneCheckNotice->SetView(nullptr);
    m_sceneNoticeView.reset();
    m_toolkit.reset();
    m_modelInfo.reset();
    m_subDisplay.reset();
    m_drawObjects.reset();
    m_graphics.reset();

    m_sceneServices.reset();
    m_libraryManagers.reset();
    m_libraryStore.reset();
    // Selection state, in reverse.
    SetHMISelectionServers(nullptr, nullptr);
    m_selectedEqBand.reset();
    m_selectedAux.reset();
    m_selectedCh.reset();

    // Parameter model, in reverse.
    if (GetScenePrmCheckNotifier() == m_sceneCheckNotice.get()) {
        SetScenePrmCheckNotifier(nullptr);
    }
    m_sceneNoticeWinId.reset();
    m_sceneCheckNotice.reset();
    SetPrmUnitTypeInfo(nullptr);
    if (GetSysCheckedSceneStore() == m_currentScene.get()) {
        SetSysCheckedSceneStore(nullptr);
    }
    if (&GetCurrentPrmRW() == m_currentScene.get()) {
        SetCurrentPrmRW(nullptr);
    }
    m_kp9Views.reset();
    SetTrackPortNamer(nullptr);
    m_recorders.reset();
    if (m_personalMixersStarted) {
        StopZKT09Model();
    }
    m_rs232cScene.reset();
    for (auto it = m_remoteScenes.rbegin(); it != m_remoteScenes.rend(); ++it) {
        it->reset();
    }
    m_liveMix.reset();
    m_currentScene.reset();
    m_sysStores.reset();
    m_records.reset();
    if (m_notifiersStarted) {
        StopZKT70Notifier();
        StopPrmNotifiers();
    }

    // Runtime, in reverse.
    for (auto it = m_tasks.rbegin(); it != m_tasks.rend(); ++it) {
        it->reset();
    }
    if (CHMIPeriodicalService::GetCurrent() == m_service.get()) {
        CHMIPeriodicalService::SetCurrent(nullptr);
    }
    m_service.reset();

    // Emulated hardware, in reverse.
    m_calibrator.reset();
    m_flash.reset();
    m_flashStores.reset();
}

// The emulated flash with its record stores (they join the store list that
// the start-up mounts) and the fader calibration the configuration record feeds.
void CEmuConsoleSystem::BuildEmulatedHardware()
{
    m_flashStores = std::make_unique<CEmuFlashStores>();
    m_flash = std::make_unique<CFlashMemory>(m_flashStores->Flash());
    m_calibrator = std::make_unique<CFaderCalibrator>();
}

// The console periodical service comes first so that every periodical below
// finds it; it runs once the HMI task starts. Then the worker tasks, in the
// order of their numbers, so that packets can name them.
void CEmuConsoleSystem::BuildRuntime()
{
    m_service = std::make_unique<CHMIPeriodicalService>(false, false);
    CHMIPeriodicalService::SetCurrent(m_service.get());
    m_tasks[0] = std::make_unique<CTempoTask>();
    m_tasks[1] = std::make_unique<CDiskTask>();
    m_tasks[2] = std::make_unique<CCommandTask>();
    m_tasks[3] = std::make_unique<CFileListTask>();
    m_tasks[4] = std::make_unique<CPlayListTask>();
}

// Notifiers before the stores that mark them; the records before the stores
// over them; the current-scene store made current explicitly.
void CEmuConsoleSystem::BuildParameters()
{
    StartPrmNotifiers(m_service.get());
    StartZKT70Notifier(m_service.get());
    m_notifiersStarted = true;

    m_records = std::make_unique<CConsoleRecords>(*m_flash, &m_flashStores->SysUser(), m_calibrator.get());
    m_sysStores = std::make_unique<CSysPrmStores>(*m_records, m_service.get());

    CProjPrm& proj = m_records->Proj();
    const prm::MixSceneSpan image(proj.GetMixImage(), prm::kMixSceneSize);
    m_currentScene = std::make_unique<CCurSceneRW>(image, proj.GetMonitorRecord());
    // The seven live-mix stores over the one live image, in their fixed order.
    m_liveMix = std::make_unique<CDspSceneRW>(image, proj.GetMonitorRecord());
    for (int target = 0; target < kRemoteSceneCount; ++target) {
        m_remoteScenes[static_cast<std::size_t>(target)] =
            std::make_unique<CRemoteSceneRW>(image, proj.GetMonitorRecord(), target);
    }
    m_rs232cScene = std::make_unique<CRs232cSceneRW>(image, proj.GetMonitorRecord());
    SetCurrentPrmRW(m_currentScene.get());
    SetSysCheckedSceneStore(m_currentScene.get());
    // System and user listeners read the stores screens use.
    SetSysPrmRW(&m_sysStores->Ui());
    SetUsrPrmRW(&m_sysStores->CurrentUser());
    SetNetPrmRW(&m_sysStores->Net());
    // Test presets write through the stores that do not send back.
    m_sysStores->Test().SetPresetTargets(m_liveMix.get(), &m_sysStores->FromConsole());

    m_sceneCheckNotice = std::make_unique<CScenePrmCheckNotifier>(m_service.get());
    SetScenePrmCheckNotifier(m_sceneCheckNotice.get());
    m_sceneNoticeWinId = std::make_unique<CSysGlobalWinID>();

    SetPrmUnitTypeInfo(&FxPrmUnitTypeInfo());

    // The personal mixers' images, stores and lists; the project record mirrors the selected unit.
    StartZKT09Model(m_service.get(), proj.GetPmUnitImage());
    m_personalMixersStarted = true;
    m_kp9Views = std::make_unique<CZKT09SurfaceServices>();
    // The HR-90 store before the HMI task's start, whose listeners bind to
    // it; then the transports and the transport keys.
    m_recorders = std::make_unique<CRecorders>(m_service.get());
    SetTrackPortNamer(&NameTrackSource);

    // The tempo task follows the live mix's tempo from here on.
    auto& tempo = static_cast<CTempoTask&>(*m_tasks[0]);
    tempo.BindLiveStore(m_liveMix.get());
    tempo.Start(this);
}

// The flash library store over the entry and index areas of the emulated
// flash; it registers its collector with the entry area. The scene memory
// serves the user keys and leads the KP-9 memories of port B from here on.
void CEmuConsoleSystem::BuildLibraries()
{
    m_libraryStore = std::make_unique<CLibDataMemory>(m_flashStores->Library(), m_flashStores->LibraryIndex());
    m_libraryManagers = std::make_unique<CEmuLibraries>(*m_libraryStore, *m_service);
    m_sceneServices = std::make_unique<CEmuSceneServices>(m_libraryManagers->Scenes());
}

// The selection state of the parameter model: the selected channel and the
// selected send bus (their key handlers join the global lists, which the UI
// manager keeps). Built before the sub display, whose alert drawers are then
// the drawers built last.
void CEmuConsoleSystem::BuildSelection()
{
    m_selectedCh = std::make_unique<CUISelectedCh>(m_service.get());
    m_selectedAux = std::make_unique<CUISelectedAux>(*m_selectedCh, m_service.get());
    // Panes that follow the selection (closers, parameter blocks) find it here.
    SetHMISelectionServers(m_selectedCh.get(), nullptr);
    m_selectedEqBand = std::make_unique<CUISelectedEqBand>(m_selectedCh.get());
    // Widgets inside the EQ band columns draw in their column's style.
    InstallEqBandOwnerContext();
}

// The LCD objects (drawing objects, sub display) before the toolkit core,
// which draws into the LCD device.
// The toolkit's periodicals join the console periodical service, which the
// HMI task starts and ticks.
void CEmuConsoleSystem::BuildScreenToolkit()
{
    m_graphics = BuildHMIGraphics(LCDPalette(), m_service.get());
    m_drawObjects = BuildLCDDrawObjects(m_graphics->fonts);
    m_subDisplay = std::make_unique<CLCDSubDisplay>(m_graphics->fonts.font14pl, m_service.get());
    // The model panes read the model information through the console's view of it.
    m_modelInfo = std::make_unique<CModelInfoBinding>();
    m_toolkit = StartHMIToolkit(*m_service, m_graphics->lcdDevice, LCDPalette(), m_graphics->fonts.font14pl);
    SetPrmPaneRedrawHook(&RedrawPane);
    FillTaskHooks();
    // The scene-check notice shows its cautions on the LCD.
    m_sceneNoticeView = std::make_unique<CLCDScenePrmCheckNoticeView>(m_sceneNoticeWinId->GetId());
    m_sceneCheckNotice->SetView(m_sceneNoticeView.get());

    m_lcdMouse = std::make_unique<CLCDMouse>();
    m_emuLcd = std::make_unique<CEmuGraphDeviceLCD>(m_graphics->lcdDevice);
}

// The metering: its drawing material, the level-meter manager (its slot
// table is built when the HMI task starts and freed when it ends, after the
// link's input has stopped) and the spectrum analyser's control.
void CEmuConsoleSystem::BuildMetering()
{
    m_meterGraphics = std::make_unique<CLevelMeterGraphics>();
    m_meterManager = std::make_unique<CLevelMeterManager>(m_service.get());
    m_analyzer = std::make_unique<CUIAnalyzerManager>(m_meterManager.get(), m_service.get());
    SHMITaskHooks& hooks = m_toolkit->task.Hooks();
    hooks.initMeterStore = [this] {
        m_meterManager->Build();
        // The panel's bindings were made before the meters existed.
        if (m_meterListeners != nullptr) m_meterListeners->RebindAll();
    };
}

// The surface control's singletons: the centre-bus watcher, the UI and key
// managers (current once the HMI task starts) with the host's modifiers,
// the LED manager over the desktop panel (current when built); the HMI
// task's start selects CH 1 and AUX 1 and builds the direct switches, its
// end deletes them.
void CEmuConsoleSystem::BuildSurface()
{
    m_centerBus = std::make_unique<CUICenterBusWatcher>();
    m_hostModifiers = std::make_unique<CEmuHostModifiers>();
    m_uiManager = std::make_unique<CUIManager>();
    m_keyManager = std::make_unique<CUIKeyManager>();
    m_keyManager->SetHostModifiers(m_hostModifiers.get());
    m_panelOutput = std::make_unique<CEmuPanelOutput>();
    SetPanelOutput(m_panelOutput.get());
    m_ledManager = std::make_unique<CUILEDManager>();

    SHMITaskHooks& hooks = m_toolkit->task.Hooks();
    hooks.surfaceManager = [this]() -> CHMIManager* { return m_uiManager.get(); };
    hooks.keyManager = [this]() -> CHMIKeyManager* { return m_keyManager.get(); };
    hooks.selectModelConfig = [] { SelectModelConfig(0); };
    // The user-layer stepper moves by whole layers of the chosen plan.
    SetStripsPerLayerSource([] { return GetModelConfig().GetStripsPerLayer(); });
    hooks.startCenterBus = [this] { m_centerBus->Start(); };
    hooks.initSelection = [this] {
        m_selectedCh->Start();
        m_selectedAux->Start();
        m_selectedEqBand->ChooseHandler();
    };
    InstallEqBandHook();
    // The panel layer and the selected channel's key handlers live with the task.
    hooks.createPanelObjects = [this] { CreatePanelObjects(); };
    hooks.deletePanelObjects = [this] { DeletePanelObjects(); };
    // The panel strips' meter bindings, then the meter slots.
    hooks.createMeterListeners = [this] { m_meterListeners = std::make_unique<CPanelMeterListeners>(); };
    hooks.deleteMeterObjects = [this] {
        m_meterListeners.reset();
        m_meterManager->DeleteAll();
    };
    hooks.initLEDManager = [this] { m_ledManager->Start(); };
    // The user keys' route; the handlers follow the current user from the task's start to its end.
    m_userButtons = std::make_unique<CUIUserBtnManager>();
    hooks.initUserButtons = [this] { m_userButtons->Init(); };
    hooks.deleteUserButtons = [this] { m_userButtons->DeleteHandlers(); };
}

// The panel layer (the strips' default handlers and the fader bindings),
// the direct switches, the system-setting listeners, the encoders and the
// volume knobs. Every window-stack change of the
// LCD re-chooses the strip handlers; layer 0 is asked for at once.
void CEmuConsoleSystem::CreatePanelObjects()
{
    m_panelLayer = std::make_unique<CUIPanelLayer>(*m_selectedCh, *m_selectedAux, m_service.get());
    m_dirSwitches = std::make_unique<SUISelChDirSwitches>(*m_selectedCh, m_service.get());
    m_chEditKeys = std::make_unique<CChEditPopupKeys>();
    m_sysListeners = std::make_unique<CSysPrmListeners>();
    m_encoder = std::make_unique<CUIEncoder>(*m_selectedCh, m_service.get());
    BuildVolumeHandlers(m_volumeHandlers);
    // The strip handlers first, then the EQ band handler, then the encoder
    // handler (whose EQ encoders edit that band).
    auto chooseHandlers = [this] {
        SelectPanelHandlers(false);
        m_selectedEqBand->ChooseHandler();
        SwitchEncoderHandler();
    };
    m_toolkit->lcdGroup.SetMasksUpdatedHook([chooseHandlers](CLCDWindowGroup&) { chooseHandlers(); });
    chooseHandlers();
    m_panelLayer->RequestLayer(0);
}

void CEmuConsoleSystem::DeletePanelObjects()
{
    if (m_toolkit != nullptr) {
        InstallEqBandHook();
    }
    for (auto it = m_volumeHandlers.rbegin(); it != m_volumeHandlers.rend(); ++it) {
        it->reset();
    }
    m_encoder.reset();
    m_sysListeners.reset();
    m_chEditKeys.reset();
    m_dirSwitches.reset();
    m_panelLayer.reset();
}

// A change of the LCD's windows may offer another EQ band handler.
void CEmuConsoleSystem::InstallEqBandHook()
{
    m_toolkit->lcdGroup.SetMasksUpdatedHook([this](CLCDWindowGroup&) { m_selectedEqBand->ChooseHandler(); });
}

// The LCD's permanent frame: the console clock, the screen-title server, the
// frame's layout data, the command progress windows and the EQ graph scales.
// The HMI task's start binds the clock, opens the background window and
// shows the home screen: CHANNEL DISPLAY, or METER while the Home Screen
// preference says Meter.
void CEmuConsoleSystem::BuildFrame()
{
    m_rtcSource = std::make_unique<CEmuRtcSource>();
    m_rtcManager = std::make_unique<CUIRtcManager>(*m_rtcSource);
    m_titleServer = std::make_unique<CLCDScrTitleServer>();
    m_frameLayouts = std::make_unique<CLCDFrameLayouts>(*m_drawObjects);
    m_progressLayouts = std::make_unique<CCmdProgressLayouts>(*m_drawObjects);
    m_libProgressLayout = std::make_unique<CLibProgressLayout>(*m_progressLayouts);
    m_eqScales = std::make_unique<CEQGraphScales>(*m_drawObjects);
    // The SYSTEM screen with its screen key (the key handler joins the UI manager's list).
    m_systemScreens = std::make_unique<CSystemScreens>(*m_drawObjects);
    // INITIALIZE (SYSTEM F1) with its confirmations and command.
    m_initializeScreens = std::make_unique<CInitializeScreens>();
    // SYSTEM UPDATE (F7) and SELECT UPDATE SECTION (SHIFT+F7) with their windows.
    m_updateScreens = std::make_unique<CSystemUpdateScreens>(*m_drawObjects);
    // USB MEMORY (SYSTEM F6) and LOAD/SAVE (SYSTEM F3) over the USB memory's folder.
    m_diskScreens = std::make_unique<CDiskScreens>(*m_drawObjects);
    m_ziraScreens = std::make_unique<CZiraScreens>(*m_drawObjects);
    m_mergeUnitScreens = std::make_unique<CMergeUnitScreens>(*m_drawObjects);
    // The display blackout, opened by a user key assigned DISPLAY BLACKOUT.
    m_blackout = std::make_unique<CBlackoutWindow>();
    // DATE & TIME (SYSTEM F5) over the console clock.
    m_dateTime = std::make_unique<CDateTimePopup>(*m_drawObjects);
    // The REMOTE tabs (SYSTEM F4), opened at the tab used last.
    m_remoteScreens = std::make_unique<CRemoteScreens>(*m_drawObjects);
    m_eqPopup = std::make_unique<CEqPopupScreens>(*m_drawObjects);
    // The source and destination select popups of the effect units, GEQs and external inserts.
    m_selectPopups = std::make_unique<CSelectPopups>();
    // The library popups of the LIBRARY keys (the managers exist by now).
    m_libPopups = std::make_unique<CLibPopupScreens>();
    SetChEditLibraryOpener(&OpenChEditLibraryPopup);
    // The AUX / MTX SENDS popups with the SENDS key, ALL CH SEND POINTS and COPY MTX MIX.
    m_sendsPopups = std::make_unique<CSendsScreens>(*m_drawObjects);
    // NAME EDIT, opened by the screens that rename a channel or group.
    m_chNameEdit = std::make_unique<CChNameScreens>(*m_drawObjects);
    // HELP CONTENTS and HELP, with the HELP key.
    m_helpScreens = std::make_unique<CHelpScreens>();
    // CHANNEL COPY of the selected channel.
    m_chCopy = std::make_unique<CChCopyScreens>(*m_drawObjects);
    // The KP-9 MANAGER with the keys 396-397 and the user key's opener.
    m_kp9Screens = std::make_unique<CZKT09Screens>(*m_drawObjects);
    // The COMPRESSOR, GATE / EXPANDER and LIMITER popups that the dynamics keys open.
    m_dynamics = std::make_unique<CDynamicsScreens>(*m_drawObjects);
    // The EFFECTS and EXTERNAL INSERT screens with keys 258 and 259; their buttons open the select popups.
    m_rackScreens = std::make_unique<CRackScreens>();
    SetRackPopups({&m_selectPopups->FxSrcTabMemorizer(), &m_selectPopups->GeqSrcTabMemorizer(),
                   &m_selectPopups->ExtInsSrcTabMemorizer(), &m_selectPopups->FxDstTabMemorizer()});
    // Port names of the patch model: the channel screens' source and key-in
    // names, the rack's RETURN (input) and SEND (output) ports.
    SetInputPortNamer(&GetInputPortLongName);
    SetRackPortNamers(&GetInputPortName, &GetOutputPortLongName);
    // The info pane opens the FX library of the unit its focus selected.
    SetFxLibraryOpener([](int, CHMIWindow* over) { return OpenFxLibrary(over); });
    m_fxEdit = std::make_unique<CFxEditScreens>();
    // F6 TEMPO of FX EDIT on a delay effect.
    m_tempoPopup = std::make_unique<CTempoPopup>();
    SetFxEditTempoStream(m_tempoPopup->GetLayout());
    m_fxPages = std::make_unique<CFxEditPageFiles>();
    m_vintagePages = std::make_unique<CVFxPages>();
    m_geqEdit = std::make_unique<CGeqEditScreens>();
    // The METER, LAYER VIEW and METER SETUP screens with the METER key.
    m_meterScreens = std::make_unique<CMeterScreens>(*m_drawObjects);
    // The scene screens with the SCENE key and the panel's scene keys; they
    // show the scene messages and what the top bar says of the cursor scene.
    m_sceneScreens = std::make_unique<CSceneScreens>(*m_drawObjects);
    // CHANNEL DISPLAY with the CH DISP key; reselecting a strip opens it.
    m_chDisplay = std::make_unique<CChDisplayScreens>(*m_drawObjects);
    m_chDispPages = std::make_unique<CChDispPages>(*m_drawObjects);
    // INPUT and OUTPUT PATCHBAY with the PATCHBAY key; CH DISPLAY's F8 jumps there.
    m_patchbay = std::make_unique<CPatchbayScreens>();
    // PREAMP EDIT of the current port bank, opened by the input patchbay's F7.
    m_preampEdit = std::make_unique<CPaEditScreens>(*m_drawObjects);
    SetPatchbayPreampOpener([](CHMIWindow* /*opener*/) { return OpenPreampEdit(); });
    InstallChDisplayOpeners(true);
    // DCA GROUP and MUTE GROUP with their keys; the panel's DCA SEL route
    // and CH DISPLAY's DCA GROUP key open them.
    m_groupScreens = std::make_unique<CGroupScreens>(*m_drawObjects);
    // NAME LIST, the METER key's third tab, and CH DISPLAY's DCA page.
    m_nameList = std::make_unique<CNameListScreens>(*m_drawObjects);
    // TALKBACK / OSCILLATOR and MONITOR with their screen keys; MONITOR shares the bus meters.
    m_tbOscScreens = std::make_unique<CTbOscScreens>(*m_drawObjects);
    m_monitorScreens = std::make_unique<CMonitorScreens>(*m_drawObjects, *m_tbOscScreens);

    SHMITaskHooks& hooks = m_toolkit->task.Hooks();
    hooks.bindClock = [this] { m_rtcManager->BindDateFormat(); };
    hooks.createBackground = [this]() -> CHMIWindow* {
        return std::make_unique<CLCDWindowBG>(&m_toolkit->lcdGroup).release();
    };
    hooks.startScreen = [this] {
        (void)ShowScreen(IsHomeScreenMeter() ? m_meterScreens->GetMeterLayout() : m_chDisplay->GetScreenLayout());
    };
}

// The steps of the HMI task's start that belong to objects built here.
void CEmuConsoleSystem::FillTaskHooks()
{
    SHMITaskHooks& hooks = m_toolkit->task.Hooks();
    hooks.selectDefaultStore = [this] { SetCurrentPrmRW(m_currentScene.get()); };
    hooks.buildNearestColorTable = [] { CLCDGDeviceBase::BuildNearestIndexTable(); };
    hooks.createUsers = [this] { m_records->Users().CreateDefaultUsers(); };
    hooks.initSubDisplay = [this] { m_subDisplay->Start(); };
}

// The services the bridge reaches the console through, each over the
// subsystems built above (the HMI task, the surface, the meters, the link,
// projects, libraries, units, initialise), bound into the bridge with the
// stores it reads and writes itself.
void CEmuConsoleSystem::BindBridge(const SEmuConsoleHost& host)
{
    m_libraries = std::make_unique<CEmuLibraryStore>(m_libraryStore.get(), m_libraryManagers.get());
    m_units = std::make_unique<CEmuUnitStores>();
    m_linkLibraries = std::make_unique<CLinkLibraryStore>(m_currentScene.get(), m_liveMix.get());
    m_link = std::make_unique<CConsoleLink>();
    m_kp9Sends = std::make_unique<CZKT09LinkSender>(*m_link);
    m_link->BindStores(m_linkLibraries.get(), m_units.get());
    m_link->InstallStoreHooks();
    m_meters = std::make_unique<CEmuLevelMeters>(*m_meterManager);
    // The metering sends through the link.
    m_meterManager->SetSender(m_link.get());
    m_analyzer->SetSender(m_link.get());
    m_libraryManagers->BindLink(*m_link);
    m_projects = std::make_unique<CEmuProjectService>(*m_records, *m_sysStores, *m_liveMix);
    SetDiskProjectHost(m_projects.get());
    g_dateFormatStore = &m_sysStores->Ui();
    SetDateFormatReader(&ReadDateFormat);
    if (!host.usbMemoryFolder.empty()) {
        m_usbMemory = std::make_unique<CUsbMemory>(host.usbMemoryFolder);
        SetDiskHost(m_usbMemory.get());
    }
    // The desktop's initialise works on the stores that send nothing to the
    // console (the link tells the console itself); INITIALIZE on the LCD on
    // the stores the screens use.
    m_initialize = std::make_unique<CEmuInitialize>(SInitializeStores{
        m_liveMix.get(), &m_sysStores->FromConsole(), &m_sysStores->CurrentUser(), &m_records->Users(),
        m_libraryStore.get()});
    m_screenInitStores = SInitializeStores{m_currentScene.get(), &m_sysStores->Ui(), &m_sysStores->CurrentUser(),
                                           &m_records->Users(), m_libraryStore.get()};
    SetInitializeStores(&m_screenInitStores);
    m_bridge = std::make_unique<CHMIBridge>(m_toolkit->task, m_lcdMouse.get());

    SEmuConsole console;
    console.hmi = m_bridge.get();
    m_surface = std::make_unique<CEmuSurface>();
    console.surface = m_surface.get();
    console.meters = m_meters.get();
    console.link = m_link.get();
    console.projects = m_projects.get();
    console.libraries = m_libraries.get();
    console.units = m_units.get();
    console.system = m_initialize.get();
    console.records = m_records.get();
    console.systemStore = &m_sysStores->Ui();
    console.systemFromConsole = &m_sysStores->FromConsole();
    console.currentUser = &m_sysStores->CurrentUser();
    console.liveMix = m_liveMix.get();
    console.currentScene = m_currentScene.get();
    console.preferences = host.preferences;
    console.mainFrame = host.mainFrame;
    EmuBindConsole(console);
}

// The play-list task's drive step is never dispatched: the song list is
// built at start-up (and after each mount) directly.
void CEmuConsoleSystem::Start()
{
    EmuInitSystem();
    (void)GetDiskPlaylist().Rebuild();
}

void CEmuConsoleSystem::Tick() { m_bridge->TickTask(); }

void CEmuConsoleSystem::Stop()
{
    if (m_bridge != nullptr) {
        m_bridge->StopTask();
    }
}

bool CEmuConsoleSystem::IsStarted() const noexcept { return m_bridge->IsStarted(); }

bool CEmuConsoleSystem::IsStopped() const noexcept { return m_bridge->IsStopped(); }

CLCDGraphDevice& CEmuConsoleSystem::GetLcdDevice() const noexcept { return m_graphics->lcdDevice; }

CEmuHMIServices& CEmuConsoleSystem::GetHMIServices() const noexcept { return *m_bridge; }
