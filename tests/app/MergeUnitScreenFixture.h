/*
 * Starts an emulated console on a headless window system, presses the SYSTEM key and remembers the
 * screen it opens, then lets tests drive keys, soft keys and LCD clicks through the bridge,
 * ticking the system after each so screens settle. OpenConfig first closes windows back to that
 * remembered screen, then sets the port's unit to kMergeUnit and walks F2, the port's tab and F5,
 * asserting the key label and window title on the way. Other helpers read panes of the front
 * window and unit parameter images.
 */
#pragma once

// The NB-70M screens as a person reaches them: SYSTEM, F2, the port's tab,
// the NB-70M row and F5 "NB-70M CONFIG", all through the bridge; with the
// helpers the screen tests share.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmRW.h"
#include "console/screens/mergeunit/MergeUnitOverview.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/stage/CTargetZira.h"
#include "console/stage/CZiraInfoPrms.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/console/screens/system/SystemScreenTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace mergeunit_test {

constexpr std::int32_t kSystemKey = 0x0C08;
// Soft key index to host key code: n = 0 gives 0x0300, so SoftKeyPress(1) sends 0x0301 and the
// port tab is key 1 + port.
constexpr std::int32_t SoftKey(int n) { return 0x0300 + n; }
constexpr std::int32_t kMergeUnit = 7;
constexpr prm::Address kSystemRight = 0x1800000c;

inline prm::Address PortPrm(int unit, int port, int param)
{
    return zkt70::Address(unit, zkt70::kBlockPortInfo, port, 0, param);
}
inline prm::Address MergePrm(int unit, int channel, int param)
{
    return zkt70::Address(unit, zkt70::kBlockMergePatch, channel, 0, param);
}

class MergeUnitScreenFixture : public ::testing::Test {
protected:
    MergeUnitScreenFixture()
    {
        // Installed before Start and removed only after m_system is reset in the destructor.
        platform::InstallWindowSystem(&m_windows);
        m_system->Start();
        Ticks(2);
        Press(kSystemKey);
        m_systemScreen = Front();
    }
    ~MergeUnitScreenFixture() override
    {
        // The unit parameters are reached through a free accessor rather than m_system, so they
        // are reset explicitly to keep one test's writes from reaching the next.
        for (int unit = 0; unit < zkt70::kUnitCount; ++unit) GetCurZKT70PrmRW().ResetUnit(unit);
        m_system.reset();
        platform::InstallWindowSystem(nullptr);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) m_system->Tick();
    }
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        // Three ticks after the release let the key be handled and the screen change before the
        // test looks.
        Ticks(3);
    }
    void SoftKeyPress(int n) { Press(SoftKey(n)); }
    CHMIWindow* Front() { return m_system->GetToolkit().lcdGroup.GetFront(); }
    std::string FrontTitle()
    {
        CHMIWindow* front = Front();
        // An empty string when nothing is in front or the window has no title, so comparisons
        // never see null.
        return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
    }
    CLCDWindowPopupMsg* Message() { return dynamic_cast<CLCDWindowPopupMsg*>(Front()); }
    std::string KeyLabel(int n)
    {
        CHMIFKeyManager& keys = m_system->GetToolkit().lcdFKeyManager;
        // Rebuilt first so buffer 0 holds the keys of the current front screen; an empty label
        // when slot n has no commander.
        keys.Rebuild();
        CHMIFKeyCmdr* commander = keys.GetBuffer(0).At(n);
        return commander != nullptr ? commander->GetLabel() : std::string();
    }
    void SetUnit(int port, std::int32_t model)
    {
        GetZiraInfo(port).SetUnitModel(model);
        // NotifyChanged plus ticks let the screens pick up the new model before any key is
        // pressed.
        GetZiraInfo(port).NotifyChanged();
        Ticks(3);
    }
    // SYSTEM F2, the port's tab (its only row the NB-70M), F5.
    void OpenConfig(int port)
    {
        // Also stops on a null front so the loop ends when every window has closed.
        while (Front() != m_systemScreen && Front() != nullptr) {
            (void)Front()->RequestClose();
            Ticks(2);
        }
        SetUnit(port, kMergeUnit);
        SoftKeyPress(1);
        SoftKeyPress(1 + port);
        ASSERT_EQ(KeyLabel(4), "NB-70M\rCONFIG");
        SoftKeyPress(4);
        ASSERT_EQ(FrontTitle(), "NB-70M CONFIGURATION");
    }
    template <class T>
    std::vector<T*> Panes()
    {
        return test::PanesOf<T>(Front());
    }
    CZKT70CrsInPbOverview* MergeOverview()
    {
        const auto panes = Panes<CZKT70CrsInPbOverview>();
        return panes.empty() ? nullptr : panes.front();
    }
    std::vector<std::uint8_t> Image(int unit)
    {
        const SZKT70Image* image = GetCurZKT70PrmRW().GetUnitImage(unit);
        return {image->begin(), image->end()};
    }
    void ClickSplitButton()
    {
        const auto buttons = Panes<CLCDCrsSelBtnBlue>();
        // Exactly one blue select button must be shown; the click lands 8 pixels right of and
        // below its origin.
        ASSERT_EQ(buttons.size(), 1u);
        ASSERT_STREQ(buttons.front()->GetTitle(), "Split Merged Inputs");
        const SPoint16 at = buttons.front()->GetAbsOrigin();
        EmuLcdMouseDown(at.x + 8, at.y + 8);
        EmuLcdMouseUp(at.x + 8, at.y + 8);
        Ticks(3);
    }
    static std::int32_t Split(int unit)
    {
        return GetCurZKT70PrmRW().Get(zkt70::Address(unit, zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged));
    }
    void WritePrm(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(GetCurZKT70PrmRW().SetClamped(address, value));
    }

    platform::HeadlessWindowSystem m_windows;
    std::unique_ptr<CEmuConsoleSystem> m_system = std::make_unique<CEmuConsoleSystem>();
    CHMIWindow* m_systemScreen = nullptr;
};

} // namespace mergeunit_test
