#pragma once

// A console reached over a Unix-domain stream socket: the virtual back end
// shows a "KQ-52" source and destination while a peer (the console-simulator
// program) is connected. The peer's bytes are raw MIDI; they arrive on the
// source from this object's reader thread, so the application reads them
// through its normal input port and parser; what the application sends to
// the destination is written to the peer. One peer at a time: a second
// connection is closed at once. The socket lives in a private directory
// that only its owner may enter.

#include "platform/MidiBackEndVirtual.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// A source or destination of a console: endpoint, entity, device and model
// all named "KQ-52", so the device lists show it under that one name.
[[nodiscard]] MidiBackEndVirtual::EndpointDesc ConsoleEndpointDesc(std::int32_t uniqueId);

class MidiSocketEndpoint {
public:
    static constexpr const char* kEndpointName = "KQ-52";
    static constexpr const char* kSocketName = "console.sock";

    MidiSocketEndpoint(MidiBackEndVirtual& backEnd, std::string directory);
    // Stops the reader thread, drops the peer (its endpoints go) and removes the socket.
    ~MidiSocketEndpoint();
    MidiSocketEndpoint(const MidiSocketEndpoint&) = delete;
    MidiSocketEndpoint& operator=(const MidiSocketEndpoint&) = delete;

    // Makes the directory (mode 0700; an existing one must be the user's own
    // and closed to others), binds and listens, starts the reader thread.
    // False with a reason in the log when any step fails.
    [[nodiscard]] bool Start(std::string* reason = nullptr);
    [[nodiscard]] const std::string& SocketPath() const noexcept { return m_path; }
    [[nodiscard]] bool HasPeer() const noexcept { return m_peerConnected.load(); }

private:
    void Run();
    void ServePeer(int peer);
    void AttachPeer(int peer);
    void DetachPeer();
    void WriteToPeer(std::span<const std::uint8_t> bytes);

    MidiBackEndVirtual& m_backEnd;
    std::string m_directory;
    std::string m_path;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::mutex m_peerMutex;       // guards m_peer against the senders
    int m_peer = -1;
    MidiRef m_source = 0;
    MidiRef m_destination = 0;
    std::atomic<bool> m_peerConnected{false};
};

} // namespace platform
