/*
 * Answers descriptor lookups for the parameter blocks from the constant tables. A lookup finds the
 * block, then the first group whose rows cover the parameter, then the per-element row for an
 * in-range sub-index or else the group's shared row. Parameters 0 to 127 of blocks 0 to 255 are
 * answered from an index built once on first use; any other parameter or block falls back to a
 * linear search. The per-family helpers wrap this: effect and GEQ algorithm parameters with a
 * known type go to the unit type information instead.
 */
#include "console/params/PrmDescriptors.h"

#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/PrmDescTables.h"
#include "console/params/PrmNumbers.h"

#include <array>
#include <vector>

namespace prm {

namespace {


// Linear search; with duplicate block numbers the first row wins, and null means the block has no
// descriptors.
const SPrmBlockDescs* FindBlock(int block) noexcept
{
    for (const SPrmBlockDescs& b : PrmBlockDescTable()) {
        if (b.block == block) {
            return &b;
        }
    }
    return nullptr;
}

// The group that describes a parameter: the first whose rows cover it.
const SPrmDescGroup* FindGroup(const SPrmBlockDescs& b, int param) noexcept
{
    for (const SPrmDescGroup& g : b.groups) {
        const int row = param - g.first;
        if (row >= 0 && row < static_cast<int>(g.rows.size())) {
            return &g;
        }
    }
    return nullptr;
}

// Every lookup of the parameter models goes through here, many thousand
// times for one image, so the groups of the parameter numbers an address can
// carry (0 to 127) are found once per block.
constexpr int kIndexedParams = 128;
constexpr int kBlockSlots = 256;

class CDescIndex {
public:
    // Fills one array of 128 group pointers per indexed block, each entry being what FindGroup
    // would answer, so Find gives the same result as the search.
    CDescIndex()
    {
        m_slot.fill(-1);
        for (const SPrmBlockDescs& b : PrmBlockDescTable()) {
            if (b.block < 0 || b.block >= kBlockSlots || m_slot[static_cast<std::size_t>(b.block)] >= 0) {
                continue; // the first row of a block answers, as the search does
            }
            m_slot[static_cast<std::size_t>(b.block)] = static_cast<int>(m_groups.size());
            auto& groups = m_groups.emplace_back();
            for (int p = 0; p < kIndexedParams; ++p) {
                groups[static_cast<std::size_t>(p)] = FindGroup(b, p);
            }
        }
    }

    // False when the parameter lies outside the index.
    bool Find(int block, int param, const SPrmDescGroup*& group) const noexcept
    {
        // A block outside 0..255 or a parameter of 128 or more answers false, and the caller
        // searches instead; negative parameters never get here.
        if (block < 0 || block >= kBlockSlots || param >= kIndexedParams) {
            return false;
        }
        const int slot = m_slot[static_cast<std::size_t>(block)];
        // A block with no slot answers true with a null group, so the lookup ends with null
        // without searching the table again.
        group = slot >= 0 ? m_groups[static_cast<std::size_t>(slot)][static_cast<std::size_t>(param)] : nullptr;
        return true;
    }

private:
    std::array<int, kBlockSlots> m_slot{};
    std::vector<std::array<const SPrmDescGroup*, kIndexedParams>> m_groups;
};

const CDescIndex& DescIndex()
{
    // A function-local static, so the index is built once, on first use, and its initialisation is
    // thread-safe in C++11 and later.
    static const CDescIndex index;
    return index;
}

// Sub-index -1 or one past the element count gives the shared row; for example, in a group with
// first 10, parameter 12 gives rows[2].
const SPrmDesc* RowOf(const SPrmDescGroup& g, int param, int sub) noexcept
{
    for (const SPrmElemDescs& e : g.perElement) {
        if (e.param == param && sub >= 0 && sub < static_cast<int>(e.elements.size())) {
            return &e.elements[static_cast<std::size_t>(sub)];
        }
    }
    return &g.rows[static_cast<std::size_t>(param - g.first)];
}

} // namespace

const SPrmDesc* GetBlockPrmDesc(int block, int param, int sub) noexcept
{
    // Negative parameters would give a negative row and an index slot, so they answer null first.
    if (param < 0) {
        return nullptr;
    }
    const SPrmDescGroup* group = nullptr;
    if (!DescIndex().Find(block, param, group)) {
        const SPrmBlockDescs* b = FindBlock(block);
        group = b != nullptr ? FindGroup(*b, param) : nullptr;
    }
    return group != nullptr ? RowOf(*group, param, sub) : nullptr;
}

const SPrmDesc* GetPrmDesc(Address address) noexcept
{
    return GetBlockPrmDesc(BlockOf(address), ParamOf(address), SubIndexOf(address));
}

const SPrmDesc* OutChannelParamDescriptor(int param, int sub) noexcept
{
    // The first block with a descriptor answers; a parameter that MAIN or MTX also describe is
    // taken from AUX.
    for (int block : {kBlockAux, kBlockMain, kBlockMtx}) {
        if (const SPrmDesc* d = GetBlockPrmDesc(block, param, sub)) {
            return d;
        }
    }
    return nullptr;
}

const SPrmDesc* SysParamDescriptor(int param, int sub, int* instances) noexcept
{
    const SPrmDesc* d = GetBlockPrmDesc(kBlockSys, param, sub);
    // For example, parameter 25 reports 4 instances and parameter 3 reports 1, whether or not a
    // descriptor was found.
    if (instances != nullptr) {
        *instances = (param == 25 || param == 26) ? 4 : (param == 69 || param == 71) ? 2 : 1;
    }
    return d;
}

const SPrmDesc* FxUnitParamDescriptor(int param, int sub, int type, int subType) noexcept
{
    // Other parameters, and parameter 2 with a negative type, come from the block table, which
    // holds the placeholder row.
    if (param != kUnitAlgo || type < 0) {
        return GetBlockPrmDesc(kBlockFx, param, sub);
    }
    const CPrmUnitTypeInfo& info = GetPrmUnitTypeInfo();
    // A sub-index at or past the type's parameter count, or a negative one, answers null rather
    // than the shared row.
    if (sub < 0 || sub >= info.FxTypeParamCount(type)) {
        return nullptr;
    }
    return info.FxParamDescriptor(type, sub, subType);
}

const SPrmDesc* GeqUnitParamDescriptor(int param, int sub, int type, int subType) noexcept
{
    if (param != kUnitAlgo || type < 0) {
        return GetBlockPrmDesc(kBlockGeq, param, sub);
    }
    const CPrmUnitTypeInfo& info = GetPrmUnitTypeInfo();
    if (sub < 0 || sub >= info.GeqTypeParamCount(type)) {
        return nullptr;
    }
    return info.GeqParamDescriptor(type, sub, subType);
}

} // namespace prm
