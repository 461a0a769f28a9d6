#pragma once

// FX EDIT on FX 1 with a vintage page: recalled from a factory preset, or
// (for the types only a console's rack brings) with the unit's type written
// past the type checker; the page's panes in reading order, parameters
// written past the checker's limits, and what a VFD window shows.

#include "console/screens/fxedit/vintage/VFxPages.h"
#include "console/screens/fxedit/vintage/VFxWidgets.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace test {

class VFxPageFixture : public FxPresetPageFixture {
protected:
    static constexpr std::uint32_t kClampOnly = 8;

    // Key 388 on FX 1 running the type.
    void Open(int type)
    {
        SetType(0, type);
        PressFxEdit(0);
        ASSERT_NE(PageArea(), nullptr);
    }
    // The panes of a kind in reading order (top row first, then left to right).
    template <class T>
    std::vector<T*> Sorted()
    {
        auto panes = PanesOf<T>(PageArea());
        std::stable_sort(panes.begin(), panes.end(), [](auto* a, auto* b) {
            const SRect16 ra = a->GetAbsRect();
            const SRect16 rb = b->GetAbsRect();
            return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
        });
        return panes;
    }
    // Past the type checker, clamped to the range only.
    void Set(int n, std::int32_t value)
    {
        auto& store = dynamic_cast<CPrmFlagRW&>(GetCurrentPrmRW());
        ASSERT_TRUE(SetPrmWithFlags(store, Prm(n), value, kClampOnly));
        Ticks(3);
    }
    // The window of parameter n, or null.
    template <class Box = CVFxCrsValueBoxVFD>
    Box* WindowOf(int n)
    {
        for (Box* box : PanesOf<Box>(PageArea())) {
            if (ParamOf(box->GetControl()) == n) return box;
        }
        return nullptr;
    }
    // What the window of parameter n shows in its cells.
    std::string Shown(int n)
    {
        CVFxCrsValueBoxVFD* box = WindowOf(n);
        return box != nullptr ? VfdFitText(Text(*box).c_str(), box->GetCells()) : "(none)";
    }
};

} // namespace test
