/*
 * Gives stage tests a CPrmFlagRW whose values are ints held in a map, so a test can seed values
 * with Put and inspect each change notification in writes. Resolve inserts kUnset for an unseen
 * address and always succeeds. Reads and writes go straight through the pointer it hands out, and
 * every address shares one descriptor.
 */
#pragma once

// A store that holds any address (starting at -99, so every write of a unit
// value is seen) and records each write with its flags.

#include "console/params/CPrmRW.h"

#include <cstdint>
#include <map>
#include <vector>

namespace test {

class CRecordingStore : public CPrmFlagRW {
public:
    struct SWrite {
        prm::Address address;
        std::int32_t value;
        std::uint32_t flags;
    };

    bool Resolve(prm::Address address, SPrmResolved& resolved) override
    {
        // try_emplace leaves an existing value alone, and std::map nodes keep their address, so
        // resolved.member stays valid as more addresses are added.
        auto [it, added] = m_values.try_emplace(address, kUnset);
        resolved.address = address;
        resolved.member = &it->second;
        resolved.desc = &s_desc;
        return true;
    }
    std::int32_t GetResolved(const SPrmResolved& resolved) override
    {
        return *static_cast<std::int32_t*>(resolved.member);
    }
    bool SetResolved(const SPrmResolved& resolved, std::int32_t value) override
    {
        *static_cast<std::int32_t*>(resolved.member) = value;
        return true;
    }
    void GetRangeResolved(const SPrmResolved&, std::int32_t& minimum, std::int32_t& maximum) override
    {
        minimum = s_desc.minimum;
        maximum = s_desc.maximum;
    }
    void OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags) override
    {
        writes.push_back({resolved.address, value, flags});
    }
    // Seeds a value without recording a write.
    void Put(prm::Address address, std::int32_t value) { m_values[address] = value; }

    static constexpr std::int32_t kUnset = -99;
    std::vector<SWrite> writes;

private:
    // The range reported for every address is -100 to 1000, which contains kUnset.
    static constexpr SPrmDesc s_desc{-100, 1000, 0, 2, 1};
    std::map<prm::Address, std::int32_t> m_values;
};

} // namespace test
