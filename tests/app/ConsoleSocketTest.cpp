#include "AppTestSupport.h"
#include "app/CEmuConsoleSystem.h"
#include "app/link/CConsoleLink.h"
#include "app/link/COnlineManager.h"
#include "console/params/CSceneRW.h"
#include "framework/LMidiSystem.h"
#include "platform/MidiSocketEndpoint.h"

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The application listening on a console socket, and the simulator program
// started as a child that connects to it.
class ConsoleSocketTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        SKQAppConfig config = BaseConfig();
        const auto dir = test::AppTempDir("socket") / std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        config.consoleSocket = dir.string();
        Build(config);
        Launch();
        ASSERT_NE(m_app->GetConsoleSocket(), nullptr);
    }
    void TearDown() override { StopChild(); }

    void StartChild(std::vector<std::string> options)
    {
        std::vector<std::string> args{KQ_CONSOLE_SIM, m_app->GetConsoleSocket()->SocketPath()};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(::posix_spawn(&m_child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    }
    void StopChild()
    {
        if (m_child <= 0) return;
        ::kill(m_child, SIGTERM);
        int status = 0;
        (void)::waitpid(m_child, &status, 0);
        m_child = 0;
    }

    // Runs the main loop until the condition holds, for a few seconds at most.
    template <class Condition>
    bool RunUntil(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_loop.RunPending();
            std::this_thread::yield();
        }
        return true;
    }

    LMidiDevice* Find(bool input)
    {
        m_app->GetMidi().Rescan();
        return input ? m_app->GetMidi().GetInDevices().FindByName("KQ-52")
                     : m_app->GetMidi().GetOutDevices().FindByName("KQ-52");
    }

    CConsoleLink& Link() { return m_app->GetConsole().GetLink(); }
    CCurSceneRW& Scene() { return m_app->GetConsole().GetCurrentScene(); }

    pid_t m_child = 0;
};

} // namespace

TEST_F(ConsoleSocketTest, TheSimulatorPlaysTheConsoleAndItsDevicesGoWithIt)
{
    EXPECT_EQ(Find(true), nullptr);
    StartChild({"--device", "17"});
    ASSERT_TRUE(RunUntil([&] { return m_app->GetConsoleSocket()->HasPeer(); }));
    // The new endpoints are a device change for the main frame.
    ASSERT_TRUE(RunUntil([&] { return Frame()->IsDeviceChangePending(); }));
    ASSERT_TRUE(Link().OpenPorts(Find(true), Find(false)));
    Link().SetRouting(&Link().GetTransferRouting());

    // Identity.
    Link().SendIdentityRequest();
    ASSERT_TRUE(RunUntil([&] { return Link().GetReceiver().GetDeviceByte() == 17; }));

    // An edit leaves for the console; asked back, the console's copy returns.
    ASSERT_TRUE(SetPrmWithFlags(Scene(), 0x04030006, 1, 15));
    Link().GetTransferRouting().SetExpectedBlock(0x04030014);
    Link().ClosePorts();  // writes nothing more while the value is changed here
    ASSERT_TRUE(SetPrmWithFlags(Scene(), 0x04030006, 0, 8));
    ASSERT_TRUE(Link().OpenPorts(Find(true), Find(false)));
    ASSERT_TRUE(Link().SendConsoleGET1(0x04030014, 1));
    ASSERT_TRUE(RunUntil([&] { return Scene().Get(0x04030006) == 1; }));

    // The peer leaves: the endpoints go.
    // The rescan of the connection's change, by a timer message at the same
    // fake time: no timer of the run loop fires later and takes the next one.
    (void)Frame()->Send(kWmTimer, 0, 0);
    ASSERT_FALSE(Frame()->IsDeviceChangePending());
    StopChild();
    ASSERT_TRUE(RunUntil([&] { return !m_app->GetConsoleSocket()->HasPeer(); }));
    ASSERT_TRUE(RunUntil([&] { return Frame()->IsDeviceChangePending(); }));
    EXPECT_EQ(Find(true), nullptr);
    EXPECT_EQ(Find(false), nullptr);
    Link().ClosePorts();
}

TEST_F(ConsoleSocketTest, GarbageBeforeEveryAnswerChangesNothing)
{
    StartChild({"--device", "18", "--garbage", "5", "--alarm", "1"});
    ASSERT_TRUE(RunUntil([&] { return m_app->GetConsoleSocket()->HasPeer(); }));
    ASSERT_TRUE(Link().OpenPorts(Find(true), Find(false)));
    Link().SetRouting(&Link().GetOnlineRouting());
    const prm::MixSceneSpan image = Scene().GetImage();
    const std::vector<std::uint8_t> before(image.begin(), image.end());
    // Identity replies still come through the noise in front of them.
    for (int i = 0; i < 20; ++i) Link().SendIdentityRequest();
    ASSERT_TRUE(RunUntil([&] { return Link().GetReceiver().GetDeviceByte() == 18; }));
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), before);
    Link().ClosePorts();
}

TEST_F(ConsoleSocketTest, TheLinkGoesOnlineThroughTheSimulatorAndNoticesItLeaving)
{
    StartChild({"--device", "19"});
    ASSERT_TRUE(RunUntil([&] { return m_app->GetConsoleSocket()->HasPeer(); }));
    m_app->GetMidi().Rescan();
    COnlineManager& manager = m_app->GetLink();
    // Answers come on the socket's thread and drive the steps; ticks are
    // given only where the manager waits for its own tick (connecting,
    // closing, a broken connection), so no time-out depends on the speed.
    auto settle = [&] {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            m_loop.RunPending();
            const std::int32_t state = manager.GetState();
            const bool online =
                state == COnlineManager::kStateOnline && &manager.GetSyncState() == &manager.States().online;
            const bool offline =
                state == COnlineManager::kStateOffline && &manager.GetSyncState() == &manager.States().base;
            if (online || offline) return;
            if (state == COnlineManager::kStateConnect || state == COnlineManager::kStateClosing ||
                state == COnlineManager::kStateBroken) {
                Tick();
            }
            std::this_thread::yield();
        }
    };
    m_windows.SetModalDriver([&](platform::HeadlessWindow& window) {
        if (window.Control(1009) != nullptr) {
            window.Control(1011)->UserClick();  // scenes off
            window.Control(1012)->UserClick();  // libraries off
            window.UserPressReturn();
            m_loop.RunPending();
            m_windows.QueueMessageBoxAnswer(7);  // do not save the document first
        } else {
            settle();
        }
    });
    manager.ToggleOnline();
    settle();
    ASSERT_EQ(manager.GetState(), COnlineManager::kStateOnline);
    EXPECT_EQ(Link().GetReceiver().GetDeviceByte(), 19);

    // The peer leaves while online: "The USB connection was broken."
    StopChild();
    ASSERT_TRUE(RunUntil([&] { return !m_app->GetConsoleSocket()->HasPeer(); }));
    ASSERT_TRUE(RunUntil([&] { return Frame()->IsDeviceChangePending(); }));
    Tick();  // the rescan finds the ports' devices gone
    EXPECT_EQ(manager.GetState(), COnlineManager::kStateBroken);
    settle();
    EXPECT_EQ(manager.GetState(), COnlineManager::kStateOffline);
    ASSERT_FALSE(m_windows.MessageBoxes().empty());
    EXPECT_EQ(m_windows.MessageBoxes().back().message, "The USB connection was broken.");
    m_windows.SetModalDriver(nullptr);
}
