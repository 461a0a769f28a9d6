/*
 * Serves a private Unix stream socket, one peer at a time, and while a peer is attached shows it
 * to the application as a source and a destination of the virtual back end. Start checks the
 * folder, binds and listens, then starts a thread. Run waits for connections and ServePeer injects
 * what the peer writes into the source. WriteToPeer runs on the sending thread, queues bytes in an
 * outbox and sends what the socket takes without blocking. The reader thread sends the rest when
 * the socket has room. m_peerMutex guards the peer descriptor, the outbox and the taken count that
 * both threads touch.
 */
#include "platform/MidiSocketEndpoint.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// Each read becomes one injected packet, so a message longer than this, or written in pieces,
// arrives split over several packets.
constexpr std::size_t kReadChunk = 512;

// errno is read here, so this must be called right after the failing call.
bool Fail(std::string* reason, const std::string& what)
{
    if (reason != nullptr) *reason = what + ": " + std::strerror(errno);
    return false;
}

// A folder that is no private one of ours is refused for what is wrong with
// it, not for an error number: no call failed, and the user has to mend the
// folder. It is looked at only here, at start, so a mended folder counts
// from the next start on.
bool RefuseFolder(std::string* reason, const std::string& what)
{
    if (reason != nullptr) *reason = what + ". Once the folder is mended, start the program again";
    return false;
}

std::string ModeText(mode_t mode)
{
    char text[8];
    // The permission and special bits as four octal digits, for example 0755.
    std::snprintf(text, sizeof(text), "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The directory exists, is ours and closed to everyone else.
bool MakePrivateDirectory(const std::string& directory, std::string* reason)
{
    // EEXIST is accepted: an existing folder goes on to the checks below, which decide whether it
    // is used.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return Fail(reason, "cannot make " + directory);
    struct stat info {};
    if (::lstat(directory.c_str(), &info) != 0) return Fail(reason, "cannot read " + directory);
    // lstat: a link to a folder is not taken, as where it leads can change.
    if (!S_ISDIR(info.st_mode)) {
        return RefuseFolder(reason, directory + " is not a folder (a link to one is not taken)");
    }
    if (info.st_uid != ::getuid()) {
        return RefuseFolder(
            reason, directory + " is not your own folder (it belongs to user id " + std::to_string(info.st_uid) + ")");
    }
    // Any group or other bit refuses the folder; for example, 0750 leaves 050 here.
    if ((info.st_mode & 077) != 0) {
        return RefuseFolder(reason,
            directory + " is open to others (mode " + ModeText(info.st_mode) + "), but only its owner may enter it");
    }
    return true;
}

void CloseFd(int& fd)
{
    // Setting -1 makes a second call harmless, since the destructor and DetachPeer both close the
    // same descriptors.
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

// All four names are the same, so the application sees the endpoint name at whichever level it
// reads.
MidiBackEndVirtual::EndpointDesc ConsoleEndpointDesc(std::int32_t uniqueId)
{
    MidiBackEndVirtual::EndpointDesc desc;
    desc.uniqueId = uniqueId;
    desc.name = MidiSocketEndpoint::kEndpointName;
    desc.model = MidiSocketEndpoint::kEndpointName;
    desc.entityName = MidiSocketEndpoint::kEndpointName;
    desc.deviceName = MidiSocketEndpoint::kEndpointName;
    return desc;
}

bool SendAllToSocket(int socket, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer an error return instead of SIGPIPE; a return of 0 also
        // counts as failure.
        const ssize_t n = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

MidiSocketEndpoint::MidiSocketEndpoint(MidiBackEndVirtual& backEnd, std::string directory)
    : m_backEnd(backEnd), m_directory(std::move(directory)), m_path(m_directory + "/" + kSocketName)
{
}

MidiSocketEndpoint::~MidiSocketEndpoint()
{
    // One byte on the wake pipe ends either poll loop. The join comes before DetachPeer, so the
    // thread no longer touches the peer when it is torn down.
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)!::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    DetachPeer();
    CloseFd(m_wake[0]);
    CloseFd(m_wake[1]);
    CloseFd(m_kick[0]);
    CloseFd(m_kick[1]);
    // The socket file is unlinked only when Start got far enough to make the listening socket.
    if (m_listen >= 0) {
        CloseFd(m_listen);
        (void)::unlink(m_path.c_str());
    }
}

bool MidiSocketEndpoint::Start(std::string* reason)
{
    if (!MakePrivateDirectory(m_directory, reason)) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL.
    if (m_path.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return Fail(reason, "socket path too long");
    }
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    (void)::unlink(m_path.c_str());  // a socket left by an earlier run
    m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) return Fail(reason, "cannot make a socket");
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        CloseFd(m_listen);
        return Fail(reason, "cannot bind " + m_path);
    }
    (void)::chmod(m_path.c_str(), 0600);
    // The kick pipe is non-blocking, so the drain loop ends when the pipe is empty, and
    // WriteToPeer never blocks on it while holding m_peerMutex.
    if (::listen(m_listen, 1) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0 || ::pipe2(m_kick, O_CLOEXEC | O_NONBLOCK) != 0) {
        CloseFd(m_listen);
        return Fail(reason, "cannot listen on " + m_path);
    }
    // The thread starts only after every descriptor it polls exists.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void MidiSocketEndpoint::Run()
{
    for (;;) {
        pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Any event on the wake pipe, hangup included, ends the thread.
        if (fds[0].revents != 0) return;
        if ((fds[1].revents & POLLIN) == 0) continue;
        const int peer = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) continue;
        // This returns only when the peer goes or a stop is asked; then the loop waits for the
        // next connection.
        ServePeer(peer);
    }
}

void MidiSocketEndpoint::ServePeer(int peer)
{
    // Attaching comes first, so the source exists before the first injected byte.
    AttachPeer(peer);
    std::uint8_t buffer[kReadChunk];
    for (;;) {
        bool waiting = false;
        {
            std::lock_guard lock(m_peerMutex);
            // Read under the lock because WriteToPeer changes the outbox on another thread.
            waiting = m_outboxHead < m_outbox.size();
        }
        // While the outbox holds bytes, the peer's room for them wakes the thread too.
        const short peerEvents = static_cast<short>(POLLIN | (waiting ? POLLOUT : 0));
        pollfd fds[4] = {{m_wake[0], POLLIN, 0}, {peer, peerEvents, 0}, {m_listen, POLLIN, 0}, {m_kick[0], POLLIN, 0}};
        if (::poll(fds, 4, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0) break;
        if ((fds[2].revents & POLLIN) != 0) {
            // One peer at a time.
            const int other = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (other >= 0) ::close(other);
        }
        // The kick only makes the loop run again, so that waiting is recomputed and POLLOUT joins
        // the poll; draining stops it waking the thread again.
        if ((fds[3].revents & POLLIN) != 0) {
            std::uint8_t drained[16];
            while (::read(m_kick[0], drained, sizeof(drained)) > 0) {
            }
        }
        if ((fds[1].revents & POLLOUT) != 0) {
            std::lock_guard lock(m_peerMutex);
            FlushOutbox();
        }
        // Hangup and errors fall through to the read, which then returns 0 or -1 and ends the
        // session.
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
        // Each chunk is injected on this thread with time stamp 0, meaning now.
        const ssize_t n = ::read(peer, buffer, sizeof(buffer));
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        (void)m_backEnd.Inject(m_source, {buffer, static_cast<std::size_t>(n)});
    }
    DetachPeer();
}

void MidiSocketEndpoint::AttachPeer(int peer)
{
    {
        std::lock_guard lock(m_peerMutex);
        m_peer = peer;
    }
    // The unique ids are fixed, so a peer that reconnects gets the same ids, while the table hands
    // out new references each time.
    m_source = m_backEnd.AddSource(ConsoleEndpointDesc(0x4B5201));
    m_destination = m_backEnd.AddDestination(ConsoleEndpointDesc(0x4B5202));
    // Both callbacks capture this; DetachPeer clears them before the endpoints go.
    m_backEnd.SetReceiver(
        m_destination, [this](std::span<const std::uint8_t> bytes) { return WriteToPeer(bytes); },
        [this] { return Backlog(); });
    m_peerConnected.store(true);
}

void MidiSocketEndpoint::DetachPeer()
{
    // The receiver is cleared first, so later sends no longer reach WriteToPeer; WriteToPeer also
    // refuses once m_peer is -1.
    if (m_destination != 0) m_backEnd.SetReceiver(m_destination, nullptr);
    {
        std::lock_guard lock(m_peerMutex);
        CloseFd(m_peer);
        // Bytes still queued are lost with the peer.
        m_outbox.clear();
        m_outboxHead = 0;
    }
    // The endpoints go; the application hears of the change.
    if (m_source != 0) (void)m_backEnd.RemoveEndpoint(m_source);
    if (m_destination != 0) (void)m_backEnd.RemoveEndpoint(m_destination);
    m_source = 0;
    m_destination = 0;
    m_peerConnected.store(false);
}

// A false result fails the back end's send.
bool MidiSocketEndpoint::WriteToPeer(std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(m_peerMutex);
    if (m_peer < 0) return false;
    // Only a write into an empty outbox flushes and kicks; otherwise the reader thread already
    // waits for the socket's room.
    const bool wasEmpty = m_outboxHead == m_outbox.size();
    // A message fits whole or not at all: the peer never sees half of one.
    if (!FitsInMidiOutbox(m_outbox.size() - m_outboxHead, bytes.size())) return false;
    m_outbox.insert(m_outbox.end(), bytes.begin(), bytes.end());
    if (wasEmpty) FlushOutbox();
    // For example, 300 bytes into an empty outbox with 200 taken by the socket leaves the head at
    // 200 of 300, so a kick is written.
    if (wasEmpty && m_outboxHead < m_outbox.size()) {
        // The reader thread now waits for the peer's room as well.
        const char kick = 1;
        (void)!::write(m_kick[1], &kick, 1);
    }
    return true;
}

void MidiSocketEndpoint::FlushOutbox()
{
    // Callers hold m_peerMutex; MSG_DONTWAIT keeps this from blocking under the lock.
    while (m_peer >= 0 && m_outboxHead < m_outbox.size()) {
        const ssize_t n = ::send(m_peer, m_outbox.data() + m_outboxHead, m_outbox.size() - m_outboxHead,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // Full (the peer is not reading) or gone (the reader sees it and detaches).
        if (n <= 0) break;
        m_outboxHead += static_cast<std::size_t>(n);
        m_taken += static_cast<std::uint64_t>(n);
    }
    // The front is dropped once at least half is sent, so the outbox does not grow without end.
    // For example, at a head of 600 of 1000, the 600 sent bytes go and 400 remain, with the head
    // back at 0.
    if (m_outboxHead == m_outbox.size()) {
        m_outbox.clear();
        m_outboxHead = 0;
    } else if (m_outboxHead >= m_outbox.size() / 2) {
        m_outbox.erase(m_outbox.begin(), m_outbox.begin() + static_cast<std::ptrdiff_t>(m_outboxHead));
        m_outboxHead = 0;
    }
}

MidiBacklog MidiSocketEndpoint::Backlog()
{
    std::lock_guard lock(m_peerMutex);
    // The bytes still queued, and every byte the socket has taken; DetachPeer does not reset the
    // taken count.
    return {m_outbox.size() - m_outboxHead, m_taken};
}

} // namespace platform
