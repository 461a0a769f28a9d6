#pragma once

// What the parameter model needs to know of the effect and GEQ algorithm types:
// how many algorithm parameters a type has and their descriptors. The effect
// editing and GEQ components install the full tables at start-up; until then
// the base answers the parameter counts and the placeholder descriptor.

#include "console/params/SPrmDesc.h"

#include <cstdint>

class CPrmUnitTypeInfo {
public:
    virtual ~CPrmUnitTypeInfo() = default;

    // Number of algorithm parameters of an effect type (0 to 18), 0 otherwise.
    [[nodiscard]] virtual int FxTypeParamCount(int type) const;
    // Descriptor of one algorithm parameter; eqMode matters for type 12 only.
    [[nodiscard]] virtual const SPrmDesc* FxParamDescriptor(int type, int param, int eqMode) const;
    // 32 for GEQ type 0, 42 for type 12, else 0.
    [[nodiscard]] virtual int GeqTypeParamCount(int type) const;
    [[nodiscard]] virtual const SPrmDesc* GeqParamDescriptor(int type, int param, int mode) const;
};

// The installed type information (the base until another is installed);
// passing null restores the base.
[[nodiscard]] const CPrmUnitTypeInfo& GetPrmUnitTypeInfo() noexcept;
void SetPrmUnitTypeInfo(const CPrmUnitTypeInfo* info) noexcept;
// Changes with every SetPrmUnitTypeInfo: what is built from the type
// information is built again when it differs.
[[nodiscard]] std::uint64_t PrmUnitTypeInfoGeneration() noexcept;
