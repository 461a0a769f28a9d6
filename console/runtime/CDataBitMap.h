#pragma once

// A set of small integers with a running count of its members, over storage
// of the caller's or a buffer of its own. Bit i lives in byte i / 8 at bit
// i % 8 (least significant first). The single-bit operations are virtual so
// that derived sets can veto or extend them; the bulk operations go through
// them.

#include <cstdint>
#include <memory>

class CDataBitMap {
public:
    CDataBitMap() noexcept = default;
    // With storage: the caller's bytes, counted; without: an own zeroed buffer.
    CDataBitMap(std::int32_t bits, std::uint8_t* storage);
    CDataBitMap(const CDataBitMap&) = delete;
    CDataBitMap& operator=(const CDataBitMap&) = delete;
    virtual ~CDataBitMap();

    void Assign(std::int32_t bits, std::uint8_t* storage);

    virtual void ClearAll();
    virtual void Recount();
    virtual bool Set(std::int32_t i);
    virtual bool SetBit(std::int32_t i);
    virtual bool Reset(std::int32_t i);
    [[nodiscard]] virtual bool Test(std::int32_t i) const;
    // With afterHighest: the bit after the highest set bit when that is
    // below the size, else the lowest clear bit; -1 when none is clear.
    [[nodiscard]] virtual std::int32_t FindClear(bool afterHighest) const;

    void CopyFrom(const CDataBitMap& other);
    void SetAll();
    [[nodiscard]] bool IsValidIndex(std::int32_t i) const noexcept { return i >= 0 && i < m_bits; }

    [[nodiscard]] std::int32_t GetBitCount() const noexcept { return m_bits; }
    [[nodiscard]] std::int32_t GetSetCount() const noexcept { return m_count; }
    [[nodiscard]] std::int32_t GetByteLength() const noexcept { return m_bytes; }
    [[nodiscard]] bool IsNoneSet() const noexcept { return m_count == 0; }
    [[nodiscard]] bool IsAllSet() const noexcept { return m_count >= m_bits; }
    [[nodiscard]] const std::uint8_t* GetData() const noexcept { return m_data; }

protected:
    [[nodiscard]] bool RawTest(std::int32_t i) const noexcept
    {
        return (m_data[i >> 3] >> (i & 7)) & 1;
    }

private:
    std::int32_t m_bits = 0;
    std::uint8_t* m_data = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_bytes = 0;
    std::unique_ptr<std::uint8_t[]> m_owned;
};
