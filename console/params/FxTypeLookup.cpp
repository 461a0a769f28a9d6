/*
 * Answers queries about effect types and their parameters from the tables. Type-level facts come
 * from FxTypeRows, and parameter records from FxTypeRecords, except that GEQ x1 in PEQ mode takes
 * its EQ records from a separate one-half table. Present treats a record as absent when it is out
 * of range or its descriptor's count is 0, for full records and bare descriptors alike. The unit
 * functions first read the unit's current type from the current parameter store, and for GEQ x1
 * the mode of the half in question. CFxPrmUnitTypeInfo forwards to these free functions, and
 * FxPrmUnitTypeInfo hands out one shared instance.
 */
#include "console/params/FxTypeTable.h"

#include "console/params/CPrmRW.h"

namespace {

// These overloads let Present work on spans of full records and of bare descriptors alike.
constexpr const SPrmDesc& DescOf(const SPrmDesc& d) noexcept { return d; }
constexpr const SPrmDesc& DescOf(const SFxPrmInfo& r) noexcept { return r.desc; }

const fx::SFxTypeRow* Row(int type) noexcept
{
    const auto rows = fx::FxTypeRows();
    if (type < 0 || type >= static_cast<int>(rows.size())) {
        return nullptr;
    }
    return &rows[static_cast<std::size_t>(type)];
}

template <typename T>
const T* Present(std::span<const T> entries, int n) noexcept
{
    if (n < 0 || n >= static_cast<int>(entries.size())) {
        return nullptr;
    }
    const T& e = entries[static_cast<std::size_t>(n)];
    // Count 0 marks a record that no row placed.
    return DescOf(e).count != 0 ? &e : nullptr;
}

// Records per GEQ x1 half; half B starts at this record.
constexpr int kGeqX1Half = 56;
constexpr int kGeqX1EqEnd = 42; // first record of the delay section in a half

} // namespace

const char* FxTypeName(int type) noexcept
{
    const fx::SFxTypeRow* r = Row(type);
    return r != nullptr ? r->name : nullptr;
}

int FxTypeParamCount(int type) noexcept
{
    const fx::SFxTypeRow* r = Row(type);
    return r != nullptr ? r->paramCount : 0;
}

int FxTypeRamPercent(int type) noexcept
{
    const fx::SFxTypeRow* r = Row(type);
    return r != nullptr ? r->ramPercent : 0;
}

int FxTypeCategory(int type) noexcept
{
    const fx::SFxTypeRow* r = Row(type);
    return r != nullptr ? r->category : 0;
}

// False only for types 13, 14 and kFxTypeKL99; any other number, even one out of range, gives
// true.
bool FxTypeSelectable(int type) noexcept { return type != 13 && type != 14 && type != fx::kFxTypeKL99; }

const SFxPrmInfo* FxParamRecord(int type, int n, int mode) noexcept
{
    // The bound is the type row's paramCount, not the length of the record span; an unknown type
    // has count 0 and rejects every n.
    if (n < 0 || n >= FxTypeParamCount(type)) {
        return nullptr;
    }
    if (type == fx::kFxTypeGeqX1 && mode == 1) {
        // The EQ records of either half in PEQ mode; mode, attenuation and the
        // delay section are the same in both modes.
        const int inHalf = n % kGeqX1Half;
        if (inHalf >= 2 && inHalf < kGeqX1EqEnd) {
            return Present(fx::FxGeqX1PeqRecords(), inHalf);
        }
    }
    return Present(fx::FxTypeRecords(type), n);
}

const SPrmDesc* FxParamDescriptor(int type, int n, int mode) noexcept
{
    const SFxPrmInfo* r = FxParamRecord(type, n, mode);
    return r != nullptr ? &r->desc : nullptr;
}

namespace {

std::int32_t UnitValue(int unit, int n, int group)
{
    return GetCurrentPrmRW().Get(prm::MakeAddress(prm::kBlockFx, unit, n, group));
}

} // namespace

int FxUnitParamCount(int unit) { return FxTypeParamCount(UnitValue(unit, 0, 1)); }

const SFxPrmInfo* FxUnitParamRecord(int unit, int n)
{
    const int type = UnitValue(unit, 0, 1);
    int mode = 0;
    if (type == fx::kFxTypeGeqX1) {
        // Each half keeps its own mode, read at its first record, 0 or 56.
        mode = UnitValue(unit, n < kGeqX1Half ? 0 : kGeqX1Half, 2);
    }
    return FxParamRecord(type, n, mode);
}

const SPrmDesc* FxUnitPrmInfo(int unit, int n)
{
    const SFxPrmInfo* r = FxUnitParamRecord(unit, n);
    return r != nullptr ? &r->desc : nullptr;
}

const SPrmDesc* FxReverbProgramRange(int program) noexcept
{
    const auto ranges = fx::FxReverbProgramRanges();
    if (program < 0 || program >= static_cast<int>(ranges.size())) {
        return nullptr;
    }
    return &ranges[static_cast<std::size_t>(program)];
}

const char* GeqTypeName(int type) noexcept
{
    if (type == 0) {
        return "GEQ V1";
    }
    return type == fx::kFxTypeGeqX1 ? "GEQ" : nullptr;
}

int GeqTypeParamCount(int type) noexcept
{
    if (type == 0) {
        return 32;
    }
    return type == fx::kFxTypeGeqX1 ? 42 : 0;
}

const SPrmDesc* GeqParamDescriptor(int type, int n, int mode) noexcept
{
    if (n < 0) {
        return nullptr;
    }
    // With any mode other than 0 and 1, records 0 and 1 are still answered, from the GEQ
    // descriptors.
    if (type == fx::kFxTypeGeqX1 && mode != 0 && mode != 1 && n >= 2) {
        return nullptr;
    }
    return Present(fx::GeqTypeDescriptors(type, mode), n);
}

// The :: is needed because these member names hide the free functions, and unqualified calls would
// recurse.
int CFxPrmUnitTypeInfo::FxTypeParamCount(int type) const { return ::FxTypeParamCount(type); }

const SPrmDesc* CFxPrmUnitTypeInfo::FxParamDescriptor(int type, int param, int eqMode) const
{
    return ::FxParamDescriptor(type, param, eqMode);
}

int CFxPrmUnitTypeInfo::GeqTypeParamCount(int type) const { return ::GeqTypeParamCount(type); }

const SPrmDesc* CFxPrmUnitTypeInfo::GeqParamDescriptor(int type, int param, int mode) const
{
    return ::GeqParamDescriptor(type, param, mode);
}

const CPrmUnitTypeInfo& FxPrmUnitTypeInfo() noexcept
{
    // Built once, on the first call, and shared by every caller.
    static const CFxPrmUnitTypeInfo info;
    return info;
}
