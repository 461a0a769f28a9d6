#pragma once

// The converter of "INFO": what the writer puts in, and the rule that
// decides whether a missing section is an error. It is the parent of every
// top section, so every section's question about a missing child ends here.

#include "console/files/CXNPJInfoPrm.h"

#include <cstdint>
#include <string>

namespace project {

class CXNPJConvInfoPrm : public CXNPJInfoPrm {
public:
    static constexpr char kProgramMark[] = "JTX";
    // The revision of this program's own file layout, written beside the
    // program version word. 0 (and a file without a revision): effect units
    // of types 0 and 13 to 15 stood as no effect without their values;
    // 1: every unit with its file code and values. Both read alike.
    static constexpr std::uint16_t kFormatRevision = 1;

    // The console's model name ("KQ-52"), program version word and revision.
    CXNPJConvInfoPrm(const char* modelName, std::uint16_t version, std::uint16_t revision);

    // The creator becomes the model name followed by the program's mark.
    void ExportRecord() override;
    // Sets the two flags; no console value changes.
    void ImportRecord() override;
    // A missing section is forgiven when it does not accept the file's
    // version, when this program wrote the file, or when another model did.
    [[nodiscard]] bool OnChildResult(std::int32_t result, CXNPJPrm* child) override;

    [[nodiscard]] std::string GetCreator() const { return GetText(); }
    [[nodiscard]] std::uint16_t GetFileVersion() const noexcept { return GetVersion(); }
    [[nodiscard]] std::uint16_t GetFileRevision() const noexcept { return GetRevision(); }
    [[nodiscard]] bool IsModelMatch() const noexcept { return m_modelMatch; }
    [[nodiscard]] bool IsWrittenByProgram() const noexcept { return m_ownFile; }

private:
    std::string m_model;
    std::uint16_t m_programVersion;
    std::uint16_t m_programRevision;
    bool m_modelMatch = false;
    bool m_ownFile = false;
};

} // namespace project
