/*
 * Builds one whole emulated console per test through CEmuConsoleSystem and checks what each stage
 * leaves behind: construction registers the global singletons, scene stores, run-time tasks and
 * bridge pointers; Start runs the console start-up; each Tick flushes parameter notices, LCD
 * changes and queued windows; Stop and destruction end the task and clear every global. Host input
 * reaches the console only through the bridge's Emu* calls, so those tests check effects in the
 * scene stores, the LCD pixels or the window group. Tests that call reset on the fixture's system
 * prove the teardown, and some then rebuild a second system in the same process.
 */
#include "app/CEmuConsoleSystem.h"
#include "app/link/CConsoleLink.h"

#include "app/bridge/EmuBridge.h"
#include "app/devices/CEmuGraphDevice.h"
#include "common/CurrentInstance.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIValueDialHandler.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CLCDWindow.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/library/CPrmSyncManager.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/CScenePrmCheckNotifier.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/FxTypeTable.h"
#include "console/runtime/CPeriodicalService.h"
#include "console/runtime/CRtmTaskKinds.h"
#include "console/scene/CSceneFade.h"
#include "console/screens/channel/ChEditPopup.h"
#include "console/screens/channel/PreampEdit.h"
#include "console/screens/chcopy/ChCopy.h"
#include "console/screens/chdisplay/ChDispPages.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/screens/chname/ChNameEdit.h"
#include "console/screens/disk/DiskScreens.h"
#include "console/screens/dynamics/DynPopups.h"
#include "console/screens/eq/EqPopup.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/geqedit/GeqEdit.h"
#include "console/screens/groups/GroupScreens.h"
#include "console/screens/help/HelpScreens.h"
#include "console/screens/kp9/ZKT09Copy.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09GroupMix.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Library.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Memory.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SetupPopups.h"
#include "console/screens/kp9/ZKT09SourceAssign.h"
#include "console/screens/kp9/ZKT09SourceLevPan.h"
#include "console/screens/library/LibPopups.h"
#include "console/screens/mergeunit/MergeUnitScreens.h"
#include "console/screens/mergeunit/ZKT70PatchbayScreens.h"
#include "console/screens/meter/MeterScreens.h"
#include "console/screens/namelist/NameList.h"
#include "console/screens/patchbay/PatchbayScreens.h"
#include "console/screens/rack/RackScreens.h"
#include "console/screens/remote/RemoteScreens.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/screens/scene/SceneScreens.h"
#include "console/screens/select/SelectPopups.h"
#include "console/screens/sends/SendsPopups.h"
#include "console/screens/system/DateTimePopup.h"
#include "console/screens/system/InitializeScreens.h"
#include "console/screens/system/SystemScreen.h"
#include "console/screens/system/SystemUpdateScreens.h"
#include "console/screens/zira/ZiraScreens.h"
#include "console/surface/CLCDWinConsoleLock.h"
#include "console/surface/CPanelMeterListeners.h"
#include "console/surface/CTempoTask.h"
#include "console/surface/CUILEDManager.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUISelChDirSwHandler.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LThreadMsgHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Shared by the notification, initialisation, panel and lock tests, so moving it to another
// parameter moves all of them; the panel test treats 0 as 0 dB, 100 as full scale and -32768 as
// the bottom of this parameter.
constexpr prm::Address kFader = 0x04000008; // channel 1 fader

// Counts the re-reads that a notifier flush hands it.
class CountingListener : public CPrmListener {
public:
    // Passes null for the base's other two arguments and only the address; the tests build it
    // after the system exists and let it go out of scope before the fixture destroys the system.
    explicit CountingListener(prm::Address address) : CPrmListener(address, nullptr, nullptr) {}
    void OnValueChanged() override
    {
        // Counted before the base call, so each delivery is counted whatever the base then does.
        ++changes;
        // Keeps the base behaviour, which refreshes GetCache; the tests compare that cache with
        // the written value to prove the new value arrived.
        CPrmListener::OnValueChanged();
    }
    int changes = 0;
};

// Takes the emulated LCD's place as the device's sink and keeps every rect handed to it; the test
// that installs it must put the emulated LCD back before it is destroyed.
class RecordingDisplay : public CLCDDisplaySink {
public:
    void ShowRect(const SRect16& rect) override { shown.push_back(rect); }
    std::vector<SRect16> shown;
};

bool Listens(CPeriodicalService& service, const CPeriodicalListener* listener)
{
    // Once set, found stays true, so the scan compares addresses against every listener and
    // answers whether any matches.
    bool found = false;
    service.GetListeners().ForEach([&](CPeriodicalListener& l) { found = found || &l == listener; });
    return found;
}

// Each test gets a system that is constructed but not started; Ticks drives n periods in a row
// through the same Tick the tests call directly.
class EmuConsoleSystemTest : public ::testing::Test {
protected:
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }

    // Held by unique_ptr so a test can reset it to observe the destructor's effects and then build
    // another.
    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

TEST_F(EmuConsoleSystemTest, BuildsTheSingletonsAndMakesThemCurrent)
{
    // Construction alone makes the service current, but it does not run until Start.
    EXPECT_EQ(CHMIPeriodicalService::GetCurrent(), &system->GetConsoleService());
    EXPECT_FALSE(system->GetConsoleService().IsRunning());
    EXPECT_EQ(&GetCurrentPrmRW(), &system->GetCurrentScene());
    EXPECT_EQ(GetSysCheckedSceneStore(), &system->GetCurrentScene());
    EXPECT_EQ(&GetPrmUnitTypeInfo(), &FxPrmUnitTypeInfo());
    EXPECT_NE(GetScenePrmNotifier(), nullptr);
    EXPECT_NE(GetScenePrmCheckNotifier(), nullptr);
    EXPECT_EQ(GetHMITask(), &system->GetToolkit().task);
    // Each of these run-time task numbers must already be registered by construction; SCOPED_TRACE
    // names the number that fails.
    for (const std::int32_t number : {kRtmTaskTempo, kRtmTaskDisk, kRtmTaskCommand, kRtmTaskFileList,
                                      kRtmTaskPlayList}) {
        SCOPED_TRACE(number);
        EXPECT_NE(FindRtmTask(number), nullptr);
    }

    // The LCD: the console's 800 x 480 frame buffer and the desktop's view of it.
    EXPECT_EQ(system->GetLcdDevice().Width(), 800);
    EXPECT_EQ(system->GetLcdDevice().Height(), 480);
    EXPECT_EQ(system->GetEmuLcd().GetWidth(), 800);
    EXPECT_EQ(system->GetEmuLcd().GetHeight(), 480);
    // The desktop view wraps the same device object, not a copy, and the device is ticked as a
    // periodical listener of the console service.
    EXPECT_EQ(&system->GetEmuLcd().GetDevice(), &system->GetLcdDevice());
    EXPECT_EQ(CEmuGraphDeviceLCD::Get(), &system->GetEmuLcd());
    EXPECT_TRUE(Listens(system->GetConsoleService(), &system->GetLcdDevice()));

    // The bridge reaches the real task and stores.
    const SEmuConsole& console = EmuGetConsole();
    // Every bridge pointer is the system's own member; preferences and mainFrame stay null because
    // the default constructor gets no host, unlike the host test below.
    EXPECT_EQ(console.hmi, &system->GetHMIServices());
    EXPECT_EQ(console.currentScene, &system->GetCurrentScene());
    EXPECT_EQ(console.liveMix, &system->GetLiveMix());
    EXPECT_EQ(console.records, &system->GetRecords());
    EXPECT_EQ(console.systemStore, &system->GetSysStores().Ui());
    EXPECT_EQ(console.systemFromConsole, &system->GetSysStores().FromConsole());
    EXPECT_EQ(console.currentUser, &system->GetSysStores().CurrentUser());
    EXPECT_NE(console.surface, nullptr);
    EXPECT_NE(console.link, nullptr);
    EXPECT_EQ(console.preferences, nullptr);
    EXPECT_EQ(console.mainFrame, nullptr);
}

TEST_F(EmuConsoleSystemTest, SevenLiveMixStoresShareTheLiveImageInTheirOrder)
{
    // The live stores must be linked in exactly this order: current scene, live mix, the four
    // remote scenes by target, then the RS-232C scene.
    const std::vector<CDspSceneRW*> expected = {
        &system->GetCurrentScene(),  &system->GetLiveMix(),       &system->GetRemoteScene(0),
        &system->GetRemoteScene(1), &system->GetRemoteScene(2), &system->GetRemoteScene(3),
        &system->GetRs232cScene(),
    };
    std::vector<CDspSceneRW*> built;
    CObjAnchor<CDspSceneRW>& stores = CDspSceneRW::LiveStores();
    // First and Next walk the anchor with its own cursor, and the walk ends when Next returns
    // nullptr.
    for (CDspSceneRW* s = stores.First(); s != nullptr; s = stores.Next()) {
        built.push_back(s);
    }
    EXPECT_EQ(built, expected);
    // Remote scene n is built with target n, for every n below kRemoteSceneCount.
    for (int target = 0; target < CEmuConsoleSystem::kRemoteSceneCount; ++target) {
        EXPECT_EQ(system->GetRemoteScene(target).GetTarget(), target);
    }
    for (CDspSceneRW* s : expected) {
        // Pointers are compared, not contents, so all seven stores must read and write one shared
        // buffer and one extras block.
        EXPECT_EQ(s->GetImage().data(), system->GetCurrentScene().GetImage().data());
        EXPECT_EQ(s->GetExtras(), system->GetCurrentScene().GetExtras());
    }
    EXPECT_EQ(system->GetCurrentScene().StoreKind(), ESceneStoreKind::kCurrent);
    EXPECT_EQ(system->GetLiveMix().StoreKind(), ESceneStoreKind::kLiveMix);
    EXPECT_EQ(system->GetRs232cScene().StoreKind(), ESceneStoreKind::kRs232c);
    // Once the system is gone the anchor must be empty, so each store unlinks itself when
    // destroyed.
    system.reset();
    EXPECT_EQ(CDspSceneRW::LiveStores().Count(), 0);
}

TEST_F(EmuConsoleSystemTest, TheLibrariesTheSceneMemoryTheSynchronisationAndTheFadesAreBuilt)
{
    // Libraries, scene memory, synchronisation and the fade manager exist right after
    // construction; only the fade controllers wait for Start.
    ASSERT_NE(GetSceneManager(), nullptr);
    EXPECT_EQ(CLibManager::Find(lib::kLibScene), GetSceneManager());
    // Braces force every element to int, since the last one is an int sum: the channel library's
    // id shifted by the preset offset.
    for (const int id : {int{lib::kLibFx}, int{lib::kLibCh}, int{lib::kLibZKT09}, lib::kLibCh + lib::kPresetIdOffset}) {
        EXPECT_NE(CLibManager::Find(id), nullptr) << id;
    }
    EXPECT_NE(GetPrmSyncManager(), nullptr);
    EXPECT_NE(GetLibEditSender(), nullptr);
    ASSERT_NE(GetSceneFadeManager(), nullptr);
    EXPECT_EQ(GetSceneFadeManager()->Count(), 0);
    system->Start();
    // Start fills the fade manager from zero controllers to exactly scene::kFadeControllerCount.
    EXPECT_EQ(GetSceneFadeManager()->Count(), scene::kFadeControllerCount);
    // A fader write through the live stores marks the current scene modified.
    EXPECT_FALSE(GetSceneManager()->IsModified());
    // Writing through the current scene with all flags is enough for the scene manager to report
    // the scene as modified.
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -300, kPrmFlagsAll));
    EXPECT_TRUE(GetSceneManager()->IsModified());
}

TEST_F(EmuConsoleSystemTest, StartRunsTheConsoleStartUp)
{
    // IsStarted turns true only in Start, and Start also sets the console service running.
    EXPECT_FALSE(system->IsStarted());
    system->Start();
    EXPECT_TRUE(system->IsStarted());
    EXPECT_TRUE(system->GetConsoleService().IsRunning());
    EXPECT_EQ(&system->GetToolkit().service, &system->GetConsoleService());
    // Start makes the toolkit's LCD window group, the LCD mouse and the toolkit's function-key
    // manager the current ones.
    EXPECT_EQ(GetCurrentWindowGroup(), &system->GetToolkit().lcdGroup);
    EXPECT_EQ(GetCurrentMouse(), &system->GetLcdMouse());
    EXPECT_EQ(GetCurrentFKeyManager(), &system->GetToolkit().lcdFKeyManager);

    // The records: the default console image, the users written by the task's start.
    EXPECT_EQ(0, std::memcmp(system->GetRecords().Proj().GetConsoleImage(), "PROJ", 4));
    // User slots hold names padded with spaces to 8 bytes, so all 8 bytes are compared, not a C
    // string.
    EXPECT_EQ(0, std::memcmp(system->GetRecords().Users().GetUserSlot(0), "ADMIN   ", 8));
    EXPECT_EQ(0, std::memcmp(system->GetRecords().Users().GetUserSlot(1), "GUEST   ", 8));
    EXPECT_EQ(0, std::memcmp(system->GetRecords().CurrentUser().GetImage(), "ADMIN   ", 8));
    // The scene stores read the console image the start-up bound.
    EXPECT_EQ(system->GetCurrentScene().GetImage().data(), system->GetRecords().Proj().GetMixImage());
    EXPECT_EQ(system->GetLiveMix().GetImage().data(), system->GetRecords().Proj().GetMixImage());

    // A second start leaves the running task alone.
    int begun = 0;
    // The hook would count a second user creation; it stays 0, so a second Start does not rerun
    // the task's start-up.
    system->GetToolkit().task.Hooks().createUsers = [&] { ++begun; };
    system->Start();
    EXPECT_EQ(begun, 0);
}

TEST_F(EmuConsoleSystemTest, TheTempoTaskStartsOnTheLiveTempoAndWritesItsPlace)
{
    // The tempo task exists before Start, already registered under kRtmTaskTempo.
    CTempoTask* tempo = GetTempoTask();
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(FindRtmTask(kRtmTaskTempo), tempo);
    // Defaults: tempo 1000, a ring of 32 messages and a cycle of 1.
    EXPECT_EQ(tempo->GetTempo(), 1000);
    EXPECT_EQ(tempo->GetMsgBox().GetRingCount(), 32);
    EXPECT_EQ(tempo->GetCyclic().GetCycle(), 1);
    ASSERT_TRUE(tempo->SetTempo(1200));
    // Console-memory offset 14,926: mix-image offset 14,918.
    std::int16_t stored = 0;
    // Copied with memcpy so the 16-bit read needs no alignment at the byte offset; the stored
    // value must equal the tempo just set.
    std::memcpy(&stored, system->GetRecords().Proj().GetConsoleImage() + 14926, 2);
    EXPECT_EQ(stored, 1200);
}

TEST_F(EmuConsoleSystemTest, AWriteIsNotifiedOnTheNextTick)
{
    system->Start();
    Ticks(5);
    CountingListener listener(kFader);
    // Guards the later cache check: if the cache already held -100, the test could pass without
    // any delivery.
    ASSERT_NE(listener.GetCache(), -100);
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -100, kPrmFlagsAll));
    // A write only queues its notice; the listener sees nothing until the notifier is flushed by a
    // tick.
    EXPECT_EQ(listener.changes, 0); // nothing before the tick
    system->Tick();
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(listener.GetCache(), -100);
    // The second tick proves a notice is delivered once and then cleared, not repeated on every
    // tick.
    system->Tick();
    EXPECT_EQ(listener.changes, 1);

    // The live-mix store shares the image and the notifier; the bridge's tick is the same tick.
    ASSERT_TRUE(SetPrmWithFlags(system->GetLiveMix(), kFader, 0, kPrmFlagsAll));
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), 0);
    EmuTaskTick();
    EXPECT_EQ(listener.changes, 2);
    EXPECT_EQ(listener.GetCache(), 0);
}

// The sub display is built with the LCD objects and bound by the task's start.
TEST_F(EmuConsoleSystemTest, TheSubDisplayFollowsTheOscillatorAfterTheStart)
{
    // The sub display is built with the other LCD objects and becomes current at construction; its
    // alert layer is the current sub-display drawer.
    CLCDSubDisplay& display = system->GetSubDisplay();
    EXPECT_EQ(GetLCDSubDisplay(), &display);
    EXPECT_EQ(GetCurrentSubDispDrawer(), &display.tbAlert);
    EXPECT_TRUE(Listens(system->GetConsoleService(), &display.manager));

    // Turning the oscillator parameter on switches the manager's current layer to the oscillator
    // layer after one tick, which needs the binding made by Start.
    system->Start();
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), CLCDSubDispLayerOSC::kOscillatorOn, 1, kPrmFlagsAll));
    system->Tick();
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.osc);

    // Destruction clears both the sub display and its manager globals.
    system.reset();
    EXPECT_EQ(GetLCDSubDisplay(), nullptr);
    EXPECT_EQ(GetLCDSubDispManager(), nullptr);
}

TEST_F(EmuConsoleSystemTest, TheSelectedChannelStartsOnCh1)
{
    // One object serves as both the selected channel and the HMI selected-channel server.
    EXPECT_EQ(GetSelectedCh(), &system->GetSelectedCh());
    // Panes that follow the selection find the same server.
    EXPECT_EQ(GetHMISelectedChServer(), &system->GetSelectedCh());
    // Before Start no channel is selected and no direct-switch handler exists; Start selects CH 1,
    // index 0, and builds the handler.
    EXPECT_FALSE(system->GetSelectedCh().IsValid());
    EXPECT_EQ(system->GetDirectSwitches(), nullptr);
    system->Start();
    EXPECT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kCh, 0));
    ASSERT_NE(system->GetDirectSwitches(), nullptr);
    // The EQ key reaches its switch through the UI manager.
    const prm::Address eqCh1 = 0x04000036;
    // The EQ parameter's default is not assumed: the test only requires that the key changes it.
    const std::int32_t eq = system->GetCurrentScene().Get(eqCh1);
    // RouteKeyDown returns true when the key is handled; this key code toggles CH 1's EQ switch
    // through the direct switches.
    EXPECT_TRUE(system->GetUIManager().RouteKeyDown(1281));
    EXPECT_NE(system->GetCurrentScene().Get(eqCh1), eq);
    // AUX 3's select key reaches the selected send bus.
    EXPECT_EQ(system->GetSelectedAux().GetSelectedAux(), 0);
    (void)system->GetUIManager().RouteKeyDown(896 + 2);
    // The aux selection only shows after the ticks; index 2 is the third send bus, AUX 3, counting
    // from 0.
    Ticks(2);
    EXPECT_EQ(system->GetSelectedAux().GetSelectedAux(), 2);
    // Setting the selection to an aux target takes effect through one tick.
    EXPECT_TRUE(system->GetSelectedCh().Set(CTargetCh::kAux, 1));
    system->Tick();
    EXPECT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kAux, 1));
    // Stop removes the direct-switch handler again, and destruction clears both selected-channel
    // globals.
    system->Stop();
    EXPECT_EQ(system->GetDirectSwitches(), nullptr);
    system.reset();
    EXPECT_EQ(GetSelectedCh(), nullptr);
    EXPECT_EQ(GetHMISelectedChServer(), nullptr);
}

TEST_F(EmuConsoleSystemTest, NothingIsNotifiedBeforeTheStart)
{
    CountingListener listener(kFader);
    // Written before Start: the notice is held, not dropped, since the first tick after Start
    // delivers exactly one change.
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -10, kPrmFlagsAll));
    Ticks(3);
    EXPECT_EQ(listener.changes, 0);
    system->Start();
    system->Tick();
    EXPECT_EQ(listener.changes, 1);
}

TEST_F(EmuConsoleSystemTest, TheTickHandsTheLcdChangesOn)
{
    system->Start();
    // Local sink, so it must be swapped out before the test returns (see the end of this test).
    RecordingDisplay display;
    CLCDGraphDevice& device = system->GetLcdDevice();
    device.SetDisplay(&display);
    // Whatever the start-up drew is flushed first, so the recorded rects come only from the mark
    // below.
    Ticks(10); // whatever the start drew, the sub-display mirror included
    display.shown.clear();

    // Example: the inclusive corners (10, 20) and (30, 40) arrive as right 31 and bottom 41.
    device.MarkDirty(10, 20, 30, 40); // corners inclusive; the display gets right and bottom exclusive
    Ticks(4); // the device hands over every 32 ms
    // The frame's clock may redraw meanwhile: a rect shown covers the mark.
    ASSERT_FALSE(display.shown.empty());
    // Other redraws may merge into bigger rects, so any rect that fully covers the mark passes,
    // not only an exact match.
    const bool covered = std::any_of(display.shown.begin(), display.shown.end(), [](const auto& r) {
        return r.left <= 10 && r.top <= 20 && r.right >= 31 && r.bottom >= 41;
    });
    EXPECT_TRUE(covered);
    // Gives the device back to the emulated LCD so no pointer to the local sink outlives this
    // test.
    device.SetDisplay(&system->GetEmuLcd());
}

// A sized LCD pane that is clicked: it records the presses and releases.
class ClickPane : public CHMIPaneRect, public CLCDMouseCommander {
public:
    // Both bases are built from this object: the rect pane from the layout stream, the mouse
    // commander with the pane itself.
    ClickPane(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent), CLCDMouseCommander(this) {}
    // The factory the layout reader calls; HMICreatePane builds the pane from its stream record.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<ClickPane>(stream, parent); }
    static void WriteRecord(CHMILayoutBuilder& b, SRect16 rect)
    {
        // Turns the rect into the left, top, width and height that the rect pane's record stores.
        CHMIPaneRect::WriteRecord(b, rect.left, rect.top, rect.Width(), rect.Height());
    }
    bool ButtonDown(int button, SPoint16 local) override
    {
        // Keeps the button and the pane-local point; returning true consumes the press.
        presses.push_back({static_cast<std::int16_t>(button), local.x, local.y});
        return true;
    }
    bool ButtonUp(int button, SPoint16 /*local*/) override
    {
        // Keeps only the button of each release.
        releases.push_back(button);
        return true;
    }
    struct SPress {
        std::int16_t button, x, y;
    };
    std::vector<SPress> presses;
    std::vector<int> releases;
};

TEST_F(EmuConsoleSystemTest, AClickOnTheEmulatedLcdReachesThePaneUnderIt)
{
    system->Start();
    // A popup at (100, 50) with a clickable pane at (20, 10) inside it.
    CHMILayoutBuilder b;
    // The window's origin is (100, 50) and the pane's is (20, 10) inside it, so the pane starts at
    // (120, 60) on the LCD.
    b.Add<CLCDWindow>(std::int16_t{100}, std::int16_t{50}, std::int16_t{200}, std::int16_t{100}, "POPUP", nullptr)
        .Children()
        .Add<ClickPane>(SRect16{20, 10, 60, 30})
        .End()
        .End();
    CHMILayout layout(b.Take());
    CHMIWindow* popup = OpenWindow(&layout, nullptr);
    ASSERT_NE(popup, nullptr);
    // The clickable pane is the popup's first child, so the cast must succeed.
    auto* pane = dynamic_cast<ClickPane*>(popup->GetChildren().Head());
    ASSERT_NE(pane, nullptr);

    // (125, 65) minus the pane's (120, 60) gives the local point (5, 5) that the pane must record.
    EmuLcdMouseDown(125, 65); // a host click over the LCD pane
    EmuLcdMouseUp(125, 65);
    // (10, 10) lies outside the popup, so the pane gets no second press or release.
    EmuLcdMouseDown(10, 10); // outside the pane
    EmuLcdMouseUp(10, 10);

    ASSERT_EQ(pane->presses.size(), 1u);
    EXPECT_EQ(pane->presses[0].button, 0);
    EXPECT_EQ(pane->presses[0].x, 5);
    EXPECT_EQ(pane->presses[0].y, 5);
    EXPECT_EQ(pane->releases, std::vector<int>{0});
    // The LCD mouse still tracks the last point even though no pane took the click.
    EXPECT_EQ(system->GetLcdMouse().GetPoint().x, 10);
    // Closed before the layout goes out of scope at the end of the test.
    EXPECT_TRUE(popup->RequestClose());
}

TEST_F(EmuConsoleSystemTest, TheSceneCheckNoticeShowsACautionOnTheLcd)
{
    system->Start();
    const int before = system->GetToolkit().lcdGroup.CountWindows();
    // The same kind and value posted twice must open only one window, so repeated notices merge.
    GetScenePrmCheckNotifier()->Post(CScenePrmCheckNotifier::kKindGate, 2);
    GetScenePrmCheckNotifier()->Post(CScenePrmCheckNotifier::kKindGate, 2);
    // Many ticks let the queued notice reach the LCD as a window.
    Ticks(20);
    ASSERT_EQ(system->GetToolkit().lcdGroup.CountWindows(), before + 1);
    CHMIWindow* box = system->GetToolkit().lcdGroup.GetFront();
    ASSERT_NE(box, nullptr);
    // The caution box carries this title and sits on layer 300.
    EXPECT_STREQ(box->GetTitle(), "CAUTION");
    EXPECT_EQ(box->GetLayer(), 300);
    EXPECT_TRUE(box->RequestClose());
}

// A console alarm opens its message window; the same alarm again replaces it.
TEST_F(EmuConsoleSystemTest, AConsoleAlarmOpensItsMessageWindow)
{
    system->Start();
    const int before = system->GetToolkit().lcdGroup.CountWindows();
    // The second alarm with the same code replaces the first window, so the count rises by one
    // only.
    system->GetLink().ShowConsoleAlarm(2);
    Ticks(5);
    system->GetLink().ShowConsoleAlarm(2);
    Ticks(5);
    ASSERT_EQ(system->GetToolkit().lcdGroup.CountWindows(), before + 1);
    CHMIWindow* box = system->GetToolkit().lcdGroup.GetFront();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitle(), "ERROR");
    EXPECT_TRUE(box->RequestClose());
    // An unknown code opens nothing.
    system->GetLink().ShowConsoleAlarm(99);
    // After the error window is closed, code 99 opens no window and the count returns to its value
    // before the alarms.
    Ticks(5);
    EXPECT_EQ(system->GetToolkit().lcdGroup.CountWindows(), before);
}

TEST_F(EmuConsoleSystemTest, AWindowLedIsLitOnThePanelWhileTheWindowIsOpen)
{
    system->Start();
    CHMILayoutBuilder b;
    // A window whose layout carries a command that lights panel LED 20 while the window is open.
    b.Add<CLCDWindow>(std::int16_t{1}, std::int16_t{46}, std::int16_t{720}, std::int16_t{381}, nullptr,
                      static_cast<const SHMIDrawScript*>(nullptr))
        .Add<SetWindowLedCmd>(std::int16_t{20})
        .End();
    CHMILayout layout(b.Take());
    ASSERT_EQ(GetCurrentLEDManager(), &system->GetLEDManager());
    CHMIWindow* window = OpenWindow(&layout, nullptr);
    ASSERT_NE(window, nullptr);
    // The LED's use count rises when the window opens and falls back to 0 as soon as it closes.
    EXPECT_EQ(system->GetLEDManager().GetUseCount(20), 1);
    EXPECT_TRUE(window->RequestClose());
    EXPECT_EQ(system->GetLEDManager().GetUseCount(20), 0);
}

TEST_F(EmuConsoleSystemTest, TheTaskEndsOnceWhoeverStopsIt)
{
    int ended = 0;
    system->GetToolkit().task.Hooks().deletePanelObjects = [&] { ++ended; };
    // Stop before Start ends nothing, so the hook is not called.
    system->Stop(); // not started: nothing to end
    EXPECT_EQ(ended, 0);
    system->Start();
    // Ending through the bridge is the same as Stop: the hook runs once and the system reports
    // stopped.
    EmuTaskStop(); // the main frame's way
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(system->IsStopped());
    // Neither a later Stop nor destruction calls the hook again; the task ends once, whoever ends
    // it first.
    system->Stop();
    system.reset();
    EXPECT_EQ(ended, 1);
}

TEST_F(EmuConsoleSystemTest, DestructionEndsTheTaskAndClearsEveryGlobal)
{
    int ended = 0;
    system->GetToolkit().task.Hooks().deletePanelObjects = [&] { ++ended; };
    system->Start();
    Ticks(3);
    // Destruction of a started system ends the task exactly once.
    system.reset();
    EXPECT_EQ(ended, 1);

    EXPECT_EQ(EmuGetConsole().hmi, nullptr);
    EXPECT_EQ(EmuGetConsole().currentScene, nullptr);
    EXPECT_EQ(GetHMITask(), nullptr);
    EXPECT_EQ(CHMIPeriodicalService::GetCurrent(), nullptr);
    // The current parameter reader falls back to the null reader object, not nullptr.
    EXPECT_EQ(&GetCurrentPrmRW(), &GetNullPrmRW());
    EXPECT_EQ(GetSysCheckedSceneStore(), nullptr);
    EXPECT_EQ(GetScenePrmNotifier(), nullptr);
    EXPECT_EQ(GetScenePrmCheckNotifier(), nullptr);
    EXPECT_EQ(CEmuGraphDeviceLCD::Get(), nullptr);
    EXPECT_EQ(GetCurrentMouse(), nullptr);
    EXPECT_EQ(GetCurrentWindowGroup(), nullptr);
    EXPECT_EQ(GetDefaultCtrlLock(), nullptr);
    EXPECT_EQ(FindRtmTask(kRtmTaskCommand), nullptr);
    EXPECT_EQ(FindRtmTask(CHMITask::kTaskNumber), nullptr);
    EXPECT_EQ(GetSceneManager(), nullptr);
    EXPECT_EQ(CLibManager::Find(lib::kLibCh), nullptr);
    EXPECT_EQ(GetPrmSyncManager(), nullptr);
    EXPECT_EQ(GetSceneFadeManager(), nullptr);
    EXPECT_EQ(GetLibEditSender(), nullptr);

    // A second system builds and starts from scratch in the same process.
    system = std::make_unique<CEmuConsoleSystem>();
    // Nothing left behind by the first system may stop a second one from starting and delivering
    // notices.
    system->Start();
    CountingListener listener(kFader);
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, 5, kPrmFlagsAll));
    system->Tick();
    EXPECT_EQ(listener.changes, 1);
}

// The screen families' current instance, read without knowing its class.
struct SScreenFamily {
    // The name labels failures; the function pointer returns the current instance as const void*,
    // so families of unrelated classes fit in one array.
    const char* name;
    const void* (*current)();
};

template <class T>
const void* CurrentOf()
{
    // Calls the family's static Get and converts the pointer it returns to const void*.
    return T::Get();
}

// The element type and count are deduced from the initialisers; the tests only loop over it, so
// the order does not matter.
constexpr std::array kScreenFamilies{
    SScreenFamily{"CChEditPopupKeys", &CurrentOf<CChEditPopupKeys>},
    SScreenFamily{"CPaEditScreens", &CurrentOf<CPaEditScreens>},
    SScreenFamily{"CChCopyScreens", &CurrentOf<CChCopyScreens>},
    SScreenFamily{"CChDispPages", &CurrentOf<CChDispPages>},
    SScreenFamily{"CChDisplayScreens", &CurrentOf<CChDisplayScreens>},
    SScreenFamily{"CChNameScreens", &CurrentOf<CChNameScreens>},
    SScreenFamily{"CDiskScreens", &CurrentOf<CDiskScreens>},
    SScreenFamily{"CDynamicsScreens", &CurrentOf<CDynamicsScreens>},
    SScreenFamily{"CEqPopupScreens", &CurrentOf<CEqPopupScreens>},
    SScreenFamily{"CFxEditScreens", &CurrentOf<CFxEditScreens>},
    SScreenFamily{"CGeqEditScreens", &CurrentOf<CGeqEditScreens>},
    SScreenFamily{"CGroupScreens", &CurrentOf<CGroupScreens>},
    SScreenFamily{"CHelpScreens", &CurrentOf<CHelpScreens>},
    SScreenFamily{"CZKT09CopyScreens", &CurrentOf<CZKT09CopyScreens>},
    SScreenFamily{"CZKT09GroupNameEdit", &CurrentOf<CZKT09GroupNameEdit>},
    SScreenFamily{"CZKT09GroupMixScreens", &CurrentOf<CZKT09GroupMixScreens>},
    SScreenFamily{"CZKT09UnitBox", &CurrentOf<CZKT09UnitBox>},
    SScreenFamily{"CZKT09LibraryScreens", &CurrentOf<CZKT09LibraryScreens>},
    SScreenFamily{"CZKT09Screens", &CurrentOf<CZKT09Screens>},
    SScreenFamily{"CZKT09MemoryScreens", &CurrentOf<CZKT09MemoryScreens>},
    SScreenFamily{"CZKT09SetupScreens", &CurrentOf<CZKT09SetupScreens>},
    SScreenFamily{"CZKT09SetupPopups", &CurrentOf<CZKT09SetupPopups>},
    SScreenFamily{"CZKT09SourceAssignScreens", &CurrentOf<CZKT09SourceAssignScreens>},
    SScreenFamily{"CZKT09SourceLevPanScreens", &CurrentOf<CZKT09SourceLevPanScreens>},
    SScreenFamily{"CLibPopupScreens", &CurrentOf<CLibPopupScreens>},
    SScreenFamily{"CMergeUnitScreens", &CurrentOf<CMergeUnitScreens>},
    SScreenFamily{"CZKT70PatchbayScreens", &CurrentOf<CZKT70PatchbayScreens>},
    SScreenFamily{"CMeterScreens", &CurrentOf<CMeterScreens>},
    SScreenFamily{"CNameListScreens", &CurrentOf<CNameListScreens>},
    SScreenFamily{"CPatchbayScreens", &CurrentOf<CPatchbayScreens>},
    SScreenFamily{"CRackScreens", &CurrentOf<CRackScreens>},
    SScreenFamily{"CRemoteScreens", &CurrentOf<CRemoteScreens>},
    SScreenFamily{"CSceneScreens", &CurrentOf<CSceneScreens>},
    SScreenFamily{"CSelectPopups", &CurrentOf<CSelectPopups>},
    SScreenFamily{"CSendsScreens", &CurrentOf<CSendsScreens>},
    SScreenFamily{"CDateTimePopup", &CurrentOf<CDateTimePopup>},
    SScreenFamily{"CInitializeScreens", &CurrentOf<CInitializeScreens>},
    SScreenFamily{"CSystemScreens", &CurrentOf<CSystemScreens>},
    SScreenFamily{"CSystemUpdateScreens", &CurrentOf<CSystemUpdateScreens>},
    SScreenFamily{"CZiraScreens", &CurrentOf<CZiraScreens>},
};

TEST_F(EmuConsoleSystemTest, TheScreenFamiliesAreCurrentWhileTheSystemLivesAndNoneOutlivesIt)
{
    system.reset();
    // The baseline is counted with no system alive, so anything created by other parts of the
    // process is excluded.
    const std::size_t before = common::LiveCurrentInstances();
    for (const SScreenFamily& family : kScreenFamilies) {
        SCOPED_TRACE(family.name);
        ASSERT_EQ(family.current(), nullptr);
    }

    system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    Ticks(3);
    for (const SScreenFamily& family : kScreenFamilies) {
        SCOPED_TRACE(family.name);
        EXPECT_NE(family.current(), nullptr);
    }
    // At least, not exactly: more current instances than the screen families may register while
    // the system runs.
    EXPECT_GE(common::LiveCurrentInstances(), before + kScreenFamilies.size());

    system.reset();
    // After destruction the count must be back to exactly the baseline, so no instance outlives
    // the system.
    EXPECT_EQ(common::LiveCurrentInstances(), before);
    for (const SScreenFamily& family : kScreenFamilies) {
        SCOPED_TRACE(family.name);
        EXPECT_EQ(family.current(), nullptr);
    }
}

TEST_F(EmuConsoleSystemTest, TheHostsMainFrameIsBound)
{
    system.reset();
    LThreadMsgHandler frame;
    SEmuConsoleHost host;
    // Only the main frame is given; the host's other fields are left as constructed.
    host.mainFrame = &frame;
    // The host's main frame reaches the bridge, and preferences stay null because none was given.
    system = std::make_unique<CEmuConsoleSystem>(host);
    EXPECT_EQ(EmuGetConsole().mainFrame, &frame);
    EXPECT_EQ(EmuGetConsole().preferences, nullptr);
    system.reset();
}

} // namespace

namespace {

TEST_F(EmuConsoleSystemTest, InitialisingTheMixerAndSystemSectionsBringsBackTheDefaultsAndNotifies)
{
    system->Start();
    Ticks(5);
    CountingListener listener(kFader);
    const std::int32_t defaultFader = system->GetCurrentScene().Get(kFader);
    // Picks a value other than the default, so restoring the default is visible whatever that
    // default is.
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, defaultFader == 0 ? -100 : 0, kPrmFlagsAll));
    constexpr prm::Address kDelayUnit = 0x17000024;
    const std::int32_t defaultUnit = system->GetSysStores().FromConsole().Get(kDelayUnit);
    // Same trick for the delay unit in the system store; this write uses flags 0, not
    // kPrmFlagsAll.
    ASSERT_TRUE(SetPrmWithFlags(system->GetSysStores().FromConsole(), kDelayUnit, defaultUnit == 2 ? 3 : 2, 0));
    system->Tick();
    // Taken after the tick that flushed the test's own write, so the later check counts only the
    // initialisation's notice.
    const int changes = listener.changes;

    // The call that must restore the defaults of both the mixer and the system sections.
    EmuInitialize(1, 1, 0, 0, false);
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), defaultFader);
    EXPECT_EQ(system->GetSysStores().FromConsole().Get(kDelayUnit), defaultUnit);
    system->Tick();
    // Exactly one further notice arrives at the next tick, so the restored value is announced
    // once.
    EXPECT_EQ(listener.changes, changes + 1);
}

} // namespace
// The panel's way in: the bridge's fader move reaches the panel layer through
// the HMI task and writes CH 1's level; strip 0's label names CH 1.
TEST_F(EmuConsoleSystemTest, ADragOfStripZerosFaderChangesCh1sLevel)
{
    // No panel layer exists before Start, so this fader move has nothing to reach and nothing is
    // checked.
    EXPECT_EQ(system->GetPanelLayer(), nullptr);
    EmuFaderMove(0, 100); // nothing there yet
    system->Start();
    ASSERT_NE(system->GetPanelLayer(), nullptr);
    // The layer exists as soon as Start returns, but its first page is only shown on a tick, so
    // labels are read after the ticks.
    Ticks(3); // layer 0 comes in on the next tick
    std::array<char, 8> label{};
    // Strip 0 is labelled "1", for CH 1.
    EmuGetStripLabel(0, label.data(), label.size());
    EXPECT_STREQ(label.data(), "1");
    // Strip 16 is the main strip and the last: the panel has 17 strips, so strip 17 has no target.
    EXPECT_TRUE(EmuStripHasTarget(16)); // the main strip
    EXPECT_FALSE(EmuStripHasTarget(17));
    EXPECT_EQ(EmuPanelStripCount(), 17);
    // Strip meters follow their channels' meter slots.
    ASSERT_NE(GetPanelMeterListener(0), nullptr);
    // A strip meter follows its channel's meter slot: strip 0 uses CH 1's slot and strip 3 uses CH
    // 4's.
    EXPECT_EQ(GetPanelMeterListener(0)->GetMeterIndex(), CTargetCh(CTargetCh::kCh, 0).GetMeterIndex());
    EXPECT_EQ(GetPanelMeterListener(3)->GetMeterIndex(), CTargetCh(CTargetCh::kCh, 3).GetMeterIndex());
    // A strip number past the panel has no slot and reports -1.
    EXPECT_EQ(GetPanelMeterListener(20)->GetMeterIndex(), -1);
    // The meter slots exist while the task runs; the frame's meter column shows MAIN L, R and C.
    CLevelMeterManager* meters = GetLevelMeterManager();
    // The meter slots are built while the task runs; slots 1, 2 and 3 must be active for the
    // frame's meter column.
    ASSERT_NE(meters, nullptr);
    ASSERT_TRUE(meters->IsBuilt());
    EXPECT_EQ(GetPanelMeterListener(0)->GetMeter(), meters->GetMeter(GetPanelMeterListener(0)->GetMeterIndex()));
    for (std::int32_t slot : {1, 2, 3}) EXPECT_TRUE(meters->GetMeter(slot)->IsActive()) << slot;

    // Fader law by example: position 194 gives 0, 255 gives 100 and 0 gives -32768.
    EmuFaderMove(0, 194);
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), 0);
    EmuFaderMove(0, 255);
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), 100);
    // 195 has no step of its own and still gives 0, the same value as 194.
    EmuFaderMove(0, 195); // the law has no step there: it is 194's 0 dB
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), 0);
    EmuFaderMove(0, 0);
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), -32768);
    // The reset gesture brings the fader back to 0 dB.
    EmuFaderTouch(0);
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), 0);
    std::array<char, 16> title{};
    EmuGetStripGroupTitle(0, title.data(), title.size());
    EXPECT_STREQ(title.data(), "CH");
    // Stop removes the panel layer, the meter listeners, the meter slots and strip 0's target.
    system->Stop();
    EXPECT_EQ(system->GetPanelLayer(), nullptr);
    EXPECT_EQ(GetPanelMeterListener(0), nullptr);
    EXPECT_FALSE(meters->IsBuilt());
    EXPECT_EQ(meters->GetMeter(1), nullptr);
    EXPECT_FALSE(EmuStripHasTarget(0));
}

// The console lock takes the faders and keys; ENTER with a user without a
// password unlocks at once and the faders act again.
TEST_F(EmuConsoleSystemTest, TheConsoleLockTakesFadersAndKeysUntilEnter)
{
    system->Start();
    Ticks(3);
    EmuFaderMove(0, 194);
    // The fader works before the lock, so the locked check below shows the lock itself is what
    // holds it.
    ASSERT_EQ(system->GetCurrentScene().Get(kFader), 0);

    ASSERT_TRUE(OpenConsoleLockWindow(0, nullptr));
    Ticks(2);
    CHMIWindow* lock = system->GetUIManager().GetLockWindow();
    ASSERT_NE(lock, nullptr);
    // The lock window sits on layer 640 with flag bit 0 set.
    EXPECT_EQ(lock->GetLayer(), 640);
    EXPECT_NE(lock->GetFlags() & 1u, 0u);
    // While the lock is open it is the panel's fader handler, which is how it takes the faders.
    EXPECT_EQ(PanelHandlers().fader, dynamic_cast<CUIPanelFaderHandler*>(lock));
    // The text's box is drawn in its pen colour.
    CLCDGraphDevice& lcd = system->GetLcdDevice();
    // Two pixels inside the text box match each other, and differ from a pixel outside it.
    EXPECT_EQ(std::memcmp(lcd.PixelAddress(240, 180), lcd.PixelAddress(570, 290), 4), 0);
    EXPECT_NE(std::memcmp(lcd.PixelAddress(240, 180), lcd.PixelAddress(100, 100), 4), 0);

    // Position 0 would give -32768; the value stays 0 because the lock takes the move.
    EmuFaderMove(0, 0);
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), 0);
    (void)system->GetUIManager().RouteKeyDown((4 << 7) + 3); // strip 4's SEL
    // The strip key is taken too: after the ticks the selection is still CH 1.
    Ticks(2);
    EXPECT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kCh, 0));

    // The current user has no password, so ENTER unlocks without a popup.
    EXPECT_TRUE(system->GetUIManager().RouteKeyDown(CLCDWinConsoleLock::kEnterKey));
    Ticks(3);
    EXPECT_EQ(system->GetUIManager().GetLockWindow(), nullptr);
    // With the lock gone the same move reaches the fader again and gives -32768.
    EmuFaderMove(0, 0);
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), -32768);
}

// A value-dial handler of a plain LCD window records the steps it is given.
class RecordingDial : public CHMIValueDialHandler {
public:
    using CHMIValueDialHandler::CHMIValueDialHandler;
    bool OnValueDial(std::int32_t first, std::int32_t) override
    {
        // Keeps only the first argument and consumes the turn.
        steps.push_back(first);
        return true;
    }
    std::vector<std::int32_t> steps;
};

// The mouse wheel is the data dial: one notch (120) is one step, a smaller
// delta no step; while locked the dial does nothing.
TEST_F(EmuConsoleSystemTest, TheMouseWheelTurnsTheDataDial)
{
    system->Start();
    Ticks(2);
    CHMILayoutBuilder b;
    b.Add<CLCDWindow>(std::int16_t{0}, std::int16_t{0}, std::int16_t{100}, std::int16_t{100},
                      static_cast<const char*>(nullptr), static_cast<const SHMIDrawScript*>(nullptr))
        .End();
    // Here the layout is filled with BuildInto and opened from its stream, unlike the earlier
    // OpenWindow calls.
    CHMILayout layout;
    b.BuildInto(layout);
    CHMIWindow* window = OpenWindowFromStream(&layout);
    ASSERT_NE(window, nullptr);
    Ticks(1);
    // Built after the window is open and ticked, and attached to that window.
    RecordingDial dial(window);
    EmuMouseWheel(0, 120);
    EmuMouseWheel(0, -240);
    EmuMouseWheel(0, 60);
    // One notch of 120 gives 1, -240 gives -2, and 60 still reaches the handler but as a step of
    // 0.
    EXPECT_EQ(dial.steps, (std::vector<std::int32_t>{1, -2, 0}));
    ASSERT_TRUE(OpenConsoleLockWindow(0, nullptr));
    Ticks(1);
    // With the lock open the wheel reaches no dial handler, so no fourth step is recorded.
    EmuMouseWheel(0, 120);
    EXPECT_EQ(dial.steps.size(), 3u);
}

// With a password, ENTER opens the password popup over the lock: CANCEL
// leaves the console locked, the right password unlocks it.
TEST_F(EmuConsoleSystemTest, UnlockingAsksTheCurrentUsersPassword)
{
    system->Start();
    Ticks(2);
    CUsrPrmRW& user = system->GetSysStores().CurrentUser();
    // The password "ab" that the current user must type to unlock.
    const char password[] = "ab";
    for (int i = 0; i < 8; ++i) {
        const char c = i < 2 ? password[i] : '\0';
        // Character i goes to the parameter with the index i in the bits from 8 up; the bytes
        // after the password are written as zero.
        ASSERT_TRUE(SetPrmWithFlags(user, 0x18000001 | static_cast<prm::Address>(i << 8), c, 0));
    }
    ASSERT_TRUE(OpenConsoleLockWindow(0, nullptr));
    Ticks(2);
    CUIManager& manager = system->GetUIManager();
    CHMIWindow* lock = manager.GetLockWindow();
    ASSERT_NE(lock, nullptr);

    // The lock's soft-key row: eight keys at x 8 + 78k of the row at (1, 427).
    CHMIPane* row = lock->GetChildren().Head();
    // The lock's first child is its soft-key row, which must hold eight keys.
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->CountChildren(), 8);
    int k = 0;
    for (CHMIPane* key = row->GetChildren().Head(); key != nullptr; key = key->CObjLinker<CHMIPane>::GetNextLinked(), ++k) {
        auto* fkey = dynamic_cast<CLCDPaneFKey*>(key);
        ASSERT_NE(fkey, nullptr);
        EXPECT_EQ(fkey->GetSoftKey(), k);
        // Soft key k sits at x = 1 + 8 + 78k; for example key 6 at 477, on row y 427.
        EXPECT_EQ(key->GetAbsOrigin().x, 1 + 8 + 78 * k);
        EXPECT_EQ(key->GetAbsOrigin().y, 427);
    }

    // Pixels of soft key 6 that differ from the lock's background.
    auto key6Ink = [this] {
        // Counts pixels in soft key 6's column between y 430 and 474 that differ from a background
        // pixel taken at (3, 470).
        CLCDGraphDevice& lcd = system->GetLcdDevice();
        int ink = 0;
        for (int y = 430; y < 475; ++y)
            for (int x = 1 + 8 + 78 * 6; x < 1 + 8 + 78 * 7; ++x)
                if (std::memcmp(lcd.PixelAddress(x, y), lcd.PixelAddress(3, 470), 4) != 0) ++ink;
        return ink;
    };
    // The lock screen itself shows no label on key 6.
    EXPECT_EQ(key6Ink(), 0);
    EXPECT_TRUE(manager.RouteKeyDown(CLCDWinConsoleLock::kEnterKey));
    Ticks(3);
    // With a password set, ENTER puts the password popup in front of the lock.
    ASSERT_NE(system->GetToolkit().lcdGroup.GetFront(), lock); // the popup in front
    EXPECT_GT(key6Ink(), 0);                                   // its CANCEL key shows in the row
    // Soft key 6 is the popup's CANCEL: the lock stays and is in front again.
    EXPECT_TRUE(manager.RouteKeyDown(6));                      // CANCEL
    Ticks(3);
    EXPECT_EQ(manager.GetLockWindow(), lock);
    EXPECT_EQ(system->GetToolkit().lcdGroup.GetFront(), lock);
    EXPECT_EQ(key6Ink(), 0); // no soft-key labels on the lock screen again

    // A wrong password leaves the console locked.
    EXPECT_TRUE(manager.RouteKeyDown(CLCDWinConsoleLock::kEnterKey));
    Ticks(3);
    (void)manager.RouteKeyDown(2176 + 'x');
    // Soft key 7 is OK; after the wrong character the console stays locked.
    EXPECT_TRUE(manager.RouteKeyDown(7));
    Ticks(3);
    EXPECT_EQ(manager.GetLockWindow(), lock);
    // Closing the error and the popup, then the right password.
    while (system->GetToolkit().lcdGroup.GetFront() != lock) {
        // Every window in front of the lock is closed one at a time until the lock is in front
        // again.
        ASSERT_TRUE(system->GetToolkit().lcdGroup.GetFront()->RequestClose());
        Ticks(2);
    }
    EXPECT_TRUE(manager.RouteKeyDown(CLCDWinConsoleLock::kEnterKey));
    Ticks(3);
    // Types each password character through the same key-code offset used for the wrong character
    // above.
    for (const char c : {'a', 'b'}) (void)manager.RouteKeyDown(2176 + c);
    // OK with the right password closes the lock window.
    EXPECT_TRUE(manager.RouteKeyDown(7)); // OK
    Ticks(3);
    EXPECT_EQ(manager.GetLockWindow(), nullptr);
}
