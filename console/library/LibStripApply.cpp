/*
 * Binds capture and write visitors to one strip of the current scene store and walks a record
 * shape through them. An apply checks the strip, writes the requested parameter ranges and then
 * posts the strip's refresh command. WriteStripPart and PostStripRefresh are the two halves of
 * ApplyStripRanges, for callers that run their own check.
 */
#include "console/library/LibStripApply.h"

#include "console/library/LibTarget.h"
#include "console/params/CSceneRW.h"

#include <vector>

namespace lib {

bool IsOutputKind(int kind) noexcept
{
    return kind == kTargetAux || kind == kTargetMain || kind == kTargetMainC || kind == kTargetMtx;
}

bool CaptureStrip(std::span<std::uint8_t> record, ELibShape shape, int kind, int index, bool output)
{
    CSceneRW* store = CurrentSceneStore();
    if (store == nullptr || !IsValidTarget(kind, index)) {
        return false;
    }
    // The visitor is chosen by the caller's flag, not by kind; IsOutputKind gives the usual value
    // for it.
    if (output) {
        CLibValueCtrlOutCh capture(*store, kind, index);
        LibWalk(record, shape, capture);
    } else {
        CLibValueCtrlCh capture(*store, kind, index);
        LibWalk(record, shape, capture);
    }
    return true;
}

bool CanApplyToStrip(int kind, int index) noexcept
{
    return CurrentSceneStore() != nullptr && IsValidTarget(kind, index) && RefreshClass(kind) >= 0;
}

// Sends RefreshClass(kind) as it is, so a kind without a refresh class passes -1 unless
// CanApplyToStrip was checked first; without a current store nothing is sent.
void PostStripRefresh(int kind, int index)
{
    if (CSceneRW* store = CurrentSceneStore()) {
        store->PostDspCmd(RefreshClass(kind), index);
    }
}

void WriteStripPart(std::span<const std::uint8_t> part, ELibShape shape, int kind, int index,
                    std::initializer_list<SParamRange> ranges, CLibValueCtrl::SkipFn skip)
{
    CSceneRW* store = CurrentSceneStore();
    if (store == nullptr) {
        return;
    }
    // The walk takes a mutable span, so the const part is copied; the copy is thrown away and only
    // the store is written.
    std::vector<std::uint8_t> copy(part.begin(), part.end());
    CLibValueCtrlOutChWrite write(*store, kind, index, CLibValueCtrlChWrite::kStripFlags, skip);
    for (const SParamRange& r : ranges) {
        LibWalkRange(copy, shape, r.first, r.end, write);
    }
}

bool ApplyStripRanges(std::span<const std::uint8_t> record, ELibShape shape, int kind, int index,
                      std::initializer_list<SParamRange> ranges, CLibValueCtrl::SkipFn skip)
{
    // The check runs first, so a strip that fails it gets neither writes nor a refresh command.
    if (!CanApplyToStrip(kind, index)) {
        return false;
    }
    WriteStripPart(record, shape, kind, index, ranges, skip);
    PostStripRefresh(kind, index);
    return true;
}

} // namespace lib
