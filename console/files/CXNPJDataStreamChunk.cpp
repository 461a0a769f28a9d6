#include "console/files/CXNPJDataStreamChunk.h"

CXNPJDataStreamChunk::CXNPJDataStreamChunk(CDataStreamRW& parent, const char* tag, std::uint8_t version1,
                                           std::uint8_t version2) noexcept
    : CDataStreamChunk(parent, tag), m_version{version1, version2}
{
}

bool CXNPJDataStreamChunk::OpenRead()
{
    // The version bytes are read, never subtracted from the size, so a
    // chunk of size 0 or 1 cannot make a record size wrap around.
    return CDataStreamChunk::OpenRead() && ReadExact(m_version, kVersionSize) == kVersionSize;
}

bool CXNPJDataStreamChunk::BeginWrite()
{
    return CDataStreamChunk::BeginWrite() && WriteExact(m_version, kVersionSize) == kVersionSize;
}

bool CXNPJDataStreamChunk::BeginWriteOf(std::uint32_t payload)
{
    return CDataStreamChunk::BeginWriteOf(kVersionSize + payload) && WriteExact(m_version, kVersionSize) == kVersionSize;
}
