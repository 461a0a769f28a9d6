#pragma once

// A started console side for the FX EDIT tests: the window in front, the
// soft-key labels, a unit's effect type written past the type checker, and
// the keys 388-391 and F1-F8 pressed through the bridge.

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/screens/fxedit/FxEdit.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <string>

namespace test {

class FxEditFixture : public EmuScreenFixture {
protected:
    static constexpr std::int32_t kHostFxEdit1 = 0x0D04; // key 388
    static constexpr std::int32_t kHostF1 = 0x0300;

    [[nodiscard]] CLCDWinPopupEditFx* Window()
    {
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            if (auto* window = dynamic_cast<CLCDWinPopupEditFx*>(w); window != nullptr) return window;
        }
        return nullptr;
    }
    void PressFxEdit(int unit) { Press(kHostFxEdit1 + unit); }
    void SoftKey(int k) { Press(kHostF1 + k); }
    std::string KeyLabel(int k)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(k) : nullptr;
        return key != nullptr ? key->GetLabel() : "";
    }
    // Clamped only: the type checker's refusals play no part here.
    void SetType(int unit, int type)
    {
        constexpr std::uint32_t kClampOnly = 8;
        auto& store = dynamic_cast<CPrmFlagRW&>(GetCurrentPrmRW());
        ASSERT_TRUE(SetPrmWithFlags(store, FxPrmAddress(unit, 1, 0), type, kClampOnly));
        Ticks(3);
    }
};

// A test page of an effect type, registered in the page table while the test
// runs (the start-up's page comes back after it) and shown on FX 1 by key 388.
class FxTestPageFixture : public FxEditFixture {
protected:
    explicit FxTestPageFixture(int type) : m_type(type), m_saved(FxEditPageStream(type, 0)) {}
    ~FxTestPageFixture() override { (void)RegisterFxEditPage(m_type, 0, m_saved); }

    // The page the builder wrote, on a unit of the type.
    void Show(CHMILayoutBuilder& builder)
    {
        builder.BuildInto(m_page);
        EXPECT_TRUE(RegisterFxEditPage(m_type, 0, &m_page));
        GetEditFxPageServer().ResetPageSilently(0);
        SetType(0, m_type);
        PressFxEdit(0);
    }
    // A pixel of the page area, in page coordinates.
    [[nodiscard]] bool PageIs(int x, int y, int colour)
    {
        const auto areas = PanesOf<CLCDPanePrmBlkEditFxPrms>(Window());
        return areas.size() == 1 && LcdPixelIs(areas[0]->GetAbsRect().left + x, areas[0]->GetAbsRect().top + y, colour);
    }

private:
    int m_type;
    const CHMILayout* m_saved;
    CHMILayout m_page;
};

} // namespace test
