#include "platform/MidiSocketEndpoint.h"

#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::filesystem::path PrivateDir(const std::string& name)
{
    const char* env = std::getenv("KQ_TEST_TMP");
    const auto base = std::filesystem::path(env && *env ? env : std::filesystem::temp_directory_path().string());
    std::filesystem::create_directories(base);
    const auto dir = base / ("socket-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

int ConnectTo(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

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

class SocketEndpointTest : public testing::Test {
protected:
    platform::MidiRef FindEndpoint(bool source)
    {
        const std::int32_t count = source ? midi.CountSources() : midi.CountDestinations();
        for (std::int32_t i = 0; i < count; ++i) {
            const platform::MidiRef ref = source ? midi.GetSource(i) : midi.GetDestination(i);
            std::string name;
            if (midi.GetString(ref, platform::MidiProperty::kName, name) && name == "KQ-52") return ref;
        }
        return 0;
    }

    platform::MidiBackEndVirtual midi;
};

} // namespace

TEST_F(SocketEndpointTest, APeerBringsTheConsoleEndpointsAndTakesThemAway)
{
    const auto dir = PrivateDir("peer");
    platform::MidiSocketEndpoint endpoint(midi, dir.string());
    ASSERT_TRUE(endpoint.Start());
    struct stat info {};
    ASSERT_EQ(::stat(dir.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(FindEndpoint(true), 0u);

    const int peer = ConnectTo(endpoint.SocketPath());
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
    const int second = ConnectTo(endpoint.SocketPath());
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

TEST_F(SocketEndpointTest, RefusesADirectoryOthersMayEnter)
{
    const auto dir = PrivateDir("open");
    std::filesystem::create_directories(dir);
    ::chmod(dir.c_str(), 0755);
    platform::MidiSocketEndpoint endpoint(midi, dir.string());
    std::string reason;
    EXPECT_FALSE(endpoint.Start(&reason));
    EXPECT_NE(reason.find("private"), std::string::npos);
}
