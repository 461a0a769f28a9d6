/*
 * The base answer to the effect and GEQ type questions, plus the process-wide pointer to whichever
 * type information is installed. Counts come from a fixed table or two fixed GEQ types; every
 * in-range parameter gets the one shared placeholder descriptor and anything out of range gets
 * null.
 */
#include "console/params/CPrmUnitTypeInfo.h"

#include "console/params/PrmDescTables.h"

#include <array>
#include <atomic>

namespace {

// Indexed by effect type, so only types 0 to 18 have parameters.
constexpr std::array<int, 19> kFxParamCounts = {92, 33, 38, 26, 20, 84, 22, 7, 9, 10, 10, 110, 112, 16, 33, 34, 5, 22, 11};

const CPrmUnitTypeInfo kBaseInfo;
const CPrmUnitTypeInfo* g_unitTypeInfo = &kBaseInfo;
// Bumped on every install, even when the same object is installed again, so builders compare it
// rather than the pointer.
std::atomic<std::uint64_t> g_unitTypeInfoGeneration{0};

} // namespace

int CPrmUnitTypeInfo::FxTypeParamCount(int type) const
{
    if (type < 0 || type >= static_cast<int>(kFxParamCounts.size())) {
        return 0;
    }
    return kFxParamCounts[static_cast<std::size_t>(type)];
}

const SPrmDesc* CPrmUnitTypeInfo::FxParamDescriptor(int type, int param, int /*eqMode*/) const
{
    // A negative or unknown type has a count of 0, so every param fails here and the result is
    // null.
    if (param < 0 || param >= FxTypeParamCount(type)) {
        return nullptr;
    }
    return &prm::PrmUnitAlgoPlaceholder();
}

int CPrmUnitTypeInfo::GeqTypeParamCount(int type) const
{
    if (type == 0) {
        return 32;
    }
    return type == 12 ? 42 : 0;
}

const SPrmDesc* CPrmUnitTypeInfo::GeqParamDescriptor(int type, int param, int /*mode*/) const
{
    if (param < 0 || param >= GeqTypeParamCount(type)) {
        return nullptr;
    }
    return &prm::PrmUnitAlgoPlaceholder();
}

const CPrmUnitTypeInfo& GetPrmUnitTypeInfo() noexcept { return *g_unitTypeInfo; }

void SetPrmUnitTypeInfo(const CPrmUnitTypeInfo* info) noexcept
{
    g_unitTypeInfo = info != nullptr ? info : &kBaseInfo;
    ++g_unitTypeInfoGeneration;
}

std::uint64_t PrmUnitTypeInfoGeneration() noexcept { return g_unitTypeInfoGeneration.load(); }
