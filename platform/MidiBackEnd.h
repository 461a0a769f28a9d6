#pragma once

#include "platform/MidiPacketList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Reference to an object of a MIDI back end (client, port, endpoint, entity,
// device); 0 = none. A reference is never reused while its back end lives, so
// an endpoint that disappears and comes back gets a new one.
using MidiRef = std::uint32_t;

enum class MidiStatus : std::int32_t {
    kOk = 0,
    kNoClient,     // the client does not exist (creation failed)
    kNoPort,       // the port reference is unknown
    kNoEndpoint,   // the endpoint is unknown or gone
    kSendFailed,   // the system refused the data
    kUnavailable,  // the back end has no MIDI system (no sequencer device)
    kBadArgument,  // damaged packet list, empty system-exclusive data
};

// Notification message ids handed to a client's sink.
inline constexpr std::int32_t kMidiMsgSetupChanged = 1;

enum class MidiProperty { kName, kModel };

// Receives a client's notifications. The back end calls it on its own thread
// (the ALSA reader thread) or on the thread that changed the setup (virtual).
class MidiClientSink {
public:
    virtual ~MidiClientSink() = default;
    virtual void OnMidiNotification(std::int32_t messageId) = 0;
};

// Receives the packet lists that arrive at an input port from a connected
// source, on the back end's input thread. No call is running or will start
// once the source is disconnected or the port disposed.
class MidiReadSink {
public:
    virtual ~MidiReadSink() = default;
    virtual void OnMidiRead(std::span<const std::uint8_t> packetList, MidiRef source) = 0;
};

// A system-exclusive send with completion. The data must stay valid until the
// completion has run; the completion owns what keeps it alive. The completion
// runs exactly once when the back end accepted the request (status kOk), on
// any thread, possibly before SendSysEx returns; it never runs otherwise.
struct MidiSysExRequest {
    MidiRef destination = 0;
    std::span<const std::uint8_t> data;
    std::function<void()> completion;
};

// What a destination has not yet taken of what was sent to it, and what it
// has taken in all: a destination that takes nothing while bytes wait for it
// has stopped reading.
struct MidiBacklog {
    std::size_t pending = 0;  // bytes accepted for the destination, not yet taken
    std::uint64_t taken = 0;  // bytes the destination has taken so far
};

// What may wait for a destination that does not take what is sent to it:
// far more than any burst of the console link, far less than memory.
inline constexpr std::size_t kMidiOutboxLimit = std::size_t{4} << 20;

// Whether bytes more fit in an outbox where so many already wait.
[[nodiscard]] constexpr bool FitsInMidiOutbox(std::size_t waiting, std::size_t bytes) noexcept
{
    return waiting <= kMidiOutboxLimit && bytes <= kMidiOutboxLimit - waiting;
}

// One MIDI system behind the framework: the ALSA sequencer or the in-process
// virtual back end. Shaped after what the framework needs: a client with a
// setup notification, source and destination lists with properties, input
// ports with a read callback, output ports that send packet lists, and a
// system-exclusive send with completion. All calls are thread-safe.
class MidiBackEnd {
public:
    virtual ~MidiBackEnd() = default;

    [[nodiscard]] virtual const char* Name() const noexcept = 0;

    [[nodiscard]] virtual MidiStatus CreateClient(std::string_view name, MidiClientSink* sink, MidiRef& client) = 0;
    virtual void DisposeClient(MidiRef client) = 0;

    // Reading a count takes a fresh snapshot of the system's endpoints; the
    // getters index the latest snapshot (0 outside it).
    [[nodiscard]] virtual std::int32_t CountSources() = 0;
    [[nodiscard]] virtual MidiRef GetSource(std::int32_t index) = 0;
    [[nodiscard]] virtual std::int32_t CountDestinations() = 0;
    [[nodiscard]] virtual MidiRef GetDestination(std::int32_t index) = 0;

    // Entity of an endpoint and device of an entity (0 when there is none).
    [[nodiscard]] virtual MidiRef GetEntity(MidiRef endpoint) = 0;
    [[nodiscard]] virtual MidiRef GetDevice(MidiRef entity) = 0;
    // False when the object or the property is unknown. The model of an
    // endpoint is inherited from its entity or device.
    [[nodiscard]] virtual bool GetUniqueId(MidiRef object, std::int32_t& id) = 0;
    [[nodiscard]] virtual bool GetString(MidiRef object, MidiProperty property, std::string& value) = 0;

    [[nodiscard]] virtual MidiStatus CreateInputPort(MidiRef client, std::string_view name, MidiReadSink* sink,
                                                     MidiRef& port) = 0;
    [[nodiscard]] virtual MidiStatus CreateOutputPort(MidiRef client, std::string_view name, MidiRef& port) = 0;
    // Disconnects every source first; returns after any read call has ended.
    virtual void DisposePort(MidiRef port) = 0;
    [[nodiscard]] virtual MidiStatus ConnectSource(MidiRef port, MidiRef source) = 0;
    // Returns after any read call of the port for that source has ended.
    [[nodiscard]] virtual MidiStatus DisconnectSource(MidiRef port, MidiRef source) = 0;

    [[nodiscard]] virtual MidiStatus Send(MidiRef port, MidiRef destination, std::span<const std::uint8_t> packetList) = 0;
    [[nodiscard]] virtual MidiStatus SendSysEx(MidiSysExRequest request) = 0;
    // Sends never block: what a destination cannot take at once waits in a
    // bounded queue of the back end (a send that does not fit fails). A
    // back end that hands every send over at once has no backlog.
    [[nodiscard]] virtual MidiBacklog GetBacklog(MidiRef /*destination*/) { return {}; }
    // Whether a message of so many bytes to the destination would be taken
    // whole now. A sender that cuts a message into several sends asks once
    // before the first, so a message the queue cannot hold is refused before
    // any of it waits there. Between the answer and the sends what waits can
    // only shrink, so the answer holds while no other thread sends to the
    // destination. A back end without a queue has room for anything.
    [[nodiscard]] virtual bool HasRoomFor(MidiRef /*destination*/, std::size_t /*bytes*/) { return true; }
};

enum class MidiBackEndKind { kAlsa, kVirtual };

// Diagnostic lines of a back end (why no devices are listed); nullptr writes
// them to the standard error stream.
using MidiLog = std::function<void(std::string_view)>;

// The back end chosen at start-up: "virtual" selects the in-process one,
// anything else (or nothing) the ALSA sequencer.
[[nodiscard]] MidiBackEndKind MidiBackEndKindFromName(std::string_view name) noexcept;
[[nodiscard]] std::unique_ptr<MidiBackEnd> MakeMidiBackEnd(MidiBackEndKind kind, MidiLog log = nullptr);

// Monotonic nanoseconds, the clock of received packets' time stamps.
[[nodiscard]] MidiTimeStamp MidiNow() noexcept;

} // namespace platform
