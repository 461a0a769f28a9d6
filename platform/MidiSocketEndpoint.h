#pragma once

// A console reached over a Unix-domain stream socket: the virtual back end
// shows a "KQ-52" source and destination while a peer (the console-simulator
// program) is connected. The peer's bytes are raw MIDI; they arrive on the
// source from this object's reader thread, so the application reads them
// through its normal input port and parser; what the application sends to
// the destination is written to the peer. Writing never blocks the sender:
// what the peer does not take at once waits in a bounded outbox that the
// reader thread hands on as the peer reads, and a send that does not fit
// fails. One peer at a time: a second connection is closed at once. The
// socket lives in a private directory that only its owner may enter.

#include "platform/MidiBackEndVirtual.h"

#include <atomic>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// A source or destination of a console: endpoint, entity, device and model
// all named "KQ-52", so the device lists show it under that one name.
[[nodiscard]] MidiBackEndVirtual::EndpointDesc ConsoleEndpointDesc(std::int32_t uniqueId);

// A peer's write to the console socket: every byte, in order, however many
// sends it takes. A signal that interrupts a send blocked on a full socket
// does not end it, or the stream would lose the rest of a message. False
// when the other side is gone.
[[nodiscard]] bool SendAllToSocket(int socket, std::span<const std::uint8_t> bytes);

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
    // False with the reason when any step fails; a folder that is not a
    // folder, not the user's own or open to others is named for what is
    // wrong with it, to be mended before the next start.
    [[nodiscard]] bool Start(std::string* reason = nullptr);
    [[nodiscard]] const std::string& SocketPath() const noexcept { return m_path; }
    [[nodiscard]] bool HasPeer() const noexcept { return m_peerConnected.load(); }

private:
    void Run();
    void ServePeer(int peer);
    void AttachPeer(int peer);
    void DetachPeer();
    // False when the peer is gone or the bytes do not fit in the outbox.
    [[nodiscard]] bool WriteToPeer(std::span<const std::uint8_t> bytes);
    // Hands the outbox on as far as the peer takes it (m_peerMutex held).
    void FlushOutbox();
    [[nodiscard]] MidiBacklog Backlog();

    MidiBackEndVirtual& m_backEnd;
    std::string m_directory;
    std::string m_path;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_kick[2] = {-1, -1};     // a sender filled the empty outbox
    std::thread m_thread;
    std::mutex m_peerMutex;       // guards the peer and its outbox against the senders
    int m_peer = -1;
    std::vector<std::uint8_t> m_outbox;
    std::size_t m_outboxHead = 0;  // what of the outbox the peer has taken
    std::uint64_t m_taken = 0;
    MidiRef m_source = 0;
    MidiRef m_destination = 0;
    std::atomic<bool> m_peerConnected{false};
};

} // namespace platform
