/*
 * Keeps one unit of a port as a library entry whose record is a 2010-byte memory part followed by
 * a 32-byte unit part. It is written as a name chunk, then the unit part as chunk 0 and the memory
 * part as chunk 1. Byte order, capture and recall go through m_images, and each returns false when
 * none is set.
 */
#include "console/library/CLibDataZKT09.h"

#include "console/library/CLibRecallFilter.h"
#include "console/library/LibChunkIO.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kMemoryPart = 2010;
constexpr std::size_t kUnitPart = 32;
constexpr std::size_t kNameOffset = 2;
constexpr std::size_t kStoredName = 16;
constexpr std::size_t kEntryName = 12;
constexpr int kPorts = 2;
constexpr int kUnits = 128;

// For example, unit 128 or port 2 fails CaptureValues and ApplyValues before any image is touched.
bool ValidUnit(int port, int unit) { return port >= 0 && port < kPorts && unit >= 0 && unit < kUnits; }

} // namespace

int CLibDataZKT09::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    const int unitPart = lib::ReadChunkRecord(stream, record.subspan(kMemoryPart, kUnitPart), 0);
    // The first result other than kChunkRead is returned, and the memory part is then not read.
    return unitPart == lib::kChunkRead ? lib::ReadChunkRecord(stream, record.first(kMemoryPart), 1) : unitPart;
}

bool CLibDataZKT09::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                const std::uint8_t* /*extra*/)
{
    // A given name is space-padded into the 16-byte field, cut to 12 characters, and changes the
    // record itself: "Hall" leaves Hall followed by 12 spaces. Without a name, the field is stored
    // as it stands.
    std::span<std::uint8_t> stored = record.subspan(kNameOffset, kStoredName);
    if (name != nullptr) {
        std::fill(stored.begin(), stored.end(), ' ');
        for (std::size_t i = 0; i < kEntryName && name[i] != '\0'; ++i) {
            stored[i] = static_cast<std::uint8_t>(name[i]);
        }
    }
    // Only the first 12 bytes of the field form the name chunk.
    return lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(stored.first(kEntryName)), lib::kNameChunkId) &&
           lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(record.subspan(kMemoryPart, kUnitPart)), 0) &&
           lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(record.first(kMemoryPart)), 1);
}

bool CLibDataZKT09::ConvertByteOrder(std::span<std::uint8_t> record)
{
    if (m_images == nullptr) {
        return false;
    }
    m_images->ConvertByteOrder(record);
    return true;
}

bool CLibDataZKT09::CaptureValues(std::span<std::uint8_t> record, int port, int unit)
{
    return m_images != nullptr && ValidUnit(port, unit) && m_images->CopyUnitImage(port, unit, record);
}

bool CLibDataZKT09::ApplyValues(std::span<const std::uint8_t> record, int port, int unit,
                                const CLibRecallFilter* filter)
{
    if (m_images == nullptr || !ValidUnit(port, unit)) {
        return false;
    }
    // The unit's current image is the base, so sections the filter excludes keep their present
    // values and only the others come from the record.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(CLibZKT09Images::kImageSize), 0);
    if (!m_images->CopyUnitImage(port, unit, image)) {
        return false;
    }
    for (int s = 0; s < CLibZKT09Images::kSectionCount; ++s) {
        if (!LibSectionExcluded(filter, s)) {
            m_images->CopySection(s, record, image);
        }
    }
    return m_images->SetUnitImage(port, unit, image);
}

bool CLibDataZKT09::GetStoreName(int n, std::span<char> buffer)
{
    return ReadName(n, buffer, true);
}
