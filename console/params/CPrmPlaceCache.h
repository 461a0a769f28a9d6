#pragma once

// The places a store's Resolve found before. Stores read the same few
// parameters over and over (the checkers of one image read a handful of
// values per channel), and finding a place walks the descriptor and field
// tables each time; the place depends only on the tables and on a key that
// the store builds from the address and the element's kind, so it is kept.
// A slot holds the last key put into it.

#include "console/params/SPrmDesc.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CPrmPlaceCache {
public:
    static constexpr std::size_t kSlotBits = 9;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

    // A parameter's descriptor and the byte offset of its value in its
    // record; a null descriptor: the key resolves to no place.
    struct SPlace {
        const SPrmDesc* desc = nullptr;
        int offset = -1;
    };

    // Key 0 is never held: stores build their keys with the block in the
    // top byte, and block 0 resolves nowhere.
    [[nodiscard]] bool Find(std::uint32_t key, SPlace& place) const noexcept
    {
        const SEntry& e = m_entries[Slot(key)];
        if (e.key != key || key == 0) {
            return false;
        }
        place = {e.desc, e.offset};
        return true;
    }

    void Put(std::uint32_t key, const SPlace& place) noexcept
    {
        if (key != 0) {
            m_entries[Slot(key)] = {place.desc, key, place.offset};
        }
    }

private:
    struct SEntry {
        const SPrmDesc* desc = nullptr;
        std::uint32_t key = 0;
        std::int32_t offset = -1;
    };

    [[nodiscard]] static std::size_t Slot(std::uint32_t key) noexcept
    {
        return static_cast<std::size_t>((key * 2654435761u) >> (32 - kSlotBits));
    }

    std::array<SEntry, kSlots> m_entries{};
};
