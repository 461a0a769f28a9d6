#pragma once

// The byte moves of a change of byte order over one record or element: one
// per value wider than a byte, in the order a walk visits them. Either
// direction moves the same bytes, so one plan serves both; a plan is noted
// once and then turns any number of records of its layout.

#include "console/params/SPrmDesc.h"

#include <cstdint>
#include <utility>
#include <vector>

class CPrmSwapPlan {
public:
    // A value of the type at the offset; bytes and values without a type are not noted.
    void Note(int offset, int type)
    {
        if (type == kPrmTypeS16 || type == kPrmTypeU16 || type == kPrmTypeS32 || type == kPrmTypeS32Halves) {
            m_swaps.push_back({static_cast<std::uint16_t>(offset), static_cast<std::int16_t>(type)});
        }
    }

    void Apply(std::uint8_t* element) const noexcept
    {
        for (const SSwap& swap : m_swaps) {
            std::uint8_t* v = element + swap.offset;
            switch (swap.type) {
            case kPrmTypeS16:
            case kPrmTypeU16:
                std::swap(v[0], v[1]);
                break;
            case kPrmTypeS32:
                std::swap(v[0], v[3]);
                std::swap(v[1], v[2]);
                break;
            default: // two 16-bit halves, each turning on its own
                std::swap(v[0], v[1]);
                std::swap(v[2], v[3]);
                break;
            }
        }
    }

    [[nodiscard]] std::size_t Size() const noexcept { return m_swaps.size(); }

private:
    struct SSwap {
        std::uint16_t offset;
        std::int16_t type;
    };
    std::vector<SSwap> m_swaps;
};
