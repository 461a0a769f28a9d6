#pragma once

// A recall filter: a bit per section plus a mode. A set bit excludes its
// section from a recall, but only while the mode is on; a filter that is off
// excludes nothing.

#include "console/runtime/CDataBitMap.h"

#include <cstdint>

class CLibRecallFilter : public CDataBitMap {
public:
    // An own, cleared map of the given sections, mode on.
    explicit CLibRecallFilter(std::int32_t sections, bool mode = true);
    // The filter over caller storage.
    CLibRecallFilter(std::int32_t sections, std::uint8_t* storage, bool mode) : CDataBitMap(sections, storage), m_mode(mode) {}
    // A copy: the same number of sections, bit i set wherever the other's
    // own test of bit i is true, and the other's mode.
    CLibRecallFilter(const CLibRecallFilter& other);
    CLibRecallFilter& operator=(const CLibRecallFilter&) = delete;
    ~CLibRecallFilter() override = default;

    [[nodiscard]] bool GetMode() const noexcept { return m_mode; }
    void SetMode(bool mode) noexcept { m_mode = mode; }

    // True when section s is excluded: the mode is on, s is not negative and
    // its bit is set.
    [[nodiscard]] bool IsExcluded(std::int32_t s) const { return m_mode && s >= 0 && Test(s); }

private:
    bool m_mode;
};

// The test of a filter that may be missing: a missing filter excludes nothing.
[[nodiscard]] inline bool LibSectionExcluded(const CLibRecallFilter* filter, std::int32_t s)
{
    return filter != nullptr && filter->IsExcluded(s);
}
