#include "platform/MidiSocketEndpoint.h"

#include "tests/support/StalledSocketPeer.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records what an input port connected to a source reads.
class ReadRecorder : public platform::MidiReadSink {
public:
    void OnMidiRead(std::span<const std::uint8_t> list, platform::MidiRef) override
    {
        platform::MidiPacketListReader reader(list);
        platform::MidiPacketView packet;
        std::lock_guard lock(mutex);
        while (reader.Next(packet)) bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
    }
    std::size_t Count()
    {
        std::lock_guard lock(mutex);
        return bytes.size();
    }
    std::mutex mutex;
    std::vector<std::uint8_t> bytes;
};

// The thread sleeps in the kernel (state S of its stat line), as a send
// blocked on a full socket does.
bool ThreadSleeps(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t name = line.rfind(')');
    return name != std::string::npos && line.compare(name, 3, ") S") == 0;
}

class SocketEndpointTest : public testing::Test {
protected:
    platform::MidiRef FindEndpoint(bool source) { return test::FindConsoleEndpoint(midi, source); }

    platform::MidiBackEndVirtual midi;
};

} // namespace

TEST_F(SocketEndpointTest, APeerBringsTheConsoleEndpointsAndTakesThemAway)
{
    const auto dir = test::SocketTestDir("peer");
    platform::MidiSocketEndpoint endpoint(midi, dir.string());
    ASSERT_TRUE(endpoint.Start());
    struct stat info {};
    ASSERT_EQ(::stat(dir.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(FindEndpoint(true), 0u);

    const int peer = test::ConnectToSocket(endpoint.SocketPath());
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(test::WaitFor([&] { return endpoint.HasPeer(); }));
    const platform::MidiRef source = FindEndpoint(true);
    const platform::MidiRef destination = FindEndpoint(false);
    ASSERT_NE(source, 0u);
    ASSERT_NE(destination, 0u);

    // Peer to application, through an input port.
    platform::MidiRef client = 0;
    ASSERT_EQ(midi.CreateClient("test", nullptr, client), platform::MidiStatus::kOk);
    ReadRecorder recorder;
    platform::MidiRef port = 0;
    ASSERT_EQ(midi.CreateInputPort(client, "in", &recorder, port), platform::MidiStatus::kOk);
    ASSERT_EQ(midi.ConnectSource(port, source), platform::MidiStatus::kOk);
    const std::uint8_t identity[] = {0xF0, 0x7E, 0x10, 0x06, 0x02, 0xF7};
    ASSERT_EQ(::write(peer, identity, sizeof(identity)), static_cast<ssize_t>(sizeof(identity)));
    ASSERT_TRUE(test::WaitFor([&] { return recorder.Count() == sizeof(identity); }));

    // Application to peer, through an output port.
    platform::MidiRef out = 0;
    ASSERT_EQ(midi.CreateOutputPort(client, "out", out), platform::MidiStatus::kOk);
    const std::uint8_t request[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    ASSERT_EQ(midi.SendSysEx({destination, request, nullptr}), platform::MidiStatus::kOk);
    std::uint8_t got[sizeof(request)] = {};
    ASSERT_EQ(::recv(peer, got, sizeof(got), MSG_WAITALL), static_cast<ssize_t>(sizeof(got)));
    EXPECT_EQ(std::vector<std::uint8_t>(got, got + sizeof(got)), std::vector<std::uint8_t>(request, request + sizeof(request)));

    // A second peer is turned away while the first is there.
    const int second = test::ConnectToSocket(endpoint.SocketPath());
    if (second >= 0) {
        std::uint8_t byte = 0;
        EXPECT_EQ(::recv(second, &byte, 1, 0), 0);  // closed at once
        ::close(second);
    }

    // The peer leaves mid-message: the endpoints go.
    const std::uint8_t half[] = {0xF0, 0x7D, 0x10};
    (void)::write(peer, half, sizeof(half));
    ::close(peer);
    ASSERT_TRUE(test::WaitFor([&] { return !endpoint.HasPeer(); }));
    EXPECT_EQ(FindEndpoint(true), 0u);
    EXPECT_EQ(FindEndpoint(false), 0u);
    // Sending to the gone destination fails cleanly.
    EXPECT_NE(midi.SendSysEx({destination, request, nullptr}), platform::MidiStatus::kOk);
    midi.DisposeClient(client);
}

// A folder that is no private one of the user's is refused for what is
// wrong with it, and the user is told that a mended folder counts from the
// next start.
TEST_F(SocketEndpointTest, RefusesADirectoryOthersMayEnterOrThatIsNoFolder)
{
    const std::string restart = ". Once the folder is mended, start the program again";
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path& dir);
        std::string wrong; // after the folder's name
    } cases[] = {
        {"open to others",
            [](const std::filesystem::path& dir) {
                std::filesystem::create_directories(dir);
                ::chmod(dir.c_str(), 0755);
            },
            " is open to others (mode 0755), but only its owner may enter it"},
        {"a file", [](const std::filesystem::path& dir) { std::ofstream(dir) << "x"; },
            " is not a folder (a link to one is not taken)"},
        {"a link to a private folder",
            [](const std::filesystem::path& dir) {
                const std::filesystem::path target = dir.string() + "-target";
                std::filesystem::create_directories(target);
                ::chmod(target.c_str(), 0700);
                std::filesystem::create_directory_symlink(target, dir);
            },
            " is not a folder (a link to one is not taken)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::SocketTestDir("refused");
        std::filesystem::remove_all(dir.string() + "-target");
        c.make(dir);
        platform::MidiSocketEndpoint endpoint(midi, dir.string());
        std::string reason;
        EXPECT_FALSE(endpoint.Start(&reason));
        EXPECT_EQ(reason, dir.string() + c.wrong + restart);
    }
}

// Only root can give a folder away; others cannot make the case.
TEST_F(SocketEndpointTest, RefusesADirectoryOfAnotherUser)
{
    const auto dir = test::SocketTestDir("other-user");
    std::filesystem::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    const uid_t other = ::getuid() + 1;
    if (::chown(dir.c_str(), other, static_cast<gid_t>(-1)) != 0) GTEST_SKIP() << "cannot give a folder away";
    platform::MidiSocketEndpoint endpoint(midi, dir.string());
    std::string reason;
    EXPECT_FALSE(endpoint.Start(&reason));
    EXPECT_EQ(reason,
        dir.string() + " is not your own folder (it belongs to user id " + std::to_string(other)
            + "). Once the folder is mended, start the program again");
}

// A peer that stops reading never blocks the sender: what the peer does not
// take waits, as the destination's backlog, up to the outbox's limit (a
// message that does not fit is refused whole, also one sent as a list of
// 32-byte packets as the framework cuts it), and once the peer reads again
// everything accepted arrives in order.
TEST_F(SocketEndpointTest, APeerThatDoesNotReadNeverBlocksTheSender)
{
    test::StalledSocketPeer peer(midi, "stalled");
    ASSERT_TRUE(peer.Connect());
    const platform::MidiRef destination = peer.Destination();

    // Full but for half a 1 KiB message; the peer has taken nothing since its socket filled.
    ASSERT_TRUE(peer.FillLeaving(512));
    const platform::MidiBacklog full = peer.Backlog();
    EXPECT_TRUE(midi.HasRoomFor(destination, 512));
    EXPECT_FALSE(midi.HasRoomFor(destination, 513));
    EXPECT_EQ(peer.Send(1024), platform::MidiStatus::kSendFailed);
    EXPECT_EQ(peer.Backlog().pending, full.pending);
    EXPECT_EQ(full.taken + full.pending, peer.Accepted().size());

    // 1 KiB in 32 packets of 32 bytes: none of them is queued.
    platform::MidiRef client = 0;
    platform::MidiRef out = 0;
    ASSERT_EQ(midi.CreateClient("test", nullptr, client), platform::MidiStatus::kOk);
    ASSERT_EQ(midi.CreateOutputPort(client, "out", out), platform::MidiStatus::kOk);
    std::vector<std::uint8_t> list(platform::kMidiPacketListHeaderSize + 32 * (platform::kMidiPacketHeaderSize + 32));
    platform::MidiPacketListWriter writer(list);
    const std::vector<std::uint8_t> chunk(32, 0x2A);
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(writer.Add(0, chunk));
    EXPECT_EQ(midi.Send(out, destination, writer.Bytes()), platform::MidiStatus::kSendFailed);
    EXPECT_EQ(peer.Backlog().pending, full.pending);
    midi.DisposeClient(client);

    EXPECT_TRUE(peer.Drain() == peer.Accepted());
    ASSERT_TRUE(test::WaitFor([&] { return peer.Backlog().pending == 0; }));
    EXPECT_EQ(peer.Backlog().taken, peer.Accepted().size());
    ASSERT_TRUE(peer.Hangup());
}

// A peer's send blocked on a full socket and interrupted by a signal goes on:
// a timer signal without SA_RESTART (as a fuzzer's is) once ended a peer's
// stream in the middle of a message.
TEST(SocketSendTest, ASignalDuringABlockedSendDoesNotEndTheStream)
{
    static std::atomic<int> s_interrupts{0};
    struct sigaction interrupt {};
    struct sigaction previous {};
    interrupt.sa_handler = [](int) { ++s_interrupts; };
    sigemptyset(&interrupt.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &interrupt, &previous), 0);
    int pair[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    // One-byte sends until the socket takes no more, so the next send blocks.
    const std::uint8_t filler = 0x55;
    std::size_t queued = 0;
    while (::send(pair[0], &filler, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1) ++queued;

    const std::vector<std::uint8_t> message{0xF0, 0x7E, 0x11, 0x06, 0x02, 0x7D, 0x24, 0xF7};
    std::atomic<pid_t> senderId{0};
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        senderId = ::gettid();
        sent = platform::SendAllToSocket(pair[0], message);
    });
    const bool blocked = test::WaitFor([&] { return senderId != 0 && ThreadSleeps(senderId); });
    // The reader drains only once the signal has been handled: a send that
    // finds room when it wakes does not see the signal.
    const bool interrupted = blocked && ::pthread_kill(sender.native_handle(), SIGUSR1) == 0 &&
                             test::WaitFor([] { return s_interrupts > 0; });

    std::vector<std::uint8_t> received;
    std::uint8_t buffer[4096];
    pollfd fd{pair[1], POLLIN, 0};
    while (received.size() < queued + message.size() && ::poll(&fd, 1, 5000) == 1) {
        const ssize_t n = ::recv(pair[1], buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        received.insert(received.end(), buffer, buffer + n);
    }
    ::shutdown(pair[1], SHUT_RDWR);  // a sender that is still waiting gives up
    sender.join();
    ::close(pair[0]);
    ::close(pair[1]);
    ::sigaction(SIGUSR1, &previous, nullptr);
    ASSERT_TRUE(interrupted);
    EXPECT_TRUE(sent);
    ASSERT_EQ(received.size(), queued + message.size());
    EXPECT_TRUE(std::equal(message.begin(), message.end(), received.end() - static_cast<std::ptrdiff_t>(message.size())));
}
