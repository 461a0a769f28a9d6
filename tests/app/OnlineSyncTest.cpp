#include "console/link/ConsoleSysExMap.h"
#include "console/link/LibMsgFrames.h"
#include "console/link/SysExWire.h"
#include "app/link/COnlineManager.h"

#include "AppTestSupport.h"
#include "app/CEmuConsoleSystem.h"
#include "app/Czkt52_emuApp.h"
#include "app/bridge/EmuBridge.h"
#include "app/dialogs/CDlgInitialize.h"
#include "app/link/CConsoleLink.h"
#include "app/link/CDlgOnlineSync.h"
#include "app/link/CLinkStores.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/CLibManagers.h"
#include "console/library/CPrmSyncManager.h"
#include "console/library/LibEntrySizes.h"
#include "console/library/LibRecords.h"
#include "console/library/LibTarget.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CTargetRack.h"
#include "console/params/CWholeSceneSendGate.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/screens/dynamics/DynOverview.h"
#include "console/screens/dynamics/DynPopups.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/screens/channel/ChEditPopup.h"
#include "console/screens/eq/EqPopup.h"
#include "console/surface/CUIEncoder.h"
#include "console/surface/CUISelectedEqBand.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/screens/rack/RackPanes.h"
#include "console/screens/select/SelectPopups.h"
#include "console/screens/zira/ZiraPortTab.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/stage/CLCDSubDispDrawZiraError.h"
#include "console/stage/CZiraInfoPrms.h"
#include "framework/LMidiSystem.h"
#include "framework/LVariData.h"
#include "tests/app/EmuSystemTestSupport.h"
#include "tests/app/FullConsoleSupport.h"
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using consolesim::Bytes;

// One message as "PUT1 aa aa aa aa [n] cs" or "GET1 aa aa aa aa size n cs".
std::string Describe(const Bytes& m)
{
    char text[96];
    if (m.size() == 6 && m[1] == 0x7E) return "IDENTITY";
    if (m.size() < 13) return "?";
    const char* command = m[6] == 0x12 ? "PUT1" : "GET1";
    const std::uint8_t checksum = m[m.size() - 2];
    if (m[6] == 0x11) {
        const std::int32_t size = m[11] << 21 | m[12] << 14 | m[13] << 7 | m[14];
        std::snprintf(text, sizeof text, "%s %02X %02X %02X %02X size %d %02X", command, m[7], m[8], m[9], m[10], size,
                      checksum);
    } else {
        std::snprintf(text, sizeof text, "%s %02X %02X %02X %02X [%zu] %02X", command, m[7], m[8], m[9], m[10],
                      m.size() - 13, checksum);
    }
    return text;
}

// The application with a simulated console on the virtual back end; the
// synchronise, progress and lock dialogs are answered by a modal driver
// that pumps ticks and posted messages while a transfer runs.
class OnlineSyncTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        Launch();
        m_backEnd = dynamic_cast<platform::MidiBackEndVirtual*>(&m_app->GetMidi().GetBackEnd());
        ASSERT_NE(m_backEnd, nullptr);
        m_windows.SetModalDriver([this](platform::HeadlessWindow& window) { Drive(window); });
    }
    void TearDown() override
    {
        m_windows.SetModalDriver(nullptr);
        Manager().GoOffline(true);
        m_endpoint.reset();
    }

    void Plug(consolesim::SimSettings settings = {})
    {
        m_endpoint = std::make_unique<consolesim::VirtualConsoleEndpoint>(*m_backEnd, settings);
        m_app->GetMidi().Rescan();
    }

    COnlineManager& Manager() { return m_app->GetLink(); }
    CConsoleLink& Wire() { return m_app->GetConsole().GetLink(); }
    consolesim::SimulatedConsole& Sim() { return m_endpoint->Console(); }

    // The ONLINE switch with the dialog answered by the options given.
    void PressOnline()
    {
        Manager().ToggleOnline();
        Pump();
    }

    // Ticks and posted messages until the link settles offline or online.
    void Pump(int maxTicks = 5000)
    {
        for (int i = 0; i < maxTicks; ++i) {
            m_loop.RunPending();
            const std::int32_t state = Manager().GetState();
            COnlineSyncState& sync = Manager().GetSyncState();
            const bool settled = (state == COnlineManager::kStateOffline && &sync == &Manager().States().base) ||
                                 (state == COnlineManager::kStateOnline && &sync == &Manager().States().online);
            if (settled && i > 0) return;
            Tick();
        }
    }

    void Drive(platform::HeadlessWindow& window)
    {
        if (window.Control(CDlgSynchronize::kDirection) != nullptr) {
            ++syncDialogs;
            window.Control(CDlgSynchronize::kDirection)->UserSelectCell(direction);
            if ((window.Control(CDlgSynchronize::kScenes)->GetValue() != 0) != scenes) {
                window.Control(CDlgSynchronize::kScenes)->UserClick();
            }
            if ((window.Control(CDlgSynchronize::kLibraries)->GetValue() != 0) != libraries) {
                window.Control(CDlgSynchronize::kLibraries)->UserClick();
            }
            window.UserPressReturn();
            m_loop.RunPending();
            // From the console, the document's save question follows.
            if (direction == 0) m_windows.QueueMessageBoxAnswer(saveAnswer);
            return;
        }
        if (window.Control(CDlgSyncLockConfirm::kText) != nullptr) {
            lockTexts.push_back(window.Control(CDlgSyncLockConfirm::kText)->GetText());
            if (lockAnswerOk) {
                window.UserPressReturn();
            } else {
                window.UserPressEscape();
            }
            m_loop.RunPending();
            return;
        }
        if (window.Control(CDlgSyncProgress::kBar) != nullptr) {
            ++progressRuns;
            if (whileProgress) whileProgress(window);
            Pump();
        }
    }

    std::vector<std::string> SentSince(std::size_t first = 0)
    {
        std::vector<std::string> out;
        for (const Bytes& m : m_sent) out.push_back(Describe(m));
        return std::vector<std::string>(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }
    void Collect()
    {
        for (Bytes& m : Sim().TakeReceived()) m_sent.push_back(std::move(m));
    }
    // The texts of the boxes shown, but for the save question (SavePrompts).
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& box : m_windows.MessageBoxes()) {
            if (IsSavePrompt(box)) continue;
            texts.push_back(box.informative.empty() ? box.message : box.message + "\n\n" + box.informative);
        }
        return texts;
    }

    static bool IsSavePrompt(const platform::MessageBoxSpec& box)
    {
        return box.message.rfind("Save changes to ", 0) == 0;
    }
    std::size_t SavePrompts()
    {
        const auto& boxes = m_windows.MessageBoxes();
        return static_cast<std::size_t>(std::count_if(boxes.begin(), boxes.end(), IsSavePrompt));
    }

    int direction = 0;
    int saveAnswer = 7;  // No: nothing is saved
    bool scenes = false;
    bool libraries = false;
    bool lockAnswerOk = true;
    int progressRuns = 0;
    int syncDialogs = 0;
    std::vector<std::string> lockTexts;
    std::function<void(platform::HeadlessWindow&)> whileProgress;
    platform::MidiBackEndVirtual* m_backEnd = nullptr;
    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_endpoint;
    std::vector<Bytes> m_sent;
};

} // namespace

// Data from the console replaces the document: the save question comes
// first, and Cancel leaves the link offline before a port opens. From the
// computer nothing of the document is lost, so nothing is asked.
TEST_F(OnlineSyncTest, OnlyASynchronisationFromTheConsoleAsksToSaveFirst)
{
    Plug();
    saveAnswer = 2;
    PressOnline();
    Collect();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
    EXPECT_EQ(SavePrompts(), 1u);
    EXPECT_EQ(m_windows.MessageBoxes().back().message, "Save changes to \"Untitled.q5pj\"?");
    EXPECT_TRUE(SentSince().empty());

    saveAnswer = 7;
    PressOnline();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    EXPECT_EQ(SavePrompts(), 2u);

    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
    direction = 1;
    m_windows.QueueMessageBoxAnswer(1);  // "Data in the CONSOLE will be overwritten."
    PressOnline();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    EXPECT_EQ(SavePrompts(), 2u);
}

TEST_F(OnlineSyncTest, ConsoleToComputerWithoutScenesOrLibrariesSendsTheStepsInOrder)
{
    Plug();
    PressOnline();
    Collect();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    EXPECT_EQ(&Manager().GetSyncState(), &Manager().States().online);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(progressRuns, 1);
    const std::vector<std::string> sent = SentSince();
    // The port's opening stops the meters, then the identity request.
    auto at = std::find(sent.begin(), sent.end(), "IDENTITY");
    ASSERT_NE(at, sent.end());
    const std::vector<std::string> transfer(at + 1, sent.end());
    const std::vector<std::string> head{
        "PUT1 10 10 00 00 [64] 60", "PUT1 10 00 01 08 [2] 68", "PUT1 22 00 00 00 [1] 5E",
        "GET1 10 00 71 00 size 45 52", "GET1 10 00 72 00 size 45 51", "GET1 30 45 00 00 size 0 0B",
        "GET1 10 00 00 00 size 4 6C",
    };
    ASSERT_GE(transfer.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(transfer.begin(), transfer.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    // Online at last: the meter request of the shown meters (the frame's
    // MAIN meters and CH DISPLAY's meters of the selected channel, its input
    // page's EQ overload lamp among them). The
    // console's current mix is acknowledged as ok (00 00 01), although an
    // empty mix is not loaded.
    const std::vector<std::string> tail{
        "GET1 20 40 00 00 size 0 20", "PUT1 21 40 00 00 [3] 1E", "PUT1 22 00 00 01 [1] 5D",
        "GET1 22 00 00 08 size 2 54", "PUT1 10 10 00 00 [64] 0E",
    };
    ASSERT_GE(transfer.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(transfer.end() - static_cast<std::ptrdiff_t>(tail.size()), transfer.end()), tail);
    // 21 blocks: block 21 has no system-exclusive address and is not asked for.
    EXPECT_EQ(std::count_if(transfer.begin(), transfer.end(),
                            [](const std::string& m) { return m.rfind("GET1 1", 0) == 0 || m.rfind("GET1 08", 0) == 0; }),
              21 + 2);
}

TEST_F(OnlineSyncTest, ConsoleToComputerLoadsTheConsolesCurrentMix)
{
    Plug();
    // The console's current mix: the application's image with one level changed.
    CCurSceneRW& scene = m_app->GetConsole().GetCurrentScene();
    const prm::MixSceneSpan image = scene.GetImage();
    consolesim::SimEntry mix;
    mix.empty = false;
    mix.data.assign(image.begin(), image.end());
    mix.data.resize(CLinkLibraryStore::kMixEntrySize, 0);
    const std::int32_t before = scene.Get(0x04020008);
    const std::int32_t wanted = before == -100 ? -200 : -100;
    {
        CSceneRW copy(prm::MixSceneSpan(mix.data.data(), prm::kMixSceneSize), nullptr);
        ASSERT_TRUE(SetPrmWithFlags(copy, 0x04020008, wanted, 8));
    }
    Sim().SetEntry(64, 0, mix);
    PressOnline();
    Collect();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
    EXPECT_EQ(scene.Get(0x04020008), wanted);
}

TEST_F(OnlineSyncTest, ComputerToConsoleWithScenesAndLibrariesWritesEveryEntry)
{
    Plug();
    direction = 1;
    scenes = true;
    libraries = true;
    double maximum = -1;
    double position = -1;
    whileProgress = [&](platform::HeadlessWindow& window) {
        // Until the writing step: the bar then holds every entry sent.
        for (int i = 0; i < 5000 && Manager().GetSyncState().Step() != 26; ++i) {
            m_loop.RunPending();
            if (Manager().GetSyncState().Step() == 26) break;
            Tick();
        }
        maximum = window.Control(CDlgSyncProgress::kBar)->Maximum();
        position = window.Control(CDlgSyncProgress::kBar)->GetValue();
    };
    m_windows.QueueMessageBoxAnswer(1);  // "Data in the CONSOLE will be overwritten."
    PressOnline();
    Collect();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Data in the CONSOLE will be overwritten.\nAre you sure?");
    EXPECT_EQ(maximum, 2151);
    EXPECT_EQ(position, 2151);
    // The current mix, 300 scenes and 1850 library entries, each acknowledged.
    EXPECT_EQ(Sim().EntriesWritten(), 1u + 300u + 1850u);
    const std::vector<std::string> sent = SentSince();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "GET1 22 00 00 10 size 13 41"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "PUT1 22 00 00 03 [1] 4D"), sent.end());
    // The console holds the application's current mix.
    const consolesim::SimEntry mix = Sim().GetEntry(64, 0);
    ASSERT_FALSE(mix.empty);
    const prm::MixSceneSpan image = m_app->GetConsole().GetCurrentScene().GetImage();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), mix.data.begin()));
}

TEST_F(OnlineSyncTest, FailuresShowTheirTextsAndEndOffline)
{
    const struct {
        const char* name;
        bool plug;
        std::function<void(consolesim::SimSettings&)> setup;
        int direction;
        const char* text;
    } cases[] = {
        {"no port", false, nullptr, 0,
         "Cannot find the KQ-52 console.\n\n- Check the KQ-52 driver works correctly.\n- Make sure the console is "
         "turned on.\n- Check the USB connection.\n- Make sure the USB cable is not damaged."},
        {"no identity", true, [](auto& s) { s.silent = true; }, 0,
         "The KQ-52 console does not respond.\n\n- Make sure the console is set to receive SysEx message from USB "
         "MIDI.\n- Make sure the console is set to send SysEx message to USB MIDI.\n- Make sure the console is not "
         "using the wireless LAN function."},
        {"version", true, [](auto& s) { s.revision = 1; }, 0,
         "The software version of the console and this software does not match. \n\n- Update to the latest version "
         "of the console.\n- Use the latest version of this software."},
        {"busy", true, [](auto& s) { s.startAnswer = 127; }, 0,
         "The KQ-52 console refused the connection.\n\n- The console is busy. Please try again later."},
        {"refused at a block", true, [](auto& s) { s.refuseAt = 0x10000000; }, 0, "The KQ-52 console refused the connection."},
        {"silent at step 6", true, [](auto& s) { s.silentFrom = 0x22000000; }, 0,
         "The KQ-52 console does not respond.\n\n- Make sure the console is set to receive SysEx message from USB "
         "MIDI.\n- Make sure the console is set to send SysEx message to USB MIDI.\n- Make sure the console is not "
         "using the wireless LAN function."},
        {"silent at the ZIRA step", true, [](auto& s) { s.silentFrom = 0x10007100; }, 0,
         "Communication error.\n\n- Check the system requirements.\n- Make sure the USB cable is not damaged."},
        {"no lock flags", true, [](auto& s) { s.silentFrom = 0x22000010; }, 1,
         "The KQ-52 console does not respond.\n\n- Make sure the console is set to receive SysEx message from USB "
         "MIDI.\n- Make sure the console is set to send SysEx message to USB MIDI.\n- Make sure the console is not "
         "using the wireless LAN function."},
        {"entry refused", true, [](auto& s) { s.entryAck = 0; }, 1,
         "Communication error.\n\n- Check the system requirements.\n- Make sure the USB cable is not damaged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_endpoint.reset();
        consolesim::SimSettings settings;
        if (c.setup) c.setup(settings);
        if (c.plug) Plug(settings);
        m_app->GetMidi().Rescan();
        direction = c.direction;
        const std::size_t boxes = Boxes().size();
        if (direction != 0) m_windows.QueueMessageBoxAnswer(1);
        PressOnline();
        EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
        const std::vector<std::string> texts = Boxes();
        ASSERT_EQ(texts.size(), boxes + (direction != 0 ? 2u : 1u));
        EXPECT_EQ(texts.back(), c.text);
    }
}

TEST_F(OnlineSyncTest, AfterARefusedConsoleSocketOnlineNamesTheSocketNotTheUsbCable)
{
    // A socket folder that is ours but open to others is refused at start.
    const auto folder = test::AppTempDir("online-open-socket");
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    SKQAppConfig config = BaseConfig();
    config.consoleSocket = folder.string();
    Build(config);
    Launch();
    ASSERT_EQ(m_app->GetConsoleSocket(), nullptr);
    const std::size_t boxes = Boxes().size();
    PressOnline();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
    // Nothing can go online in this run: no question comes before the refusal.
    EXPECT_EQ(syncDialogs, 0);
    EXPECT_EQ(SavePrompts(), 0u);
    const std::vector<std::string> texts = Boxes();
    ASSERT_EQ(texts.size(), boxes + 1);
    EXPECT_EQ(texts.back(),
        "The console socket was refused, so no console can be reached.\n\n- " + folder.string()
            + " is open to others (mode 0777), but only its owner may enter it. Once the folder is mended, start"
              " the program again.");
}

TEST_F(OnlineSyncTest, ARefusalClosesTheTransferOnTheConsole)
{
    consolesim::SimSettings settings;
    settings.refuseAt = 0x10000000;
    Plug(settings);
    PressOnline();
    Collect();
    const std::vector<std::string> sent = SentSince();
    const std::vector<std::string> closing{"PUT1 22 00 00 04 [1] 5A", "PUT1 22 00 00 01 [1] 5D"};
    EXPECT_NE(std::search(sent.begin(), sent.end(), closing.begin(), closing.end()), sent.end());
}

TEST_F(OnlineSyncTest, LockedEntriesOnTheConsoleAreAskedAbout)
{
    consolesim::SimSettings settings;
    Plug(settings);
    // Scene memory and the channel library hold locked entries; the GEQ bit never counts.
    const std::uint8_t flags[13] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Sim().Seed(0x22000010, flags);
    direction = 1;
    scenes = true;
    libraries = true;
    lockAnswerOk = false;
    m_windows.QueueMessageBoxAnswer(1);
    PressOnline();
    ASSERT_EQ(lockTexts.size(), 1u);
    EXPECT_EQ(lockTexts[0], "Locked data exist in SCENE and LIBRARY.\t\nDo you want to overwrite locked data?\t");
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
    EXPECT_EQ(Boxes().size(), 1u);  // the confirmation only: Cancel shows nothing

    // Without libraries only the scene bit remains; OK goes on.
    libraries = false;
    lockAnswerOk = true;
    m_windows.QueueMessageBoxAnswer(1);
    PressOnline();
    ASSERT_EQ(lockTexts.size(), 2u);
    EXPECT_EQ(lockTexts[1], "Locked data exist in SCENE.\t\nDo you want to overwrite locked data?\t");
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
}

TEST_F(OnlineSyncTest, CancelInTheProgressDialogGoesOfflineSilently)
{
    consolesim::SimSettings settings;
    settings.silentFrom = 0x10007200;
    Plug(settings);
    whileProgress = [this](platform::HeadlessWindow& window) {
        Pump(3);
        window.UserPressEscape();
        m_loop.RunPending();
    };
    PressOnline();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(OnlineSyncTest, WhileOnlineTheConsoleCanAskToBeReadAgainAndSendAlarms)
{
    Plug();
    scenes = true;
    libraries = true;
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    Collect();
    m_sent.clear();
    // Re-read with both options on but no scenes or libraries asked for.
    Sim().SendValue(0x22000002, 1, 1);
    Pump();
    Collect();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    const std::vector<std::string> sent = SentSince();
    ASSERT_FALSE(sent.empty());
    // No configuration exchange without scenes and libraries: straight to the ZIRA information.
    EXPECT_EQ(sent[0], "PUT1 10 10 00 00 [64] 60");
    EXPECT_EQ(sent[1], "GET1 10 00 71 00 size 45 52");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "GET1 20 40 00 00 size 0 20"), 1);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& m) { return m.rfind("GET1 20 00", 0) == 0; }),
              0);
}

// Online, the console lists the units behind port A; only the personal
// mixers' list fills the port's table, other kinds are not kept. A packet
// error of port B shows on the sub display.
TEST_F(OnlineSyncTest, TheConsolesUnitListsAndZiraErrorsReachTheStageScreens)
{
    consolesim::SimSettings settings;
    settings.units = {{0, 5, 4}, {0, 5, 6}, {0, 3, 2}};
    Plug(settings);
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    Sim().SendUnitList(0x03);
    Sim().SendUnitList(0x05);
    CEmuUnitStores& units = m_app->GetConsole().GetUnits();
    for (int i = 0; i < 200 && units.UnitIds(0).size() < 2; ++i) {
        m_loop.RunPending();
        Tick();
    }
    EXPECT_EQ(units.UnitIds(0), (std::vector<std::int32_t>{4, 6}));
    const ZiraModelBits bits = CountZiraSplitModels(0);
    EXPECT_EQ(bits.count(), 1u);
    EXPECT_TRUE(bits.test(5));
    EXPECT_EQ(ZiraRowModelIndex(0, bits, 1), 5);
    EXPECT_EQ(ZiraRowModelIndex(0, bits, 2), -1);

    CLCDSubDisplay* display = GetLCDSubDisplay();
    ASSERT_NE(display, nullptr);
    const auto pixels = [&] {
        std::vector<std::uint8_t> all;
        for (int y = 0; y < CLCDSubDispLayer::kHeight; ++y)
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x) all.push_back(*display->blank.Device().PixelAddress(x, y));
        return all;
    };
    const auto before = pixels();
    Sim().SendAlarm(10);
    for (int i = 0; i < 200 && pixels() == before; ++i) {
        m_loop.RunPending();
        Tick();
    }
    const auto shown = pixels();
    ASSERT_NE(shown, before);
    // What port B's "Packet. (I/O unit Rx)" draws, and not what port A's "Packet." draws.
    GetLCDSubDispDrawZiraError().Draw(0, 0);
    EXPECT_NE(pixels(), shown);
    GetLCDSubDispDrawZiraError().Draw(1, 1);
    EXPECT_EQ(pixels(), shown);

    // An empty list takes port A's units away again.
    Sim().Settings().units.clear();
    Sim().SendUnitList(0x05);
    for (int i = 0; i < 200 && !units.UnitIds(0).empty(); ++i) {
        m_loop.RunPending();
        Tick();
    }
    EXPECT_TRUE(units.UnitIds(0).empty());
    EXPECT_EQ(CountZiraSplitModels(0).count(), 0u);
}

TEST_F(OnlineSyncTest, ABrokenConnectionWhileOnlineIsReported)
{
    Plug();
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    m_endpoint.reset();
    Manager().RescanDevices();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateBroken);
    Pump();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "The USB connection was broken.");
}

TEST_F(OnlineSyncTest, AFirstCandidateThatCannotBeOpenedIsPassedSilently)
{
    // A source "KQ-52 IN 2" whose output is "KQ-52 OUT 2": the console itself
    // is not there, so "KQ-52" fails and the next candidate is tried.
    platform::MidiBackEndVirtual::EndpointDesc in;
    in.uniqueId = 0x7701;
    in.name = "KQ-52 IN 2";
    in.hasEntity = false;
    in.hasDevice = false;
    platform::MidiBackEndVirtual::EndpointDesc out = in;
    out.uniqueId = 0x7702;
    out.name = "KQ-52 OUT 2";
    const platform::MidiRef source = m_backEnd->AddSource(in);
    const platform::MidiRef destination = m_backEnd->AddDestination(out);
    consolesim::SimulatedConsole console([&](std::span<const std::uint8_t> bytes) { (void)m_backEnd->Inject(source, bytes); });
    m_backEnd->SetReceiver(destination, [&](std::span<const std::uint8_t> bytes) {
        console.Receive(bytes);
        return true;
    });
    m_app->GetMidi().Rescan();
    PressOnline();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    EXPECT_TRUE(Boxes().empty());
    Manager().GoOffline(true);
    m_backEnd->SetReceiver(destination, nullptr);
}

TEST_F(OnlineSyncTest, AnIdentityReplyOnlineOnlyChangesTheDeviceByte)
{
    Plug();
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    Manager().OnIdentityReply(0x12, 5);
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    EXPECT_EQ(Wire().GetReceiver().GetDeviceByte(), 0x12);
}

TEST_F(OnlineSyncTest, TheLinkTickRunsTheWholeSceneGate)
{
    Plug();
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    CWholeSceneSendGate& gate = GetWholeSceneSendGate();
    gate.Request(prm::kAllTargets);
    ASSERT_TRUE(gate.IsWindowOpen());
    gate.Request(prm::kAllTargets);
    ASSERT_TRUE(gate.HasPending());
    // Twenty link ticks of 100 ms end the window and send what was kept.
    int ticks = 0;
    for (; ticks < 1000 && gate.HasPending(); ++ticks) Tick();
    EXPECT_FALSE(gate.HasPending());
    EXPECT_GE(ticks, 190);
    EXPECT_LE(ticks, 200);
    EXPECT_TRUE(gate.IsWindowOpen());
    Manager().GoOffline(true);
    Tick();
    EXPECT_FALSE(gate.IsWindowOpen());
}

TEST_F(OnlineSyncTest, AfterInitializeTheComputerWritesTheSystemSettingsOnly)
{
    Plug();
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    Collect();
    m_sent.clear();
    // Only the system-setting section was initialised: no configuration
    // exchange, the settings, no entries, no writing step, the blocks read back.
    const std::uint8_t sections[4] = {0, 1, 0, 0};
    Manager().GetSyncState().OnInitialize(sections);
    Pump();
    Collect();
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    const std::vector<std::string> sent = SentSince();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1], "GET1 10 00 71 00 size 45 52");
    for (const char* control : {"PUT1 22 00 00 00", "PUT1 22 00 00 03", "PUT1 22 00 00 01"}) {
        SCOPED_TRACE(control);
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [&](const std::string& m) { return m.rfind(control, 0) == 0; }), 0);
    }
    EXPECT_NE(std::find_if(sent.begin(), sent.end(), [](const std::string& m) { return m.rfind("PUT1 22 00 00 08", 0) == 0; }),
              sent.end());
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& m) { return m.rfind("PUT1 20", 0) == 0; }), 0);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "GET1 10 00 00 00 size 4 6C"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "GET1 20 40 00 00 size 0 20"), sent.end());
}

namespace {

// A port block as the console reports it at 10 00 71 00 (45 bytes): model,
// counts, five bytes this side does not read, the 20 slots, the name flag
// and the name.
Bytes ConsoleZiraInfo(const SZiraPortBlock& block)
{
    Bytes bytes{block.model, block.inputs, block.outputs, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), block.slots.begin(), block.slots.end());
    bytes.push_back(block.named);
    bytes.insert(bytes.end(), block.name.begin(), block.name.end());
    return bytes;
}

} // namespace

// Setup > Initialize with the mixer parameters alone while online: the
// defaults of the mix know no unit, so the console is sent the input kinds
// of its own units again, port A's and port B's.
TEST_F(OnlineSyncTest, AnInitializeOfTheMixerSendsTheConsoleTheInputKindsOfItsUnits)
{
    test::ZiraPortsKept kept;
    CZiraInfoPrms portA;
    portA.ResetToModel(kZiraIndexNB62);
    CZiraInfoPrms portB;
    portB.ResetToModel(kZiraIndexNB70S);
    portB.Slots()[0] = kZiraSlotDigitalIn;
    portB.UpdateChannelCounts();
    Plug();
    Sim().Seed(0x10007100, ConsoleZiraInfo(portA.Block()));
    Sim().Seed(0x10007200, ConsoleZiraInfo(portB.Block()));
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
    ASSERT_TRUE(SameZiraPortBlock(GetZiraInfo(CZiraInfo::kPortA).Block(), portA.Block()));
    ASSERT_TRUE(SameZiraPortBlock(GetZiraInfo(CZiraInfo::kPortB).Block(), portB.Block()));

    // Whether the console's memory holds every port channel's kind as its unit gives it.
    const auto consoleHoldsTheUnitsKinds = [&] {
        for (const std::int32_t port : {CZiraInfo::kPortA, CZiraInfo::kPortB}) {
            const SZiraPortBlock& unit = port == CZiraInfo::kPortA ? portA.Block() : portB.Block();
            for (std::int32_t n = 0; n < kZiraPortChannels; ++n) {
                const sysex::SSysExParam p =
                    sysex::ConsoleParamToSysEx(ZiraInputKindAddress(port, n), sysex::CSysExCurrentView{});
                EXPECT_NE(p.size, 0);
                const Bytes value = Sim().Read(sysex::PackSysExAddress(p.linear), p.size);
                if (sysex::DecodeWireValue(sysex::ReadWireNumber(value.data(), p.size), p.type)
                    != ZiraInputKind(unit, n)) {
                    return false;
                }
            }
        }
        return true;
    };
    m_windows.SetModalDriver([this](platform::HeadlessWindow& window) {
        for (std::int32_t section = 0; section < 4; ++section) {
            platform::HeadlessControl* box = window.Control(CDlgInitialize::kFirstSection + section);
            ASSERT_NE(box, nullptr);
            if ((box->GetValue() != 0) != (section == 0)) box->UserClick();
        }
        window.UserPressReturn();
        m_loop.RunPending();
    });
    m_windows.QueueMessageBoxAnswer(1); // "Are you sure you want to initialize?"
    ASSERT_TRUE(m_app->GetApp().PostMenuCommand(kCmdInitialize));
    m_loop.RunPending();
    for (int i = 0; i < 100 && !consoleHoldsTheUnitsKinds(); ++i) {
        m_loop.RunPending();
        Tick();
    }
    EXPECT_TRUE(consoleHoldsTheUnitsKinds());
}

TEST_F(OnlineSyncTest, EveryKP9UnitOfPortBIsAskedForItsImage)
{
    consolesim::SimSettings settings;
    settings.unitsB = {3, 9};
    Plug(settings);
    PressOnline();
    Collect();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
    std::vector<std::uint8_t> asked;
    for (const Bytes& m : m_sent) {
        if (m.size() > 10 && m[5] == 0x38 && m[6] == 0x11) {
            EXPECT_EQ(Bytes(m.begin() + 7, m.begin() + 11), (Bytes{0x01, 0x14, 0x00, 0x00}));
            asked.push_back(m[2]);
        }
    }
    EXPECT_EQ(asked, (std::vector<std::uint8_t>{3, 9}));
    CEmuUnitStores& units = m_app->GetConsole().GetUnits();
    EXPECT_EQ(units.UnitIds(1), (std::vector<std::int32_t>{3, 9}));
    // The images arrived big-endian (byte i is i + unit) and are kept in host order.
    CZKT09Model* model = GetZKT09Model();
    ASSERT_NE(model, nullptr);
    for (const std::int32_t unit : {3, 9}) {
        SCOPED_TRACE(unit);
        const std::uint8_t* image = model->Current().GetUnitImage(1, unit);
        ASSERT_NE(image, nullptr);
        const auto byte = [unit](int i) { return static_cast<std::uint8_t>(i + unit); };
        // Source 0's level (offset 42, 16-bit) swapped; its pan (offset 21, 8-bit) and the header words kept.
        EXPECT_EQ(image[42], byte(43));
        EXPECT_EQ(image[43], byte(42));
        EXPECT_EQ(image[21], byte(21));
        EXPECT_EQ(image[2012], byte(2012));
        EXPECT_EQ(image[2013], byte(2013));
    }
}

TEST_F(OnlineSyncTest, AnAcknowledgementOfAnotherEntryIsIgnored)
{
    // The console keeps quiet from the first scene entry on.
    consolesim::SimSettings settings;
    settings.silentFrom = 0x20000000;
    Plug(settings);
    direction = 1;
    scenes = true;
    m_windows.QueueMessageBoxAnswer(1);
    whileProgress = [this](platform::HeadlessWindow&) {
        for (int i = 0; i < 500 && Manager().GetSyncState().Step() != 14; ++i) {
            m_loop.RunPending();
            Tick();
        }
        // While scene 0 is outstanding the console acknowledges others: nothing moves.
        const std::int32_t countdown = Manager().GetSyncState().Countdown();
        Sim().SendDataSet(0x21020000, Bytes{0, 0, 1});
        Sim().SendDataSet(0x21000000, Bytes{0, 7, 1});
        m_loop.RunPending();
        EXPECT_EQ(Manager().GetSyncState().Step(), 14);
        EXPECT_EQ(Manager().GetSyncState().Countdown(), countdown);
        Pump();
    };
    PressOnline();
    // No acknowledgement of scene 0 within 30 s.
    EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].rfind("Communication error.", 0), 0u);
}

namespace {

std::vector<std::uint8_t> StoredForm(CLibManager& manager, int n)
{
    std::vector<std::uint8_t> form;
    (void)manager.GetRawEntry(n, form);
    return form;
}

// The messages the console received at a packed address (bytes 7 to 10).
std::vector<Bytes> MessagesAt(const std::vector<Bytes>& sent, std::array<std::uint8_t, 4> address)
{
    std::vector<Bytes> found;
    for (const Bytes& m : sent) {
        if (m.size() > 13 && std::equal(address.begin(), address.end(), m.begin() + 7)) found.push_back(m);
    }
    return found;
}

} // namespace

TEST_F(OnlineSyncTest, ConsoleToComputerLibrariesReplaceTheApplicationsEntries)
{
    Plug();
    CLibManager& fx = *CLibManager::Find(lib::kLibFx);
    CLibManager& gates = *CLibManager::Find(lib::kLibGate);
    CSceneManager& sceneMemory = *GetSceneManager();
    // The console's effect entries, made here and taken out again.
    ASSERT_EQ(fx.Store(0, 0, 1, "Hall"), 1);
    ASSERT_EQ(fx.Store(5, 0, 2, "Plate"), 1);
    const std::vector<std::uint8_t> hall = StoredForm(fx, 0);
    const std::vector<std::uint8_t> plate = StoredForm(fx, 5);
    ASSERT_TRUE(fx.ClearAllNow(true));
    ASSERT_EQ(gates.Store(3, lib::kTargetCh, 0, "Gate"), 1);
    ASSERT_EQ(sceneMemory.Store(4, 0, 0, nullptr), 1);
    consolesim::SimEntry locked;
    locked.empty = false;
    locked.locked = true;
    locked.data = hall;
    Sim().SetEntry(lib::kLibFx, 0, locked);
    consolesim::SimEntry open = locked;
    open.locked = false;
    open.data = plate;
    Sim().SetEntry(lib::kLibFx, 5, open);
    const Bytes sceneNumber{0x00, 0x07};
    Sim().Seed(0x22000008, sceneNumber);
    scenes = true;
    libraries = true;
    PressOnline();
    Collect();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
    EXPECT_TRUE(Boxes().empty());
    const std::vector<std::string>& shown = GetPrmSyncManager()->ShownTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "FX LIBRARY"), shown.end());
    // Date and body as the console sent them; the lock bytes say locked.
    const std::vector<std::uint8_t> first = StoredForm(fx, 0);
    ASSERT_EQ(first.size(), hall.size());
    EXPECT_TRUE(std::equal(hall.begin() + 4, hall.end(), first.begin() + 4));
    EXPECT_EQ(StoredForm(fx, 5), plate);
    EXPECT_TRUE(fx.GetData().IsLocked(0));
    EXPECT_FALSE(gates.GetData().Exists(3));
    EXPECT_FALSE(sceneMemory.GetData().Exists(4));
    EXPECT_EQ(GetCurrentSceneNumber(), 7);
}

// A console may store entries longer than this program writes them: an
// output patch stored with 96 ports arrives whole in a synchronisation
// from the console, and the entry reads its first 92.
TEST_F(OnlineSyncTest, ALongerEntryThanThisProgramWritesArrivesAndReadsItsKnownPart)
{
    Plug();
    CLibManager& patches = *CLibManager::Find(lib::kLibOutPb);
    SLibOutPbPrm record;
    for (int i = 0; i < 92; ++i) {
        const auto source = static_cast<std::int16_t>(i + 10);
        std::memcpy(&record.bytes[static_cast<std::size_t>(2 * i)], &source, 2);
    }
    ASSERT_TRUE(patches.GetData().Encode(2, record.bytes, "Wide", nullptr, nullptr));
    // Header (8), name chunk (16), chunk 0: its header, then 92 ports of 2 bytes.
    std::vector<std::uint8_t> wide = StoredForm(patches, 2);
    ASSERT_GE(wide.size(), 8u + 16u + 8u + 184u);
    wide.resize(8 + 16 + 8 + 184);
    ASSERT_EQ(wide[8 + 16 + 3], 4 + 184);
    ASSERT_EQ(wide[8 + 16 + 5], 92);
    wide[8 + 16 + 3] = 4 + 192;
    wide[8 + 16 + 5] = 96;
    for (int i = 92; i < 96; ++i) {
        wide.insert(wide.end(), {0x00, 0x96});
    }
    ASSERT_GT(wide.size(), static_cast<std::size_t>(lib::LargestEntrySize(lib::kLibOutPb)));
    ASSERT_TRUE(patches.ClearAllNow(true));
    consolesim::SimEntry entry;
    entry.empty = false;
    entry.data = wide;
    Sim().SetEntry(lib::kLibOutPb, 2, entry);
    libraries = true;
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
    EXPECT_TRUE(Boxes().empty());
    SLibOutPbPrm back;
    back.bytes.fill(0);
    ASSERT_EQ(patches.GetData().Decode(2, back.bytes), 1);
    EXPECT_EQ(back.bytes, record.bytes);
}

namespace {

// A stored form grown to size bytes by a chunk of filler after its own
// chunks, which no reader looks for, as a console may store one. The store
// pads a body by fewer bytes than a chunk header: its chunks end where the
// next header would not fit.
std::vector<std::uint8_t> GrownTo(std::vector<std::uint8_t> form, std::size_t size)
{
    constexpr std::size_t kChunkHeader = 4;
    std::size_t end = lib::kHeaderSize;
    while (end + kChunkHeader <= form.size()) end += kChunkHeader + (form[end + 2] << 8 | form[end + 3]);
    form.resize(end);
    const std::size_t filler = size - end - kChunkHeader;
    form.insert(form.end(), {0x7E, 0x00, static_cast<std::uint8_t>(filler >> 8), static_cast<std::uint8_t>(filler)});
    form.resize(size, 0x5A);
    return form;
}

} // namespace

// The link takes an entry as long as the library store keeps one: at that
// length it arrives and is stored whole; one byte longer, it is refused as an
// entry past 64 KiB is: the transfer ends with the communication error and
// the computer's entry stays as it was.
TEST_F(OnlineSyncTest, AnEntryArrivesUpToTheLongestTheLibraryStoreKeeps)
{
    CLibManager& gates = *CLibManager::Find(lib::kLibGate);
    ASSERT_EQ(gates.Store(3, lib::kTargetCh, 0, "Gate"), 1);
    const std::vector<std::uint8_t> own = StoredForm(gates, 3);
    const struct {
        const char* name;
        std::size_t size;
        bool kept;
    } cases[] = {
        {"one byte above", lib::kMaxStoredForm + 1, false},
        {"at the limit", lib::kMaxStoredForm, true},
    };
    libraries = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> before = StoredForm(gates, 3);
        ASSERT_FALSE(before.empty());
        Plug();
        consolesim::SimEntry entry;
        entry.empty = false;
        entry.data = GrownTo(own, c.size);
        Sim().SetEntry(lib::kLibGate, 3, entry);
        const std::size_t boxes = Boxes().size();
        PressOnline();
        if (c.kept) {
            EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOnline);
            EXPECT_EQ(Boxes().size(), boxes);
            EXPECT_EQ(StoredForm(gates, 3), entry.data);
            PressOnline();
        } else {
            EXPECT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
            EXPECT_EQ(StoredForm(gates, 3), before);
            const std::vector<std::string> texts = Boxes();
            ASSERT_EQ(texts.size(), boxes + 1);
            EXPECT_EQ(texts.back().rfind("Communication error.", 0), 0u) << texts.back();
        }
    }
}

namespace {

std::vector<std::uint8_t> SavedProject()
{
    LVariData buffer;
    EXPECT_TRUE(EmuSaveProjectToMemory(buffer));
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.GetBuffer());
    return std::vector<std::uint8_t>(bytes, bytes + buffer.GetLength());
}

} // namespace

// The console's port blocks arrive with the synchronisation; a project saved
// afterwards opens as the mix it was saved from: the same mix, and saved
// again, the same bytes. (Units other than the application's start-up ones
// give other input kinds, and with them port channel records of another
// size.)
TEST_F(OnlineSyncTest, AProjectSavedAfterASessionOpensAsTheMixItWasSavedFrom)
{
    // The ports as an application starts with them (an NB-62 each), not as
    // an earlier session in this process left them.
    GetZiraInfo(CZiraInfo::kPortA).Reset(-1);
    GetZiraInfo(CZiraInfo::kPortB).Reset(-1);
    Plug();
    direction = 1;
    m_windows.QueueMessageBoxAnswer(1);  // "Data in the CONSOLE will be overwritten."
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
    ASSERT_NE(ZiraInputKind(GetZiraInfo(CZiraInfo::kPortA).Block(), 0), 1);  // no longer the start-up NB-62
    // The kinds the console's blocks give are its own: none goes back to it.
    Collect();
    const std::vector<std::string> sent = SentSince();
    const auto toInputBoard = [](const std::string& m) { return m.rfind("PUT1 00 ", 0) == 0; };
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), toInputBoard));

    const prm::MixSceneSpan live = m_app->GetConsole().GetCurrentScene().GetImage();
    const std::vector<std::uint8_t> mix(live.begin(), live.end());
    const std::vector<std::uint8_t> saved = SavedProject();
    LVariData file;
    file.SetLength(static_cast<std::uint32_t>(saved.size()));
    std::copy(saved.begin(), saved.end(), file.GetBuffer());
    ASSERT_TRUE(EmuLoadProjectFromMemory(file));
    const prm::MixSceneSpan opened = m_app->GetConsole().GetCurrentScene().GetImage();
    const std::ptrdiff_t same = std::mismatch(mix.begin(), mix.end(), opened.begin()).first - mix.begin();
    EXPECT_EQ(same, std::ssize(mix)) << "the opened mix differs from byte " << same;
    const std::vector<std::uint8_t> again = SavedProject();
    EXPECT_TRUE(again == saved) << "saved again: " << again.size() << " bytes, not " << saved.size();
}

// A console with named scenes and entries in every library: each arrives as
// the console holds it (a scene entry is longer than any other, 19,264
// bytes), and a transfer to the console and back leaves the project as it
// was. (Every entry of a full console: bench_online_sync.)
TEST_F(OnlineSyncTest, AConsolesScenesAndEntriesArriveWholeAndGoBackUnchanged)
{
    Plug();
    const std::vector<test::SConsoleEntry> moved = test::MoveEntriesToConsole(Sim(), 100);
    // Four scenes and the first, a middle and the last entry of every library.
    ASSERT_EQ(moved.size(), 4u + 8u * 3u + 2u * 2u + 2u);
    for (const test::SConsoleEntry& e : moved) {
        EXPECT_LE(Sim().GetEntry(e.library, e.entry).data.size(), static_cast<std::size_t>(libmsg::MaxEntrySize(e.library)))
            << e.library;
    }
    scenes = true;
    libraries = true;
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
    EXPECT_TRUE(Boxes().empty());
    const std::vector<test::SConsoleEntry> differing = test::EntriesNotAsOnConsole(Sim(), moved);
    EXPECT_TRUE(differing.empty()) << differing.size() << " differ, the first in library " << differing[0].library;
    const std::vector<std::uint8_t> project = SavedProject();

    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOffline);
    direction = 1;
    m_windows.QueueMessageBoxAnswer(1);  // "Data in the CONSOLE will be overwritten."
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
    PressOnline();
    for (const test::SConsoleLibrary& library : test::kConsoleLibraries) {
        ASSERT_TRUE(CLibManager::Find(library.id)->ClearAllNow(true));
    }
    direction = 0;
    PressOnline();
    ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
    EXPECT_TRUE(test::EntriesNotAsOnConsole(Sim(), moved).empty());
    EXPECT_EQ(SavedProject(), project);
}

namespace {

// Online after a console-to-computer synchronisation with the options set,
// with what the console received so far collected.
class OnlineEditsTest : public OnlineSyncTest {
protected:
    void GoOnline()
    {
        Plug();
        PressOnline();
        ASSERT_EQ(Manager().GetState(), COnlineManager::kStateOnline) << ::testing::PrintToString(Boxes());
        Collect();
        m_before = m_sent.size();
    }
    // What the console received since GoOnline.
    std::vector<Bytes> SentSinceOnline()
    {
        Collect();
        return std::vector<Bytes>(m_sent.begin() + static_cast<std::ptrdiff_t>(m_before), m_sent.end());
    }
    std::size_t m_before = 0;
};

} // namespace

TEST_F(OnlineEditsTest, AStoredSceneAndALocalLibraryEditReachTheConsole)
{
    libraries = true;
    GoOnline();
    CSceneManager& sceneMemory = *GetSceneManager();
    ASSERT_EQ(sceneMemory.Store(5, 0, 0, nullptr), 1);
    CLibManager& gates = *CLibManager::Find(lib::kLibGate);
    ASSERT_EQ(gates.Store(5, lib::kTargetCh, 0, "Gate"), 1);
    ASSERT_EQ(gates.Store(6, lib::kTargetCh, 0, "Gate", 0x1100), 1);
    ASSERT_EQ(gates.Rename(5, "Kick"), 1);
    const std::vector<Bytes> sent = SentSinceOnline();
    const std::vector<Bytes> numbers = MessagesAt(sent, {0x22, 0x00, 0x00, 0x08});
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0][11], 0x00);
    EXPECT_EQ(numbers[0][12], 0x05);
    // Only the local gate edits are echoed: the store as a whole-entry write
    // (type 7), the rename (type 0) with the name.
    const std::vector<Bytes> edits = MessagesAt(sent, {0x23, 0x0A, 0x00, 0x00});
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_GT(edits[0].size(), edits[1].size());
}

TEST_F(OnlineEditsTest, WithScenesSynchronisedAStoredSceneAndItsInfoChangeReachTheConsole)
{
    scenes = true;
    GoOnline();
    CSceneManager& sceneMemory = *GetSceneManager();
    ASSERT_EQ(sceneMemory.Store(5, 0, 0, nullptr), 1);
    std::array<std::uint8_t, scene::kInfoSize> info{};
    info[2] = 30;
    ASSERT_EQ(sceneMemory.SetInfo(5, info, lib::kOriginLocal), 1);
    const std::vector<Bytes> sent = SentSinceOnline();
    // The stored scene (type 7, the whole entry), then the info (type 8, 18 bytes).
    const std::vector<Bytes> edits = MessagesAt(sent, {0x23, 0x00, 0x00, 0x00});
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_GT(edits[0].size(), edits[1].size());
}

// Every entry the console sends is acknowledged as ok, also one that this
// side cannot keep: the console ends its transfer on a 0.
TEST_F(OnlineEditsTest, AnEntryFromTheConsoleIsAcknowledgedOkEvenWhenNotKept)
{
    libraries = true;
    scenes = true;
    GoOnline();
    CLibManager& gates = *CLibManager::Find(lib::kLibGate);
    ASSERT_EQ(gates.Store(5, lib::kTargetCh, 0, "Gate"), 1);
    consolesim::SimEntry entry;
    entry.empty = false;
    entry.data = StoredForm(gates, 5);
    const struct {
        int kind;
        int number;
    } cases[] = {{lib::kLibGate, 250}, {CLinkLibraryStore::kCurrentMix, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Sim().SetEntry(c.kind, c.number, entry);
        const std::size_t before = SentSinceOnline().size();
        Sim().SendEntry(c.kind, c.number);
        m_loop.RunPending();
        const std::vector<Bytes> sent = SentSinceOnline();
        const std::vector<Bytes> since(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end());
        const std::vector<Bytes> acks = MessagesAt(since, {0x21, static_cast<std::uint8_t>(c.kind), 0x00, 0x00});
        ASSERT_EQ(acks.size(), 1u);
        EXPECT_EQ(Bytes(acks[0].begin() + 11, acks[0].end() - 2),
                  (Bytes{static_cast<std::uint8_t>(c.number >> 7), static_cast<std::uint8_t>(c.number & 0x7F), 1}));
    }
    EXPECT_FALSE(gates.GetData().Exists(250));
}

TEST_F(OnlineEditsTest, EachEqPopupEditReachesTheConsoleAsOneParameterChange)
{
    GoOnline();
    EmuKeyDown(0x0D02); // EQ of the selected CH 1
    EmuKeyUp(0x0D02);
    for (int i = 0; i < 5; ++i) Tick();
    ASSERT_NE(CEqPopupScreens::Get()->GetKey().FindOpen(), nullptr);
    const auto puts = [this] {
        std::vector<std::string> out;
        for (const Bytes& m : SentSinceOnline()) {
            if (m.size() > 13 && m[6] == 0x12) out.push_back(Describe(m));
        }
        return out;
    };
    const std::size_t before = puts().size();
    EmuKeyDown(0x0301); // F2: EQ ON
    EmuKeyUp(0x0301);
    for (int i = 0; i < 5; ++i) Tick();
    const std::vector<std::string> afterOn = puts();
    EXPECT_EQ(afterOn.size(), before + 1) << ::testing::PrintToString(afterOn);
    EmuKeyDown(0x0300); // F1: HPF ON
    EmuKeyUp(0x0300);
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(puts().size(), before + 2);
}

// The FX source popup opened as the rack's source button opens it: a SEL
// key and SELECT NONE change FX 2's input L, and each change reaches the console.
TEST_F(OnlineEditsTest, EachFxSourcePopupChoiceReachesTheConsole)
{
    GoOnline();
    (void)GetTargetFxServer().Set(1, 0, true);
    CHMIWindowGroup* lcd = GetCurrentWindowGroup();
    ASSERT_NE(lcd, nullptr);
    ASSERT_TRUE(CSelectPopups::Get()->FxSrcTabMemorizer().OpenTab(-1, lcd->GetFront()));
    const auto puts = [this] {
        std::vector<std::string> out;
        for (const Bytes& m : SentSinceOnline()) {
            if (m.size() > 13 && m[6] == 0x12) out.push_back(Describe(m));
        }
        return out;
    };
    const auto press = [this](std::int32_t hostKey) {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        for (int i = 0; i < 5; ++i) Tick();
    };
    constexpr prm::Address kSource = 0x0d010005;
    ASSERT_TRUE(GetCurrentPrmRW().SetClamped(kSource, 7));
    for (int i = 0; i < 5; ++i) Tick();
    const std::size_t before = puts().size();
    press(0x0900); // SEL of strip 1: CH 1
    EXPECT_EQ(GetCurrentPrmRW().Get(kSource), 0);
    EXPECT_EQ(puts().size(), before + 1);
    press(0x0305); // F6: SELECT NONE
    EXPECT_EQ(GetCurrentPrmRW().Get(kSource), -1);
    EXPECT_EQ(puts().size(), before + 2);
    (void)GetTargetFxServer().Set(0, 0, true);
}

TEST_F(OnlineEditsTest, EachCompressorEditReachesTheConsole)
{
    GoOnline();
    EmuKeyDown(0x0D01); // COMP of the selected CH 1
    EmuKeyUp(0x0D01);
    for (int i = 0; i < 5; ++i) Tick();
    ASSERT_NE(CChEditPopupKeys::Get(), nullptr);
    ASSERT_NE(CChEditPopupKeys::Get()->Comp().FindOpen(), nullptr);
    const auto puts = [this] {
        std::size_t n = 0;
        for (const Bytes& m : SentSinceOnline()) n += m.size() > 13 && m[6] == 0x12 ? 1 : 0;
        return n;
    };
    const std::size_t before = puts();
    for (const std::int32_t key : {0x0301, 0x0302}) { // COMP ON, AUTO GAIN
        EmuKeyDown(key);
        EmuKeyUp(key);
        for (int i = 0; i < 5; ++i) Tick();
    }
    EXPECT_EQ(puts(), before + 2);
    (void)EqBandHandler2().SetBand(0);
    OnPanelEncoder(1, 2); // the threshold
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(puts(), before + 3);
}

// The EFFECTS screen opened with INT FX: a click on FX 1's L BYPASS and on
// GEQ 1's BYPASS each reach the console as one parameter change.
TEST_F(OnlineEditsTest, RackButtonsClickedOnTheEffectsScreenReachTheConsole)
{
    GoOnline();
    const auto puts = [this] {
        std::vector<std::string> out;
        for (const Bytes& m : SentSinceOnline()) {
            // One-value data sets: parameter changes (the meter requests that
            // follow a screen change carry a block).
            if (m.size() > 13 && m[6] == 0x12 && Describe(m).find(" [1] ") != std::string::npos) {
                out.push_back(Describe(m));
            }
        }
        return out;
    };
    const auto press = [this](std::int32_t hostKey) {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        for (int i = 0; i < 5; ++i) Tick();
    };
    const auto click = [this](prm::Address address) {
        CHMIWindowGroup* lcd = GetCurrentWindowGroup();
        CLCDCrsColorBtnXwBFRack* found = nullptr;
        std::function<void(CHMIPane&)> walk = [&](CHMIPane& pane) {
            if (auto* b = dynamic_cast<CLCDCrsColorBtnXwBFRack*>(&pane); b != nullptr) {
                auto* fx = dynamic_cast<CUICtrlPrmFx*>(b->GetControl());
                auto* geq = dynamic_cast<CUICtrlPrmGeq*>(b->GetControl());
                if ((fx != nullptr && fx->GetWord() == address) || (geq != nullptr && geq->GetWord() == address)) found = b;
            }
            pane.GetChildren().ForEach(walk);
        };
        for (CHMIWindow* w = lcd != nullptr ? lcd->GetFront() : nullptr; w != nullptr; w = w->GetNext()) walk(*w);
        ASSERT_NE(found, nullptr);
        const SRect16 r = found->GetAbsRect();
        EmuLcdMouseDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        EmuLcdMouseUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        for (int i = 0; i < 5; ++i) Tick();
    };
    press(0x0C02); // INT FX
    press(0x0300); // F1: the FX tab
    const std::size_t before = puts().size();
    const std::int32_t bypass = GetCurrentPrmRW().Get(0x0d000004);
    click(0x0d000004);
    EXPECT_NE(GetCurrentPrmRW().Get(0x0d000004), bypass);
    EXPECT_EQ(puts().size(), before + 1);
    press(0x0301); // F2: the GEQ tab
    const std::int32_t geqBypass = GetCurrentPrmRW().Get(0x0e000004);
    click(0x0e000004);
    EXPECT_NE(GetCurrentPrmRW().Get(0x0e000004), geqBypass);
    EXPECT_EQ(puts().size(), before + 2);
}

// A person on the SCENE screen: STORE (with its popup) and RECALL of the
// cursor scene reach the simulated console.
TEST_F(OnlineEditsTest, RecallAndStorePressedOnTheSceneScreenReachTheConsole)
{
    scenes = true;
    GoOnline();
    CUsrPrmRW& user = m_app->GetConsole().GetSysStores().CurrentUser();
    (void)user.SetClamped(scene::kRecallRight, 1);
    (void)user.SetClamped(scene::kStoreRight, 1);
    (void)user.SetClamped(scene::kConfirmRecall, 0);
    (void)user.SetClamped(scene::kConfirmStore, 0);
    const auto press = [this](std::int32_t hostKey) {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        for (int i = 0; i < 5; ++i) Tick();
        m_loop.RunPending();
    };
    press(0x0C07); // SCENE
    for (int i = 0; i < 3; ++i) press(0x1102); // NEXT to scene 3
    CSceneManager& sceneMemory = *GetSceneManager();
    ASSERT_EQ(sceneMemory.GetCursor(), 3);
    const std::size_t before = SentSinceOnline().size();
    press(0x0301); // F2 STORE opens SCENE STORE
    press(0x1104); // the panel's STORE stores there
    ASSERT_TRUE(sceneMemory.GetData().Exists(3));
    std::vector<Bytes> sent = SentSinceOnline();
    std::vector<Bytes> since(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end());
    // The whole entry of scene 3, and the console's current scene becomes 3.
    const std::vector<Bytes> stored = MessagesAt(since, {0x23, 0x00, 0x00, 0x00});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(Bytes(stored[0].begin() + 11, stored[0].begin() + 13), (Bytes{0x00, 0x03}));
    const std::vector<Bytes> numbers = MessagesAt(since, {0x22, 0x00, 0x00, 0x08});
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(Bytes(numbers[0].begin() + 11, numbers[0].end() - 2), (Bytes{0x00, 0x03}));

    const std::size_t stores = sent.size();
    press(0x0300); // F1 RECALL
    EXPECT_EQ(sceneMemory.GetCurrentNumber(), 3);
    sent = SentSinceOnline();
    since.assign(sent.begin() + static_cast<std::ptrdiff_t>(stores), sent.end());
    // The recall goes as the scene library's control message naming scene 3.
    const std::vector<Bytes> recalls = MessagesAt(since, {0x28, 0x00, 0x01, 0x00});
    ASSERT_EQ(recalls.size(), 1u) << ::testing::PrintToString(SentSince(m_before + stores));
    EXPECT_EQ(Bytes(recalls[0].begin() + 11, recalls[0].end() - 2), (Bytes{0x00, 0x03}));
}

// CHANNEL DISPLAY online: a touch on its GATE switch reaches the console as
// one parameter change, and the console's level of the selected channel
// moves the strip meter.
TEST_F(OnlineEditsTest, ChannelDisplayEditsReachTheConsoleAndItsStripMeterMoves)
{
    GoOnline();
    auto* screen = dynamic_cast<CLCDScreenChDisp*>(GetCurrentLCDScreen());
    ASSERT_NE(screen, nullptr);
    std::vector<CLCDCrsColorBtnSwBF*> buttons;
    test::CollectPanes(*screen, buttons);
    CLCDCrsColorBtnSwBF* gate = nullptr;
    for (CLCDCrsColorBtnSwBF* button : buttons) {
        const auto* control = dynamic_cast<const CHMICtrlPrm*>(button->GetControl());
        if (control != nullptr && control->GetAddress() == CTargetCh(CTargetCh::kCh, 0).PrmAddress(16)) gate = button;
    }
    ASSERT_NE(gate, nullptr);
    const auto puts = [this] {
        std::size_t n = 0;
        for (const Bytes& m : SentSinceOnline()) n += m.size() > 13 && m[6] == 0x12 ? 1 : 0;
        return n;
    };
    const std::size_t before = puts();
    const SRect16 at = gate->GetAbsRect();
    EmuLcdMouseDown(at.left + 5, at.top + 5);
    EmuLcdMouseUp(at.left + 5, at.top + 5);
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(GetCurrentPrmRW().Get(CTargetCh(CTargetCh::kCh, 0).PrmAddress(16)), 1);
    EXPECT_EQ(puts(), before + 1);

    std::vector<CChDispPaneLvMeterMain*> strip;
    test::CollectPanes(*screen, strip);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip[0]->GetDrawnRows(), 0);
    const std::pair<std::int32_t, std::int32_t> level{strip[0]->GetListener().GetSlot(), 900};
    for (int i = 0; i < 20 && strip[0]->GetDrawnRows() == 0; ++i) {
        Sim().SendMeters(std::span(&level, 1));
        m_loop.RunPending();
        Tick();
    }
    EXPECT_GT(strip[0]->GetDrawnRows(), 0);
}

// COMPRESSOR online: the console's levels move every meter of the popup
// (key-in, input, gain reduction and output) and the overview's
// gain-reduction meters.
TEST_F(OnlineEditsTest, TheConsolesLevelsMoveTheCompressorsMeters)
{
    GoOnline();
    EmuKeyDown(0x0D01); // COMP of the selected CH 1
    EmuKeyUp(0x0D01);
    for (int i = 0; i < 5; ++i) Tick();
    CHMIWindowGroup* lcd = GetCurrentWindowGroup();
    ASSERT_NE(lcd, nullptr);
    auto* popup = dynamic_cast<CLCDWinPopupCOMP*>(lcd->GetFront());
    ASSERT_NE(popup, nullptr);
    const auto moveAll = [this](const std::vector<CLCDPaneLvMeterBmp*>& meters) {
        std::vector<std::pair<std::int32_t, std::int32_t>> levels;
        std::vector<int> before;
        for (CLCDPaneLvMeterBmp* meter : meters) {
            levels.emplace_back(meter->GetListener().GetSlot(), 900);
            before.push_back(meter->GetDrawnRows());
        }
        const auto moved = [&](std::size_t i) { return meters[i]->GetDrawnRows() != before[i]; };
        const auto allMoved = [&] {
            for (std::size_t i = 0; i < meters.size(); ++i) {
                if (!moved(i)) return false;
            }
            return true;
        };
        for (int i = 0; i < 20 && !allMoved(); ++i) {
            Sim().SendMeters(levels);
            m_loop.RunPending();
            Tick();
        }
        for (std::size_t i = 0; i < meters.size(); ++i) {
            SCOPED_TRACE(meters[i]->GetListener().GetSlot());
            EXPECT_TRUE(moved(i)) << before[i];
        }
    };
    std::vector<CLCDPaneLvMeterBmp*> meters;
    test::CollectPanes(*popup, meters);
    ASSERT_EQ(meters.size(), 4u);
    moveAll(meters);

    EmuKeyDown(0x0300); // F1: COMPRESSOR OVERVIEW
    EmuKeyUp(0x0300);
    for (int i = 0; i < 5; ++i) Tick();
    CHMIWindow* overview = CDynamicsScreens::Get()->GetCompOverview().FindOpen();
    ASSERT_NE(overview, nullptr);
    std::vector<CLCDPaneLvMeterBmp*> strips;
    test::CollectPanes(*overview, strips);
    ASSERT_EQ(strips.size(), 32u);
    moveAll({strips[1], strips[31]});
}

// The network settings stay on this side: every one of them changed while
// online sends the console nothing.
TEST_F(OnlineEditsTest, NetworkSettingsNeverReachTheConsole)
{
    GoOnline();
    int written = 0;
    for (int param = 0; param <= 20; ++param) {
        for (int e = 0; e < 32; ++e) {
            const prm::Address address = prm::MakeAddress(prm::kBlockNet, 0, e, param);
            std::int32_t mn = 0;
            std::int32_t mx = 0;
            if (!GetNetPrmRW().GetRange(address, mn, mx)) continue;
            ASSERT_TRUE(GetNetPrmRW().SetClamped(address, mx == GetNetPrmRW().Get(address) ? mn : mx));
            ++written;
        }
    }
    EXPECT_GT(written, 60);
    for (int i = 0; i < 5; ++i) Tick();
    std::vector<std::string> puts;
    for (const Bytes& m : SentSinceOnline()) {
        if (m.size() > 13 && m[6] == 0x12) puts.push_back(Describe(m));
    }
    EXPECT_TRUE(puts.empty()) << ::testing::PrintToString(puts);
    // A system setting written the same way does reach it, so the check above can fail.
    ASSERT_TRUE(GetSysPrmRW().SetClamped(SysPrmAddress(34), 2));
    for (int i = 0; i < 5; ++i) Tick();
    int sysPuts = 0;
    for (const Bytes& m : SentSinceOnline()) sysPuts += m.size() > 13 && m[6] == 0x12 ? 1 : 0;
    EXPECT_GT(sysPuts, 0);
}

// TALKBACK / OSCILLATOR and MONITOR online: an edit on each screen (F1 OSC
// ON, F4 DIMMER) reaches the console as one data set at the parameter's address.
TEST_F(OnlineEditsTest, EditsOnTheTalkbackAndMonitorScreensReachTheConsole)
{
    GoOnline();
    const auto press = [this](std::int32_t hostKey) {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        for (int i = 0; i < 5; ++i) Tick();
    };
    // The data sets of one value at the parameter's console address since `from`.
    const auto putsOf = [this](prm::Address address, std::size_t from) {
        const sysex::SSysExParam mapped = sysex::ConsoleParamToSysEx(address, sysex::CSysExCurrentView{});
        EXPECT_NE(mapped.size, 0);
        const std::int32_t packed = sysex::PackSysExAddress(mapped.linear);
        const std::vector<Bytes> sent = SentSinceOnline();
        std::vector<Bytes> since(sent.begin() + static_cast<std::ptrdiff_t>(std::min(from, sent.size())), sent.end());
        std::vector<Bytes> found;
        for (const Bytes& m : MessagesAt(since, {static_cast<std::uint8_t>(packed >> 24), static_cast<std::uint8_t>(packed >> 16),
                                                 static_cast<std::uint8_t>(packed >> 8), static_cast<std::uint8_t>(packed)})) {
            if (m[6] == 0x12) found.push_back(m);
        }
        return found;
    };
    struct SCase {
        std::int32_t screenKey;
        std::int32_t softKey;
        prm::Address address;
    };
    for (const SCase& c : {SCase{0x0C0B, 0x0300, 0x06000000}, SCase{0x0C0C, 0x0303, 0x0900000D}}) {
        SCOPED_TRACE(c.screenKey);
        press(c.screenKey);
        const std::int32_t before = GetCurrentPrmRW().Get(c.address);
        const std::size_t sent = SentSinceOnline().size();
        press(c.softKey);
        EXPECT_EQ(GetCurrentPrmRW().Get(c.address), 1 - before);
        EXPECT_EQ(putsOf(c.address, sent).size(), 1u) << ::testing::PrintToString(SentSince(m_before + sent));
    }
}
