#include "console/library/LibWalkers.h"

#include "console/params/PrmDescriptors.h"

#include <array>
#include <vector>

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

// One value place of a shape: what WalkParam finds for (param, element).
struct SStep {
    const SPrmDesc* desc;
    int offset; // -1: no place in the record
    int param;
    int element;
};

// The places of a shape's parameters 0 to 127, found once: the walks run for
// every bus of every scene saved or loaded.
struct SShapeSteps {
    std::vector<SStep> steps;
    std::array<std::uint32_t, 129> first{}; // steps of parameter p: first[p] to first[p + 1]
};

SShapeSteps BuildSteps(const SShape& s)
{
    SShapeSteps built;
    for (int param = 0; param < 128; ++param) {
        built.first[static_cast<std::size_t>(param)] = static_cast<std::uint32_t>(built.steps.size());
        const SPrmDesc* first = s.desc(param, 0);
        for (int e = 0; first != nullptr && e < first->count; ++e) {
            const SPrmDesc* desc = s.desc(param, e);
            const int offset = prm::PrmFieldOffset(*s.layout, param, e, first->count);
            built.steps.push_back({desc, desc != nullptr ? offset : -1, param, e});
        }
    }
    built.first[128] = static_cast<std::uint32_t>(built.steps.size());
    return built;
}

const SShapeSteps& Steps(ELibShape shape)
{
    static const std::array<SShapeSteps, 15> steps = [] {
        std::array<SShapeSteps, 15> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = BuildSteps(Shape(static_cast<ELibShape>(i)));
        }
        return all;
    }();
    return steps[static_cast<std::size_t>(shape)];
}

void Visit(std::span<std::uint8_t> record, const SStep& step, CLibValueCtrl& control)
{
    const bool placed = step.offset >= 0 && step.offset + PrmValueWidth(step.desc) <= static_cast<int>(record.size());
    control.Visit(step.desc, placed ? record.data() + step.offset : nullptr, step.param, step.element);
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
        Visit(record, SStep{desc, desc != nullptr ? offset : -1, param, e}, control);
    }
}

} // namespace

void LibWalkRange(std::span<std::uint8_t> record, ELibShape shape, int first, int end, CLibValueCtrl& control)
{
    const SShape& s = Shape(shape);
    const SShapeSteps& steps = Steps(shape);
    for (int p = first; p < end; ++p) {
        if (p < 0 || p >= 128) {
            WalkParam(record, s, p, control);
            continue;
        }
        const auto at = static_cast<std::size_t>(p);
        for (std::uint32_t i = steps.first[at]; i < steps.first[at + 1]; ++i) {
            Visit(record, steps.steps[i], control);
        }
    }
}

void LibWalk(std::span<std::uint8_t> record, ELibShape shape, CLibValueCtrl& control)
{
    for (const SRange& r : Shape(shape).ranges) {
        LibWalkRange(record, shape, r.first, r.end, control);
    }
}

int LibShapeSize(ELibShape shape) noexcept { return Shape(shape).size; }
