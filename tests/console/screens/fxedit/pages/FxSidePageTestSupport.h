#pragma once

// Finding the parts of a two-sided effect page: its side panels top first,
// the dial or radio button of a parameter, and the focus moved by a key.

#include "console/hmi/CHMICrsGroup.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/params/CPrmListener.h"
#include "console/screens/fxedit/FxEdit.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <algorithm>
#include <vector>

namespace test {

class FxSidePageFixture : public FxPresetPageFixture {
protected:
    static constexpr std::int32_t kHostCursorRight = 0x0003;

    CHMIPane* Area()
    {
        const auto areas = PanesOf<CLCDPanePrmBlkEditFxPrms>(Window());
        return areas.size() == 1 ? areas[0] : nullptr;
    }
    std::vector<CLCDPaneBGC*> Panels()
    {
        auto panels = PanesOf<CLCDPaneBGC>(Area());
        std::sort(panels.begin(), panels.end(), [](auto* a, auto* b) { return a->GetAbsRect().top < b->GetAbsRect().top; });
        return panels;
    }
    static prm::Address AddressOf(CHMIControl* control)
    {
        auto* listener = dynamic_cast<CPrmListener*>(control);
        return listener != nullptr ? listener->GetAddress() : 0;
    }
    // The dial of a panel bound to the address, null when none is.
    static CLCDCrsDialSP* DialOn(CHMIPane* panel, prm::Address address)
    {
        for (CLCDCrsDialSP* dial : PanesOf<CLCDCrsDialSP>(panel)) {
            if (AddressOf(dial->GetControl()) == address) return dial;
        }
        return nullptr;
    }
    static CLCDCrsRadioBlue* RadioOf(CHMIPane* panel, int value)
    {
        for (CLCDCrsRadioBlue* radio : PanesOf<CLCDCrsRadioBlue>(panel)) {
            if (radio->GetOwnValue() == value) return radio;
        }
        return nullptr;
    }
    // Focuses the cursor, presses the key, answers the focused cursor.
    CHMICursor* MoveFrom(CHMICursor* from, std::int32_t hostKey)
    {
        CHMICrsGroup* group = from->GetGroup();
        if (group == nullptr) return nullptr;
        group->SetFocus(from);
        Ticks(2);
        Press(hostKey);
        return group->GetFocused();
    }
};

} // namespace test
