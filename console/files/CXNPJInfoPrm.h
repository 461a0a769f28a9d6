#pragma once

// "INFO": who wrote the file. A length byte, the creator text (0 to 255
// bytes, unterminated), then the version record: the u16 version word and
// the s16 revision, big-endian. Reading adopts the stored text length and
// takes what is left of the version record, up to its 4 bytes, so a file
// with a short record or none keeps version 0, 0 for the missing part.

#include "console/files/CXNPJPrm.h"

#include <array>
#include <cstdint>
#include <string>

class CXNPJInfoPrm : public CXNPJPrm {
public:
    static constexpr int kTextCapacity = 255;
    static constexpr int kVersionRecordSize = 4;

    explicit CXNPJInfoPrm(CXNPJPrm* parent) noexcept : CXNPJPrm(parent, "INFO") {}
    ~CXNPJInfoPrm() override = default;

    // Spaces, no text, version 0, 0.
    void SetDefaults() override;
    void SwapRecord() override;
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;

    // The creator text: length bytes of the given ones.
    void SetText(const char* text, std::uint8_t length);
    void SetVersion(std::uint16_t version, std::uint16_t revision) noexcept;

    [[nodiscard]] std::string GetText() const { return std::string(m_text.data(), m_length); }
    [[nodiscard]] std::uint8_t GetTextLength() const noexcept { return m_length; }
    [[nodiscard]] std::uint16_t GetVersion() const noexcept;
    [[nodiscard]] std::uint16_t GetRevision() const noexcept;

private:
    std::array<char, kTextCapacity> m_text{};
    std::uint8_t m_length = 0;
    std::array<std::uint8_t, kVersionRecordSize> m_record{};
};
