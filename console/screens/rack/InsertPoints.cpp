/*
 * Maps insert point codes to channels and back through one table of code ranges. Also builds the
 * source and enable addresses of the selected effect unit, GEQ and external insert from their
 * target servers.
 */
#include "console/screens/rack/InsertPoints.h"

#include "console/params/CTargetRack.h"
#include "console/params/PrmNumbers.h"

#include <array>

namespace {

// The codes first to first + count - 1 name channels of kind, with index code - first. auxOutputs
// marks the ranges that count only when the caller asks for AUX outputs.
struct SInsertRange {
    std::int32_t first;
    int count;
    int kind;
    bool auxOutputs;
};

constexpr std::array<SInsertRange, 6> kInsertRanges = {{
    {0, 32, CTargetCh::kCh, false},
    {32, 2, CTargetCh::kMain, false},
    {insert_point::kFirstAuxInsert, 8, CTargetCh::kAux, false},
    {insert_point::kFirstAuxOut, 8, CTargetCh::kAux, true},
    {50, 4, CTargetCh::kMtx, false},
    {55, 1, CTargetCh::kMainC, false},
}};

} // namespace

CTargetCh InsertPointTarget(std::int32_t code, bool withAuxOutputs)
{
    for (const SInsertRange& range : kInsertRanges) {
        // The first matching range wins. Code 45 with the flag gives AUX index 3. Without the flag
        // the range from 42 is skipped and no other range covers 45, so the result is invalid.
        if (code >= range.first && code < range.first + range.count && (withAuxOutputs || !range.auxOutputs)) {
            return CTargetCh(range.kind, code - range.first);
        }
    }
    return {};
}

std::int32_t InsertPointOfTarget(const CTargetCh& target)
{
    // Ranges marked auxOutputs are skipped, so an AUX target maps to 34 + n and never to 42 + n.
    // MAIN index 1 maps to 33.
    for (const SInsertRange& range : kInsertRanges) {
        if (!range.auxOutputs && range.kind == target.GetKind() && target.GetIndex() >= 0 &&
            target.GetIndex() < range.count) {
            return range.first + target.GetIndex();
        }
    }
    return insert_point::kNone;
}

int SelectedFxInput()
{
    int side = 0;
    (void)GetTargetFxServer().GetTarget(&side);
    // Only a positive side reads as R; 0 and -1 both give L.
    return side > 0 ? 1 : 0;
}

prm::Address SelectedFxSourceAddress()
{
    return prm::MakeAddress(prm::kBlockFx, GetTargetFxServer().GetTarget(), SelectedFxInput(),
                            prm::kUnitSource);
}

prm::Address SelectedGeqSourceAddress()
{
    return GeqParamAddress(GetTargetGeqServer().GetTarget(), prm::kUnitSource, 0);
}

prm::Address SelectedExtInsSourceAddress()
{
    return ExtInsParamAddress(GetTargetExtInsServer().GetTarget(), prm::kExtInsSource);
}

prm::Address SelectedExtInsEnableAddress()
{
    return ExtInsParamAddress(GetTargetExtInsServer().GetTarget(), prm::kExtInsEnable);
}

std::int32_t SelectedFxOutputPort()
{
    // Unit 1 with input R gives 94 + 2 + 1 = 97.
    return insert_point::kFirstFxOutPort + 2 * GetTargetFxServer().GetTarget() + SelectedFxInput();
}
