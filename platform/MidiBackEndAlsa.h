#pragma once

#include "platform/MidiBackEnd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct snd_seq_event;

namespace platform {

// The ALSA sequencer as a MIDI system. Sources are the readable ports of other
// clients, destinations their writable ports; the model is the client's name,
// the device the sound card's name, the endpoint the port's name. A machine
// without a sequencer device gets empty lists, and the reason is logged once.
// A reader thread polls the sequencer, decodes events into packet lists for
// the input ports and turns announcements into setup notifications. The
// sequencer is open without blocking: events its full pool cannot take wait
// in a bounded outbox that the reader hands on when the pool has room.
class MidiBackEndAlsa final : public MidiBackEnd {
public:
    explicit MidiBackEndAlsa(MidiLog log = nullptr);
    ~MidiBackEndAlsa() override;
    MidiBackEndAlsa(const MidiBackEndAlsa&) = delete;
    MidiBackEndAlsa& operator=(const MidiBackEndAlsa&) = delete;

    // False when no sequencer could be opened.
    [[nodiscard]] bool IsAvailable();

    [[nodiscard]] const char* Name() const noexcept override { return "alsa"; }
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
    // The outbox is one for all destinations.
    [[nodiscard]] bool HasRoomFor(MidiRef destination, std::size_t bytes) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

namespace alsa {

// Unique id of a sequencer port that survives a replug (client numbers
// change): a stable hash of the client name, the port name and the port's
// number inside its client.
[[nodiscard]] std::int32_t PortUniqueId(std::string_view clientName, std::string_view portName, int portNumber) noexcept;

// Whether a port of another client is listed as a source (readable) or a
// destination (writable), from its capability bits.
[[nodiscard]] bool IsSourcePort(unsigned capability) noexcept;
[[nodiscard]] bool IsDestinationPort(unsigned capability) noexcept;

// MIDI bytes to sequencer events and back, with the state a byte stream
// needs (system-exclusive split over several calls, no running status out).
class EventEncoder {
public:
    EventEncoder();
    ~EventEncoder();
    EventEncoder(const EventEncoder&) = delete;
    EventEncoder& operator=(const EventEncoder&) = delete;

    // Calls emit for every complete event the bytes give, with the count of
    // bytes taken in since the last event (so the counts of a whole message
    // add up to its length); false when the coder could not be made or emit
    // answered false.
    using Emit = std::function<bool(snd_seq_event&, std::size_t bytes)>;
    bool Encode(std::span<const std::uint8_t> bytes, const Emit& emit);
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class EventDecoder {
public:
    EventDecoder();
    ~EventDecoder();
    EventDecoder(const EventDecoder&) = delete;
    EventDecoder& operator=(const EventDecoder&) = delete;

    // Appends the event's MIDI bytes; false for events that carry none.
    bool Decode(const snd_seq_event& event, std::vector<std::uint8_t>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// What the reader does after a poll: a poll interrupted by a signal is
// tried again; any other failure stops the reader (it would fail again at
// once and spin), and the failure is reported once.
enum class ReaderStep { kRead, kRetry, kStop };
[[nodiscard]] ReaderStep ReaderStepAfterPoll(int pollResult, int error) noexcept;

} // namespace alsa
} // namespace platform
