#pragma once

// A strip's EQ ("EQ  "): a counted table of bands behind its common record.
// The bands stored in the file are read into a buffer of their own, however
// many the file holds; they land in the strip's band sections only when the
// file held exactly the strip's number of bands and every one of them was
// read. A band the file announces but lacks (forgiven as absent) would bring
// nothing but its defaults, so the strip then keeps its bands, as it does
// for a count other than its own. The common record is taken in any case.

#include "console/files/CXNPJPrm.h"

#include <cstdint>
#include <memory>
#include <vector>

class CXNPJMixEqPrm : public CXNPJItemListPrm {
public:
    CXNPJMixEqPrm(CXNPJPrm* parent, const char* tag, const char* bandTag) noexcept
        : CXNPJItemListPrm(parent, tag, bandTag, EXNPJPattern::kCountedTable)
    {
    }
    ~CXNPJMixEqPrm() override = default;

    void SetDefaults() override;
    // The stored bands land in the band sections, each imported in turn.
    void ImportRecord() override;
    // Count, common record, then each stored band into the buffer.
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;

    // The record of stored band index as the last read left it (the bytes
    // of the band section's record), or none: no such band stored, or it
    // was not read.
    [[nodiscard]] const std::uint8_t* GetStoredBand(std::int32_t index) const noexcept;
    [[nodiscard]] std::int32_t GetStoredBandsRead() const noexcept { return m_bandsRead; }

private:
    [[nodiscard]] std::int32_t ReadBands(CXNPJDataStreamChunk& chunk, std::uint16_t stored);
    [[nodiscard]] std::int32_t ReadStoredBands(CXNPJDataStreamChunk& chunk, std::uint16_t stored, CXNPJRecordPrm& band);

    std::uint32_t m_bandSize = 0;
    std::int32_t m_bandsRead = 0;
    std::vector<std::uint8_t> m_stored;
    // The band the stored bands are read through, of the first band's shape.
    std::unique_ptr<CXNPJRecordPrm> m_band;
    const CXNPJRecordPrm* m_bandShape = nullptr;
};
