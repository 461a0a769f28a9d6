/*
 * Plays the console's side of a MIDI system-exclusive link. Receive assembles raw bytes into whole
 * messages, and OnMessage records each one and hands it on, by model byte and command, to handlers
 * for console memory, library entries, unit lists, unit memory names and unit images. Every reply
 * is built by Frame or LibraryFrames, with Pack for 8-bit content, and leaves through Emit, which
 * can put seeded noise first. The memory, records, entries, names and images sit under m_mutex so
 * a test thread can read them, while the state of half-received entries and images is used without
 * the lock. The settings' silent, refuseAt and silentFrom fields decide whether an answer goes out
 * at all.
 */
#include "tools/consolesim/SimulatedConsole.h"

#include <algorithm>
#include <array>
#include <string>

namespace consolesim {

namespace {

constexpr std::uint8_t kStart = 0xF0;
constexpr std::uint8_t kEnd = 0xF7;
constexpr std::uint8_t kMaker = 0x7D;
constexpr std::uint8_t kConsoleModel = 0x24;
constexpr std::uint8_t kUnitModel = 0x38;
constexpr std::uint8_t kPut = 0x12;
constexpr std::uint8_t kGet = 0x11;
// A message that reaches kLongest bytes before its F7 is dropped; a GET1 answer is capped at
// kLongestAnswer bytes and sent kAnswerChunk bytes at a time.
constexpr std::size_t kLongest = 1024;      // a longer message is not one of ours
constexpr std::int32_t kAnswerChunk = 128;  // data bytes per answering data set
constexpr std::int32_t kLongestAnswer = 0x4000;
constexpr std::int32_t kStartAddress = 0x22000000;
constexpr std::int32_t kWriteAddress = 0x22000003;
constexpr std::int32_t kRefuseAddress = 0x22000004;
constexpr int kFramePayload = 128;
constexpr int kHeader = 16;
constexpr std::size_t kUnitImage = 2042;
constexpr std::size_t kMemoryNameLength = 16;
constexpr int kUnitTypeMemoryName = 3;
constexpr int kUnitTypeImage = 4;

// Joins the low nibbles of n bytes, the first one most significant: 00 00 01 02 gives 0x12.
std::uint32_t Nibbles(const std::uint8_t* b, int n)
{
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 4 | (b[i] & 0xF);
    return v;
}

// v as n nibbles from at on, most significant first.
void WriteNibbles(std::uint8_t* at, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i) at[i] = static_cast<std::uint8_t>((v >> (4 * (n - 1 - i))) & 0xF);
}

// The 16-byte information header: a 14-bit number (entry or count) in two
// 7-bit bytes, then the format as 4 nibbles (an empty entry: 7F 7F 7F 7F),
// the flags, 0 and the packed length as 8 nibbles.
Bytes Header(int first, int second, std::uint32_t packedLength, bool empty, std::uint8_t flags)
{
    Bytes h(kHeader, 0);
    // Only the low 14 bits of first are kept: entry 200 becomes 0x01, 0x48. An empty header leaves
    // the flags, byte 7 and the length at 0.
    h[0] = static_cast<std::uint8_t>((first >> 7) & 0x7F);
    h[1] = static_cast<std::uint8_t>(first & 0x7F);
    if (empty) {
        std::fill_n(h.begin() + 2, 4, std::uint8_t{0x7F});
        return h;
    }
    WriteNibbles(h.data() + 2, static_cast<std::uint32_t>(second), 4);
    h[6] = flags;
    WriteNibbles(h.data() + 8, packedLength, 8);
    return h;
}

// Four address or size bytes, big-endian. Each received byte is below 0x80, so the result is never
// negative and never matches a -1 setting.
std::int32_t Word(const std::uint8_t* b) { return b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]; }

} // namespace

// Seeding m_random from the settings makes the garbage noise repeat from one run to the next.
SimulatedConsole::SimulatedConsole(Output output, SimSettings settings)
    : m_output(std::move(output)), m_settings(settings), m_random(settings.seed)
{
}

// The result makes the checked bytes plus the checksum add up to a multiple of 128. For 22 00 00
// 08 00 05 the sum is 47, so the checksum is 81 (0x51).
std::uint8_t SimulatedConsole::Checksum(std::span<const std::uint8_t> bytes)
{
    int sum = 0;
    for (const std::uint8_t b : bytes) sum = (sum + b) & 0x7F;
    return static_cast<std::uint8_t>((128 - sum) & 0x7F);
}

// Drops the unused top bit of each of the four address bytes. Packed 0x00000100 is linear 128, and
// 0x0000017F is 255.
std::int32_t SimulatedConsole::Linear(std::int32_t packed)
{
    std::int32_t linear = 0;
    for (int shift = 24; shift >= 0; shift -= 8) linear = linear << 7 | ((packed >> shift) & 0x7F);
    return linear;
}

// The reverse of Linear, so linear 256 becomes 0x00000200. Adding to the linear form carries
// correctly from one 7-bit group into the next.
std::int32_t SimulatedConsole::Packed(std::int32_t linear)
{
    std::int32_t packed = 0;
    for (int group = 3; group >= 0; --group) packed = packed << 8 | ((linear >> (7 * group)) & 0x7F);
    return packed;
}

void SimulatedConsole::Receive(std::span<const std::uint8_t> bytes)
{
    // An F0 always starts a new message, dropping any unfinished one. Bytes outside a message are
    // ignored, and any other status byte, or a message grown to kLongest bytes, drops the message
    // without recording it.
    for (const std::uint8_t b : bytes) {
        if (b == kStart) {
            m_pending.assign(1, b);
            m_inMessage = true;
        } else if (!m_inMessage) {
            continue;
        } else if (b == kEnd) {
            m_pending.push_back(b);
            m_inMessage = false;
            OnMessage(m_pending);
        } else if (b >= 0x80 || m_pending.size() >= kLongest) {
            m_inMessage = false;  // broken off: dropped
        } else {
            m_pending.push_back(b);
        }
    }
}

void SimulatedConsole::OnMessage(const Bytes& message)
{
    {
        std::lock_guard lock(m_mutex);
        // Every complete message is recorded, even in silent mode and even when it is refused or
        // never answered.
        m_received.push_back(message);
    }
    if (m_settings.silent) return;
    // body is the message without its F0 and F7.
    const std::span<const std::uint8_t> body(message.data() + 1, message.size() - 2);
    // The identity request is matched with any device byte. The reply always carries
    // settings.device, never otherDevice, and each of the revision's four bytes is cut to 7 bits.
    if (body.size() == 4 && body[0] == 0x7E && body[2] == 0x06 && body[3] == 0x01) {
        const std::uint32_t r = m_settings.revision;
        Emit({kStart, 0x7E, m_settings.device, 0x06, 0x02, kMaker, kConsoleModel, 0x02, 0x00, 0x01,
              static_cast<std::uint8_t>(r >> 24 & 0x7F), static_cast<std::uint8_t>(r >> 16 & 0x7F),
              static_cast<std::uint8_t>(r >> 8 & 0x7F), static_cast<std::uint8_t>(r & 0x7F), kEnd});
        return;
    }
    // The layout is maker, device, 0, 0, model, command, four address bytes, data and checksum, so
    // the shortest message has 11 bytes. The checksum is skipped and not checked.
    if (body.size() < 11 || body[0] != kMaker || body[2] != 0 || body[3] != 0) return;
    const std::int32_t packed = Word(body.data() + 6);
    const std::span<const std::uint8_t> data = body.subspan(10, body.size() - 11);
    // Unit messages are taken whatever their device byte, because that byte is the unit number. A
    // GET1's four data bytes are a size in 7-bit groups.
    if (body[4] == kUnitModel) {
        if (body[5] == kGet && data.size() == 4 && !Withheld(packed)) {
            OnUnitGet1(body[1], packed, Linear(Word(data.data())));
        }
        if (body[5] == kPut && !Withheld(packed)) OnUnitPut1(body[1], packed, data);
        return;
    }
    // Console messages must carry settings.device; otherDevice changes only what the console
    // sends.
    if (body[4] != kConsoleModel || body[1] != m_settings.device) return;
    if (Withheld(packed)) return;
    if (body[5] == kPut) OnConsolePut1(packed, data);
    if (body[5] == kGet && data.size() == 4) OnConsoleGet1(packed, Linear(Word(data.data())));
}

bool SimulatedConsole::Withheld(std::int32_t packed)
{
    // Once silentFrom has been seen, the console stays silent for good. The refusal is sent each
    // time refuseAt comes, and the message itself is then ignored.
    if (packed == m_settings.silentFrom) m_silenced = true;
    if (m_silenced) return true;
    if (packed != m_settings.refuseAt) return false;
    const std::uint8_t no = 0;
    SendDataSet(kRefuseAddress, {&no, 1});
    return true;
}

void SimulatedConsole::OnConsolePut1(std::int32_t packed, std::span<const std::uint8_t> data)
{
    // Addresses with 0x20 as their top byte carry library entries.
    if ((packed >> 24) == 0x20) {
        OnEntryFrame(packed, data);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // Data is stored at consecutive linear addresses, so a write may run across a 7-bit group
        // boundary.
        std::int32_t linear = Linear(packed);
        for (const std::uint8_t b : data) m_memory[linear++] = b;
    }
    // The start of a transfer and the end of writing are answered.
    if (packed == kStartAddress && !data.empty()) {
        const std::uint8_t answer = m_settings.startAnswer;
        SendDataSet(kStartAddress, {&answer, 1});
    } else if (packed == kWriteAddress && !data.empty()) {
        SendDataSet(kWriteAddress, data.first(1));
    }
}

void SimulatedConsole::OnConsoleGet1(std::int32_t packed, std::int32_t size)
{
    // Library requests carry the entry number in the size field.
    if ((packed & 0xFF00FFFF) == 0x20000000) {
        SendEntry((packed >> 16) & 0x7F, size);
        return;
    }
    if ((packed & 0xFF00FFFF) == 0x30000000) {
        SendUnitList((packed >> 16) & 0x7F);
        return;
    }
    // A size of 300 gives data sets of 128, 128 and 44 bytes at linear L, L+128 and L+256. A size
    // of zero or below sends nothing.
    const std::int32_t total = std::clamp(size, 0, kLongestAnswer);
    std::int32_t linear = Linear(packed);
    for (std::int32_t done = 0; done < total; done += kAnswerChunk) {
        const std::int32_t n = std::min(kAnswerChunk, total - done);
        const Bytes chunk = Read(Packed(linear + done), n);
        SendDataSet(Packed(linear + done), chunk);
    }
}

void SimulatedConsole::OnEntryFrame(std::int32_t packed, std::span<const std::uint8_t> data)
{
    // A long message runs on past the 14-bit offset into the next kind byte.
    if (m_writeKind >= 0 && Linear(packed) == m_writeNext) {
        m_writePacked.insert(m_writePacked.end(), data.begin(), data.end());
    } else if ((packed & 0xFFFF) == 0 && data.size() >= static_cast<std::size_t>(kHeader)) {
        m_writeKind = (packed >> 16) & 0x7F;
        m_writeHeader.assign(data.begin(), data.begin() + kHeader);
        m_writePacked.assign(data.begin() + kHeader, data.end());
    } else {
        return;
    }
    // The entry is complete at once when its header is empty (bytes 2 and 5 are 7F), and otherwise
    // when the packed bytes reach the length in header nibbles 8-15.
    m_writeNext = Linear(packed) + static_cast<std::int32_t>(data.size());
    const int kind = m_writeKind;
    const bool empty = m_writeHeader[2] == 0x7F && m_writeHeader[5] == 0x7F;
    if (!empty && m_writePacked.size() < Nibbles(m_writeHeader.data() + 8, 8)) return;
    const int entry = m_writeHeader[0] << 7 | m_writeHeader[1];
    SimEntry content;
    content.empty = empty;
    content.locked = !empty && (m_writeHeader[6] & 1) != 0;
    if (!empty) content.data = Unpack(m_writePacked);
    {
        std::lock_guard lock(m_mutex);
        // A rewrite replaces the entry, but the counter still goes up for each completed write.
        m_entries[{kind, entry}] = std::move(content);
        ++m_entriesWritten;
    }
    // Clearing the kind makes later frames at the next address start nothing until a new header
    // comes.
    m_writeKind = -1;
    const Bytes ack{static_cast<std::uint8_t>((entry >> 7) & 0x7F), static_cast<std::uint8_t>(entry & 0x7F),
                    m_settings.entryAck};
    // The acknowledgement goes to 21 kk 00 00 and holds the entry number's two bytes and entryAck.
    SendDataSet(0x21000000 | kind << 16, ack);
}

void SimulatedConsole::SendEntry(int kind, int entry)
{
    // An entry that was never set is sent as empty: a header with 7F 7F 7F 7F and no data.
    const SimEntry content = GetEntry(kind, entry);
    const Bytes packed = content.empty ? Bytes{} : Pack(content.data);
    const Bytes header = Header(entry, 0, static_cast<std::uint32_t>(packed.size()), content.empty,
                                content.locked ? 1 : 0);
    for (const Bytes& frame : LibraryFrames(DeviceByte(), kConsoleModel, 0x20000000 | kind << 16, header, packed)) {
        Emit(frame);
    }
}

void SimulatedConsole::SendUnitList(int kind)
{
    // The KP-9 units of port B, then the further units of the kind's port and model.
    const int port = (kind >> 6) & 1;
    const int model = kind & 0x3F;
    std::vector<std::uint8_t> numbers;
    if (port == 1 && model == 5) numbers = m_settings.unitsB;
    for (const SimUnit& unit : m_settings.units) {
        if (unit.port == port && unit.model == model) numbers.push_back(unit.number);
    }
    Bytes records;
    int count = 0;
    for (const std::uint8_t number : numbers) {
        // serial, id, position (16-bit each after the 32-bit serial), model, padding
        const auto position = static_cast<std::uint8_t>(count);
        const Bytes record{0x00, 0x01, static_cast<std::uint8_t>(model == 5 ? 0x02 : 0x10 + model), number, 0x00, number, 0x00, position,
                           static_cast<std::uint8_t>(model), 0, 0, 0};
        records.insert(records.end(), record.begin(), record.end());
        ++count;
    }
    const Bytes packed = Pack(records);
    // The count where an entry's number stands; no format and no flags.
    const Bytes header = Header(count, 0, static_cast<std::uint32_t>(packed.size()), false, 0);
    for (const Bytes& frame : LibraryFrames(DeviceByte(), kConsoleModel, 0x30000000 | kind << 16, header, packed)) {
        Emit(frame);
    }
}

void SimulatedConsole::OnUnitGet1(std::uint8_t unit, std::int32_t packed, std::int32_t entry)
{
    // A unit's library requests name the type in address byte 1, bytes 2-3
    // are 0, and the size field carries the entry.
    if ((packed & 0xFFFF) != 0 || ((packed >> 16) & 0x70) != 0x10) return;
    Bytes content;
    int second = 0;
    switch ((packed >> 16) & 0x0F) {
    case kUnitTypeMemoryName:
        content = UnitMemoryName(unit, entry);
        break;
    case kUnitTypeImage:
        // Byte i of the image is i + unit.
        content.resize(kUnitImage);
        // For unit 3 the image starts 03 04, so second, the header's format field, is 0x0304.
        // Packed, the 2042 bytes become 2334, and with the header that is 19 frames.
        for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i + unit);
        second = content[0] << 8 | content[1];
        break;
    default:
        return;
    }
    const Bytes data = Pack(content);
    const Bytes header = Header(entry, second, static_cast<std::uint32_t>(data.size()), false, 0);
    // The reply uses the request's own address, with the unit number as its device byte.
    for (const Bytes& frame : LibraryFrames(unit, kUnitModel, packed, header, data)) Emit(frame);
}

void SimulatedConsole::OnUnitPut1(std::uint8_t unit, std::int32_t packed, std::span<const std::uint8_t> data)
{
    // A memory name written to a unit: one frame at offset 0, the header's
    // entry, then the packed 16 characters. The unit keeps the name and
    // acknowledges the entry at the reply address (type byte 0x20 | 3).
    if (((packed >> 16) & 0x7F) == (0x10 | kUnitTypeImage)) {
        OnUnitImageFrame(unit, packed, data);
        return;
    }
    // Only a frame at offset 0 counts as a memory name. Its entry comes from the header's first
    // two bytes.
    const bool memoryName = ((packed >> 16) & 0x7F) == (0x10 | kUnitTypeMemoryName) && (packed & 0xFFFF) == 0;
    if (!memoryName || data.size() < static_cast<std::size_t>(kHeader)) return;
    const int entry = data[0] << 7 | data[1];
    const Bytes name = Unpack(Bytes(data.begin() + kHeader, data.end()));
    // A name shorter than 16 unpacked bytes is not kept, but it is still acknowledged.
    if (name.size() >= kMemoryNameLength) {
        std::lock_guard lock(m_mutex);
        m_memoryNames[{unit, entry}] = Bytes(name.begin(), name.begin() + kMemoryNameLength);
    }
    if (m_settings.unansweredNames) return;
    // The reply address keeps the request's port and offset bytes and changes only byte 1, to
    // 0x23.
    const std::int32_t reply = (packed & ~0x007F0000) | (0x20 | kUnitTypeMemoryName) << 16;
    Emit(Frame(unit, kUnitModel, reply, std::array<std::uint8_t, 3>{data[0], data[1], m_settings.entryAck}));
}

// A whole image in frames: the first at offset 0 with the header (its
// packed size in nibbles 8-15), the others following on. The unit keeps the
// image and acknowledges it at the reply address (type byte 0x20 | 4).
void SimulatedConsole::OnUnitImageFrame(std::uint8_t unit, std::int32_t packed, std::span<const std::uint8_t> data)
{
    const int port = (packed >> 24) & 0x7F;
    // Half-written images are kept apart by the port in address byte 0 and the unit number.
    SimImageWrite& write = m_imageWrites[{port, unit}];
    // A frame at offset 0 with a whole header always starts the image again. Any later frame must
    // land exactly at next.
    if ((packed & 0xFFFF) == 0 && data.size() >= static_cast<std::size_t>(kHeader)) {
        write.header.assign(data.begin(), data.begin() + kHeader);
        write.packed.assign(data.begin() + kHeader, data.end());
    } else if (write.next >= 0 && Linear(packed) == write.next) {
        write.packed.insert(write.packed.end(), data.begin(), data.end());
    } else {
        return;
    }
    write.next = Linear(packed) + static_cast<std::int32_t>(data.size());
    if (write.packed.size() < Nibbles(write.header.data() + 8, 8)) return;
    // The header is copied because erasing the map entry below ends the life of write.
    const Bytes header = write.header;
    {
        std::lock_guard lock(m_mutex);
        m_unitImages.push_back({port, unit, Unpack(write.packed)});
    }
    m_imageWrites.erase({port, unit});
    if (m_settings.unansweredImageUnit == unit) return;
    // The acknowledgement keeps only the port byte, with type byte 0x24 and offset 0, and holds
    // the entry bytes from the image's header.
    const std::int32_t reply = (packed & 0x7F000000) | (0x20 | kUnitTypeImage) << 16;
    Emit(Frame(unit, kUnitModel, reply, std::array<std::uint8_t, 3>{header[0], header[1], m_settings.entryAck}));
}

std::vector<SimulatedConsole::SimUnitImage> SimulatedConsole::UnitImagesReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_unitImages;
}

void SimulatedConsole::SetUnitMemoryName(std::uint8_t unit, int entry, std::string_view name)
{
    // The name is cut to 16 characters or padded with blanks.
    Bytes padded(kMemoryNameLength, ' ');
    std::copy_n(name.begin(), std::min(name.size(), padded.size()), padded.begin());
    std::lock_guard lock(m_mutex);
    m_memoryNames[{unit, entry}] = std::move(padded);
}

Bytes SimulatedConsole::UnitMemoryName(std::uint8_t unit, int entry) const
{
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_memoryNames.find({unit, entry});
        if (it != m_memoryNames.end()) return it->second;
    }
    // Entry 7 reads "MEMORY 07", padded to 16 characters.
    std::string name = "MEMORY " + std::to_string(entry / 10) + std::to_string(entry % 10);
    name.resize(kMemoryNameLength, ' ');
    return Bytes(name.begin(), name.end());
}

// Each group of up to 7 bytes becomes their low 7 bits followed by one byte of their top bits,
// with the first byte's bit at bit 6. So 81 02 packs to 01 02 40, and n trailing bytes become n+1.
Bytes SimulatedConsole::Pack(const Bytes& data)
{
    Bytes out;
    for (std::size_t at = 0; at < data.size(); at += 7) {
        std::uint8_t high = 0;
        std::size_t i = 0;
        for (; i < 7 && at + i < data.size(); ++i) {
            out.push_back(data[at + i] & 0x7F);
            high = static_cast<std::uint8_t>(high | ((data[at + i] >> 7) << (6 - i)));
        }
        out.push_back(high);
    }
    return out;
}

Bytes SimulatedConsole::Unpack(const Bytes& packed)
{
    Bytes out;
    // The last byte of each group of up to 8 holds the top bits. A lone trailing byte yields
    // nothing, so 01 02 40 unpacks to 81 02.
    for (std::size_t at = 0; at + 1 < packed.size(); at += 8) {
        const std::size_t n = std::min<std::size_t>(8, packed.size() - at) - 1;
        const std::uint8_t high = packed[at + n];
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(static_cast<std::uint8_t>(packed[at + i] | (((high >> (6 - i)) & 1) << 7)));
        }
    }
    return out;
}

std::vector<Bytes> SimulatedConsole::LibraryFrames(std::uint8_t device, std::uint8_t model, std::int32_t packed,
                                                   const Bytes& header, const Bytes& data) const
{
    Bytes payload = header;
    payload.insert(payload.end(), data.begin(), data.end());
    std::vector<Bytes> frames;
    std::int32_t linear = Linear(packed);
    std::size_t at = 0;
    // The loop always makes at least one frame, and each frame's address moves on linearly by its
    // length. A payload of 2350 bytes makes 18 frames of 128 and one of 46.
    do {
        const std::size_t n = std::min<std::size_t>(kFramePayload, payload.size() - at);
        frames.push_back(Frame(device, model, Packed(linear), {payload.data() + at, n}));
        at += n;
        linear += static_cast<std::int32_t>(n);
    } while (at < payload.size());
    return frames;
}

void SimulatedConsole::SetEntry(int kind, int entry, SimEntry content)
{
    std::lock_guard lock(m_mutex);
    m_entries[{kind, entry}] = std::move(content);
}

SimEntry SimulatedConsole::GetEntry(int kind, int entry) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find({kind, entry});
    return it == m_entries.end() ? SimEntry{} : it->second;
}

std::size_t SimulatedConsole::EntriesWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_entriesWritten;
}

// Seeded bytes are cut to 7 bits, as received data always is.
void SimulatedConsole::Seed(std::int32_t packedAddress, std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    std::int32_t linear = Linear(packedAddress);
    for (const std::uint8_t b : bytes) m_memory[linear++] = static_cast<std::uint8_t>(b & 0x7F);
}

Bytes SimulatedConsole::Read(std::int32_t packedAddress, std::int32_t count) const
{
    std::lock_guard lock(m_mutex);
    Bytes bytes;
    const std::int32_t linear = Linear(packedAddress);
    // Addresses never written read as 0. A count of zero or below gives no bytes.
    for (std::int32_t i = 0; i < count; ++i) {
        const auto it = m_memory.find(linear + i);
        bytes.push_back(it == m_memory.end() ? 0 : it->second);
    }
    return bytes;
}

std::vector<Bytes> SimulatedConsole::TakeReceived()
{
    std::lock_guard lock(m_mutex);
    std::vector<Bytes> taken;
    // The swap hands over the records and leaves an empty list, under one lock.
    taken.swap(m_received);
    return taken;
}

std::size_t SimulatedConsole::ReceivedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_received.size();
}

std::uint8_t SimulatedConsole::DeviceByte() const
{
    // otherDevice takes the place of settings.device in everything the console sends on its own,
    // but not in the identity reply.
    return m_settings.otherDevice >= 0 ? static_cast<std::uint8_t>(m_settings.otherDevice & 0x7F) : m_settings.device;
}

Bytes SimulatedConsole::Frame(std::uint8_t device, std::uint8_t model, std::int32_t packed,
                              std::span<const std::uint8_t> data) const
{
    Bytes m{kStart, kMaker, device, 0x00, 0x00, model, kPut};
    for (int shift = 24; shift >= 0; shift -= 8) m.push_back(static_cast<std::uint8_t>((packed >> shift) & 0x7F));
    for (const std::uint8_t b : data) m.push_back(static_cast<std::uint8_t>(b & 0x7F));
    // The checksum covers the four address bytes and the data only.
    m.push_back(Checksum({m.data() + 7, m.size() - 7}));
    m.push_back(kEnd);
    return m;
}

void SimulatedConsole::Emit(const Bytes& message)
{
    // The noise is 1 to 16 bytes from m_random, so the same seed gives the same noise.
    if (m_settings.garbage) {
        Bytes noise(1 + m_random() % 16);
        for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(m_random());
        noise.push_back(kEnd);  // ends any message the noise began
        m_output(noise);
    }
    m_output(message);
}

void SimulatedConsole::SendDataSet(std::int32_t packedAddress, std::span<const std::uint8_t> data)
{
    Emit(Frame(DeviceByte(), kConsoleModel, packedAddress, data));
}

void SimulatedConsole::SendValue(std::int32_t packedAddress, std::int32_t number, int bytes)
{
    Bytes data;
    // The number goes out most significant group first, with 7 bits per byte. Scene 300 in two
    // bytes is 02 2C, and a bytes count of zero or less sends an empty data set.
    for (int i = bytes - 1; i >= 0; --i) data.push_back(static_cast<std::uint8_t>((number >> (7 * i)) & 0x7F));
    SendDataSet(packedAddress, data);
}

void SimulatedConsole::SendSceneNumber(std::int32_t scene) { SendValue(0x22000008, scene, 2); }

// An alarm code keeps only its low 7 bits.
void SimulatedConsole::SendAlarm(std::int32_t code) { SendValue(0x0F7F7F00, code, 1); }

void SimulatedConsole::AddUnit(const SimUnit& unit)
{
    // The unit's kind is port << 6 | model, so port 1, model 5 sends kind 0x45's list.
    // settings.units is changed without the lock.
    m_settings.units.push_back(unit);
    SendUnitList(unit.port << 6 | unit.model);
}

void SimulatedConsole::SendMeters(std::span<const std::pair<std::int32_t, std::int32_t>> meters)
{
    Bytes data;
    for (const auto& [slot, level] : meters) {
        // Three bytes per pair. Slot 0x25 with level 0x1FF gives 02 2B 7F: the slot's high bits,
        // then its low 4 bits over the level's bits 7-9, then the level's low 7 bits.
        data.push_back(static_cast<std::uint8_t>((slot >> 4) & 0x7F));
        data.push_back(static_cast<std::uint8_t>((slot & 0xF) << 3 | ((level >> 7) & 7)));
        data.push_back(static_cast<std::uint8_t>(level & 0x7F));
    }
    SendDataSet(0x10100100, data);
}

// Goes straight to the output, so no garbage noise is put first.
void SimulatedConsole::SendRaw(std::span<const std::uint8_t> bytes) { m_output(bytes); }

void SimulatedConsole::SendUnitDataSet(std::uint8_t unit, std::int32_t packedAddress,
                                       std::span<const std::uint8_t> data)
{
    // Sent through Emit with the unit number as the device byte, so garbage noise may come first.
    Emit(Frame(unit, kUnitModel, packedAddress, data));
}

} // namespace consolesim
