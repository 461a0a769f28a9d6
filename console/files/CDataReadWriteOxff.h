#pragma once

// The OXFF container: one chunk "OXFF" whose payload begins with a
// big-endian format number and a four-character file type, followed by the
// file's own chunks (plain chunks, no version bytes).

#include "console/files/CDataReadWrite.h"
#include "console/files/CDataStreamChunk.h"

#include <cstdint>

class CDataReadWriteOxff : public CDataReadWrite {
public:
    static constexpr char kTag[] = "OXFF";
    // A container of another format number or type.
    static constexpr std::int32_t kResultUnknownFormat = -100;

    CDataReadWriteOxff(CDataStreamRW& stream, const char* type, std::uint32_t format,
                       CDataProgress* progress = nullptr) noexcept;
    ~CDataReadWriteOxff() override = default;

protected:
    // The file's own chunks inside the container; answers an error code.
    [[nodiscard]] virtual std::int32_t Body(CDataStreamChunk& outer) = 0;
    // Records a failure and answers the command's code; damage is reported
    // as the read error the file commands know.
    std::int32_t Fail(std::int32_t code);

    CDataStreamChunk m_outer;
    std::uint32_t m_type;
    std::uint32_t m_format;
};

class CDataWriteOxff : public CDataReadWriteOxff {
public:
    using CDataReadWriteOxff::CDataReadWriteOxff;
    ~CDataWriteOxff() override = default;

    // Header, body, then the container's size when the body succeeded.
    [[nodiscard]] std::int32_t Execute() override;
};

class CDataReadOxff : public CDataReadWriteOxff {
public:
    using CDataReadWriteOxff::CDataReadWriteOxff;
    ~CDataReadOxff() override = default;

    // Finds the container, checks its format and type, then the body.
    [[nodiscard]] std::int32_t Execute() override;
};
