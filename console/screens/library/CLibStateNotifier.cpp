/*
 * Holds the filter helpers of the library screens. The two insert walks share ForAllInserts and
 * differ only in the function that maps an insert number to a filter section.
 */
#include "console/screens/library/CLibStateNotifier.h"

#include "console/params/CPrmCheckerFx.h"
#include "console/params/CPrmRW.h"

namespace {

constexpr int kExternalInserts = 4;
constexpr prm::Address kInsertInUse = 0x0F000002;

void ForAllInserts(CLibRecallFilter* filter, CPrmRW* store, int (*portIndex)(int) noexcept)
{
    if (filter == nullptr) {
        return;
    }
    // Without a store, the current parameter store is read.
    CPrmRW& source = store != nullptr ? *store : GetCurrentPrmRW();
    for (int i = 0; i < kExternalInserts; ++i) {
        // Insert i's in-use flag sits at the base address plus i << 16, so insert 2 is read at
        // base + 0x20000. A nonzero flag sets that insert's section.
        if (source.Get(kInsertInUse + (static_cast<prm::Address>(i) << 16)) != 0) {
            (void)filter->Set(portIndex(i));
        }
    }
}

} // namespace

void lib::SetFilterSection(CLibRecallFilter& filter, int section, bool on)
{
    if (on) {
        (void)filter.Set(section);
    } else {
        (void)filter.Reset(section);
    }
}

void lib::ForAllInsertInPorts(CLibRecallFilter* filter, CPrmRW* store)
{
    ForAllInserts(filter, store, &ExtInsConsolePortIndex);
}

void lib::ForAllInsertOutPorts(CLibRecallFilter* filter, CPrmRW* store)
{
    ForAllInserts(filter, store, &ConsoleOutPatchIndex);
}
