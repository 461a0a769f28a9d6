/*
 * Maps the framework's MIDI calls onto the ALSA sequencer. The sequencer and a reader thread start
 * with the first call that needs them. Endpoints come from scanning clients and ports into an
 * object table, keyed by (kind, client, port or card), so an unchanged port keeps its reference
 * from one scan to the next. Sends become sequencer events through an encoder held by each output
 * port. The events go out at once or wait in an outbox, which the reader thread hands on when the
 * sequencer has room. The reader also decodes input and announcements for the sinks.
 */
#include "platform/MidiBackEndAlsa.h"

#include "platform/MidiObjectTable.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
namespace alsa {

// Equal client name, port name and number always give the same id. The zero bytes between the
// fields keep "ab" plus "c" apart from "a" plus "bc".
std::int32_t PortUniqueId(std::string_view clientName, std::string_view portName, int portNumber) noexcept
{
    // FNV-1a over "client \0 port \0 number": stable across runs and replugs.
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](std::uint8_t b) {
        hash ^= b;
        hash *= 16777619u;
    };
    for (char c : clientName) {
        mix(static_cast<std::uint8_t>(c));
    }
    mix(0);
    for (char c : portName) {
        mix(static_cast<std::uint8_t>(c));
    }
    mix(0);
    const auto n = static_cast<std::uint32_t>(portNumber);
    // The port number is mixed lowest byte first, so every one of its four bytes counts.
    for (int shift = 0; shift < 32; shift += 8) {
        mix(static_cast<std::uint8_t>(n >> shift));
    }
    // 0 is kept for "no id".
    return hash == 0 ? 1 : static_cast<std::int32_t>(hash);
}

bool IsSourcePort(unsigned capability) noexcept
{
    // A source must be readable and open to read subscriptions. Ports flagged no-export are never
    // listed, even when both bits are set.
    constexpr unsigned need = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    return (capability & need) == need && (capability & SND_SEQ_PORT_CAP_NO_EXPORT) == 0;
}

bool IsDestinationPort(unsigned capability) noexcept
{
    // A destination must be writable and open to write subscriptions; a no-export port is left out
    // here as well.
    constexpr unsigned need = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    return (capability & need) == need && (capability & SND_SEQ_PORT_CAP_NO_EXPORT) == 0;
}

namespace {
// Room for one system-exclusive piece per event; longer messages leave in
// several events, as a byte stream would.
constexpr long kCoderBufferSize = 256;

// The sequencer's byte coder, freed with its owner; null when it could not be made.
struct MidiCoder {
    // When creation fails this stays null, and Encode and Decode then return false for every call.
    snd_midi_event_t* coder = nullptr;

    MidiCoder()
    {
        if (snd_midi_event_new(kCoderBufferSize, &coder) < 0) {
            coder = nullptr;
        }
    }
    ~MidiCoder()
    {
        if (coder != nullptr) {
            snd_midi_event_free(coder);
        }
    }
    MidiCoder(const MidiCoder&) = delete;
    MidiCoder& operator=(const MidiCoder&) = delete;
};
} // namespace

struct EventEncoder::Impl : MidiCoder {
    // Each event is tagged with the bytes that built it. For example, a three-byte channel message
    // is tagged 3, even when its bytes arrived in separate Encode calls.
    std::size_t taken = 0;  // bytes taken in since the last event
};

EventEncoder::EventEncoder() : m_impl(std::make_unique<Impl>()) {}

EventEncoder::~EventEncoder() = default;

// This drops any half-built message, so the next list starts from a status byte. Send calls it
// after a failure.
void EventEncoder::Reset()
{
    if (m_impl->coder != nullptr) {
        snd_midi_event_reset_encode(m_impl->coder);
    }
    m_impl->taken = 0;
}

bool EventEncoder::Encode(std::span<const std::uint8_t> bytes, const Emit& emit)
{
    if (m_impl->coder == nullptr) {
        return false;
    }
    // A byte that does not complete an event still counts toward the next one. When emit refuses,
    // the loop stops at once and leaves the coder in the middle of a message.
    for (std::uint8_t b : bytes) {
        snd_seq_event_t ev;
        // The coder only fills the event when it completes one, so the event is cleared for every
        // byte.
        snd_seq_ev_clear(&ev);
        const int done = snd_midi_event_encode_byte(m_impl->coder, b, &ev);
        if (done < 0) {
            return false;
        }
        ++m_impl->taken;
        if (done > 0 && ev.type != SND_SEQ_EVENT_NONE) {
            const std::size_t taken = std::exchange(m_impl->taken, 0);
            if (!emit(ev, taken)) {
                return false;
            }
        }
    }
    return true;
}

struct EventDecoder::Impl : MidiCoder {};

EventDecoder::EventDecoder() : m_impl(std::make_unique<Impl>())
{
    if (m_impl->coder != nullptr) {
        // Every message keeps its status byte: the parser does its own
        // running status.
        snd_midi_event_no_status(m_impl->coder, 1);
    }
}

EventDecoder::~EventDecoder() = default;

// Bytes are appended to out, which is not cleared first. A false return means nothing was
// appended, except in the case of an empty system-exclusive piece.
bool EventDecoder::Decode(const snd_seq_event& event, std::vector<std::uint8_t>& out)
{
    if (m_impl->coder == nullptr) {
        return false;
    }
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        // System-exclusive pieces are raw bytes of any length.
        const auto* p = static_cast<const std::uint8_t*>(event.data.ext.ptr);
        out.insert(out.end(), p, p + event.data.ext.len);
        return event.data.ext.len > 0;
    }
    unsigned char buffer[16];
    // The decoder takes a non-const event, so a copy is passed to keep the caller's event
    // untouched.
    snd_seq_event_t copy = event;
    const long n = snd_midi_event_decode(m_impl->coder, buffer, sizeof buffer, &copy);
    // A result of n <= 0 covers events that have no byte form and any that would not fit in 16
    // bytes.
    if (n <= 0) {
        return false;
    }
    out.insert(out.end(), buffer, buffer + n);
    return true;
}

// Examples: (-1, EINTR) gives kRetry, -1 with any other errno gives kStop, and any result of 0 or
// more gives kRead.
ReaderStep ReaderStepAfterPoll(int pollResult, int error) noexcept
{
    if (pollResult >= 0) {
        return ReaderStep::kRead;
    }
    return error == EINTR ? ReaderStep::kRetry : ReaderStep::kStop;
}

} // namespace alsa

namespace {

using Kind = MidiObjectKind;

// Which fields matter depends on the kind. Devices are keyed by card, while entities and endpoints
// are keyed by client and port. Each of our ports holds its own coder, so the running state of one
// port never mixes with another's.
struct Object : MidiObject {
    int client = -1;  // sequencer client (endpoints, entities)
    int port = -1;    // sequencer port (endpoints, our ports)
    int card = -1;    // devices
    std::shared_ptr<alsa::EventEncoder> encoder;  // output ports
    std::shared_ptr<alsa::EventDecoder> decoder;  // input ports
};

// Quiets alsa-lib's own error printing while the sequencer is opened: the
// back end says why once, in its own words.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

// Lock order: where both locks are taken, dispatch always comes before mutex. This holds in the
// reader and in DisposeClient, DisposePort and DisconnectSource. Dispatch is recursive, so a sink
// running on the reader thread may call those methods again.
struct MidiBackEndAlsa::Impl {
    MidiLog log;
    // Guards the sequencer handle and every table; never held while a sink runs.
    std::mutex mutex;
    // Held while sinks run, so disconnects and disposals wait for them.
    std::recursive_mutex dispatch;
    // Opening is tried once. A failure is final, and later calls see seq == nullptr.
    bool tried = false;
    snd_seq_t* seq = nullptr;
    int ownClient = -1;
    int servicePort = -1;  // receives announcements; source of confirmed sends
    // Close writes to this channel to end the reader's poll.
    int wakeFd = -1;
    int outboxFd = -1;  // the outbox became non-empty
    std::thread reader;
    // Events the sequencer could not take at once (its pool was full), in
    // order; the reader thread hands them on when it has room again.
    struct WaitingEvent {
        snd_seq_event_t event{};
        std::vector<std::uint8_t> sysex;  // the data of a system-exclusive piece
        MidiRef destination = 0;
        std::size_t bytes = 0;
    };
    std::deque<WaitingEvent> outbox;
    // This is the sum of bytes over the outbox entries, and Fits bounds it by kMidiOutboxLimit.
    std::size_t outboxBytes = 0;
    // A destination's entry is created by the first output to it.
    std::map<MidiRef, MidiBacklog> backlogs;
    MidiObjectTable<Object> objects;
    // (kind, client, port or card) -> reference while that object exists.
    std::map<std::tuple<Kind, int, int>, MidiRef> keys;

    void Say(std::string_view text) const
    {
        if (log) {
            log(text);
        } else {
            // Without a log, each line goes to stderr with a newline. The explicit length is used
            // because the view need not end in a null byte.
            fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        }
    }

    bool Open();  // mutex held
    void Close();
    // An event to a destination, after any that wait; false when the
    // sequencer refused it or it does not fit in the outbox (mutex held).
    // The event stands for so many MIDI bytes, as the outbox and the
    // backlog count them: the bytes a list or a message brought.
    [[nodiscard]] bool Output(snd_seq_event_t& event, MidiRef destination, std::size_t bytes);
    // Hands on what waits, as far as the sequencer takes it (mutex held).
    void FlushOutbox();
    // The test subtracts instead of adding, so it cannot overflow. With the 4,194,304-byte limit
    // and 4,194,300 bytes waiting, 4 more bytes fit and 5 do not.
    [[nodiscard]] bool Fits(std::size_t bytes) const { return FitsInMidiOutbox(outboxBytes, bytes); }
    // The reader thread's phases.
    enum class WaitResult { kEvents, kRetry, kStop };
    struct ReadItem {
        MidiReadSink* sink = nullptr;
        MidiRef source = 0;
        std::vector<std::uint8_t> list;
    };
    struct Collected {
        std::vector<ReadItem> items;
        std::vector<MidiClientSink*> notify;
    };
    void ReaderLoop();
    WaitResult Wait();
    void Collect(Collected& collected);  // mutex held
    void CollectAnnouncement(const snd_seq_event_t& ev, std::vector<MidiClientSink*>& notify);
    void CollectInput(const snd_seq_event_t& ev, std::vector<ReadItem>& items);
    static void Dispatch(const Collected& collected);
    MidiRef KeyRef(Kind kind, int a, int b) const
    {
        auto it = keys.find({kind, a, b});
        return it == keys.end() ? 0 : it->second;
    }
    void Retire(Kind kind, int a, int b);
    void RetireClient(int client);
    MidiRef Intern(Object object, std::tuple<Kind, int, int> key);
    void Scan();
    // One of our own ports, made with the given capability (mutex held).
    MidiStatus AddPort(MidiRef client, Object object, unsigned capability, MidiRef& port);
};

// The caller holds the mutex. If the service port cannot be made, no announcements arrive and
// clients are never told of setup changes. If an eventfd fails, Open still returns true: listing
// and sending work, but there is no reader thread, so no input arrives and the outbox is never
// flushed.
bool MidiBackEndAlsa::Impl::Open()
{
    if (tried) {
        return seq != nullptr;
    }
    tried = true;
    snd_lib_error_set_handler(&QuietAlsaError);
    const int err = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    snd_lib_error_set_handler(nullptr);
    if (err < 0) {
        seq = nullptr;
        Say(std::string("MIDI: no ALSA sequencer (") + snd_strerror(err) + "); the MIDI device lists stay empty.");
        return false;
    }
    ownClient = snd_seq_client_id(seq);
    servicePort = snd_seq_create_simple_port(seq, "Service", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                             SND_SEQ_PORT_TYPE_APPLICATION);
    if (servicePort >= 0) {
        (void)snd_seq_connect_from(seq, servicePort, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    }
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    outboxFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0 || outboxFd < 0) {
        Say("MIDI: cannot make the reader's wake channel; no MIDI input.");
        return true;
    }
    // The reader starts last, once both channels exist, because Wait polls them.
    reader = std::thread([this] { ReaderLoop(); });
    return true;
}

// The reader is woken and joined before the channels and the sequencer are closed, so it never
// polls or reads a closed handle. If the sequencer was never opened, nothing happens.
void MidiBackEndAlsa::Impl::Close()
{
    if (reader.joinable()) {
        const std::uint64_t one = 1;
        (void)!write(wakeFd, &one, sizeof one);
        reader.join();
    }
    for (int* fd : {&wakeFd, &outboxFd}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    if (seq != nullptr) {
        snd_seq_close(seq);
        seq = nullptr;
    }
}

bool MidiBackEndAlsa::Impl::Output(snd_seq_event_t& event, MidiRef destination, std::size_t bytes)
{
    // A direct output is tried only while nothing waits. Otherwise a new event could overtake
    // queued ones and reorder the stream.
    if (outbox.empty()) {
        const int sent = snd_seq_event_output_direct(seq, &event);
        if (sent >= 0) {
            backlogs[destination].taken += bytes;
            return true;
        }
        // -EAGAIN means the sequencer's pool is full, and only that error leads to queuing. Any
        // other error fails the send.
        if (sent != -EAGAIN) {
            return false;
        }
    }
    if (!Fits(bytes)) {
        return false;
    }
    WaitingEvent waiting;
    waiting.event = event;
    // The system-exclusive data points into the caller's span, which need not outlive the call, so
    // the outbox keeps its own copy.
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        const auto* data = static_cast<const std::uint8_t*>(event.data.ext.ptr);
        waiting.sysex.assign(data, data + event.data.ext.len);
    }
    waiting.destination = destination;
    waiting.bytes = bytes;
    const bool wasEmpty = outbox.empty();
    outbox.push_back(std::move(waiting));
    outboxBytes += bytes;
    backlogs[destination].pending += bytes;
    // The signal is sent only when the outbox turns non-empty. The reader may be polling without
    // POLLOUT, and this wake makes it rebuild its poll set with POLLOUT added.
    if (wasEmpty && outboxFd >= 0) {
        // The reader now waits for the sequencer's room as well.
        const std::uint64_t one = 1;
        (void)!write(outboxFd, &one, sizeof one);
    }
    return true;
}

// The caller holds the mutex. Entries go out in order and stop at the first refusal, which keeps
// the rest for the next POLLOUT. Each entry sent moves its bytes from pending to taken.
void MidiBackEndAlsa::Impl::FlushOutbox()
{
    while (!outbox.empty()) {
        WaitingEvent& waiting = outbox.front();
        if (waiting.event.type == SND_SEQ_EVENT_SYSEX) {
            // The event still points at the caller's original data, so it is pointed at the copy
            // the entry owns before it goes out.
            waiting.event.data.ext.ptr = waiting.sysex.data();
        }
        if (snd_seq_event_output_direct(seq, &waiting.event) < 0) {
            return;  // still full (or broken: the reader stops on the sequencer's error)
        }
        MidiBacklog& backlog = backlogs[waiting.destination];
        backlog.pending -= waiting.bytes;
        backlog.taken += waiting.bytes;
        outboxBytes -= waiting.bytes;
        outbox.pop_front();
    }
}

// An unknown key is ignored. Both the key and the table object go, so a port that comes back gets
// a new reference.
void MidiBackEndAlsa::Impl::Retire(Kind kind, int a, int b)
{
    auto it = keys.find({kind, a, b});
    if (it == keys.end()) {
        return;
    }
    const MidiRef ref = it->second;
    keys.erase(it);
    objects.EraseEndpoint(ref);  // the system dropped its connections too
}

void MidiBackEndAlsa::Impl::RetireClient(int client)
{
    // Keys are gathered first because Retire erases from keys, which would break the loop below.
    // Device keys hold a card in that slot, not a client, so they are skipped.
    std::vector<std::tuple<Kind, int, int>> gone;
    for (const auto& [key, ref] : keys) {
        if (std::get<0>(key) != Kind::kDevice && std::get<1>(key) == client) {
            gone.push_back(key);
        }
    }
    for (const auto& key : gone) {
        Retire(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    }
}

// An object already under the key keeps its reference only when name, model and unique id all
// match; its entity and device links are then refreshed. Any change retires it and adds a new
// object. A renamed port therefore becomes a new endpoint.
MidiRef MidiBackEndAlsa::Impl::Intern(Object object, std::tuple<Kind, int, int> key)
{
    auto it = keys.find(key);
    if (it != keys.end()) {
        Object& old = *objects.FindAny(it->second);
        // The same port under a new name is another endpoint: new reference.
        if (old.name == object.name && old.model == object.model && old.uniqueId == object.uniqueId) {
            old.entity = object.entity;
            old.device = object.device;
            return it->second;
        }
        Retire(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    }
    const MidiRef ref = objects.Add(std::move(object));
    keys[key] = ref;
    return ref;
}

// The caller holds the mutex. The system client and this client are skipped. A client with a card
// adds a device, and a kernel client adds an entity. A port can be listed as both a source and a
// destination, as two objects under separate keys. Keys not seen in this scan are retired, and the
// endpoint lists are replaced in scan order.
void MidiBackEndAlsa::Impl::Scan()
{
    std::vector<std::tuple<Kind, int, int>> seen;
    std::vector<MidiRef> newSources;
    std::vector<MidiRef> newDestinations;
    snd_seq_client_info_t* cinfo = nullptr;
    snd_seq_port_info_t* pinfo = nullptr;
    if (snd_seq_client_info_malloc(&cinfo) < 0 || snd_seq_port_info_malloc(&pinfo) < 0) {
        snd_seq_client_info_free(cinfo);
        return;
    }
    snd_seq_client_info_set_client(cinfo, -1);
    while (snd_seq_query_next_client(seq, cinfo) >= 0) {
        const int client = snd_seq_client_info_get_client(cinfo);
        if (client == SND_SEQ_CLIENT_SYSTEM || client == ownClient) {
            continue;
        }
        const std::string clientName = snd_seq_client_info_get_name(cinfo);
        const int card = snd_seq_client_info_get_card(cinfo);
        const bool hardware = snd_seq_client_info_get_type(cinfo) == SND_SEQ_KERNEL_CLIENT;
        MidiRef device = 0;
        MidiRef entity = 0;
        if (card >= 0) {
            Object d;
            d.kind = Kind::kDevice;
            d.card = card;
            // snd_card_get_name allocates the name with malloc, so it is released with free after
            // being copied.
            char* cardName = nullptr;
            if (snd_card_get_name(card, &cardName) >= 0 && cardName != nullptr) {
                d.name = cardName;
                free(cardName);
            }
            d.model = clientName;
            device = Intern(std::move(d), {Kind::kDevice, card, 0});
            seen.emplace_back(Kind::kDevice, card, 0);
        }
        if (hardware) {
            // Programs' ports have no entity: they count as virtual endpoints.
            Object e;
            e.kind = Kind::kEntity;
            e.client = client;
            e.name = clientName;
            e.model = clientName;
            e.device = device;
            entity = Intern(std::move(e), {Kind::kEntity, client, 0});
            seen.emplace_back(Kind::kEntity, client, 0);
        }
        snd_seq_port_info_set_client(pinfo, client);
        snd_seq_port_info_set_port(pinfo, -1);
        while (snd_seq_query_next_port(seq, pinfo) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(pinfo);
            const int port = snd_seq_port_info_get_port(pinfo);
            for (Kind kind : {Kind::kSource, Kind::kDestination}) {
                const bool listed = kind == Kind::kSource ? alsa::IsSourcePort(caps) : alsa::IsDestinationPort(caps);
                if (!listed) {
                    continue;
                }
                Object o;
                o.kind = kind;
                o.client = client;
                o.port = port;
                o.name = snd_seq_port_info_get_name(pinfo);
                o.model = clientName;
                o.uniqueId = alsa::PortUniqueId(clientName, o.name, port);
                o.entity = entity;
                const MidiRef ref = Intern(std::move(o), {kind, client, port});
                seen.emplace_back(kind, client, port);
                (kind == Kind::kSource ? newSources : newDestinations).push_back(ref);
            }
        }
    }
    snd_seq_port_info_free(pinfo);
    snd_seq_client_info_free(cinfo);
    std::vector<std::tuple<Kind, int, int>> gone;
    for (const auto& [key, ref] : keys) {
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            gone.push_back(key);
        }
    }
    for (const auto& key : gone) {
        Retire(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    }
    objects.Endpoints(Kind::kSource) = std::move(newSources);
    objects.Endpoints(Kind::kDestination) = std::move(newDestinations);
}

// The reader thread: wait, collect what arrived under the locks, then hand
// it to the sinks with only the dispatch lock held.
void MidiBackEndAlsa::Impl::ReaderLoop()
{
    for (;;) {
        switch (Wait()) {
        case WaitResult::kStop:
            return;
        case WaitResult::kRetry:
            continue;
        case WaitResult::kEvents:
            break;
        }
        // Collect under the dispatch lock, so a disconnect that returns has
        // seen the last delivery to its port.
        std::lock_guard dispatchLock(dispatch);
        Collected collected;
        {
            std::lock_guard lock(mutex);
            Collect(collected);
        }
        Dispatch(collected);
    }
}

// The poll set is rebuilt each time because the sequencer's descriptors depend on whether POLLOUT
// is asked. Slot 0 is the wake channel and slot 1 the outbox channel. The poll itself runs without
// the mutex and waits with no timeout.
MidiBackEndAlsa::Impl::WaitResult MidiBackEndAlsa::Impl::Wait()
{
    constexpr std::size_t kOwnFds = 2;  // the wake and the outbox channels
    std::vector<pollfd> fds;
    {
        std::lock_guard lock(mutex);
        // While events wait, the sequencer's room for them wakes the reader too.
        const short events = static_cast<short>(POLLIN | (outbox.empty() ? 0 : POLLOUT));
        const int n = snd_seq_poll_descriptors_count(seq, events);
        fds.resize(static_cast<std::size_t>(std::max(n, 0)) + kOwnFds);
        fds[0] = pollfd{wakeFd, POLLIN, 0};
        fds[1] = pollfd{outboxFd, POLLIN, 0};
        if (n > 0) {
            (void)snd_seq_poll_descriptors(seq, fds.data() + kOwnFds, static_cast<unsigned>(n), events);
        }
    }
    const int polled = poll(fds.data(), fds.size(), -1);
    // errno is saved at once, before Say or any other call can change it.
    const int error = errno;
    switch (alsa::ReaderStepAfterPoll(polled, error)) {
    case alsa::ReaderStep::kRetry:
        return WaitResult::kRetry;
    case alsa::ReaderStep::kStop:
        Say(std::string("MIDI: waiting for the ALSA sequencer failed (") + std::strerror(error)
            + "); MIDI input stops.");
        return WaitResult::kStop;
    case alsa::ReaderStep::kRead:
        break;
    }
    // A wake is checked before anything else, so Close ends the reader even when input is waiting.
    if ((fds[0].revents & POLLIN) != 0) {
        return WaitResult::kStop;  // woken to close
    }
    // Reading an eventfd resets its counter, so the same signal does not wake the next poll.
    if ((fds[1].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        (void)!read(outboxFd, &count, sizeof count);
    }
    bool room = false;
    for (std::size_t i = kOwnFds; i < fds.size(); ++i) {
        if ((fds[i].revents & (POLLERR | POLLNVAL)) != 0) {
            // A broken sequencer would wake the loop forever: stop reading.
            Say("MIDI: the ALSA sequencer failed; MIDI input stops.");
            return WaitResult::kStop;
        }
        room = room || (fds[i].revents & POLLOUT) != 0;
    }
    if (room) {
        std::lock_guard lock(mutex);
        FlushOutbox();
    }
    // kEvents is also returned when only the outbox channel or room woke the loop. Collect then
    // finds no input and returns at once.
    return WaitResult::kEvents;
}

// The caller holds the mutex. The sequencer was opened non-blocking, so input ends with a negative
// result such as -EAGAIN. -ENOSPC alone means an overrun, and reading goes on after it. Events
// from the system client to the service port are announcements; all others are treated as input.
void MidiBackEndAlsa::Impl::Collect(Collected& collected)
{
    snd_seq_event_t* ev = nullptr;
    int got = 0;
    while ((got = snd_seq_event_input(seq, &ev)) >= 0 || got == -ENOSPC) {
        if (got < 0 || ev == nullptr) {
            continue;  // overrun: events were lost, go on with the rest
        }
        if (ev->dest.port == servicePort && ev->source.client == SND_SEQ_CLIENT_SYSTEM) {
            CollectAnnouncement(*ev, collected.notify);
        } else {
            CollectInput(*ev, collected.items);
        }
    }
}

// Exits retire the keys at once. New or changed ports are not interned here; the next CountSources
// or CountDestinations scan adds them. Changes made by this client are not reported. Because
// notify must be empty, each client sink appears at most once per Collect, however many
// announcements arrived.
void MidiBackEndAlsa::Impl::CollectAnnouncement(const snd_seq_event_t& ev, std::vector<MidiClientSink*>& notify)
{
    switch (ev.type) {
    case SND_SEQ_EVENT_CLIENT_EXIT:
        RetireClient(ev.data.addr.client);
        break;
    case SND_SEQ_EVENT_PORT_EXIT:
        Retire(Kind::kSource, ev.data.addr.client, ev.data.addr.port);
        Retire(Kind::kDestination, ev.data.addr.client, ev.data.addr.port);
        break;
    default:
        break;
    }
    if (ev.type >= SND_SEQ_EVENT_CLIENT_START && ev.type <= SND_SEQ_EVENT_PORT_CHANGE
        && ev.data.addr.client != ownClient && notify.empty()) {
        for (auto& [ref, object] : objects.All()) {
            if (object.kind == Kind::kClient && object.clientSink != nullptr) {
                notify.push_back(object.clientSink);
            }
        }
    }
}

// Input from a port that was not a listed source in the last scan is dropped. Each of our input
// ports that is connected to that source decodes the event with its own decoder and receives its
// own list.
void MidiBackEndAlsa::Impl::CollectInput(const snd_seq_event_t& ev, std::vector<ReadItem>& items)
{
    const MidiRef source = KeyRef(Kind::kSource, ev.source.client, ev.source.port);
    if (source == 0) {
        return;
    }
    for (auto& [ref, object] : objects.All()) {
        if (object.kind != Kind::kInPort || object.port != ev.dest.port
            || std::find(object.sources.begin(), object.sources.end(), source) == object.sources.end()) {
            continue;
        }
        std::vector<std::uint8_t> bytes;
        // Decoded messages longer than 0xFFFF bytes are dropped.
        if (!object.decoder->Decode(ev, bytes) || bytes.size() > 0xFFFF) {
            continue;
        }
        ReadItem item;
        item.sink = object.readSink;
        item.source = source;
        // The list is sized for exactly one packet of these bytes. It is stamped with the time of
        // collection, not the sequencer's time.
        item.list.resize(kMidiPacketListHeaderSize + kMidiPacketHeaderSize + bytes.size());
        MidiPacketListWriter writer(item.list);
        if (writer.Add(MidiNow(), bytes)) {
            items.push_back(std::move(item));
        }
    }
}

// This runs with only the dispatch lock held, so sinks may call back into the back end. All
// notifications go out before any read data in the batch.
void MidiBackEndAlsa::Impl::Dispatch(const Collected& collected)
{
    for (MidiClientSink* sink : collected.notify) {
        sink->OnMidiNotification(kMidiMsgSetupChanged);
    }
    for (const ReadItem& item : collected.items) {
        if (item.sink != nullptr) {
            item.sink->OnMidiRead(item.list, item.source);
        }
    }
}

// Nothing is opened here; the sequencer waits for the first call that needs it.
MidiBackEndAlsa::MidiBackEndAlsa(MidiLog log) : m_impl(std::make_unique<Impl>())
{
    m_impl->log = std::move(log);
}

MidiBackEndAlsa::~MidiBackEndAlsa() { m_impl->Close(); }

// This triggers the one-time open.
bool MidiBackEndAlsa::IsAvailable()
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->Open();
}

// A client is only an entry in the table. The first one also gives the sequencer client its name,
// and later ones do not rename it.
MidiStatus MidiBackEndAlsa::CreateClient(std::string_view name, MidiClientSink* sink, MidiRef& client)
{
    std::lock_guard lock(m_impl->mutex);
    client = 0;
    if (!m_impl->Open()) {
        return MidiStatus::kUnavailable;
    }
    bool first = true;
    for (const auto& [ref, object] : m_impl->objects.All()) {
        first = first && object.kind != Kind::kClient;
    }
    if (first) {
        const std::string text(name);
        (void)snd_seq_set_client_name(m_impl->seq, text.c_str());
    }
    Object object;
    object.kind = Kind::kClient;
    object.name = std::string(name);
    object.clientSink = sink;
    client = m_impl->objects.Add(std::move(object));
    return MidiStatus::kOk;
}

void MidiBackEndAlsa::DisposeClient(MidiRef client)
{
    // The dispatch lock makes disposal wait for a notification in progress. Afterwards the sink is
    // gone from the table and is not collected again.
    std::lock_guard dispatch(m_impl->dispatch);
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->objects.Find(client, Kind::kClient) != nullptr) {
        m_impl->objects.Erase(client);
    }
}

// Each count rescans the system, then fixes the snapshot that GetSource indexes.
std::int32_t MidiBackEndAlsa::CountSources()
{
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->Open()) {
        return 0;
    }
    m_impl->Scan();
    return m_impl->objects.TakeSnapshot(Kind::kSource);
}

// This reads the last snapshot only. It neither opens the sequencer nor rescans.
MidiRef MidiBackEndAlsa::GetSource(std::int32_t index)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->objects.SnapshotAt(Kind::kSource, index);
}

std::int32_t MidiBackEndAlsa::CountDestinations()
{
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->Open()) {
        return 0;
    }
    m_impl->Scan();
    return m_impl->objects.TakeSnapshot(Kind::kDestination);
}

MidiRef MidiBackEndAlsa::GetDestination(std::int32_t index)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->objects.SnapshotAt(Kind::kDestination, index);
}

MidiRef MidiBackEndAlsa::GetEntity(MidiRef endpoint)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->objects.EntityOf(endpoint);
}

MidiRef MidiBackEndAlsa::GetDevice(MidiRef entity)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->objects.DeviceOf(entity);
}

bool MidiBackEndAlsa::GetUniqueId(MidiRef object, std::int32_t& id)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->objects.GetUniqueId(object, id);
}

bool MidiBackEndAlsa::GetString(MidiRef object, MidiProperty property, std::string& value)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->objects.GetString(object, property, value);
}

// The caller holds the mutex. A client exists only after a successful Open, so the client check
// also guarantees seq is open before it is used.
MidiStatus MidiBackEndAlsa::Impl::AddPort(MidiRef client, Object object, unsigned capability, MidiRef& port)
{
    port = 0;
    if (objects.Find(client, Kind::kClient) == nullptr) {
        return MidiStatus::kNoClient;
    }
    const int number = snd_seq_create_simple_port(seq, object.name.c_str(), capability,
                                                  SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (number < 0) {
        return MidiStatus::kSendFailed;
    }
    object.port = number;
    port = objects.Add(std::move(object));
    return MidiStatus::kOk;
}

// Other clients write into this port, so it is made writable and open to write subscriptions.
MidiStatus MidiBackEndAlsa::CreateInputPort(MidiRef client, std::string_view name, MidiReadSink* sink, MidiRef& port)
{
    std::lock_guard lock(m_impl->mutex);
    Object object;
    object.kind = Kind::kInPort;
    object.name = std::string(name);
    object.readSink = sink;
    object.decoder = std::make_shared<alsa::EventDecoder>();
    return m_impl->AddPort(client, std::move(object), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, port);
}

// This port only sends out, so it is made readable and open to read subscriptions.
MidiStatus MidiBackEndAlsa::CreateOutputPort(MidiRef client, std::string_view name, MidiRef& port)
{
    std::lock_guard lock(m_impl->mutex);
    Object object;
    object.kind = Kind::kOutPort;
    object.name = std::string(name);
    object.encoder = std::make_shared<alsa::EventEncoder>();
    return m_impl->AddPort(client, std::move(object), SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, port);
}

void MidiBackEndAlsa::DisposePort(MidiRef port)
{
    // The dispatch lock is taken first, so a read call in progress for this port ends before the
    // port goes.
    std::lock_guard dispatch(m_impl->dispatch);
    std::lock_guard lock(m_impl->mutex);
    Object* o = m_impl->objects.Find(port, Kind::kInPort);
    if (o == nullptr) {
        o = m_impl->objects.Find(port, Kind::kOutPort);
    }
    if (o == nullptr) {
        return;
    }
    // Deleting the port also ends its subscriptions.
    (void)snd_seq_delete_simple_port(m_impl->seq, o->port);
    m_impl->objects.Erase(port);
}

// Connecting only adds deliveries, so the dispatch lock is not needed. Connecting the same source
// twice is a no-op that returns kOk.
MidiStatus MidiBackEndAlsa::ConnectSource(MidiRef port, MidiRef source)
{
    std::lock_guard lock(m_impl->mutex);
    Object* p = m_impl->objects.Find(port, Kind::kInPort);
    if (p == nullptr) {
        return MidiStatus::kNoPort;
    }
    const Object* s = m_impl->objects.Find(source, Kind::kSource);
    if (s == nullptr) {
        return MidiStatus::kNoEndpoint;
    }
    if (std::find(p->sources.begin(), p->sources.end(), source) != p->sources.end()) {
        return MidiStatus::kOk;
    }
    if (snd_seq_connect_from(m_impl->seq, p->port, s->client, s->port) < 0) {
        return MidiStatus::kSendFailed;
    }
    p->sources.push_back(source);
    return MidiStatus::kOk;
}

MidiStatus MidiBackEndAlsa::DisconnectSource(MidiRef port, MidiRef source)
{
    std::lock_guard dispatch(m_impl->dispatch);
    std::lock_guard lock(m_impl->mutex);
    const MidiStatus status = m_impl->objects.Disconnect(port, source);
    if (status != MidiStatus::kOk) {
        return status;
    }
    // The sequencer subscription is removed only when the source is still known. A retired
    // source's subscriptions already went with it.
    const Object* p = m_impl->objects.Find(port, Kind::kInPort);
    if (const Object* s = m_impl->objects.Find(source, Kind::kSource)) {
        (void)snd_seq_disconnect_from(m_impl->seq, p->port, s->client, s->port);
    }
    return MidiStatus::kOk;
}

MidiStatus MidiBackEndAlsa::Send(MidiRef port, MidiRef destination, std::span<const std::uint8_t> packetList)
{
    std::lock_guard lock(m_impl->mutex);
    Object* p = m_impl->objects.Find(port, Kind::kOutPort);
    if (p == nullptr) {
        return MidiStatus::kNoPort;
    }
    const Object* d = m_impl->objects.Find(destination, Kind::kDestination);
    if (d == nullptr) {
        return MidiStatus::kNoEndpoint;
    }
    // A list fits whole or not at all: the destination never sees half a
    // message. Its events are counted by the bytes they came from, so the
    // room asked here is the room they take.
    if (!m_impl->Fits(MidiPacketListDataSize(packetList))) {
        return MidiStatus::kSendFailed;
    }
    MidiPacketListReader reader(packetList);
    MidiPacketView packet;
    bool ok = true;
    while (ok && reader.Next(packet)) {
        // Each event leaves from this port straight to the destination's client and port, with no
        // queue timing. It then goes through Output with the byte count the encoder tagged it
        // with.
        ok = p->encoder->Encode(packet.bytes, [&](snd_seq_event_t& ev, std::size_t bytes) {
            snd_seq_ev_set_source(&ev, static_cast<unsigned char>(p->port));
            snd_seq_ev_set_dest(&ev, static_cast<unsigned char>(d->client), static_cast<unsigned char>(d->port));
            snd_seq_ev_set_direct(&ev);
            return m_impl->Output(ev, destination, bytes);
        });
    }
    if (!ok) {
        p->encoder->Reset();
        return MidiStatus::kSendFailed;
    }
    // Packets read before damage was found have already been sent, yet the call still returns
    // kBadArgument.
    return reader.Damaged() ? MidiStatus::kBadArgument : MidiStatus::kOk;
}

// The whole message goes as one system-exclusive event from the service port. The completion runs
// on the caller's thread before SendSysEx returns, after the mutex is released, so it may call
// back into the back end. If the event waits, the outbox holds a copy of the data.
MidiStatus MidiBackEndAlsa::SendSysEx(MidiSysExRequest request)
{
    {
        std::lock_guard lock(m_impl->mutex);
        const Object* d = m_impl->objects.Find(request.destination, Kind::kDestination);
        if (d == nullptr) {
            return MidiStatus::kNoEndpoint;
        }
        if (request.data.empty()) {
            return MidiStatus::kBadArgument;
        }
        if (!m_impl->Fits(request.data.size())) {
            return MidiStatus::kSendFailed;
        }
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(request.data.size()),
                             const_cast<std::uint8_t*>(request.data.data()));
        snd_seq_ev_set_source(&ev, static_cast<unsigned char>(m_impl->servicePort));
        snd_seq_ev_set_dest(&ev, static_cast<unsigned char>(d->client), static_cast<unsigned char>(d->port));
        snd_seq_ev_set_direct(&ev);
        if (!m_impl->Output(ev, request.destination, request.data.size())) {
            return MidiStatus::kSendFailed;
        }
    }
    // The sequencer has taken the whole message, or holds it in the outbox.
    if (request.completion) {
        request.completion();
    }
    return MidiStatus::kOk;
}

// A destination that has never been sent to gives zero pending and zero taken.
MidiBacklog MidiBackEndAlsa::GetBacklog(MidiRef destination)
{
    std::lock_guard lock(m_impl->mutex);
    const auto it = m_impl->backlogs.find(destination);
    return it == m_impl->backlogs.end() ? MidiBacklog{} : it->second;
}

// The destination is ignored because one outbox is shared by all destinations, so the answer
// concerns the total that waits.
bool MidiBackEndAlsa::HasRoomFor(MidiRef, std::size_t bytes)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->Fits(bytes);
}

} // namespace platform
