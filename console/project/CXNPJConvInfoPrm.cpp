#include "console/project/CXNPJConvInfoPrm.h"

#include "console/project/CXNPJFieldConv.h"

#include <algorithm>
#include <cstring>

namespace project {

namespace {
constexpr std::int32_t kVersionRecordSize = 4;
}

CXNPJConvInfoPrm::CXNPJConvInfoPrm(const char* modelName, std::uint16_t version, std::uint16_t revision)
    : CXNPJPrm(nullptr, "INFO"), m_model(modelName != nullptr ? modelName : ""), m_programVersion(version),
      m_programRevision(revision)
{}

void CXNPJConvInfoPrm::SetDefaults()
{
    m_text.fill(' ');
    m_length = 0;
    m_version = 0;
    m_revision = 0;
}

void CXNPJConvInfoPrm::ExportRecord()
{
    const std::string creator = m_model + kProgramMark;
    m_length = static_cast<std::uint8_t>(std::min<std::size_t>(creator.size(), kTextCapacity));
    std::copy_n(creator.begin(), m_length, m_text.begin());
    m_version = m_programVersion;
    m_revision = m_programRevision;
}

void CXNPJConvInfoPrm::ImportRecord()
{
    const std::string creator = GetCreator();
    m_ownFile = creator == m_model + kProgramMark;
    m_modelMatch = creator == m_model || m_ownFile;
}

std::int32_t CXNPJConvInfoPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    std::uint8_t length = 0;
    if (!chunk.ReadU8(length)) {
        return chunk.GetResult();
    }
    if (length > 0 && chunk.ReadExact(m_text.data(), length) != length) {
        return chunk.GetResult();
    }
    m_length = length;
    // A short version record leaves the rest of it 0.
    std::uint8_t record[kVersionRecordSize] = {};
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(chunk.GetRemaining(), kVersionRecordSize));
    if (n > 0 && chunk.ReadExact(record, n) != n) {
        return chunk.GetResult();
    }
    m_version = static_cast<std::uint16_t>(LoadBE(record, 2, false));
    m_revision = static_cast<std::uint16_t>(LoadBE(record + 2, 2, false));
    return kReadDone;
}

bool CXNPJConvInfoPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    return chunk.WriteU8(m_length) && (m_length == 0 || chunk.WriteExact(m_text.data(), m_length) == m_length)
        && chunk.WriteU16BE(m_version) && chunk.WriteU16BE(m_revision);
}

bool CXNPJConvInfoPrm::OnChildResult(std::int32_t result, CXNPJPrm* child)
{
    if (result == kReadAbsent) {
        const bool accepted =
            child != nullptr && child->AcceptsVersion(m_version, static_cast<std::int16_t>(m_revision));
        return !accepted || m_ownFile || !m_modelMatch;
    }
    return result == kReadDone;
}

} // namespace project
