/*
 * Writes and reads the file's creator record. ExportRecord stores the model name plus the program
 * mark, and the version pair. ImportRecord compares the stored creator with the model name to set
 * two flags. OnChildResult uses those flags to decide whether a missing child section ends the
 * read.
 */
#include "console/project/CXNPJConvInfoPrm.h"

#include <algorithm>

namespace project {

CXNPJConvInfoPrm::CXNPJConvInfoPrm(const char* modelName, std::uint16_t version, std::uint16_t revision)
    : CXNPJInfoPrm(nullptr), m_model(modelName != nullptr ? modelName : ""), m_programVersion(version),
      m_programRevision(revision)
{}

void CXNPJConvInfoPrm::ExportRecord()
{
    const std::string creator = m_model + kProgramMark;
    // The text is cut to kTextCapacity bytes, with the length passed as one byte.
    SetText(creator.data(), static_cast<std::uint8_t>(std::min<std::size_t>(creator.size(), kTextCapacity)));
    SetVersion(m_programVersion, m_programRevision);
}

void CXNPJConvInfoPrm::ImportRecord()
{
    const std::string creator = GetCreator();
    m_ownFile = creator == m_model + kProgramMark;
    m_modelMatch = creator == m_model || m_ownFile;
}

bool CXNPJConvInfoPrm::OnChildResult(std::int32_t result, CXNPJPrm* child)
{
    if (result == kReadAbsent) {
        const bool accepted =
            child != nullptr && child->AcceptsVersion(GetVersion(), static_cast<std::int16_t>(GetRevision()));
        // Only a missing section that accepts the version, in a file whose creator is exactly the
        // bare model name, returns false.
        return !accepted || m_ownFile || !m_modelMatch;
    }
    return result == kReadDone;
}

} // namespace project
