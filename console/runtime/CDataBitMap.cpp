/*
 * Keeps a set of small integers as packed bits, together with a running count of members that
 * every single-bit change updates. Storage is either the caller's bytes, which Assign counts once
 * with Recount, or a zeroed buffer of the set's own. FindClear, CopyFrom and SetAll work only
 * through the virtual Test and Set, so they follow any override.
 */
#include "console/runtime/CDataBitMap.h"

#include <bit>
#include <cstring>

CDataBitMap::CDataBitMap(std::int32_t bits, std::uint8_t* storage)
{
    Assign(bits, storage);
}

CDataBitMap::~CDataBitMap() = default;

void CDataBitMap::Assign(std::int32_t bits, std::uint8_t* storage)
{
    m_owned.reset();
    // A negative size becomes an empty set, and the byte count rounds up: 13 bits take (13 + 7) /
    // 8 = 2 bytes.
    m_bits = bits > 0 ? bits : 0;
    m_bytes = (m_bits + 7) / 8;
    m_count = 0;
    // The caller's bytes may already hold members, so they are counted here.
    if (storage != nullptr) {
        m_data = storage;
        Recount();
    } else if (m_bytes > 0) {
        // make_unique value-initialises the array, so an own buffer starts with all bits clear and
        // a count of 0.
        m_owned = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(m_bytes));
        m_data = m_owned.get();
    } else {
        m_data = nullptr;
    }
}

void CDataBitMap::ClearAll()
{
    if (m_data == nullptr) {
        return;
    }
    std::memset(m_data, 0, static_cast<std::size_t>(m_bytes));
    m_count = 0;
}

void CDataBitMap::Recount()
{
    m_count = 0;
    if (m_data == nullptr) {
        return;
    }
    const std::int32_t whole = m_bits / 8;
    for (std::int32_t b = 0; b < whole; ++b) {
        m_count += std::popcount(m_data[b]);
    }
    // Bits past the size in the last byte are not members.
    const std::int32_t rest = m_bits % 8;
    if (rest != 0) {
        // For 13 bits, rest is 5 and the mask is 0x1F, so the upper three bits of byte 1 are not
        // counted.
        const auto mask = static_cast<std::uint8_t>((1u << rest) - 1);
        m_count += std::popcount(static_cast<std::uint8_t>(m_data[whole] & mask));
    }
}

bool CDataBitMap::Set(std::int32_t i)
{
    if (m_data == nullptr || !IsValidIndex(i)) {
        return false;
    }
    // A bit that is already set is not counted again; it still answers true.
    if (RawTest(i)) {
        return true;
    }
    m_data[i >> 3] = static_cast<std::uint8_t>(m_data[i >> 3] | (1u << (i & 7)));
    ++m_count;
    return true;
}

bool CDataBitMap::SetBit(std::int32_t i)
{
    return Set(i);
}

bool CDataBitMap::Reset(std::int32_t i)
{
    if (m_data == nullptr || !IsValidIndex(i)) {
        return false;
    }
    // Clearing a clear bit leaves the count unchanged, so it never drops below the real
    // membership.
    if (!RawTest(i)) {
        return true;
    }
    m_data[i >> 3] = static_cast<std::uint8_t>(m_data[i >> 3] & ~(1u << (i & 7)));
    --m_count;
    return true;
}

bool CDataBitMap::Test(std::int32_t i) const
{
    // An empty set answers false without reading the bytes.
    if (m_data == nullptr || m_count == 0 || !IsValidIndex(i)) {
        return false;
    }
    return RawTest(i);
}

std::int32_t CDataBitMap::FindClear(bool afterHighest) const
{
    // A full set has no clear bit.
    if (m_count >= m_bits) {
        return -1;
    }
    if (afterHighest) {
        std::int32_t highest = -1;
        // Scans down from the top, so the first hit is the highest set bit.
        for (std::int32_t i = m_bits - 1; i >= 0; --i) {
            if (Test(i)) {
                highest = i;
                break;
            }
        }
        if (highest + 1 < m_bits) {
            return highest + 1;
        }
    }
    for (std::int32_t i = 0; i < m_bits; ++i) {
        if (!Test(i)) {
            return i;
        }
    }
    return -1;
}

void CDataBitMap::CopyFrom(const CDataBitMap& other)
{
    ClearAll();
    // Indices at or past this set's size fail in Set and are dropped.
    for (std::int32_t i = 0; i < other.m_bits; ++i) {
        if (other.Test(i)) {
            (void)Set(i);
        }
    }
}

void CDataBitMap::SetAll()
{
    for (std::int32_t i = 0; i < m_bits; ++i) {
        (void)Set(i);
    }
}
