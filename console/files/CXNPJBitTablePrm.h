#pragma once

// A bit table section: a 16-bit big-endian bit count, then (count + 7) / 8
// bytes, bit i being bit i % 8 of byte i / 8. Reading takes at most the own
// count of bits; the bits beyond stay clear.

#include "console/files/CXNPJPrm.h"
#include "console/runtime/CDataBitMap.h"

#include <cstdint>
#include <memory>
#include <span>

class CXNPJBitTablePrm : public CXNPJPrm {
public:
    CXNPJBitTablePrm(CXNPJPrm* parent, std::uint16_t bitCount, const char* tag);
    ~CXNPJBitTablePrm() override = default;

    void SetDefaults() override;
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] std::int64_t GetWriteSize() override { return 2 + std::int64_t{GetByteLength()}; }

    // Bits beyond the table are neither set nor ever on.
    void SetBit(std::int32_t index, bool on);
    [[nodiscard]] bool TestBit(std::int32_t index) const;
    // Bit i is set when the byte at places[i] is not 0, for the places the
    // table has bits for; as SetBit place by place, in one pass.
    void SetBitsFrom(std::span<std::uint8_t* const> places);
    // The byte at places[i] becomes bit i (0 or 1), for the places the table
    // has bits for; as TestBit place by place, in one pass.
    void GetBitsInto(std::span<std::uint8_t* const> places) const;

    [[nodiscard]] std::uint16_t GetBitCount() const noexcept { return m_bitCount; }
    [[nodiscard]] std::int32_t GetByteLength() const noexcept { return (m_bitCount + 7) / 8; }
    [[nodiscard]] std::uint8_t* GetData() noexcept { return m_data.get(); }
    // None when the table has no bits.
    [[nodiscard]] CDataBitMap* GetBitMap() noexcept { return m_bitMap.get(); }

private:
    std::uint16_t m_bitCount;
    std::unique_ptr<std::uint8_t[]> m_data;
    std::unique_ptr<CDataBitMap> m_bitMap;
};
