#pragma once

// A KQ-52 at the other end of the link, for tests and the console-simulator
// program. It is written from the wire format alone, with its own encoder
// and checksum, so a fault in the application's builders or in this double
// shows as a disagreement. It keeps a memory of raw bytes by system-
// exclusive address, answers the identity request and GET1 requests from
// that memory, stores received PUT1 data, records every message, and sends
// data sets, scene numbers, alarms and meter data on request.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <span>
#include <string_view>
#include <vector>

namespace consolesim {

using Bytes = std::vector<std::uint8_t>;

// A unit behind a ZIRA port as the console lists it.
struct SimUnit {
    std::uint8_t port = 1;   // 0 ZIRA A, 1 ZIRA B
    std::uint8_t model = 5;  // the model code (5 KP-9)
    std::uint8_t number = 0; // its unit number
};

struct SimSettings {
    std::uint8_t device = 0x10;        // the identity reply's device byte, used by every console message
    std::uint32_t revision = 0;        // 0 is the version the application accepts
    bool silent = false;               // answers nothing at all
    int otherDevice = -1;              // 0-127: console messages carry this device byte instead
    bool garbage = false;              // every answer is preceded by seeded random bytes
    std::uint32_t seed = 1;
    std::uint8_t startAnswer = 0;      // the answer at 22 00 00 00 (127: busy)
    // A message to this packed address is answered with the refusal 22 00 00 04 (-1: none).
    std::int32_t refuseAt = -1;
    // From a message to this packed address on, the console answers nothing (-1: never).
    std::int32_t silentFrom = -1;
    std::uint8_t entryAck = 1;         // the ok byte of the acknowledgement of written entries
    std::vector<std::uint8_t> unitsB;  // KP-9 unit numbers on ZIRA port B
    std::vector<SimUnit> units;        // further units of any model behind either port
    bool unansweredNames = false;      // KP-9 memory names written to a unit are kept but not acknowledged
    int unansweredImageUnit = -1;      // this KP-9 unit number keeps whole images without acknowledging them
};

// A library entry as the console keeps it.
struct SimEntry {
    bool empty = true;
    bool locked = false;
    Bytes data;
};

class SimulatedConsole {
public:
    // Raw MIDI bytes towards the application (whole messages, F0 to F7).
    using Output = std::function<void(std::span<const std::uint8_t>)>;

    explicit SimulatedConsole(Output output, SimSettings settings = {});

    // Raw MIDI bytes from the application, in any pieces.
    void Receive(std::span<const std::uint8_t> bytes);

    // The console's memory by packed address (unseeded bytes read 0).
    void Seed(std::int32_t packedAddress, std::span<const std::uint8_t> bytes);
    [[nodiscard]] Bytes Read(std::int32_t packedAddress, std::int32_t count) const;

    // Every complete message received (F0 ... F7), in order; forgets them.
    [[nodiscard]] std::vector<Bytes> TakeReceived();
    [[nodiscard]] std::size_t ReceivedCount() const;

    // ---- the console's own messages
    void SendDataSet(std::int32_t packedAddress, std::span<const std::uint8_t> data);
    // One value of n bytes at the address: v as n 7-bit groups.
    void SendValue(std::int32_t packedAddress, std::int32_t number, int bytes);
    void SendSceneNumber(std::int32_t scene);
    void SendAlarm(std::int32_t code);
    // Meter records at 10 10 01 00: (slot, level) pairs.
    void SendMeters(std::span<const std::pair<std::int32_t, std::int32_t>> meters);
    void SendRaw(std::span<const std::uint8_t> bytes);
    // A KP-9 unit's data set.
    void SendUnitDataSet(std::uint8_t unit, std::int32_t packedAddress, std::span<const std::uint8_t> data);
    // A library entry as kept here (SetEntry), as the console sends it while online.
    void SendEntry(int kind, int entry);
    // The unit list of a kind: port << 6 | model code.
    void SendUnitList(int kind);
    // A unit joins the port's units; the list of its port and model is sent.
    void AddUnit(const SimUnit& unit);

    // ---- KP-9 units: the 16-character memory names a unit answers with
    // (entry 0 the current mix's name, 1-16 the memories; unset ones read
    // "MEMORY nn", blank-padded).
    void SetUnitMemoryName(std::uint8_t unit, int entry, std::string_view name);

    // The whole images written to KP-9 units, in order: (port, unit) and the unpacked image.
    struct SimUnitImage {
        int port = 0;
        int unit = 0;
        Bytes image;
    };
    [[nodiscard]] std::vector<SimUnitImage> UnitImagesReceived() const;

    [[nodiscard]] SimSettings& Settings() { return m_settings; }

    // ---- libraries (kind, entry)
    void SetEntry(int kind, int entry, SimEntry content);
    [[nodiscard]] SimEntry GetEntry(int kind, int entry) const;
    [[nodiscard]] std::size_t EntriesWritten() const;
    // A whole library message from the console: frames of 128 payload bytes.
    [[nodiscard]] std::vector<Bytes> LibraryFrames(std::uint8_t device, std::uint8_t model, std::int32_t packed,
                                                   const Bytes& header, const Bytes& data) const;
    [[nodiscard]] static Bytes Pack(const Bytes& data);
    [[nodiscard]] static Bytes Unpack(const Bytes& packed);

    // ---- the wire rules, its own
    [[nodiscard]] static std::uint8_t Checksum(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::int32_t Linear(std::int32_t packed);
    [[nodiscard]] static std::int32_t Packed(std::int32_t linear);

private:
    void OnMessage(const Bytes& message);
    void OnConsolePut1(std::int32_t packed, std::span<const std::uint8_t> data);
    void OnConsoleGet1(std::int32_t packed, std::int32_t size);
    void OnUnitGet1(std::uint8_t unit, std::int32_t packed, std::int32_t entry);
    void OnUnitPut1(std::uint8_t unit, std::int32_t packed, std::span<const std::uint8_t> data);
    void OnEntryFrame(std::int32_t packed, std::span<const std::uint8_t> data);
    [[nodiscard]] Bytes UnitMemoryName(std::uint8_t unit, int entry) const;
    // Refusal and silence; true when the message is not to be answered.
    bool Withheld(std::int32_t packed);
    void Emit(const Bytes& message);
    [[nodiscard]] Bytes Frame(std::uint8_t device, std::uint8_t model, std::int32_t packed,
                              std::span<const std::uint8_t> data) const;
    [[nodiscard]] std::uint8_t DeviceByte() const;

    Output m_output;
    SimSettings m_settings;
    std::mt19937 m_random;
    mutable std::mutex m_mutex;          // memory and records: tests read them from another thread
    std::map<std::int32_t, std::uint8_t> m_memory;  // by linear address
    std::vector<Bytes> m_received;
    Bytes m_pending;                     // a message being assembled
    bool m_inMessage = false;
    bool m_silenced = false;
    std::map<std::pair<int, int>, SimEntry> m_entries;
    std::map<std::pair<int, int>, Bytes> m_memoryNames;  // by (unit, entry)
    std::size_t m_entriesWritten = 0;
    // The entry being written to the console: its header and packed bytes so far.
    int m_writeKind = -1;
    std::int32_t m_writeNext = -1;
    Bytes m_writeHeader;
    Bytes m_writePacked;
    // Whole images being written to units, by (port, unit): header, packed bytes, next linear address.
    struct SimImageWrite {
        Bytes header;
        Bytes packed;
        std::int32_t next = -1;
    };
    std::map<std::pair<int, int>, SimImageWrite> m_imageWrites;
    std::vector<SimUnitImage> m_unitImages;
    void OnUnitImageFrame(std::uint8_t unit, std::int32_t packed, std::span<const std::uint8_t> data);
};

} // namespace consolesim
