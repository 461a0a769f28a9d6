#pragma once

// Converted library entries kept by the exact bytes they were converted
// from, under one context: everything else the conversion reads (the image
// around the entry's parts, the tree's shape). A conversion is a function of
// its key and its context only, so an entry whose bytes and context are
// unchanged is not converted again. A lookup compares whole keys, never
// hashes alone; a different context empties the cache.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>
#include <vector>

namespace project {

class CXNPJLibEntryCache {
public:
    // Past this many bytes of keys and values the cache starts over empty.
    static constexpr std::size_t kDefaultCapacity = std::size_t{16} << 20;

    explicit CXNPJLibEntryCache(std::size_t capacity = kDefaultCapacity) noexcept : m_capacity(capacity) {}

    // The context of the conversions that follow: the entries kept stay only
    // when it is the one they were made under, and then true is answered.
    bool Use(std::span<const std::uint8_t> context);
    // The context in use; empty before the first Use.
    [[nodiscard]] std::span<const std::uint8_t> GetContext() const noexcept
    {
        return m_hasContext ? std::span<const std::uint8_t>(m_context) : std::span<const std::uint8_t>();
    }
    // The value kept for exactly these key bytes, or none.
    [[nodiscard]] const std::vector<std::uint8_t>* Find(std::span<const std::uint8_t> key) const;
    void Keep(std::span<const std::uint8_t> key, std::span<const std::uint8_t> value);
    // The same with a key in two pieces: the key is head and tail joined, so
    // a caller need not join them first.
    [[nodiscard]] const std::vector<std::uint8_t>* Find(
        std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) const;
    void Keep(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail,
        std::span<const std::uint8_t> value);
    void Clear() noexcept;

    [[nodiscard]] std::size_t Count() const noexcept { return m_count; }
    // How many lookups found a value since the cache was made.
    [[nodiscard]] std::size_t Hits() const noexcept { return m_hits; }

private:
    struct SItem {
        std::vector<std::uint8_t> key;
        std::vector<std::uint8_t> value;
    };

    [[nodiscard]] static bool Matches(
        const SItem& item, std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) noexcept;
    void DropItems() noexcept;
    [[nodiscard]] const std::vector<std::uint8_t>* FindValue(
        std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) const;
    [[nodiscard]] static bool Same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) noexcept;
    [[nodiscard]] static std::uint64_t Hash(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) noexcept;

    std::vector<std::uint8_t> m_context;
    bool m_hasContext = false;
    // The items in the order they were kept (a deque: a value found stays
    // where it is while others are kept), and their places by key hash.
    std::deque<SItem> m_list;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_items;
    // The item after the last one found: the one a lookup compares first.
    mutable std::size_t m_next = 0;
    std::size_t m_bytes = 0;
    std::size_t m_count = 0;
    std::size_t m_capacity;
    mutable std::size_t m_hits = 0;
};

} // namespace project
