#include "console/project/CXNPJLibEntryCache.h"

#include "common/CpuAvx2.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace project {

namespace {

constexpr std::size_t kHashLanes = 8;
constexpr std::size_t kHashBlock = kHashLanes * sizeof(std::uint64_t);
constexpr std::uint64_t kHashPrime = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kHashTurns[kHashLanes] = {0xBE4BA423396CFEB8ULL, 0x1CAD21F72C81017CULL, 0xDB979083E96DD4DEULL,
                                                  0x1F67B3B7A4A44072ULL, 0x78E5C0CC4EE679CBULL, 0x2172FFCC7DD05A82ULL,
                                                  0x8E2443F7744608B8ULL, 0x4C263A81E69035E0ULL};

struct SHashLanes {
    std::uint64_t lane[kHashLanes];
};

// The blocks are the first ones from the key's block number first on.
void AddHashBlocksPortable(const std::uint8_t* bytes, std::size_t blocks, std::size_t first, SHashLanes& lanes) noexcept
{
    for (std::size_t block = 0; block < blocks; ++block) {
        std::uint64_t words[kHashLanes];
        std::memcpy(words, bytes + block * kHashBlock, sizeof words);
        const std::uint64_t turn = (first + block + 1) * kHashPrime;
        for (std::size_t n = 0; n < kHashLanes; ++n) {
            const std::uint64_t turned = words[n] ^ kHashTurns[n] ^ turn;
            lanes.lane[n] += words[n] + std::uint64_t{static_cast<std::uint32_t>(turned)} * (turned >> 32);
        }
    }
}

#if KQ_HAVE_AVX2_PATH
// The same sums, four lanes to a vector.
KQ_AVX2 void AddHashBlocksAvx2(const std::uint8_t* bytes, std::size_t blocks,
                                                       std::size_t first, SHashLanes& lanes) noexcept
{
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.lane));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.lane + 4));
    const __m256i turnsLow = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kHashTurns));
    const __m256i turnsHigh = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kHashTurns + 4));
    for (std::size_t block = 0; block < blocks; ++block) {
        const std::uint8_t* at = bytes + block * kHashBlock;
        const __m256i turn = _mm256_set1_epi64x(static_cast<long long>((first + block + 1) * kHashPrime));
        const __m256i wordsLow = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i wordsHigh = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const __m256i turnedLow = _mm256_xor_si256(_mm256_xor_si256(wordsLow, turnsLow), turn);
        const __m256i turnedHigh = _mm256_xor_si256(_mm256_xor_si256(wordsHigh, turnsHigh), turn);
        low = _mm256_add_epi64(low, _mm256_add_epi64(wordsLow, _mm256_mul_epu32(turnedLow, _mm256_srli_epi64(turnedLow, 32))));
        high = _mm256_add_epi64(high,
                                _mm256_add_epi64(wordsHigh, _mm256_mul_epu32(turnedHigh, _mm256_srli_epi64(turnedHigh, 32))));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes.lane), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes.lane + 4), high);
}
#endif

void AddHashBlocks(const std::uint8_t* bytes, std::size_t blocks, std::size_t first, SHashLanes& lanes) noexcept
{
    if (blocks == 0) {
        return;
    }
#if KQ_HAVE_AVX2_PATH
    if (common::CpuHasAvx2()) {
        AddHashBlocksAvx2(bytes, blocks, first, lanes);
        return;
    }
#endif
    AddHashBlocksPortable(bytes, blocks, first, lanes);
}

} // namespace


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

std::uint64_t CXNPJLibEntryCache::Hash(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) noexcept
{
    // Keys run to some 15 kB (a scene) and every save and load hashes each
    // entry, so the hash runs near the speed of a copy: eight lanes each add
    // their word and the product of its two halves, with no step waiting on
    // a multiply before it (four lanes to a vector where the processor has
    // them). The words are turned by a key of the block's position first,
    // so that blocks that trade places part. Keys are compared whole after
    // the hash, so the hash only spreads them over the buckets. The length
    // goes in first, so that keys differing only in trailing zeros part; the
    // last block, short, is filled up with zeros, so that a key of a few
    // hundred bytes is not finished one byte at a time. A key in two pieces
    // hashes as the two joined.
    SHashLanes lanes{};
    lanes.lane[0] = head.size() + tail.size();
    std::size_t block = 0;
    const auto addWhole = [&lanes, &block](std::span<const std::uint8_t>& bytes) {
        const std::size_t blocks = bytes.size() / kHashBlock;
        AddHashBlocks(bytes.data(), blocks, block, lanes);
        block += blocks;
        bytes = bytes.subspan(blocks * kHashBlock);
    };
    std::uint8_t joined[kHashBlock] = {};
    std::size_t filled = 0;
    const auto join = [&joined, &filled](std::span<const std::uint8_t> bytes) {
        if (!bytes.empty()) {
            std::memcpy(joined + filled, bytes.data(), bytes.size());
            filled += bytes.size();
        }
    };
    addWhole(head);
    join(head);
    if (!tail.empty()) {
        const std::size_t taken = std::min(tail.size(), kHashBlock - filled);
        join(tail.first(taken));
        tail = tail.subspan(taken);
        if (filled == kHashBlock) {
            AddHashBlocks(joined, 1, block++, lanes);
            std::memset(joined, 0, sizeof joined);
            filled = 0;
            addWhole(tail);
            join(tail);
        }
    }
    if (filled > 0) {
        AddHashBlocks(joined, 1, block, lanes);
    }
    std::uint64_t hash = 0x165667B19E3779F9ULL;
    for (const std::uint64_t lane : lanes.lane) {
        hash = (hash ^ lane) * kHashPrime;
        hash ^= hash >> 29;
    }
    return hash ^ (hash >> 32);
}

bool CXNPJLibEntryCache::Matches(
    const SItem& item, std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) noexcept
{
    const std::span<const std::uint8_t> kept(item.key);
    return kept.size() == head.size() + tail.size() && Same(kept.first(head.size()), head)
        && Same(kept.subspan(head.size()), tail);
}

const std::vector<std::uint8_t>* CXNPJLibEntryCache::FindValue(
    std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) const
{
    // Entries are asked for in the order they were kept, save after save:
    // the item after the last one found is compared first, then that one
    // again (a library often holds one setting many times), and only a key
    // that is neither is hashed.
    for (const std::size_t n : {m_next, m_next - 1}) {
        if (n < m_list.size() && Matches(m_list[n], head, tail)) {
            m_next = n + 1;
            return &m_list[n].value;
        }
    }
    const auto bucket = m_items.find(Hash(head, tail));
    if (bucket == m_items.end()) {
        return nullptr;
    }
    for (const std::size_t n : bucket->second) {
        if (Matches(m_list[n], head, tail)) {
            m_next = n + 1;
            return &m_list[n].value;
        }
    }
    return nullptr;
}

const std::vector<std::uint8_t>* CXNPJLibEntryCache::Find(std::span<const std::uint8_t> key) const
{
    return Find(key, {});
}

const std::vector<std::uint8_t>* CXNPJLibEntryCache::Find(
    std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) const
{
    const std::vector<std::uint8_t>* value = FindValue(head, tail);
    m_hits += value != nullptr ? 1 : 0;
    return value;
}

void CXNPJLibEntryCache::Keep(std::span<const std::uint8_t> key, std::span<const std::uint8_t> value)
{
    Keep(key, {}, value);
}

void CXNPJLibEntryCache::Keep(
    std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail, std::span<const std::uint8_t> value)
{
    if (FindValue(head, tail) != nullptr) {
        return;
    }
    const std::size_t size = head.size() + tail.size() + value.size();
    if (m_bytes + size > m_capacity) {
        DropItems();
        if (size > m_capacity) {
            return;
        }
    }
    std::vector<std::uint8_t> key(head.begin(), head.end());
    key.insert(key.end(), tail.begin(), tail.end());
    m_items[Hash(head, tail)].push_back(m_list.size());
    m_list.push_back(SItem{std::move(key), {value.begin(), value.end()}});
    m_bytes += size;
    ++m_count;
}

void CXNPJLibEntryCache::DropItems() noexcept
{
    m_items.clear();
    m_list.clear();
    m_next = 0;
    m_bytes = 0;
    m_count = 0;
}

void CXNPJLibEntryCache::Clear() noexcept
{
    DropItems();
    m_context.clear();
    m_hasContext = false;
}

} // namespace project
