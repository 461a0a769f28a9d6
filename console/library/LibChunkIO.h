#pragma once

// Typed chunk readers and writers that every entry kind's layout is built
// from: a record copied byte for byte, an array of raw elements (4-byte
// header: big-endian count and element size, then the elements), and the
// name chunk (id 0xFF, exactly N characters, blank-padded, no NUL).
//
// Readers answer 1 read, 0 chunk not found or read error, -1 stored version
// above the highest accepted one (nothing is read then). A stored record or
// element shorter than the own one fills only its first bytes; a longer one
// is cut and its excess passed over, so the next one is read in place.

#include "console/library/CLibDataStream.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace lib {

inline constexpr std::uint8_t kNameChunkId = 0xFF;
inline constexpr std::size_t kNameLength = 12;
inline constexpr std::size_t kSceneNameLength = 16;
inline constexpr int kChunkMissing = 0;
inline constexpr int kChunkRead = 1;
inline constexpr int kChunkUnknownVersion = -1;

[[nodiscard]] bool WriteChunkRecord(CDataStreamRW& parent, std::span<const std::uint8_t> record, std::uint8_t id,
                                    std::uint8_t version = 0);
[[nodiscard]] int ReadChunkRecord(CDataStreamRW& parent, std::span<std::uint8_t> record, std::uint8_t id,
                                  std::uint8_t highestVersion = 0);

// elements holds count elements of elementSize bytes.
[[nodiscard]] bool WriteChunkArray(CDataStreamRW& parent, std::span<const std::uint8_t> elements,
                                   std::size_t elementSize, std::uint8_t id, std::uint8_t version = 0);
// elements holds the own slots of elementSize bytes; stored elements beyond
// them are skipped, slots beyond the stored count are left as they were.
[[nodiscard]] int ReadChunkArray(CDataStreamRW& parent, std::span<std::uint8_t> elements, std::size_t elementSize,
                                 std::uint8_t id, std::uint8_t highestVersion = 0);

// The stream's error state after the 4 bytes.
[[nodiscard]] bool WriteArrayHeader(CDataStreamRW& stream, std::uint16_t count, std::uint16_t elementSize);
[[nodiscard]] bool ReadArrayHeader(CDataStream& stream, std::uint16_t& count, std::uint16_t& elementSize);

// text up to its NUL (or n characters), then spaces up to n.
[[nodiscard]] bool WriteNameChunk(CDataStreamRW& parent, const char* text, std::size_t n,
                                  std::uint8_t id = kNameChunkId, std::uint8_t version = 0);
// On 1 the buffer holds exactly n characters (no terminator added).
[[nodiscard]] int ReadNameChunk(CDataStreamRW& parent, std::span<char> buffer, std::uint8_t id = kNameChunkId,
                                std::uint8_t highestVersion = 0);

// The family's typed members: one record type each.
template <class T>
[[nodiscard]] bool WriteChunkRecord(CDataStreamRW& parent, const T& record, std::uint8_t id, std::uint8_t version = 0)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return WriteChunkRecord(parent, std::span(reinterpret_cast<const std::uint8_t*>(&record), sizeof(T)), id, version);
}

template <class T>
[[nodiscard]] int ReadChunkRecord(CDataStreamRW& parent, T& record, std::uint8_t id, std::uint8_t highestVersion = 0)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return ReadChunkRecord(parent, std::span(reinterpret_cast<std::uint8_t*>(&record), sizeof(T)), id, highestVersion);
}

template <class T>
[[nodiscard]] bool WriteChunkArray(CDataStreamRW& parent, std::span<const T> elements, std::uint8_t id,
                                   std::uint8_t version = 0)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return WriteChunkArray(parent, std::span(reinterpret_cast<const std::uint8_t*>(elements.data()), elements.size_bytes()),
                           sizeof(T), id, version);
}

template <class T>
[[nodiscard]] int ReadChunkArray(CDataStreamRW& parent, std::span<T> elements, std::uint8_t id,
                                 std::uint8_t highestVersion = 0)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return ReadChunkArray(parent, std::span(reinterpret_cast<std::uint8_t*>(elements.data()), elements.size_bytes()),
                          sizeof(T), id, highestVersion);
}

} // namespace lib
