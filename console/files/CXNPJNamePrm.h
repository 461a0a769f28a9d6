#pragma once

// Name records: a count byte, then that many characters, unterminated,
// padded with spaces. Strip and group names carry one extension byte right
// behind the characters, in the same payload.

#include "console/files/CXNPJPrm.h"

#include <cstdint>
#include <memory>

// The extension byte of a name record; it has no chunk of its own and is
// read and written where the name's characters end.
class CXNPJNameExtPrm : public CXNPJPrm {
public:
    static constexpr std::uint8_t kDefault = 0xFF;

    explicit CXNPJNameExtPrm(CXNPJPrm* parent) noexcept : CXNPJPrm(parent, nullptr) {}
    ~CXNPJNameExtPrm() override = default;

    void SetDefaults() override { m_value = kDefault; }
    // The byte, raw at the stream's position.
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;

    [[nodiscard]] std::uint8_t GetValue() const noexcept { return m_value; }
    void SetValue(std::uint8_t value) noexcept { m_value = value; }

private:
    std::uint8_t m_value = kDefault;
};

class CXNPJNamePrm : public CXNPJPrm {
public:
    static constexpr char kTag[] = "NAME";
    static constexpr char kPad = ' ';

    // The extension, when given, is the caller's; its parent is this name.
    CXNPJNamePrm(CXNPJPrm* parent, std::uint8_t count, CXNPJNameExtPrm* extension = nullptr);
    ~CXNPJNamePrm() override = default;

    void SetDefaults() override;
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] std::int64_t GetWriteSize() override { return 1 + m_count + (m_extension != nullptr ? 1 : 0); }

    // The characters up to the text's end, the rest spaces (all spaces for
    // none); a longer text is cut. False only for a name without characters.
    bool SetText(const char* text);

    [[nodiscard]] char* GetData() noexcept { return m_data.get(); }
    [[nodiscard]] std::uint8_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] CXNPJNameExtPrm* GetExtension() const noexcept { return m_extension; }

private:
    std::int32_t ReadExtension(CXNPJDataStreamChunk& chunk);

    std::uint8_t m_count;
    std::unique_ptr<char[]> m_data;
    CXNPJNameExtPrm* m_extension;
};

// Characters up to the first NUL, the rest of the record spaces.
void CopyTextToName(CXNPJNamePrm& name, const char* text);
// The same rule the other way: count characters into the buffer; a NUL or a
// missing source gives spaces. No terminator is added.
void CopyNameToText(char* buffer, const char* name, std::uint8_t count);
