#pragma once

// A console on the socket that does not read: what is sent to its
// destination waits in the socket endpoint's outbox until the test drains
// the peer. The socket endpoint's own tests and the senders' tests above it
// fill the outbox with it.

#include "platform/MidiSocketEndpoint.h"
#include "tests/support/WaitFor.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <span>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace test {

// A directory for a socket, not made yet, under the tests' temporary folder.
inline std::filesystem::path SocketTestDir(const std::string& name)
{
    const char* env = std::getenv("KQ_TEST_TMP");
    const auto base = std::filesystem::path(env && *env ? env : std::filesystem::temp_directory_path().string());
    std::filesystem::create_directories(base);
    const auto dir = base / ("socket-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// A peer's connection to the socket at the path; -1 when it fails.
inline int ConnectToSocket(const std::string& path)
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

// The console's source or destination in the back end's lists; 0 when there is none.
inline platform::MidiRef FindConsoleEndpoint(platform::MidiBackEndVirtual& midi, bool source)
{
    const std::int32_t count = source ? midi.CountSources() : midi.CountDestinations();
    for (std::int32_t i = 0; i < count; ++i) {
        const platform::MidiRef ref = source ? midi.GetSource(i) : midi.GetDestination(i);
        std::string name;
        if (midi.GetString(ref, platform::MidiProperty::kName, name) && name == "KQ-52") return ref;
    }
    return 0;
}

class StalledSocketPeer {
public:
    StalledSocketPeer(platform::MidiBackEndVirtual& midi, const std::string& name)
        : m_midi(midi), m_endpoint(midi, SocketTestDir(name).string())
    {}
    ~StalledSocketPeer() { Hangup(); }
    StalledSocketPeer(const StalledSocketPeer&) = delete;
    StalledSocketPeer& operator=(const StalledSocketPeer&) = delete;

    // Starts the socket and connects the peer; false when a step fails.
    [[nodiscard]] bool Connect()
    {
        if (!m_endpoint.Start()) return false;
        m_peer = ConnectToSocket(m_endpoint.SocketPath());
        if (m_peer < 0 || !WaitFor([&] { return m_endpoint.HasPeer(); })) return false;
        m_destination = FindConsoleEndpoint(m_midi, false);
        return m_destination != 0;
    }

    [[nodiscard]] platform::MidiRef Destination() const noexcept { return m_destination; }
    [[nodiscard]] platform::MidiBacklog Backlog() { return m_midi.GetBacklog(m_destination); }
    // Every byte the destination accepted, in order.
    [[nodiscard]] const std::vector<std::uint8_t>& Accepted() const noexcept { return m_accepted; }

    // One message of the size straight to the back end, numbered in its first
    // data bytes; its bytes are kept when it is accepted.
    platform::MidiStatus Send(std::size_t size)
    {
        std::vector<std::uint8_t> message(size, 0x55);
        message.front() = 0xF0;
        message[1] = static_cast<std::uint8_t>(m_number & 0x7F);
        message[2] = static_cast<std::uint8_t>((m_number >> 7) & 0x7F);
        message.back() = 0xF7;
        ++m_number;
        const platform::MidiStatus status = m_midi.SendSysEx({m_destination, message, nullptr});
        if (status == platform::MidiStatus::kOk) Accept(message);
        return status;
    }
    // Bytes the test sent another way and the destination accepted.
    void Accept(std::span<const std::uint8_t> bytes)
    {
        m_accepted.insert(m_accepted.end(), bytes.begin(), bytes.end());
    }

    // Messages of 1 KiB until the peer's socket is full and the outbox all
    // but full, then one that leaves the room given. False when a message is
    // refused, the outbox does not end at that room, or the peer took any
    // byte once its socket was full.
    [[nodiscard]] bool FillLeaving(std::size_t room)
    {
        constexpr std::size_t kMost = platform::kMidiOutboxLimit / 1024 + 4096;
        for (std::size_t sent = 0; Backlog().pending == 0; ++sent) {
            if (sent == kMost || Send(1024) != platform::MidiStatus::kOk) return false;
        }
        // The peer takes nothing more: each message adds its size to what waits.
        const platform::MidiBacklog first = Backlog();
        if (first.pending + room + 4 > platform::kMidiOutboxLimit) return false;
        std::size_t left = platform::kMidiOutboxLimit - room - first.pending;
        for (; left >= 1024 + 4; left -= 1024) {
            if (Send(1024) != platform::MidiStatus::kOk) return false;
        }
        if (Send(left) != platform::MidiStatus::kOk) return false;
        const platform::MidiBacklog full = Backlog();
        return full.pending == platform::kMidiOutboxLimit - room && full.taken == first.taken;
    }

    // What the peer reads until it has as many bytes as were accepted, or a
    // read has waited five seconds in vain.
    [[nodiscard]] std::vector<std::uint8_t> Drain()
    {
        std::vector<std::uint8_t> received;
        std::vector<std::uint8_t> buffer(65536);
        while (received.size() < m_accepted.size()) {
            pollfd fd{m_peer, POLLIN, 0};
            if (::poll(&fd, 1, 5000) != 1) break;
            const ssize_t n = ::recv(m_peer, buffer.data(), buffer.size(), 0);
            if (n <= 0) break;
            received.insert(received.end(), buffer.begin(), buffer.begin() + n);
        }
        return received;
    }

    // The peer leaves; true once the socket has seen it go.
    bool Hangup()
    {
        if (m_peer >= 0) ::close(m_peer);
        m_peer = -1;
        return WaitFor([&] { return !m_endpoint.HasPeer(); });
    }

private:
    platform::MidiBackEndVirtual& m_midi;
    platform::MidiSocketEndpoint m_endpoint;
    int m_peer = -1;
    platform::MidiRef m_destination = 0;
    std::vector<std::uint8_t> m_accepted;
    int m_number = 0;
};

} // namespace test
