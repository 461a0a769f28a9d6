#include "console/project/CXNPJLibEntryCache.h"

#include <cstring>

namespace project {

bool CXNPJLibEntryCache::Use(std::span<const std::uint8_t> context)
{
    if (m_hasContext && Same(context, m_context)) {
        return true;
    }
    Clear();
    m_context.assign(context.begin(), context.end());
    m_hasContext = true;
    return false;
}

bool CXNPJLibEntryCache::Same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) noexcept
{
    // Keys are whole entries: compared as blocks, not byte by byte.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

std::uint64_t CXNPJLibEntryCache::Hash(std::span<const std::uint8_t> bytes) noexcept
{
    // Keys run to some 15 kB (a scene): four lanes of eight bytes mix side
    // by side so that no step waits on the one before. The length goes in
    // first so that keys differing only in trailing zeros part.
    constexpr std::uint64_t kPrime = 0x100000001B3ULL;
    const auto mix = [](std::uint64_t lane, std::uint64_t word) {
        lane = (lane ^ word) * kPrime;
        return lane ^ (lane >> 29);
    };
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ULL ^ bytes.size(), 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                              0x27D4EB2F165667C5ULL};
    std::size_t at = 0;
    for (; at + 32 <= bytes.size(); at += 32) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + at, sizeof words);
        for (int n = 0; n < 4; ++n) {
            lanes[n] = mix(lanes[n], words[n]);
        }
    }
    std::uint64_t hash = lanes[0];
    for (int n = 1; n < 4; ++n) {
        hash = mix(hash, lanes[n]);
    }
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ bytes[at]) * kPrime;
    }
    return hash ^ (hash >> 32);
}

const std::vector<std::uint8_t>* CXNPJLibEntryCache::FindValue(std::span<const std::uint8_t> key) const
{
    const auto bucket = m_items.find(Hash(key));
    if (bucket == m_items.end()) {
        return nullptr;
    }
    for (const SItem& item : bucket->second) {
        if (Same(key, item.key)) {
            return &item.value;
        }
    }
    return nullptr;
}

const std::vector<std::uint8_t>* CXNPJLibEntryCache::Find(std::span<const std::uint8_t> key) const
{
    const std::vector<std::uint8_t>* value = FindValue(key);
    m_hits += value != nullptr ? 1 : 0;
    return value;
}

void CXNPJLibEntryCache::Keep(std::span<const std::uint8_t> key, std::span<const std::uint8_t> value)
{
    if (FindValue(key) != nullptr) {
        return;
    }
    const std::size_t size = key.size() + value.size();
    if (m_bytes + size > m_capacity) {
        m_items.clear();
        m_bytes = 0;
        m_count = 0;
        if (size > m_capacity) {
            return;
        }
    }
    m_items[Hash(key)].push_back(SItem{{key.begin(), key.end()}, {value.begin(), value.end()}});
    m_bytes += size;
    ++m_count;
}

void CXNPJLibEntryCache::Clear() noexcept
{
    m_items.clear();
    m_bytes = 0;
    m_count = 0;
    m_context.clear();
    m_hasContext = false;
}

} // namespace project
