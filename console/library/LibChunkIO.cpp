/*
 * Reads and writes library data as typed chunks on a CDataStreamRW: byte records, arrays with a
 * count and size header, and blank-padded names. Each reader opens the chunk through OpenChecked,
 * which rejects versions above the accepted one. Readers then copy stored items through ReadItem,
 * which truncates or skips so that stored and own sizes may differ. Each writer declares the
 * chunk's body size with BeginWriteOf before writing it, then closes the chunk through Finish.
 */
#include "console/library/LibChunkIO.h"

#include <algorithm>
#include <vector>

namespace lib {

namespace {

// Opens a chunk for reading and checks its version: 1 open, else the reader's answer.
int OpenChecked(CLibDataStreamChunk& chunk, std::uint8_t highestVersion)
{
    // A chunk that cannot be opened reports missing, and nothing has been read.
    if (!chunk.OpenRead()) {
        return kChunkMissing;
    }
    if (chunk.GetVersion() > highestVersion) {
        // Closed here because the caller returns without touching the chunk.
        chunk.Close();
        return kChunkUnknownVersion;
    }
    return kChunkRead;
}

// Reads a stored item of stored bytes into own bytes: the first min(stored,
// own) bytes, the excess passed over.
bool ReadItem(CLibDataStreamChunk& chunk, std::uint8_t* own, std::size_t ownSize, std::size_t stored)
{
    // For example, 8 own bytes and 12 stored bytes reads 8 and skips 4. 12 own bytes and 8 stored
    // bytes reads 8 and leaves own bytes 8-11 unchanged.
    const auto take = static_cast<std::int32_t>(std::min(ownSize, stored));
    if (take > 0 && chunk.ReadExact(own, take) != take) {
        return false;
    }
    const auto excess = static_cast<std::int32_t>(stored - static_cast<std::size_t>(take));
    return excess == 0 || chunk.Skip(excess);
}

// Closes a written chunk; true when it and its parent kept no error.
bool Finish(CLibDataStreamChunk& chunk, CDataStreamRW& parent)
{
    // Closing first lets the stream state cover the whole chunk before both states are checked.
    chunk.Close();
    return chunk.IsSuccess() && parent.IsSuccess();
}

} // namespace

bool WriteChunkRecord(CDataStreamRW& parent, std::span<const std::uint8_t> record, std::uint8_t id,
                      std::uint8_t version)
{
    CLibDataStreamChunk chunk(parent, id, version);
    // The size is declared before any byte is written, and it must equal what is written
    // afterwards.
    if (!chunk.BeginWriteOf(static_cast<std::uint32_t>(record.size()))) {
        return false;
    }
    const auto n = static_cast<std::int32_t>(record.size());
    // The chunk is closed even after a short write, and either failure gives false.
    const bool written = n == 0 || chunk.WriteExact(record.data(), n) == n;
    return Finish(chunk, parent) && written;
}

int ReadChunkRecord(CDataStreamRW& parent, std::span<std::uint8_t> record, std::uint8_t id,
                    std::uint8_t highestVersion)
{
    CLibDataStreamChunk chunk(parent, id);
    const int open = OpenChecked(chunk, highestVersion);
    if (open != kChunkRead) {
        return open;
    }
    if (!ReadItem(chunk, record.data(), record.size(), chunk.GetSize())) {
        return kChunkMissing;
    }
    chunk.Close();
    return kChunkRead;
}

bool WriteArrayHeader(CDataStreamRW& stream, std::uint16_t count, std::uint16_t elementSize)
{
    return stream.WriteU16BE(count) && stream.WriteU16BE(elementSize) && stream.IsSuccess();
}

bool ReadArrayHeader(CDataStream& stream, std::uint16_t& count, std::uint16_t& elementSize)
{
    return stream.ReadU16BE(count) && stream.ReadU16BE(elementSize) && stream.IsSuccess();
}

// Only whole elements are written, so trailing bytes are dropped. For example, 10 bytes with
// elementSize 4 gives count 2 and n 8. An elementSize of 0 writes an empty array.
bool WriteChunkArray(CDataStreamRW& parent, std::span<const std::uint8_t> elements, std::size_t elementSize,
                     std::uint8_t id, std::uint8_t version)
{
    const std::size_t count = elementSize > 0 ? elements.size() / elementSize : 0;
    if (count > 0xFFFF || elementSize > 0xFFFF) {
        return false;
    }
    const auto n = static_cast<std::int32_t>(count * elementSize);
    CLibDataStreamChunk chunk(parent, id, version);
    // The 4 extra bytes are the two 16-bit header fields.
    if (!chunk.BeginWriteOf(static_cast<std::uint32_t>(4 + n))) {
        return false;
    }
    const bool written = WriteArrayHeader(chunk, static_cast<std::uint16_t>(count),
                                          static_cast<std::uint16_t>(elementSize)) &&
                         (n == 0 || chunk.WriteExact(elements.data(), n) == n);
    return Finish(chunk, parent) && written;
}

int ReadChunkArray(CDataStreamRW& parent, std::span<std::uint8_t> elements, std::size_t elementSize,
                   std::uint8_t id, std::uint8_t highestVersion)
{
    CLibDataStreamChunk chunk(parent, id);
    const int open = OpenChecked(chunk, highestVersion);
    if (open != kChunkRead) {
        return open;
    }
    std::uint16_t count = 0;
    std::uint16_t storedSize = 0;
    if (elementSize == 0 || !ReadArrayHeader(chunk, count, storedSize)) {
        return kChunkMissing;
    }
    // Reads at most as many elements as there are own slots. For example, 5 stored elements with 3
    // slots reads 3.
    const std::size_t n = std::min<std::size_t>(count, elements.size() / elementSize);
    if (storedSize == elementSize) {
        // Elements stored as this build keeps them lie back to back: one read
        // takes them all, stopping where an element-wise read would stop.
        const auto all = static_cast<std::int32_t>(n * elementSize);
        if (all > 0 && chunk.ReadExact(elements.data(), all) != all) {
            return kChunkMissing;
        }
        chunk.Close();
        return kChunkRead;
    }
    // Sizes differ, so each element goes through ReadItem to truncate or skip it.
    for (std::size_t i = 0; i < n; ++i) {
        if (!ReadItem(chunk, elements.data() + i * elementSize, elementSize, storedSize)) {
            return kChunkMissing;
        }
    }
    chunk.Close();
    return kChunkRead;
}

bool WriteNameChunk(CDataStreamRW& parent, const char* text, std::size_t n, std::uint8_t id, std::uint8_t version)
{
    // Starts as all blanks, so a short or null text ends up padded with spaces to n.
    std::vector<std::uint8_t> body(n, ' ');
    for (std::size_t i = 0; text != nullptr && i < n && text[i] != '\0'; ++i) {
        body[i] = static_cast<std::uint8_t>(text[i]);
    }
    return WriteChunkRecord(parent, std::span<const std::uint8_t>(body), id, version);
}

int ReadNameChunk(CDataStreamRW& parent, std::span<char> buffer, std::uint8_t id, std::uint8_t highestVersion)
{
    CLibDataStreamChunk chunk(parent, id);
    const int open = OpenChecked(chunk, highestVersion);
    if (open != kChunkRead) {
        return open;
    }
    const std::size_t stored = chunk.GetSize();
    if (!ReadItem(chunk, reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size(), stored)) {
        return kChunkMissing;
    }
    // Stored bytes beyond the buffer were skipped. A shorter stored name is padded, so 8 stored
    // bytes in a 12-byte buffer leave bytes 8-11 as spaces.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(std::min(stored, buffer.size())), buffer.end(), ' ');
    chunk.Close();
    return kChunkRead;
}

} // namespace lib
