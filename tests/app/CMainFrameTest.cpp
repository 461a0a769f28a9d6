/*
 * Exercises CMainFrame and the application object inside test::AppFixture, launched in SetUp, with
 * headless windows, a message loop drained by m_loop.RunPending() and a virtual MIDI back end.
 * Posted menu commands, open-path requests and owned messages take effect only once the loop runs;
 * Send and Dispatch reach the frame at once. Device-change messages only set a pending flag: the
 * next Tick runs the millisecond service, then the console service, and only then rereads the MIDI
 * devices, which RescanProbe detects by adding a source only a reread can list. Static helpers for
 * scroll clamping and document names are tested without an app.
 */
#include "app/CMainFrame.h"

#include "console/link/ConsoleLinkMessages.h"
#include "framework/LCmdMessageOwning.h"

#include "AppTestSupport.h"
#include "app/CMidiClient.h"
#include "app/CProjectDocument.h"
#include "app/Czkt52_emuApp.h"
#include "app/KQ_68_JTXAppDelegate.h"
#include "app/dialogs/CDlgPreferences.h"
#include "app/link/COnlineManager.h"
#include "app/devices/CEmuGraphDevice.h"
#include "app/panel/CLEDBlinkServer.h"
#include "app/panel/CMainPaneScript.h"
#include "common/CurrentInstance.h"
#include "console/lcd/CHMITask.h"
#include "tests/app/ZiraAnnouncements.h"
#include "console/runtime/CPeriodicalService.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/stage/CZiraInfoPrms.h"
#include "framework/LMidiSystem.h"
#include "framework/LPaneOffScreen.h"
#include "framework/LDrawServices.h"
#include "framework/LKeyManager.h"
#include "framework/LPaneRoot.h"
#include "framework/LPeriodicalService.h"
#include "platform/MidiBackEndVirtual.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each records, when called, what the others have done so far.
struct TickLog {
    // Each step appends one line naming itself and whether the probe source was already listed
    // when it ran.
    std::vector<std::string> steps;
};

// A MIDI source added without a rescan: the device list shows it once the
// devices were read again.
class RescanProbe {
public:
    explicit RescanProbe(LMidiSystem& midi) : m_midi(midi) {}
    // A new source that no device list holds yet.
    void Arm()
    {
        // The cast is on a reference, so it throws std::bad_cast if the MIDI system's back end is
        // not the virtual one.
        auto& backEnd = dynamic_cast<platform::MidiBackEndVirtual&>(m_midi.GetBackEnd());
        // Each Arm makes a new name, so a source listed by an earlier rescan never counts for the
        // current one.
        m_name = "probe " + std::to_string(++m_count);
        platform::MidiBackEndVirtual::EndpointDesc desc;
        // The unique id moves with the count so no two probe sources share an id.
        desc.uniqueId = 0x5000 + m_count;
        desc.name = m_name;
        desc.hasEntity = false;
        desc.hasDevice = false;
        (void)backEnd.AddSource(desc);
    }
    // Returns 1 when the last armed source is in the input device list and 0 otherwise; since the
    // list changes only on a reread, 1 means a rescan ran after the last Arm.
    [[nodiscard]] int Rescans() { return m_midi.GetInDevices().FindByName(m_name.c_str()) != nullptr ? 1 : 0; }

private:
    LMidiSystem& m_midi;
    std::string m_name;
    int m_count = 0;
};

class MillisecondStep : public LHMIPeriodical {
public:
    // A millisecond-service listener with a 10 ms period, counting down from construction, that
    // logs on each period.
    MillisecondStep(TickLog& log, RescanProbe& probe) : LHMIPeriodical(true), m_log(log), m_probe(probe)
    {
        (void)SetPeriod(10);
        StartCountdown();
    }
    void OnPeriodic(int32_t) override { m_log.steps.push_back("ms rescans=" + std::to_string(m_probe.Rescans())); }

private:
    TickLog& m_log;
    RescanProbe& m_probe;
};

class ConsoleStep : public CPeriodicalListener {
public:
    // The console-service counterpart of MillisecondStep, registered on the service passed in and
    // armed with a 10 ms interval.
    ConsoleStep(CPeriodicalService& service, TickLog& log, RescanProbe& probe)
        : CPeriodicalListener(&service, true), m_log(log), m_probe(probe)
    {
        SetInterval(10);
        Arm();
    }
    void OnPeriodic(int32_t) override { m_log.steps.push_back("console rescans=" + std::to_string(m_probe.Rescans())); }

private:
    TickLog& m_log;
    RescanProbe& m_probe;
};

class MainFrameTest : public test::AppFixture {
protected:
    void SetUp() override { Launch(); }

    // Packs the event as one parameter and the record's address as the other and dispatches at
    // once; the record only needs to live for the call.
    LMsgResult DeviceChange(intptr_t event, const SDeviceInterfaceRecord& record)
    {
        LCmdMessage message(kWmDeviceChange, 0, event, reinterpret_cast<intptr_t>(&record));
        return Frame()->Dispatch(message);
    }

    COnlineManager& Link() { return m_app->GetLink(); }
    // Made on first use so it reads the MIDI system of the app launched in SetUp; later calls
    // return the same probe, keeping its name and count.
    RescanProbe& Probe()
    {
        if (!m_probe) m_probe = std::make_unique<RescanProbe>(m_app->GetMidi());
        return *m_probe;
    }

    std::unique_ptr<RescanProbe> m_probe;
};

TEST_F(MainFrameTest, TickRunsMillisecondServiceThenConsoleThenOneRescan)
{
    TickLog log;
    MillisecondStep ms(log, Probe());
    ConsoleStep console(m_app->GetConsoleService(), log, Probe());
    // Armed before the first tick so the source exists but is not yet listed.
    Probe().Arm();
    Tick(); // the millisecond service's first tick only takes the time
    log.steps.clear();

    const SDeviceInterfaceRecord midi = MidiDeviceRecord();
    // Arrival and then removal each only mark a change pending; the two messages still give one
    // rescan.
    EXPECT_EQ(DeviceChange(CMainFrame::kDeviceArrival, midi), 1);
    EXPECT_EQ(DeviceChange(CMainFrame::kDeviceRemoveComplete, midi), 1);
    EXPECT_TRUE(Frame()->IsDeviceChangePending());
    const int ticksBefore = m_hmi.ticks;
    Tick();
    EXPECT_EQ(m_hmi.ticks, ticksBefore + 1);
    // Both services run before the rescan, so neither sees the probe source.
    EXPECT_EQ(log.steps, (std::vector<std::string>{"ms rescans=0", "console rescans=0"}));
    EXPECT_EQ(Probe().Rescans(), 1);
    EXPECT_FALSE(Frame()->IsDeviceChangePending());
    // With no change pending, the next tick rereads nothing and the new source stays unlisted.
    Probe().Arm();
    Tick();
    EXPECT_EQ(Probe().Rescans(), 0);
}

TEST_F(MainFrameTest, DeviceChangesOutsideTheFilterAreIgnored)
{
    SDeviceInterfaceRecord otherClass = MidiDeviceRecord();
    // Flipping one bit of the class id, changing the device type, or sending another event code
    // each puts the message outside the filter.
    otherClass.classId[15] ^= 1;
    SDeviceInterfaceRecord otherType = MidiDeviceRecord();
    otherType.deviceType = 4;
    const SDeviceInterfaceRecord midi = MidiDeviceRecord();
    EXPECT_EQ(DeviceChange(CMainFrame::kDeviceArrival, otherClass), 1);
    EXPECT_EQ(DeviceChange(CMainFrame::kDeviceArrival, otherType), 1);
    EXPECT_EQ(DeviceChange(0x8001, midi), 1);
    EXPECT_FALSE(Frame()->IsDeviceChangePending());
    Probe().Arm();
    Tick();
    EXPECT_EQ(Probe().Rescans(), 0);
}

TEST_F(MainFrameTest, ZiraSetupIsOfflineOnly)
{
    Czkt52_emuApp& app = m_app->GetApp();
    EXPECT_TRUE(app.IsCommandEnabled(kCmdZiraSetup));
    EXPECT_TRUE(app.IsCommandEnabled(kCmdFileOpen));
    EXPECT_TRUE(app.IsCommandEnabled(12345)); // no entry: enabled
    // While connecting, the ZiraSetup command is disabled.
    Link().SetState(COnlineManager::kStateConnect);
    EXPECT_FALSE(app.IsCommandEnabled(kCmdZiraSetup));

    // Forced anyway: the message, and no dialog.
    const int modalRuns = m_windows.ModalRuns();
    ASSERT_TRUE(app.PostMenuCommand(kCmdZiraSetup));
    EXPECT_TRUE(m_windows.MessageBoxes().empty()); // posted: runs from the loop
    m_loop.RunPending();
    ASSERT_EQ(m_windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_windows.MessageBoxes()[0].message, "Offline Mode Only.");
    EXPECT_EQ(m_windows.ModalRuns(), modalRuns);

    // Offline, the same command runs its modal dialog and shows no further message box.
    Link().SetState(COnlineManager::kStateOffline);
    ASSERT_TRUE(app.PostMenuCommand(kCmdZiraSetup));
    m_loop.RunPending();
    EXPECT_EQ(m_windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_windows.ModalRuns(), modalRuns + 1);
}

TEST(MainMenus, ItemsCarryTheCommandIds)
{
    // The tags are the ids of the command messages (273) the items post.
    std::set<int> tags;
    // Every nonzero tag must be unique across all menus; the << prints the duplicated tag.
    // Untagged items are skipped.
    for (const platform::MenuSpec& menu : MainMenus()) {
        for (const platform::MenuItemSpec& item : menu.items) {
            if (item.tag != 0) {
                EXPECT_TRUE(tags.insert(item.tag).second) << item.tag;
            }
        }
    }
    EXPECT_EQ(tags, (std::set<int>{57664, 57665, 32771, 32772, 32773, 32774, 32775, 32776, 32777, 32780, 32790}));
    EXPECT_EQ(kCmdZiraSetup, 32776);
    EXPECT_EQ(kCmdPreferences, 32775);
}

TEST_F(MainFrameTest, MenuCommandsRunInPostingOrder)
{
    Czkt52_emuApp& app = m_app->GetApp();
    // Online, each ZiraSetup shows the offline-only message and About runs one modal, so three
    // postings give two boxes and one modal run, in posting order.
    Link().SetState(COnlineManager::kStateOnline);
    ASSERT_TRUE(app.PostMenuCommand(kCmdZiraSetup));
    ASSERT_TRUE(app.PostMenuCommand(kCmdAbout));
    ASSERT_TRUE(app.PostMenuCommand(kCmdZiraSetup));
    const int modalRuns = m_windows.ModalRuns();
    m_loop.RunPending();
    EXPECT_EQ(m_windows.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_windows.ModalRuns(), modalRuns + 1);
}

TEST_F(MainFrameTest, SleepClosesAnOnlineLinkAndWakeRescans)
{
    struct Case {
        intptr_t event;
        int32_t before;
        int32_t after;
        int32_t rescans;
    };
    // Events 4 and 5 take an online link offline but leave offline and connecting alone; 7 and 8
    // reread MIDI devices; 3, 6 and 9 change nothing.
    const Case cases[] = {
        {4, COnlineManager::kStateOnline, COnlineManager::kStateOffline, 0},
        {5, COnlineManager::kStateOnline, COnlineManager::kStateOffline, 0},
        {4, COnlineManager::kStateOffline, COnlineManager::kStateOffline, 0},
        {4, COnlineManager::kStateConnect, COnlineManager::kStateConnect, 0},
        {3, COnlineManager::kStateOnline, COnlineManager::kStateOnline, 0},
        {6, COnlineManager::kStateOnline, COnlineManager::kStateOnline, 0},
        {9, COnlineManager::kStateOnline, COnlineManager::kStateOnline, 0},
        {7, COnlineManager::kStateOffline, COnlineManager::kStateOffline, 1},
        {8, COnlineManager::kStateOffline, COnlineManager::kStateOffline, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Link().SetState(c.before);
        // Armed per case so Rescans reports only what this event did.
        Probe().Arm();
        (void)Frame()->Send(kWmPowerBroadcast, c.event, 0);
        EXPECT_EQ(Link().GetState(), c.after);
        EXPECT_EQ(Probe().Rescans(), c.rescans);
    }
}

TEST_F(MainFrameTest, ClosingAsksAndQuits)
{
    platform::HeadlessWindow* window = m_windows.LastWindow();
    ASSERT_NE(window, nullptr);
    // Cancel keeps the window; No closes it without saving.
    m_windows.QueueMessageBoxAnswer(2);
    window->UserClose();
    m_windows.ReleaseClosedWindows();
    ASSERT_EQ(m_windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_windows.MessageBoxes()[0].message, "Save changes to \"Untitled.q5pj\"?");
    EXPECT_FALSE(Frame()->IsWindowGone());
    m_windows.QueueMessageBoxAnswer(7);
    window->UserClose();
    m_windows.ReleaseClosedWindows();
    EXPECT_TRUE(Frame()->IsWindowGone());
    // Once gone, the frame drops its window pointer and its timer stops.
    EXPECT_EQ(Frame()->GetCocoaWindow(), nullptr);
    EXPECT_FALSE(Frame()->IsTimerRunning());
}

TEST_F(MainFrameTest, TitleNamesTheDocument)
{
    platform::NativeWindow* window = Frame()->GetCocoaWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Untitled - KQ-52 Editor");
    // The title keeps only the file name without extension, while the whole path becomes the app's
    // document path.
    Frame()->SetDocumentTitle("/home/user/shows/show.q5pj");
    EXPECT_EQ(window->GetTitle(), "show - KQ-52 Editor");
    EXPECT_STREQ(m_app->GetApp().GetDocumentPath().c_str(), "/home/user/shows/show.q5pj");
    // Null brings back Untitled and empties the stored path.
    Frame()->SetDocumentTitle(nullptr);
    EXPECT_EQ(window->GetTitle(), "Untitled - KQ-52 Editor");
    EXPECT_EQ(m_app->GetApp().GetDocumentPath().GetLength(), 0u);
}

TEST_F(MainFrameTest, SofFrameSwapsWithTheKeyFrame)
{
    LPane* keys = Root()->FindPane(1003);
    LPane* sof = Root()->FindPane(1004);
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(sof, nullptr);
    // Panes 1003 and 1004 swap: showing one hides the other.
    EXPECT_TRUE(keys->IsVisible());
    EXPECT_FALSE(sof->IsVisible());
    Frame()->ShowSofButtonFrame(true);
    EXPECT_FALSE(keys->IsVisible());
    EXPECT_TRUE(sof->IsVisible());
    Frame()->ShowSofButtonFrame(false);
    EXPECT_TRUE(keys->IsVisible());
    EXPECT_FALSE(sof->IsVisible());
}

// The SENDS ON FADER frame starts hidden: its bitmap is made when it is
// first shown, and shows there what the frame shows once drawn whole again.
TEST_F(MainFrameTest, SofFrameGetsItsBitmapWhenFirstShown)
{
    auto* sof = dynamic_cast<LPaneOffScreen*>(Root()->FindPane(1004));
    ASSERT_NE(sof, nullptr);
    // Hidden since launch, the off-screen bitmap still has zero size.
    EXPECT_EQ(sof->Bitmap().GetSize(), (LSize{0, 0}));
    Frame()->ShowSofButtonFrame(true);
    ASSERT_EQ(sof->Bitmap().GetSize(), sof->GetSize());
    ASSERT_EQ(sof->GetParent(), Root());
    const LRect area = sof->GetFrame();
    auto pixels = [&] {
        std::vector<uint32_t> out;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) out.push_back(Root()->Bitmap().GetPixel(x, y));
        }
        return out;
    };
    const std::vector<uint32_t> first = pixels();
    EXPECT_GT(std::set<uint32_t>(first.begin(), first.end()).size(), 2U) << "the frame's keys are drawn";
    // The first-show pixels must match both a full redraw and a hide-and-show cycle, so the bitmap
    // made on first show is neither stale nor drawn differently.
    Root()->RedrawTree();
    EXPECT_EQ(pixels(), first);
    Frame()->ShowSofButtonFrame(false);
    Frame()->ShowSofButtonFrame(true);
    EXPECT_EQ(pixels(), first);
}

TEST_F(MainFrameTest, ResizeKeepsThePanelWithoutGaps)
{
    (void)Frame()->Send(kWmSize, 500, 400);
    const LPoint small = Frame()->GetScrollPosition();
    EXPECT_GE(small.x, 500 - 965);
    EXPECT_LE(small.x, 0);
    EXPECT_GE(small.y, 400 - 685);
    EXPECT_LE(small.y, 0);
    (void)Frame()->Send(kWmSize, 1200, 900);
    // A client larger than the panel pins the position at the origin.
    EXPECT_EQ(Frame()->GetScrollPosition(), (LPoint{0, 0}));
}

TEST(MainFrameStatic, ClampScrollPosition)
{
    struct Case {
        LPoint position;
        LSize client;
        LPoint expected;
    };
    const LSize pane{965, 685};
    // Each coordinate is clamped to between min(client - pane, 0) and 0: x -600 with 500 - 965 =
    // -465 gives -465, y -400 with 400 - 685 = -285 gives -285, and 10 gives 0.
    const Case cases[] = {
        {{0, 0}, {500, 400}, {0, 0}},
        {{-600, -400}, {500, 400}, {-465, -285}},
        {{-100, -50}, {500, 400}, {-100, -50}},
        {{10, 20}, {500, 400}, {0, 0}},
        {{0, 0}, {1200, 900}, {0, 0}},
        {{-30, -30}, {1200, 900}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y);
        EXPECT_EQ(CMainFrame::ClampScrollPosition(c.position, pane, c.client), c.expected);
    }
}

TEST(MainFrameStatic, DocumentName)
{
    EXPECT_STREQ(CMainFrame::DocumentName("/a/b/show.q5pj").c_str(), "show");
    EXPECT_STREQ(CMainFrame::DocumentName("show").c_str(), "show");
    // Only the last component is stripped of an extension; the dot in the directory name is
    // ignored.
    EXPECT_STREQ(CMainFrame::DocumentName("/a/b.c/live").c_str(), "live");
    // Empty and null both give Untitled.
    EXPECT_STREQ(CMainFrame::DocumentName("").c_str(), "Untitled");
    EXPECT_STREQ(CMainFrame::DocumentName(nullptr).c_str(), "Untitled");
}

} // namespace

namespace {

TEST_F(MainFrameTest, SceneFromTheConsoleOnlyWhileOnline)
{
    const int32_t before = GetCurrentSceneNumber();
    Link().SetState(COnlineManager::kStateOffline);
    // Offline, the message is still answered true, but the scene number stays as it was.
    EXPECT_EQ(Frame()->Send(kMsgSceneFromConsole, 42, 0), true);
    EXPECT_EQ(GetCurrentSceneNumber(), before);
    Link().SetState(COnlineManager::kStateOnline);
    (void)Frame()->Send(kMsgSceneFromConsole, 42, 0);
    EXPECT_EQ(GetCurrentSceneNumber(), 42);
}

TEST_F(MainFrameTest, PortInformationIsTakenAndItsRecordFreed)
{
    test::ZiraAnnouncements listener;
    // The port 1 block is saved here and restored at the end so later tests see the start-up
    // state.
    const SZiraPortBlock saved = GetZiraInfo(1).Block();
    GetZiraInfo(1).Reset(-1);  // the start-up NB-62: analog inputs in the scene
    auto record = std::make_unique<SLinkZiraRecord>();
    (*record)[0] = 7;
    (*record)[36] = 99;
    // Posted as from the MIDI thread: the message owns the record and frees it.
    ASSERT_TRUE(PostOwned(*Frame(), kMsgUnitInfo, 3, std::move(record)));
    m_loop.RunPending();
    // Byte 0 of the record is read back as the model code.
    EXPECT_EQ(GetZiraInfo(1).GetModelCode(), 7);
    EXPECT_EQ(GetZiraInfo(1).Block().name[12], 99); // the block copied whole, as it lies
    // The listener hears exactly one announcement, for port 1.
    EXPECT_EQ(listener.ports, (std::vector<int32_t>{1}));
    // The input kinds of the start-up NB-62 give way to the reported unit's.
    EXPECT_TRUE(GetZiraInfo(1).HoldsInputKinds());
    // Restoring the block alone is not enough; ApplyInputKinds applies the saved block's input
    // kinds again.
    GetZiraInfo(1).Block() = saved;
    GetZiraInfo(1).ApplyInputKinds();
}

TEST_F(MainFrameTest, ConnectMessageAsksTheLinkToConnect)
{
    (void)Frame()->Send(kMsgConnect, 0, 0);
    EXPECT_EQ(Link().GetState(), COnlineManager::kStateConnect);
    // Message 924 with arbitrary parameters is also answered true.
    EXPECT_EQ(Frame()->Send(924, 1, 2), true);
}

} // namespace


namespace {

TEST_F(MainFrameTest, OpeningAPathReportsWhatFailed)
{
    Czkt52_emuApp& app = m_app->GetApp();
    const auto missing = test::AppTempDir("open") / "missing.q5pj";
    // Removed first so the path is missing even if a file was left there.
    std::filesystem::remove(missing);
    // The open runs from the loop, so its message box appears only after RunPending.
    ASSERT_TRUE(app.PostOpenPath(missing.c_str()));
    m_loop.RunPending();
    ASSERT_EQ(m_windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_windows.MessageBoxes()[0].message, "File open failed.");

    // A file that is no project: the title keeps "Untitled".
    const auto junk = test::AppTempDir("open") / "junk.q5pj";
    {
        std::ofstream out(junk, std::ios::binary);
        out << "not a project";
    }
    // A file that exists but does not parse gives a different message and leaves the title at
    // Untitled.
    ASSERT_TRUE(app.PostOpenPath(junk.c_str()));
    m_loop.RunPending();
    ASSERT_EQ(m_windows.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_windows.MessageBoxes()[1].message, "Invalid data.");
    EXPECT_EQ(Frame()->GetCocoaWindow()->GetTitle(), "Untitled - KQ-52 Editor");
}

} // namespace

namespace {

TEST_F(MainFrameTest, ThePreferencesCommandAppliesTheDialogAndTheChoiceIsSavedAtQuit)
{
    const std::filesystem::path file = test::AppTempDir("prefs") / "preferences.ini";
    // Removed so the check after Terminate sees a file written by this run.
    std::filesystem::remove(file);
    SPreferenceBlock before{};
    EmuReadPreferences(before);
    // Runs when the dialog opens: checks its title, clicks the confirm-store control, accepts with
    // Return, and drains work the dialog posted.
    m_windows.SetModalDriver([this](platform::HeadlessWindow& window) {
        ASSERT_EQ(window.GetTitle(), "Preferences");
        window.Control(CDlgPreferences::kConfirmStore)->UserClick();
        window.UserPressReturn();
        m_loop.RunPending();
    });
    ASSERT_TRUE(m_app->GetApp().PostMenuCommand(kCmdPreferences));
    m_loop.RunPending();
    SPreferenceBlock after{};
    EmuReadPreferences(after);
    // The click flips entry 1: nonzero becomes 0 and 0 becomes 1.
    EXPECT_EQ(after[1], before[1] != 0 ? 0 : 1);

    // Terminate writes the preferences file, which must then hold the entry's key.
    m_app->Terminate();
    std::ifstream saved(file);
    ASSERT_TRUE(saved.good());
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Confrim Store"), std::string::npos);
}

} // namespace

namespace {

TEST_F(MainFrameTest, AnythingButAReadableFileIsAFileOpenError)
{
    const std::filesystem::path folder = test::AppTempDir("not-a-project");
    // Both a directory and a missing file give kDocOpenFailed and exactly one message box each.
    for (const std::string& path : {folder.string(), (folder / "missing.q5pj").string()}) {
        SCOPED_TRACE(path);
        const std::size_t boxes = m_windows.MessageBoxes().size();
        EXPECT_EQ(OpenDocumentFile(path.c_str()), kDocOpenFailed);
        ASSERT_EQ(m_windows.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(m_windows.MessageBoxes().back().message, "File open failed.");
    }
}

} // namespace

namespace {

TEST_F(MainFrameTest, QuitFromTheFileMenuClosesTheMainWindowInOrder)
{
    m_windows.QueueMessageBoxAnswer(7);  // do not save the document
    ASSERT_TRUE(m_app->GetApp().PostMenuCommand(kCmdQuit));
    m_loop.RunPending();
    m_windows.ReleaseClosedWindows();
    ASSERT_EQ(m_windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_windows.MessageBoxes()[0].message, "Save changes to \"Untitled.q5pj\"?");
    // Quit asks the same save question as closing the window, then the window is gone and the
    // timer stopped.
    EXPECT_TRUE(Frame()->IsWindowGone());
    EXPECT_FALSE(Frame()->IsTimerRunning());
}

// Each object the application makes current goes with it: taken down, it
// leaves as many current instances as there were before it was built, and
// building it again makes as many as the first time.
TEST_F(MainFrameTest, TakingTheApplicationDownLeavesNoCurrentInstanceBehind)
{
    // A lambda so each call reads the current pointers afresh, both before and after teardown.
    const auto currents = [] {
        return std::vector<std::pair<const char*, const void*>>{
            {"main frame", CMainFrame::Get()},
            {"application object", Czkt52_emuApp::Get()},
            {"online manager", COnlineManager::Get()},
            {"LED blink server", CLEDBlinkServer::Get()},
            {"emulated LCD", CEmuGraphDeviceLCD::Get()},
            {"key manager", LKeyManager::Get()},
            {"draw services", LDrawServices::Find()},
            {"pane scripts", CMainPaneScript::Find()},
            {"HMI task", GetHMITask()},
        };
    };
    // The live count with the app launched.
    const std::size_t launched = common::LiveCurrentInstances();
    for (const auto& [name, instance] : currents()) {
        SCOPED_TRACE(name);
        EXPECT_NE(instance, nullptr);
    }

    m_app.reset();
    const std::size_t none = common::LiveCurrentInstances();
    // Teardown must remove at least one instance for each accessor listed, and each must then
    // return null.
    EXPECT_LE(none + currents().size(), launched);
    for (const auto& [name, instance] : currents()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(instance, nullptr);
    }

    // Building again returns exactly to the launched count, and a second teardown back to the same
    // low count.
    Build(BaseConfig());
    Launch();
    EXPECT_EQ(common::LiveCurrentInstances(), launched);
    m_app.reset();
    EXPECT_EQ(common::LiveCurrentInstances(), none);
}

} // namespace
