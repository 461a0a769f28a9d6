#pragma once

// "INFO": who wrote the file, and the rule that decides whether a missing
// section is an error. It is the parent of every top section, so every
// section's question about a missing child ends here.

#include "console/files/CXNPJPrm.h"

#include <array>
#include <cstdint>
#include <string>

namespace project {

class CXNPJConvInfoPrm : public CXNPJPrm {
public:
    static constexpr int kTextCapacity = 255;
    static constexpr char kProgramMark[] = "JTX";

    // The console's model name ("KQ-52"), program version word and revision.
    CXNPJConvInfoPrm(const char* modelName, std::uint16_t version, std::uint16_t revision);

    void SetDefaults() override;
    // The creator becomes the model name followed by the program's mark.
    void ExportRecord() override;
    // Sets the two flags; no console value changes.
    void ImportRecord() override;
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;
    // A missing section is forgiven when it does not accept the file's
    // version, when this program wrote the file, or when another model did.
    [[nodiscard]] bool OnChildResult(std::int32_t result, CXNPJPrm* child) override;

    [[nodiscard]] std::string GetCreator() const { return std::string(m_text.data(), m_length); }
    [[nodiscard]] std::uint16_t GetFileVersion() const noexcept { return m_version; }
    [[nodiscard]] std::uint16_t GetFileRevision() const noexcept { return m_revision; }
    [[nodiscard]] bool IsModelMatch() const noexcept { return m_modelMatch; }
    [[nodiscard]] bool IsWrittenByProgram() const noexcept { return m_ownFile; }

private:
    std::string m_model;
    std::uint16_t m_programVersion;
    std::uint16_t m_programRevision;
    std::array<char, kTextCapacity> m_text{};
    std::uint8_t m_length = 0;
    std::uint16_t m_version = 0;
    std::uint16_t m_revision = 0;
    bool m_modelMatch = false;
    bool m_ownFile = false;
};

} // namespace project
