#pragma once

// The effect pages reached the way a person does: key 388 opens FX EDIT on
// FX 1, F7 "LIBRARY" the effect library, and recalling a factory preset
// turns the unit into the preset's effect, whose page appears.

#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/screens/library/CLCDCrsLibList.h"
#include "console/screens/library/LibListCore.h"
#include "tests/console/screens/fxedit/FxEditTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

class FxPresetPageFixture : public FxEditFixture {
protected:
    static constexpr int kNoShare = 9; // St.PHASER uses no effect memory
    static constexpr prm::Address kConfirmRecall = 0x18000113;

    FxPresetPageFixture()
    {
        CUsrPrmRW& user = system->GetSysStores().CurrentUser();
        (void)user.SetClamped(lib::kLibRecallRight, 1);
        (void)user.SetClamped(kConfirmRecall, 0);
        for (int unit = 0; unit < 4; ++unit) SetType(unit, kNoShare);
        GetEditFxPageServer().ResetPageSilently(0);
    }

    static prm::Address Prm(int n) { return FxPrmAddress(0, 2, n); }
    CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }

    // Key 388, F7 "LIBRARY", the preset's row, RECALL: FX 1 runs the type.
    void RecallPreset(const std::string& name, int type)
    {
        PressFxEdit(0);
        ASSERT_NE(Window(), nullptr);
        ASSERT_EQ(KeyLabel(6), "LIBRARY");
        SoftKey(6);
        ASSERT_NE(Front(), nullptr);
        ASSERT_STREQ(Front()->GetTitle(), "FX LIBRARY");
        const auto lists = PanesOf<CLCDCrsLibList>(Front());
        ASSERT_EQ(lists.size(), 1u);
        lib::LibListCore& core = *lists[0]->Core();
        int row = -1;
        for (int r = 0; r < core.PresetCount() && row < 0; ++r) {
            if (core.RowName(r) == name) row = r;
        }
        ASSERT_GE(row, 0);
        ASSERT_TRUE(lists[0]->GetScrollList().Select(row) || lists[0]->GetScrollList().GetSelected() == row);
        Ticks(2);
        ASSERT_EQ(KeyLabel(3), "RECALL");
        SoftKey(3);
        ASSERT_EQ(GetCurrentPrmRW().Get(FxPrmAddress(0, 1, 0)), type);
        ASSERT_EQ(Front(), Window());
    }
};

} // namespace test
