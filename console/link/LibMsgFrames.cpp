/*
 * Builds the byte streams of library messages. Pack8to7 and Unpack7to8 convert data to and from
 * seven-bit groups, and the header functions each build a 16-byte information header. BuildFrames
 * cuts header plus packed data into addressed, checksummed system-exclusive frames. MaxEntrySize
 * and IsLibraryKind bound and classify received kinds.
 */
#include "console/link/LibMsgFrames.h"

#include "console/library/CLibDataMemory.h"
#include "console/link/SysExWire.h"

#include <algorithm>

namespace libmsg {

namespace {

// Writes the low 4 × count bits of value as count bytes of one nibble each, most significant
// first. Value 0x1A with count 4 gives 00 00 01 0A.
void PutNibbles(Bytes& out, std::uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>((value >> (4 * i)) & 0xF));
}

// Headers are short: room for the longest at once, so appending never
// reallocates (and the optimiser sees no out-of-bounds copy).
Bytes NewHeader()
{
    Bytes h;
    h.reserve(32);
    return h;
}

// Two seven-bit bytes, high first, so entries up to 16383 fit. Entry 200 gives 01 48.
void PutEntry(Bytes& out, int entry)
{
    out.push_back(static_cast<std::uint8_t>((entry >> 7) & 0x7F));
    out.push_back(static_cast<std::uint8_t>(entry & 0x7F));
}

} // namespace

int UnitLibTypeSize(int type) noexcept
{
    switch (type) {
    case 0: return 2010;
    case 2: return 32;
    case 3: return 16;
    case 4: return 2042;
    case 5: return 2010;
    default: return 0;
    }
}

bool IsLibraryKind(int kind) noexcept
{
    const bool userLibrary = kind >= 0 && kind <= 28 && kind % 2 == 0;
    const bool preset = (kind >= 34 && kind <= 48 && kind % 2 == 0) || kind == 52 || kind == 54 || kind == 58 ||
                        kind == 60;
    return userLibrary || preset;
}

// The longest entry's message fits the addresses left to the last library kind.
static_assert(kHeaderSize + PackedLength(lib::kMaxStoredForm) <= (128 - 60) * 0x4000);

int MaxEntrySize(int kind)
{
    switch (kind) {
    case kKindCurrentScene: return kCurrentSceneSize;
    case kKindFxRack: return kFxRackSize;
    case kKindGeqRack: return kGeqRackSize;
    default: break;
    }
    return IsLibraryKind(kind) ? static_cast<int>(lib::kMaxStoredForm) : 0;
}

Bytes Pack8to7(std::span<const std::uint8_t> data)
{
    Bytes out;
    out.reserve(static_cast<std::size_t>(PackedLength(static_cast<std::int64_t>(data.size()))));
    // Seven input bytes become eight. A last group of n bytes gives n + 1, so 10 bytes pack to 8 +
    // 4 = 12, as PackedLength computes.
    for (std::size_t at = 0; at < data.size(); at += kGroupBytes) {
        const std::size_t n = std::min<std::size_t>(kGroupBytes, data.size() - at);
        std::uint8_t high = 0;
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(static_cast<std::uint8_t>(data[at + i] & 0x7F));
            if (data[at + i] & 0x80) high = static_cast<std::uint8_t>(high | 1u << (6 - i));
        }
        out.push_back(high);
    }
    return out;
}

Bytes Unpack7to8(std::span<const std::uint8_t> packed)
{
    Bytes out;
    out.reserve(static_cast<std::size_t>(UnpackedLength(static_cast<std::int64_t>(packed.size()))));
    for (std::size_t at = 0; at < packed.size(); at += kPackedGroup) {
        const std::size_t n = std::min<std::size_t>(kPackedGroup, packed.size() - at);
        // A group of n bytes yields n - 1 data bytes, so a lone trailing byte yields none and ends
        // the loop.
        if (n < 2) break;
        const std::uint8_t high = packed[at + n - 1];
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const bool top = (high >> (6 - i)) & 1;
            out.push_back(static_cast<std::uint8_t>((packed[at + i] & 0x7F) | (top ? 0x80 : 0)));
        }
    }
    return out;
}

// 2 entry bytes + 4 format nibbles + lock + 0 + 8 length nibbles = 16 bytes, kHeaderSize.
Bytes EntryHeader(int entry, std::uint16_t format, bool locked, std::uint32_t packedLength)
{
    Bytes h = NewHeader();
    PutEntry(h, entry);
    PutNibbles(h, format, 4);
    h.push_back(locked ? 1 : 0);
    h.push_back(0);
    PutNibbles(h, packedLength, 8);
    return h;
}

// The format field holds four 0x7F bytes, a value PutNibbles can never produce because its bytes
// stay below 16. Total 2 + 4 + 10 = 16 bytes.
Bytes EmptyEntryHeader(int entry)
{
    Bytes h = NewHeader();
    PutEntry(h, entry);
    h.insert(h.end(), 4, 0x7F);
    h.insert(h.end(), 10, 0);
    return h;
}

// 2 + 1 + 5 + 8 = 16 bytes. editType is cut to seven bits.
Bytes EditHeader(int entry, int editType, std::uint32_t packedLength)
{
    Bytes h = NewHeader();
    PutEntry(h, entry);
    h.push_back(static_cast<std::uint8_t>(editType & 0x7F));
    h.insert(h.end(), 5, 0);
    PutNibbles(h, packedLength, 8);
    return h;
}

// 2 + 6 + 8 = 16 bytes, with the unit count in the entry position.
Bytes UnitListHeader(int count, std::uint32_t packedLength)
{
    Bytes h = NewHeader();
    PutEntry(h, count);
    h.insert(h.end(), 6, 0);
    PutNibbles(h, packedLength, 8);
    return h;
}

std::vector<Bytes> BuildFrames(const SFrameSpec& frameDesc, std::span<const std::uint8_t> header,
                               std::span<const std::uint8_t> packed)
{
    // Clamping to 24..128 lets the first frame always hold the header and one packed group.
    const std::size_t frameSize = static_cast<std::size_t>(std::clamp(frameDesc.frameSize, kMinFrameSize, kMaxFrameSize));
    std::vector<Bytes> frames;
    std::int32_t linear = sysex::UnpackSysExAddress(frameDesc.startPacked);
    std::size_t at = 0;
    bool first = true;
    // first forces one frame even when packed is empty, so a header-only message is still sent.
    while (first || at < packed.size()) {
        Bytes payload;
        if (first) payload.assign(header.begin(), header.end());
        // Only whole packed groups: the room rounded down to eight bytes.
        const std::size_t room = (frameSize - payload.size()) / kPackedGroup * kPackedGroup;
        const std::size_t n = std::min(room, packed.size() - at);
        payload.insert(payload.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                       packed.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        first = false;

        // Seven fixed bytes, then four address bytes. The checksum therefore starts at index 7 and
        // covers address and payload.
        Bytes frame{0xF0, sysex::kManufacturer, static_cast<std::uint8_t>(frameDesc.device & 0x7F), 0x00, 0x00,
                    frameDesc.model, frameDesc.command};
        const std::int32_t address = sysex::PackSysExAddress(linear);
        for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<std::uint8_t>((address >> shift) & 0x7F));
        frame.insert(frame.end(), payload.begin(), payload.end());
        frame.push_back(sysex::SysExChecksum({frame.data() + 7, frame.size() - 7}));
        frame.push_back(0xF7);
        frames.push_back(std::move(frame));
        // The address advances by the whole payload, header included, so each frame starts right
        // after the bytes of the one before.
        linear += static_cast<std::int32_t>(payload.size());
    }
    return frames;
}

int FrameSizeOfSetting(std::int32_t sizeMinusOne) noexcept
{
    // The setting stores the size minus one, so 127 gives 128. Stored values out of range clamp
    // the same way BuildFrames does.
    return std::clamp(sizeMinusOne + 1, kMinFrameSize, kMaxFrameSize);
}

} // namespace libmsg
