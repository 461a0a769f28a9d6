#pragma once

// What depends on an effect or GEQ algorithm type: display name, parameter
// count, share of the effect memory, rack I/O category, whether the type
// parameter may be set to it, and the descriptors of its algorithm
// parameters. Pure lookups over constant tables.

#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/SFxPrmInfo.h"
#include "console/params/SPrmDesc.h"

#include <span>

namespace fx {

inline constexpr int kFxTypeCount = 19;
inline constexpr int kFxTypeGeqX1 = 12;
inline constexpr int kFxTypeKV88 = 14;
inline constexpr int kFxTypeKL99 = 15;
inline constexpr int kFxMemoryBudget = 100;

struct SFxTypeRow {
    const char* name;
    int paramCount;
    int ramPercent;
    int category;
};

// One row per type 0 to 18.
[[nodiscard]] std::span<const SFxTypeRow> FxTypeRows() noexcept;

// The record of every algorithm parameter of a type, in parameter order;
// places without a record (GEQ x1's 33 to 41 in GEQ mode) carry count 0.
[[nodiscard]] std::span<const SFxPrmInfo> FxTypeRecords(int type) noexcept;
// Type 12 in PEQ mode: records 2 to 41 of each half.
[[nodiscard]] std::span<const SFxPrmInfo> FxGeqX1PeqRecords() noexcept;
// GEQ type 0, or type 12 in a mode (0 GEQ, 1 PEQ); records without a value
// carry count 0.
[[nodiscard]] std::span<const SPrmDesc> GeqTypeDescriptors(int type, int mode) noexcept;
// KV-88 reverb-time range by program 0 to 14.
[[nodiscard]] std::span<const SPrmDesc> FxReverbProgramRanges() noexcept;

} // namespace fx

// Null (no name) outside 0 to 18.
[[nodiscard]] const char* FxTypeName(int type) noexcept;
[[nodiscard]] int FxTypeParamCount(int type) noexcept;
[[nodiscard]] int FxTypeRamPercent(int type) noexcept;
// 2 the two-half types, 1 the stereo types, 3 the graphic EQs, 0 the rest.
[[nodiscard]] int FxTypeCategory(int type) noexcept;
// False exactly for the vintage models 13, 14 and 15.
[[nodiscard]] bool FxTypeSelectable(int type) noexcept;
// Null when n is negative or not below the type's count; mode matters for
// type 12 only (each half's EQ mode: 0 GEQ, 1 PEQ).
[[nodiscard]] const SPrmDesc* FxParamDescriptor(int type, int n, int mode) noexcept;
// The whole record behind FxParamDescriptor.
[[nodiscard]] const SFxPrmInfo* FxParamRecord(int type, int n, int mode) noexcept;
// The count, and a parameter's descriptor, for the type that FX unit `unit`
// (0 to 3) holds in the current store; GEQ x1 takes the EQ mode of the
// parameter's half from the unit itself.
[[nodiscard]] int FxUnitParamCount(int unit);
[[nodiscard]] const SPrmDesc* FxUnitPrmInfo(int unit, int n);
[[nodiscard]] const SFxPrmInfo* FxUnitParamRecord(int unit, int n);
// Null above program 14.
[[nodiscard]] const SPrmDesc* FxReverbProgramRange(int program) noexcept;

[[nodiscard]] const char* GeqTypeName(int type) noexcept;
[[nodiscard]] int GeqTypeParamCount(int type) noexcept;
[[nodiscard]] const SPrmDesc* GeqParamDescriptor(int type, int n, int mode) noexcept;

// The type information the parameter stores use for units 13 and 14, over
// the tables above; the start-up installs it with SetPrmUnitTypeInfo.
class CFxPrmUnitTypeInfo : public CPrmUnitTypeInfo {
public:
    [[nodiscard]] int FxTypeParamCount(int type) const override;
    [[nodiscard]] const SPrmDesc* FxParamDescriptor(int type, int param, int eqMode) const override;
    [[nodiscard]] int GeqTypeParamCount(int type) const override;
    [[nodiscard]] const SPrmDesc* GeqParamDescriptor(int type, int param, int mode) const override;
};

[[nodiscard]] const CPrmUnitTypeInfo& FxPrmUnitTypeInfo() noexcept;
