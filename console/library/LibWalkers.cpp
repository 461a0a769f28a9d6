#include "console/library/LibWalkers.h"

#include "console/params/PrmDescriptors.h"

#include <array>

namespace {

using DescFn = const SPrmDesc* (*)(int param, int sub);

struct SRange {
    int first;
    int end;
};

struct SShape {
    DescFn desc;
    const prm::SPrmRecordLayout* layout;
    int size;
    std::array<SRange, 2> ranges; // an empty second range for most shapes
};

const SPrmDesc* FxGroupDesc(int param, int sub) { return prm::GetBlockPrmDesc(prm::kBlockFx, param, sub); }
const SPrmDesc* GeqGroupDesc(int param, int sub) { return prm::GetBlockPrmDesc(prm::kBlockGeq, param, sub); }

constexpr SRange kStrip{0, 102};
constexpr SRange kNone{0, 0};

const SShape& Shape(ELibShape shape)
{
    using namespace prm;
    static const std::array<SShape, 15> shapes = {{
        {&ChannelParamDescriptor, SceneBlockLayout(kBlockCh), kChRecordSize, {kStrip, kNone}},
        {&OutChannelParamDescriptor, &OutChannelLibLayout(), kOutChLibRecordSize, {kStrip, kNone}},
        {&ChannelParamDescriptor, &GateSubLayout(), 40, {SRange{16, 39}, kNone}},
        {&ChannelParamDescriptor, &CompSubLayout(), 24, {SRange{39, 54}, kNone}},
        {&OutChannelParamDescriptor, &OutDynSubLayout(), 28, {SRange{61, 70}, SRange{42, 49}}},
        {&ChannelParamDescriptor, &FilterSubLayout(), 8, {SRange{11, 16}, kNone}},
        {&ChannelParamDescriptor, &InEqSubLayout(), 36, {SRange{54, 61}, kNone}},
        {&OutChannelParamDescriptor, &OutEqSubLayout(), 68, {SRange{54, 61}, kNone}},
        {&FxGroupDesc, SceneBlockLayout(kBlockFx), 284, {SRange{0, 3}, kNone}},
        {&GeqGroupDesc, SceneBlockLayout(kBlockGeq), 278, {SRange{0, 3}, kNone}},
        {&AuxParamDescriptor, SceneBlockLayout(kBlockAux), kAuxRecordSize, {kStrip, kNone}},
        {&MainParamDescriptor, SceneBlockLayout(kBlockMain), kMainRecordSize, {kStrip, kNone}},
        {&MatrixParamDescriptor, SceneBlockLayout(kBlockMtx), kMtxRecordSize, {kStrip, kNone}},
        {&InputPatchParamDescriptor, SceneBlockLayout(kBlockInPatch), 1, {SRange{0, 1}, kNone}},
        {&OutputPatchParamDescriptor, SceneBlockLayout(kBlockOutPatch), 2, {SRange{0, 1}, kNone}},
    }};
    return shapes[static_cast<std::size_t>(shape)];
}

void WalkParam(std::span<std::uint8_t> record, const SShape& s, int param, CLibValueCtrl& control)
{
    const SPrmDesc* first = s.desc(param, 0);
    if (first == nullptr) {
        return;
    }
    for (int e = 0; e < first->count; ++e) {
        const SPrmDesc* desc = s.desc(param, e);
        const int offset = prm::PrmFieldOffset(*s.layout, param, e, first->count);
        const bool placed = desc != nullptr && offset >= 0 &&
                            offset + PrmValueWidth(desc) <= static_cast<int>(record.size());
        control.Visit(desc, placed ? record.data() + offset : nullptr, param, e);
    }
}

} // namespace

void LibWalkRange(std::span<std::uint8_t> record, ELibShape shape, int first, int end, CLibValueCtrl& control)
{
    const SShape& s = Shape(shape);
    for (int p = first; p < end; ++p) {
        WalkParam(record, s, p, control);
    }
}

void LibWalk(std::span<std::uint8_t> record, ELibShape shape, CLibValueCtrl& control)
{
    for (const SRange& r : Shape(shape).ranges) {
        LibWalkRange(record, shape, r.first, r.end, control);
    }
}

int LibShapeSize(ELibShape shape) noexcept { return Shape(shape).size; }
