/*
 * Tests a row's page-file bit and registers one factory per row, the pane's if set, else the
 * control's; rows with neither are skipped and not counted.
 */
#include "console/screens/fxedit/pages/FxPageFactories.h"

bool FxPageFileUses(const SFxPageFactory& row, EFxPageFile file) noexcept
{
    return (row.files >> static_cast<unsigned>(file) & 1u) != 0;
}

int RegisterFxPageFactories(CHMIRefRegistry& registry)
{
    int count = 0;
    for (const SFxPageFactory& row : FxPageFactories()) {
        if (row.pane != nullptr) {
            (void)registry.AddFn(row.pane);
            ++count;
        } else if (row.control != nullptr) {
            (void)registry.AddFn(row.control);
            ++count;
        }
    }
    return count;
}
