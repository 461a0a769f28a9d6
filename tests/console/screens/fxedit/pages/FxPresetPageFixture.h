#pragma once

// FX EDIT on FX 1 with an effect recalled the way a person does it: key 388
// opens FX EDIT, F7 the effect library, and recalling a factory preset by
// name turns the unit into that effect, whose page appears.

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/UserRights.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/library/CLCDCrsLibList.h"
#include "console/screens/library/LibListCore.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "tests/console/screens/fxedit/FxEditTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test {

// A value written past the descriptor's range, as an unchecked image can
// hold, and announced to the listeners.
inline void PutUnchecked(prm::Address address, std::int32_t value)
{
    CPrmRW& store = GetCurrentPrmRW();
    SPrmResolved resolved{};
    ASSERT_TRUE(store.Resolve(address, resolved));
    ASSERT_TRUE(store.SetResolved(resolved, value));
    store.OnChanged(resolved, value);
}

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

    static prm::Address Prm(int n, int unit = 0) { return FxPrmAddress(unit, 2, n); }
    CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    std::int32_t Get(int n) { return GetCurrentPrmRW().Get(Prm(n)); }
    // What a value box shows.
    static std::string Text(CLCDPaneValueBox& box)
    {
        char text[CLCDPaneValueBox::kTextSize] = {};
        box.FormatValue(box.GetShownValue(), text);
        return text;
    }

    // Key 388, F7 "LIBRARY", the preset's row, RECALL.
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

    // The page area of the window, and a pane's place in it.
    CHMIPane* PageArea()
    {
        const auto areas = PanesOf<CLCDPanePrmBlkEditFxPrms>(Window());
        return areas.size() == 1 ? areas[0] : nullptr;
    }
    SPoint16 InPage(CHMIPane* pane)
    {
        const SRect16 area = PageArea()->GetAbsRect();
        const SRect16 rect = pane->GetAbsRect();
        return {static_cast<std::int16_t>(rect.left - area.left), static_cast<std::int16_t>(rect.top - area.top)};
    }
    // The parameter index a control edits on FX `unit`, -1 when it edits none there.
    static int ParamOf(CHMIControl* control, int unit = 0)
    {
        const auto* listener = dynamic_cast<CPrmListener*>(control);
        if (listener == nullptr) return -1;
        for (int n = 0; n < 64; ++n) {
            if (listener->GetAddress() == Prm(n, unit)) return n;
        }
        return -1;
    }
    // The page's knobs in reading order (top row first, then left to right).
    std::vector<CLCDCrsDialSP*> Dials()
    {
        auto dials = PanesOf<CLCDCrsDialSP>(PageArea());
        std::stable_sort(dials.begin(), dials.end(), [](auto* a, auto* b) {
            const SRect16 ra = a->GetAbsRect();
            const SRect16 rb = b->GetAbsRect();
            return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
        });
        return dials;
    }
    // Focuses the cursor, presses the key, and returns the focused cursor.
    CHMICursor* MoveFrom(CHMICursor* cursor, std::int32_t key)
    {
        CHMICrsGroup* group = cursor->GetGroup();
        if (group == nullptr) return nullptr;
        group->SetFocus(cursor);
        Ticks(2);
        Press(key);
        return group->GetFocused();
    }
    // Takes FX 1's right away (false) or gives it back.
    void AllowFx1(bool allowed)
    {
        ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::WithSub(rack_rights::kFx, 0), allowed ? 1 : 0));
        Ticks(3);
    }
    // Which pixels of the pane's rectangle hold the colour.
    std::vector<bool> PixelsOf(CHMIPane* pane, int colour)
    {
        std::vector<bool> pixels;
        const SRect16 r = pane->GetAbsRect();
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) pixels.push_back(LcdPixelIs(x, y, colour));
        }
        return pixels;
    }
    // Steps the control up one and back to where it was when it could, and
    // reports whether its parameter moved.
    bool StepChanges(CHMIControl* control, int n)
    {
        const std::int32_t before = Get(n);
        (void)control->StepValue(1, 0);
        Ticks(3);
        if (Get(n) != before) return true;
        (void)control->StepValue(-1, 0);
        Ticks(3);
        return Get(n) != before;
    }
};

} // namespace test
