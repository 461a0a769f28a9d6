#include "AppTestSupport.h"
#include "app/CEmuConsoleSystem.h"
#include "app/link/CConsoleLink.h"
#include "app/link/COnlineManager.h"
#include "console/link/LibMsgFrames.h"
#include "console/params/CSceneRW.h"
#include "framework/LMidiSystem.h"
#include "platform/MidiSocketEndpoint.h"

#include <chrono>
#include <csignal>
#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Starts the simulator program with the arguments; the descriptors given
// (-1: inherited) become its standard input and output. 0 when it cannot start.
pid_t SpawnSimulator(const std::vector<std::string>& arguments, int input, int output)
{
    std::vector<std::string> args{KQ_CONSOLE_SIM};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (input >= 0) ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    if (output >= 0) ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : 0;
}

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

    // With input, the child's standard input is a pipe that WriteInput fills.
    void StartChild(std::vector<std::string> options, bool input = false)
    {
        std::vector<std::string> args{m_app->GetConsoleSocket()->SocketPath()};
        args.insert(args.end(), options.begin(), options.end());
        int fds[2] = {-1, -1};
        if (input) {
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        }
        m_child = SpawnSimulator(args, fds[0], -1);
        if (input) {
            ::close(fds[0]);
            m_input = fds[1];
        }
        ASSERT_GT(m_child, 0);
    }
    void WriteInput(const std::string& text)
    {
        ASSERT_EQ(::write(m_input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void StopChild()
    {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
        if (m_child <= 0) return;
        ::kill(m_child, SIGTERM);
        ::kill(m_child, SIGCONT);  // a stopped child ends too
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

    // Once the child is connected: its ports open with the transfer routing
    // and its device byte learnt from the identity reply.
    void OpenAndIdentify(std::int32_t device)
    {
        ASSERT_TRUE(RunUntil([&] { return m_app->GetConsoleSocket()->HasPeer(); }));
        // The new endpoints are a device change for the main frame.
        ASSERT_TRUE(RunUntil([&] { return Frame()->IsDeviceChangePending(); }));
        ASSERT_TRUE(Link().OpenPorts(Find(true), Find(false)));
        Link().SetRouting(&Link().GetTransferRouting());
        Link().SendIdentityRequest();
        ASSERT_TRUE(RunUntil([&] { return Link().GetReceiver().GetDeviceByte() == device; }));
    }

    LMidiDevice* Find(bool input)
    {
        m_app->GetMidi().Rescan();
        return input ? m_app->GetMidi().GetInDevices().FindByName("KQ-52")
                     : m_app->GetMidi().GetOutDevices().FindByName("KQ-52");
    }

    // Answers come on the socket's thread and drive the steps; ticks are
    // given only where the manager waits for its own tick (connecting,
    // closing, a broken connection), so no time-out depends on the speed.
    void Settle()
    {
        COnlineManager& manager = m_app->GetLink();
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
    }

    // The ONLINE switch with the child connected: console to computer,
    // without scenes and libraries, the document not saved first.
    void GoOnline()
    {
        ASSERT_TRUE(RunUntil([&] { return m_app->GetConsoleSocket()->HasPeer(); }));
        m_app->GetMidi().Rescan();
        m_windows.SetModalDriver([&](platform::HeadlessWindow& window) {
            if (window.Control(1009) != nullptr) {
                window.Control(1011)->UserClick();  // scenes off
                window.Control(1012)->UserClick();  // libraries off
                window.UserPressReturn();
                m_loop.RunPending();
                m_windows.QueueMessageBoxAnswer(7);  // do not save the document first
            } else {
                Settle();
            }
        });
        m_app->GetLink().ToggleOnline();
        Settle();
        ASSERT_EQ(m_app->GetLink().GetState(), COnlineManager::kStateOnline);
    }

    CConsoleLink& Link() { return m_app->GetConsole().GetLink(); }
    CCurSceneRW& Scene() { return m_app->GetConsole().GetCurrentScene(); }

    pid_t m_child = 0;
    int m_input = -1;
};

} // namespace

TEST_F(ConsoleSocketTest, TheSimulatorPlaysTheConsoleAndItsDevicesGoWithIt)
{
    EXPECT_EQ(Find(true), nullptr);
    StartChild({"--device", "17"});
    ASSERT_NO_FATAL_FAILURE(OpenAndIdentify(17));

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
    ASSERT_NO_FATAL_FAILURE(GoOnline());
    COnlineManager& manager = m_app->GetLink();
    EXPECT_EQ(Link().GetReceiver().GetDeviceByte(), 19);

    // The peer leaves while online: "The USB connection was broken."
    StopChild();
    ASSERT_TRUE(RunUntil([&] { return !m_app->GetConsoleSocket()->HasPeer(); }));
    ASSERT_TRUE(RunUntil([&] { return Frame()->IsDeviceChangePending(); }));
    Tick();  // the rescan finds the ports' devices gone
    EXPECT_EQ(manager.GetState(), COnlineManager::kStateBroken);
    Settle();
    EXPECT_EQ(manager.GetState(), COnlineManager::kStateOffline);
    ASSERT_FALSE(m_windows.MessageBoxes().empty());
    EXPECT_EQ(m_windows.MessageBoxes().back().message, "The USB connection was broken.");
    m_windows.SetModalDriver(nullptr);
}

// A console that stops reading (the simulator stopped) never freezes the
// window: every send returns at once, what the console does not take waits,
// and once it has taken nothing for the link's time-out (30 s of the link's
// ticks) the link ends as on a communication error: offline, the mix as it was.
TEST_F(ConsoleSocketTest, AConsoleThatStopsReadingEndsTheLinkAfterItsTimeOut)
{
    StartChild({"--device", "21"});
    ASSERT_NO_FATAL_FAILURE(GoOnline());
    m_windows.SetModalDriver(nullptr);
    COnlineManager& manager = m_app->GetLink();
    ASSERT_EQ(::kill(m_child, SIGSTOP), 0);
    const prm::MixSceneSpan image = Scene().GetImage();
    const std::vector<std::uint8_t> mix(image.begin(), image.end());
    // Whole current mixes, until more waits than the socket holds.
    for (int i = 0; Link().OutputBacklog().pending == 0; ++i) {
        ASSERT_LT(i, 1000);
        ASSERT_TRUE(Link().SendLibEntry(libmsg::kKindCurrentScene, 0));
    }
    // A tick short of the time-out the link is still up; the window answers
    // every tick meanwhile.
    constexpr int kTicksPerLinkTick = 10;
    constexpr int kTimeOutTicks = COnlineSyncState::kTransferTimeoutMs / 10;
    int ticks = 0;
    for (; ticks < kTimeOutTicks - 2 * kTicksPerLinkTick; ++ticks) {
        Tick();
        m_loop.RunPending();
    }
    EXPECT_EQ(manager.GetState(), COnlineManager::kStateOnline);
    while (manager.GetState() != COnlineManager::kStateOffline && ticks < kTimeOutTicks + 4 * kTicksPerLinkTick) {
        Tick();
        m_loop.RunPending();
        ++ticks;
    }
    EXPECT_EQ(manager.GetState(), COnlineManager::kStateOffline);
    ASSERT_FALSE(m_windows.MessageBoxes().empty());
    EXPECT_EQ(m_windows.MessageBoxes().back().message.rfind("Communication error.", 0), 0u)
        << m_windows.MessageBoxes().back().message;
    EXPECT_TRUE(std::equal(image.begin(), image.end(), mix.begin()));
}

// Told on its standard input, the simulator sends a value as the console
// does when a control moves on it.
TEST_F(ConsoleSocketTest, TheSimulatorSendsTheValuesItIsToldOnItsInput)
{
    ASSERT_TRUE(SetPrmWithFlags(Scene(), 0x04030006, 0, 8));
    StartChild({"--device", "20", "--stdin"}, true);
    ASSERT_NO_FATAL_FAILURE(OpenAndIdentify(20));
    Link().GetTransferRouting().SetExpectedBlock(0x04030014);
    WriteInput("no such command\nvalue 0x04030014 1 1\n");
    ASSERT_TRUE(RunUntil([&] { return Scene().Get(0x04030006) == 1; }));
    Link().ClosePorts();
}

// The program's own arguments: --help prints the usage and ends; a message
// option it cannot read ends it with 2 before it connects.
TEST(ConsoleSimProgramTest, HelpAndBadArgumentsEndItAtOnce)
{
    const struct {
        std::vector<std::string> args;
        int status;
        bool usageOnStdout;
    } cases[] = {
        {{"--help"}, 0, true},
        {{"/nonexistent/console.sock", "--value", "0x04030014", "1", "9"}, 2, false},
        {{"/nonexistent/console.sock", "--scene"}, 2, false},
        {{}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "" : c.args.front());
        int out[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        const pid_t child = SpawnSimulator(c.args, -1, out[1]);
        ::close(out[1]);
        ASSERT_GT(child, 0);
        std::string printed;
        char buffer[256];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof(buffer))) > 0;) {
            printed.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(printed.rfind("usage: kq52-console-sim SOCKET", 0) == 0, c.usageOnStdout) << printed;
    }
}
