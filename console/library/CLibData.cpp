/*
 * Moves library entries between the index and in-memory records, and builds entry names. Reading
 * opens a stream on entry n. ReadBody puts a working copy into stored order, lets the kind's
 * ReadChunks fill it, turns it back, and copies it out only on success. Writing goes from Encode
 * (the scene-info rule) to EncodeBody, which opens a write stream and calls WriteBodyTo.
 * WriteBodyTo converts a copy and hands it to WriteChunks, and any failure discards the stream.
 * EncodeBodyTo runs the same write on entry -1 and keeps only the bytes.
 */
#include "console/library/CLibData.h"

#include "console/library/CLibDataStream.h"
#include "console/library/LibChunkIO.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmNumbers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr char kNoData[] = "No Data";

// n characters of a buffer, terminated, without trailing blanks; the first
// character always stays.
void TrimName(std::span<char> buffer, std::size_t n)
{
    // The end is clamped so the terminator fits. For example, "AB  " with n 4 becomes "AB", and "
    // " becomes " ", because end never drops below 1.
    std::size_t end = std::min(n, buffer.size() - 1);
    buffer[end] = '\0';
    while (end > 1 && buffer[end - 1] == ' ') {
        buffer[--end] = '\0';
    }
}

} // namespace

int CLibData::Decode(int n, std::span<std::uint8_t> record)
{
    if (record.size() < static_cast<std::size_t>(RecordSize())) {
        return lib::kChunkMissing;
    }
    CLibDataStream stream(*m_info, n);
    if (!stream.OpenRead()) {
        return lib::kChunkMissing;
    }
    // Goes through the virtual ReadBodyFrom so that a kind overriding it is used here too.
    return ReadBodyFrom(stream, record);
}

int CLibData::ReadBodyFrom(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    return ReadBody(stream, record);
}

int CLibData::ReadBody(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    // The check is repeated because ReadBodyFrom is public and may be reached with a caller's own
    // stream.
    const auto size = static_cast<std::size_t>(RecordSize());
    if (record.size() < size) {
        return lib::kChunkMissing;
    }
    // The working copy is in stored form while it is read, so the bytes that
    // the entry does not carry return to the caller as they were.
    std::vector<std::uint8_t> work(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
    if (!ConvertByteOrder(work)) {
        return lib::kChunkMissing;
    }
    const int result = ReadChunks(stream, work);
    // On 0 or -1 the caller's record has not been touched, since only the work copy was filled.
    if (result != lib::kChunkRead) {
        return result;
    }
    if (!ConvertByteOrder(work)) {
        return lib::kChunkMissing;
    }
    // Only the first RecordSize bytes are copied back. Any longer tail of the caller's span stays
    // as it was.
    std::copy(work.begin(), work.end(), record.begin());
    return lib::kChunkRead;
}

bool CLibData::Encode(int n, std::span<const std::uint8_t> record, const char* name, const std::uint8_t* extra,
                      const CLibStat* header)
{
    // The rule runs only for kinds with scene info, a non-null extra, and extra data that reaches
    // past byte 16.
    if (!HasSceneInfo() || extra == nullptr || ExtraSize() <= kSceneInfoOffset) {
        return EncodeBody(n, record, name, extra, header);
    }
    std::vector<std::uint8_t> copy(extra, extra + ExtraSize());
    std::uint8_t& flags = copy[static_cast<std::size_t>(kSceneInfoOffset)];
    // Only bit 7 changes. For example, flags 0x05 with the centre bus on becomes 0x85, and 0x85
    // with it off becomes 0x05.
    flags = GetSysPrmValue(prm::kSysLcrOn) != 0 ? static_cast<std::uint8_t>(flags | kSceneCentreBusBit)
                                                 : static_cast<std::uint8_t>(flags & ~kSceneCentreBusBit);
    return EncodeBody(n, record, name, copy.data(), header);
}

bool CLibData::EncodeAsGiven(int n, std::span<const std::uint8_t> record, const char* name,
                             const std::uint8_t* extra, const CLibStat* header)
{
    return EncodeBody(n, record, name, extra, header);
}

bool CLibData::EncodeBody(int n, std::span<const std::uint8_t> record, const char* name, const std::uint8_t* extra,
                          const CLibStat* header)
{
    CLibDataStream stream(*m_info, n);
    if (header != nullptr) {
        stream.SetStat(*header);
    }
    if (!stream.BeginWrite()) {
        return false;
    }
    // Both a false from the chunk writers and a failure state on the stream lead to Discard.
    if (!WriteBodyTo(stream, record, name, extra) || stream.IsFailure()) {
        stream.Discard();
        return false;
    }
    stream.Close();
    // Close comes before the success test, so the answer reflects whether the index took the body.
    return stream.IsSuccess();
}

bool CLibData::EncodeBodyTo(std::span<const std::uint8_t> record, const char* name, const std::uint8_t* extra,
                            std::vector<std::uint8_t>& body)
{
    CLibDataStream stream(*m_info, -1);
    if (!stream.BeginWrite()) {
        return false;
    }
    const bool written = WriteBodyTo(stream, record, name, extra) && !stream.IsFailure();
    if (written) {
        const std::span<const std::uint8_t> bytes = stream.GetWritten();
        body.assign(bytes.begin(), bytes.end());
    }
    // Discard runs on success too, so nothing reaches the index. The bytes are copied out before
    // it.
    stream.Discard();
    return written;
}

bool CLibData::WriteBodyTo(CDataStreamRW& stream, std::span<const std::uint8_t> record, const char* name,
                           const std::uint8_t* extra)
{
    const auto size = static_cast<std::size_t>(RecordSize());
    if (record.size() < size) {
        return false;
    }
    // A copy is made because WriteBody converts the bytes in place, and the caller's record is
    // const.
    std::vector<std::uint8_t> work(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
    return WriteBody(stream, work, name, extra);
}

bool CLibData::WriteBody(CDataStreamRW& stream, std::span<std::uint8_t> work, const char* name,
                         const std::uint8_t* extra)
{
    // If conversion fails, no chunk is written.
    return ConvertByteOrder(work) && WriteChunks(stream, work, name, extra);
}

bool CLibData::Rename(int n, const char* name)
{
    std::vector<std::uint8_t> record(static_cast<std::size_t>(RecordSize()), 0);
    std::uint32_t date = 0;
    // Renaming needs both a decoded body and the entry's date. If either fails, nothing is stored.
    if (Decode(n, record) != lib::kChunkRead || !GetDate(n, date)) {
        return false;
    }
    const CLibStat header(date, IsLocked(n));
    // No extra data is passed, so Encode skips the scene rule and goes straight to EncodeBody,
    // with the old date and lock in the header.
    return Encode(n, record, name, nullptr, &header);
}

bool CLibData::Capture(std::span<std::uint8_t> record, int kind, int index)
{
    return record.size() >= static_cast<std::size_t>(RecordSize()) && CaptureValues(record, kind, index);
}

bool CLibData::Apply(std::span<const std::uint8_t> record, int kind, int index, const CLibRecallFilter* filter)
{
    return record.size() >= static_cast<std::size_t>(RecordSize()) && ApplyValues(record, kind, index, filter);
}

bool CLibData::ReadNameChunk(CDataStreamRW& stream, std::span<char> buffer)
{
    return lib::ReadNameChunk(stream, buffer) == lib::kChunkRead;
}

bool CLibData::ReadName(int n, std::span<char> buffer, bool trim)
{
    const auto length = static_cast<std::size_t>(NameLength());
    if (buffer.size() < length + 1) {
        return false;
    }
    CLibDataStream stream(*m_info, n);
    const bool read = stream.OpenRead() && ReadNameChunk(stream, buffer.first(length));
    if (!read) {
        // When no name was read, the buffer is blanks with "No Data" at the front. For length 12
        // that is "No Data" plus five blanks.
        std::fill_n(buffer.begin(), length, ' ');
        std::memcpy(buffer.data(), kNoData, std::min(length, sizeof kNoData - 1));
    }
    buffer[length] = '\0';
    if (trim) {
        TrimName(buffer, length);
    }
    return read;
}

bool CLibData::GetStoreName(int n, std::span<char> buffer)
{
    // The kind's default name is tried only when the stored name could not be read.
    return ReadName(n, buffer, true) || DefaultName(n, buffer);
}

int CLibData::RawSize(int n)
{
    std::size_t size = 0;
    return m_info->GetRaw(n, &size) != nullptr ? static_cast<int>(size) : 0;
}

bool CLibData::WriteNameIfGiven(CDataStreamRW& stream, const char* name) const
{
    // A null name counts as success, and no name chunk is written.
    return name == nullptr || lib::WriteNameChunk(stream, name, static_cast<std::size_t>(NameLength()));
}

bool CLibData::FormatDefaultName(const char* word, int n, std::span<char> buffer)
{
    if (word == nullptr || buffer.empty()) {
        return false;
    }
    // For example, word "Gate" with n 5 gives "Gate 005", and with n -1 gives "Gate".
    const int written = n < 0 ? std::snprintf(buffer.data(), buffer.size(), "%s", word)
                              : std::snprintf(buffer.data(), buffer.size(), "%s %03d", word, n);
    // A count at or past the buffer size means snprintf cut the text short, and that is answered
    // as false.
    return written >= 0 && static_cast<std::size_t>(written) < buffer.size();
}
