#pragma once

// Library messages: a series of PUT1 (or GET1) frames at consecutive
// addresses, the first opening with a 16-byte information header, the data
// packed 8-to-7. This file holds the packing, the headers and the cutting
// into frames; the receiving side's reassembly is CLibMsgParserBase.

#include <cstdint>
#include <span>
#include <vector>

namespace libmsg {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kHeaderSize = 16;
inline constexpr int kGroupBytes = 7;
inline constexpr int kPackedGroup = 8;
// Below this a first frame cannot hold the header and one packed group.
inline constexpr int kMinFrameSize = kHeaderSize + kPackedGroup;
inline constexpr int kMaxFrameSize = 128;

// Areas (address byte 0) of console library messages.
inline constexpr int kAreaEntry = 0x20;
inline constexpr int kAreaEntryAck = 0x21;
inline constexpr int kAreaEdit = 0x23;
inline constexpr int kAreaControl = 0x28;
inline constexpr int kAreaUnitList = 0x30;

// Kinds that are not libraries.
inline constexpr int kKindCurrentScene = 64;
inline constexpr int kKindFxRack = 66;
inline constexpr int kKindGeqRack = 68;
inline constexpr int kCurrentSceneSize = 14960;
inline constexpr int kFxRackSize = 284;
inline constexpr int kGeqRackSize = 278;
inline constexpr int kUnitListRecord = 12;
inline constexpr int kUnitListMaxUnits = 128;

// KP-9 library message types and their sizes (type 1 has no content of its own).
[[nodiscard]] int UnitLibTypeSize(int type) noexcept;
// The user libraries (even kinds 0-28) and the preset libraries the console sends.
[[nodiscard]] bool IsLibraryKind(int kind) noexcept;
// What a received message of a console kind may hold at most (0: no such
// kind): the fixed size of the current mix and the racks; for a library, the
// longest stored form the library store keeps (lib::kMaxStoredForm). A
// console may store entries longer than this program writes (an output patch
// of more ports than this console has, a longer chunk), whose readers take
// the part they know; so an entry is not held to the largest this program
// writes, but to what can be kept: a longer one is refused here, as a whole,
// rather than taken and then lost in the store. The bound also keeps a
// damaged or hostile header from making the input thread allocate more. The
// wire sets none lower: the length field has 32 bits, and a message's
// addresses run on through the kind byte, which leaves even the last library
// kind (60) room for (128 - 60) x 16,384 payload bytes.
[[nodiscard]] int MaxEntrySize(int kind);

[[nodiscard]] constexpr std::int64_t PackedLength(std::int64_t length) noexcept
{
    return (length / kGroupBytes) * kPackedGroup + (length % kGroupBytes ? length % kGroupBytes + 1 : 0);
}
[[nodiscard]] constexpr std::int64_t UnpackedLength(std::int64_t packed) noexcept
{
    return (packed / kPackedGroup) * kGroupBytes + (packed % kPackedGroup < 2 ? 0 : packed % kPackedGroup - 1);
}

// Groups of seven bytes with bit 7 cleared, each followed by its high-bit
// byte (bit 6 - i holds bit 7 of byte i); a last short group likewise.
[[nodiscard]] Bytes Pack8to7(std::span<const std::uint8_t> data);
// The reverse; a trailing lone byte (no data before its high-bit byte) is dropped.
[[nodiscard]] Bytes Unpack7to8(std::span<const std::uint8_t> packed);

// Information headers.
[[nodiscard]] Bytes EntryHeader(int entry, std::uint16_t format, bool locked, std::uint32_t packedLength);
[[nodiscard]] Bytes EmptyEntryHeader(int entry);
[[nodiscard]] Bytes EditHeader(int entry, int editType, std::uint32_t packedLength);
[[nodiscard]] Bytes UnitListHeader(int count, std::uint32_t packedLength);

// The bytes common to every frame of one message.
struct SFrameSpec {
    std::uint8_t device = 0x10;
    std::uint8_t model = 0x24;
    std::uint8_t command = 0x12;
    std::int32_t startPacked = 0;  // the message's start address (packed)
    int frameSize = kMaxFrameSize; // payload bytes per frame at most
};

// Whole frames (F0 ... F7): header and packed data cut into frames of at
// most the frame size (never below kMinFrameSize), each frame taking only
// whole packed groups, addressed by the payload bytes before it.
[[nodiscard]] std::vector<Bytes> BuildFrames(const SFrameSpec& frameDesc, std::span<const std::uint8_t> header,
                                             std::span<const std::uint8_t> packed);

// The frame size of the system settings: parameter 0x1700004F holds it minus one.
[[nodiscard]] int FrameSizeOfSetting(std::int32_t sizeMinusOne) noexcept;

} // namespace libmsg
