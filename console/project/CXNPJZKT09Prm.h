#pragma once

// The "KP9 " sections: a KP-9 personal mixer's 2,042-byte unit image. The
// unit record "KP9 " holds "SYS " (image bytes 2,010 to 2,041, the unit's
// own settings) and then "MIX " (bytes 0 to 2,009, its mix). The image is
// kept in host order and travels big-endian, turned by the KP-9 model's
// image mode. The top section holds one unit in the named group "DATA";
// library entries hold the unit record alone.

#include "console/files/CXNPJPrm.h"
#include "console/kp9/ZKT09Image.h"

#include <array>
#include <cstdint>

namespace project {

// A unit image turned between host and file order in place, as the KP-9
// model's image mode turns it.
void SwapZKT09ImageOrder(std::uint8_t* image);

// A part of the unit image, read over the present bytes; it tells whether
// the file held the whole part. Longer parts are cut.
class CXNPJImagePartPrm : public CXNPJPrm {
public:
    CXNPJImagePartPrm(CXNPJPrm* parent, const char* tag, std::uint8_t* part, std::uint32_t size) noexcept
        : CXNPJPrm(parent, tag), m_part(part), m_size(size)
    {}

    // A part not found is not whole.
    void SetDefaults() override { m_complete = false; }
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool IsComplete() const noexcept { return m_complete; }

private:
    std::uint8_t* m_part;
    std::uint32_t m_size;
    bool m_complete = false;
};

// The unit record over one unit image.
class CXNPJZKT09Prm : public CXNPJPrm {
public:
    // What a part the file lacks or holds short does to the image: the top
    // section keeps the whole image unless both parts were read whole (a
    // live unit is never overwritten with defaults); a library entry takes
    // the default image for what is missing (it replaces no live state).
    enum class EMissingPart : std::uint8_t { kKeepImage, kDefault };

    CXNPJZKT09Prm(CXNPJPrm* parent, std::uint8_t* image, EMissingPart missing) noexcept;

    // The default unit image, then turned between host and file order.
    void SetDefaults() override;
    void SwapRecord() override;
    void ExportRecord() override;
    void ImportRecord() override;
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;

    // Each part is found forward, then once more from the record's start.
    [[nodiscard]] std::int32_t ReadUnitPart(CDataStreamRW& stream);
    [[nodiscard]] std::int32_t ReadMemoryPart(CDataStreamRW& stream);
    // Whether the last read found both parts whole.
    [[nodiscard]] bool IsComplete() const noexcept { return m_unit.IsComplete() && m_memory.IsComplete(); }

private:
    std::uint8_t* m_image;
    EMissingPart m_missing;
    std::array<std::uint8_t, zkt09::kImageSize> m_record{};
    CXNPJImagePartPrm m_unit;
    CXNPJImagePartPrm m_memory;
};

// The top section: "DATA" with one unit, capped at 1 when read.
class CXNPJProjZKT09Prm : public CXNPJContainerPrm {
public:
    CXNPJProjZKT09Prm(CXNPJPrm* parent, std::uint8_t* image) noexcept;

    [[nodiscard]] const CXNPJZKT09Prm& GetUnit() const noexcept { return m_unit; }

private:
    CXNPJItemListPrm m_data;
    CXNPJZKT09Prm m_unit;
};

} // namespace project
