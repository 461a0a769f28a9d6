#pragma once

#include "platform/MidiBackEnd.h"
#include "platform/MidiObjectTable.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// In-process MIDI system for tests and for a simulated console: endpoints are
// added and removed at run time, bytes injected on a source arrive at the
// connected input ports on the injecting thread, what is sent to a
// destination is captured (or looped back to a source, or handed to a
// receiver), and confirmed system-exclusive sends are completed at once or
// held until released.
class MidiBackEndVirtual final : public MidiBackEnd {
public:
    struct EndpointDesc {
        std::int32_t uniqueId = 0;
        std::string name;        // the endpoint's own name
        std::string model;       // inherited by the endpoint
        std::string entityName;  // used when hasEntity
        std::string deviceName;  // used when hasDevice
        bool hasEntity = true;   // false: a virtual endpoint of some program
        bool hasDevice = true;
    };

    struct SentPacket {
        MidiTimeStamp timeStamp = 0;
        std::vector<std::uint8_t> bytes;
        bool confirmed = false;  // came through SendSysEx
        std::size_t list = 0;    // number of the Send call (confirmed sends count too)
    };

    MidiBackEndVirtual() = default;
    ~MidiBackEndVirtual() override;

    // Setup changes; each notifies every client once (on the calling thread).
    MidiRef AddSource(const EndpointDesc& desc);
    MidiRef AddDestination(const EndpointDesc& desc);
    bool RemoveEndpoint(MidiRef endpoint);

    // One packet on a source, delivered to every port connected to it.
    bool Inject(MidiRef source, std::span<const std::uint8_t> bytes, MidiTimeStamp timeStamp = 0);
    bool InjectList(MidiRef source, std::span<const std::uint8_t> packetList);

    // What is kept of the sends to a destination that has no receiver: the
    // latest packets, up to this many bytes; older ones are forgotten, so a
    // long session does not grow. A destination with a receiver keeps
    // nothing: the receiver has the bytes.
    static constexpr std::size_t kSentRecordLimit = std::size_t{1} << 20;

    // What a destination received, in order (as far as it is kept), and forgets it.
    std::vector<SentPacket> TakeSent(MidiRef destination);
    // The bytes sent to a destination, concatenated; forgets them.
    std::vector<std::uint8_t> TakeSentBytes(MidiRef destination);
    // Every later send to the destination also arrives on the source.
    void Loop(MidiRef destination, MidiRef source);
    // Every later send to the destination is also handed to the receiver (a
    // simulated device) on the sending thread, the bytes of all its packets
    // in one call; none stops it. A receiver that refuses them (false: it
    // cannot hold them) fails the send. The probe, when given, answers the
    // destination's backlog; the device then queues at most the outbox limit,
    // and what waits decides the room for a message.
    using DestinationReceiver = std::function<bool(std::span<const std::uint8_t> bytes)>;
    using BacklogProbe = std::function<MidiBacklog()>;
    void SetReceiver(MidiRef destination, DestinationReceiver receiver, BacklogProbe backlog = nullptr);
    // Sends fail with kSendFailed while set.
    void SetFailSends(bool fail);

    // Confirmed sends: held ones wait for CompleteHeld.
    void SetHoldSysEx(bool hold);
    [[nodiscard]] std::size_t HeldSysExCount();
    // Completes the oldest held send; false when none is held.
    bool CompleteHeld();
    // Blocks until at least one send is held (for a test thread that releases
    // a sender blocked in another thread).
    void WaitHeld();

    [[nodiscard]] bool IsConnected(MidiRef port, MidiRef source);

    [[nodiscard]] const char* Name() const noexcept override { return "virtual"; }
    [[nodiscard]] MidiStatus CreateClient(std::string_view name, MidiClientSink* sink, MidiRef& client) override;
    void DisposeClient(MidiRef client) override;
    [[nodiscard]] std::int32_t CountSources() override;
    [[nodiscard]] MidiRef GetSource(std::int32_t index) override;
    [[nodiscard]] std::int32_t CountDestinations() override;
    [[nodiscard]] MidiRef GetDestination(std::int32_t index) override;
    [[nodiscard]] MidiRef GetEntity(MidiRef endpoint) override;
    [[nodiscard]] MidiRef GetDevice(MidiRef entity) override;
    [[nodiscard]] bool GetUniqueId(MidiRef object, std::int32_t& id) override;
    [[nodiscard]] bool GetString(MidiRef object, MidiProperty property, std::string& value) override;
    [[nodiscard]] MidiStatus CreateInputPort(MidiRef client, std::string_view name, MidiReadSink* sink,
                                             MidiRef& port) override;
    [[nodiscard]] MidiStatus CreateOutputPort(MidiRef client, std::string_view name, MidiRef& port) override;
    void DisposePort(MidiRef port) override;
    [[nodiscard]] MidiStatus ConnectSource(MidiRef port, MidiRef source) override;
    [[nodiscard]] MidiStatus DisconnectSource(MidiRef port, MidiRef source) override;
    [[nodiscard]] MidiStatus Send(MidiRef port, MidiRef destination, std::span<const std::uint8_t> packetList) override;
    [[nodiscard]] MidiStatus SendSysEx(MidiSysExRequest request) override;
    [[nodiscard]] MidiBacklog GetBacklog(MidiRef destination) override;
    [[nodiscard]] bool HasRoomFor(MidiRef destination, std::size_t bytes) override;

private:
    using Kind = MidiObjectKind;
    struct Object : MidiObject {
        MidiRef client = 0;  // ports: their client
        MidiRef loop = 0;    // destination: looped-back source
        std::shared_ptr<DestinationReceiver> receiver;  // destination: simulated device
        std::shared_ptr<BacklogProbe> backlog;          // destination: the device's queue
    };

    MidiRef AddEndpoint(Kind kind, const EndpointDesc& desc);
    void NotifySetupChanged();
    void Deliver(MidiRef source, std::span<const std::uint8_t> packetList);
    // Keeps a packet sent to a destination without a receiver (m_mutex held).
    void Record(MidiRef destination, MidiTimeStamp time, std::span<const std::uint8_t> bytes, bool confirmed);
    std::shared_ptr<DestinationReceiver> ReceiverOf(MidiRef destination);  // m_mutex held
    std::shared_ptr<BacklogProbe> BacklogProbeOf(MidiRef destination);     // takes m_mutex
    // The bytes of a packet list's packets, back to back.
    static std::vector<std::uint8_t> ConcatenatedBytes(std::span<const std::uint8_t> packetList);

    // Guards the objects and captures; never held while calling a sink.
    std::mutex m_mutex;
    // Held while read sinks run, so a disconnect waits for them; recursive
    // because a handler may send into a loop that reads again.
    std::recursive_mutex m_dispatch;
    std::condition_variable m_heldChanged;
    MidiObjectTable<Object> m_table;
    // The latest packets sent to a destination, and their bytes in all.
    struct SentRecord {
        std::deque<SentPacket> packets;
        std::size_t bytes = 0;
    };
    std::map<MidiRef, SentRecord> m_sent;
    std::deque<std::function<void()>> m_held;
    std::size_t m_sendCount = 0;
    bool m_hold = false;
    bool m_failSends = false;
};

} // namespace platform
