#include "console/params/PrmDescriptors.h"

#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/PrmDescTables.h"

namespace prm {

namespace {

constexpr int kAlgoParam = 2;

const SPrmBlockDescs* FindBlock(int block) noexcept
{
    for (const SPrmBlockDescs& b : PrmBlockDescTable()) {
        if (b.block == block) {
            return &b;
        }
    }
    return nullptr;
}

} // namespace

const SPrmDesc* GetBlockPrmDesc(int block, int param, int sub) noexcept
{
    if (param < 0) {
        return nullptr;
    }
    const SPrmBlockDescs* b = FindBlock(block);
    if (b == nullptr) {
        return nullptr;
    }
    for (const SPrmDescGroup& g : b->groups) {
        const int row = param - g.first;
        if (row < 0 || row >= static_cast<int>(g.rows.size())) {
            continue;
        }
        for (const SPrmElemDescs& e : g.perElement) {
            if (e.param == param && sub >= 0 && sub < static_cast<int>(e.elements.size())) {
                return &e.elements[static_cast<std::size_t>(sub)];
            }
        }
        return &g.rows[static_cast<std::size_t>(row)];
    }
    return nullptr;
}

const SPrmDesc* GetPrmDesc(Address address) noexcept
{
    return GetBlockPrmDesc(BlockOf(address), ParamOf(address), SubIndexOf(address));
}

const SPrmDesc* OutChannelParamDescriptor(int param, int sub) noexcept
{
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
    if (instances != nullptr) {
        *instances = (param == 25 || param == 26) ? 4 : (param == 69 || param == 71) ? 2 : 1;
    }
    return d;
}

const SPrmDesc* FxUnitParamDescriptor(int param, int sub, int type, int subType) noexcept
{
    if (param != kAlgoParam || type < 0) {
        return GetBlockPrmDesc(kBlockFx, param, sub);
    }
    const CPrmUnitTypeInfo& info = GetPrmUnitTypeInfo();
    if (sub < 0 || sub >= info.FxTypeParamCount(type)) {
        return nullptr;
    }
    return info.FxParamDescriptor(type, sub, subType);
}

const SPrmDesc* GeqUnitParamDescriptor(int param, int sub, int type, int subType) noexcept
{
    if (param != kAlgoParam || type < 0) {
        return GetBlockPrmDesc(kBlockGeq, param, sub);
    }
    const CPrmUnitTypeInfo& info = GetPrmUnitTypeInfo();
    if (sub < 0 || sub >= info.GeqTypeParamCount(type)) {
        return nullptr;
    }
    return info.GeqParamDescriptor(type, sub, subType);
}

} // namespace prm
