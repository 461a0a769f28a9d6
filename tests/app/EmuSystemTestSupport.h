#pragma once

// The console side of the application alone, over the headless window
// system: built by the fixture, started by the test when it needs the HMI task.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmRW.h"
#include "console/stage/CZiraInfoPrms.h"
#include "console/surface/CUISelectedCh.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test {

// The LCD's front window, its title and (a message box's) lines, and the
// label of soft key n (0 is F1) as the soft keys show it now.
inline CHMIWindow* LcdFront(CEmuConsoleSystem& system) { return system.GetToolkit().lcdGroup.GetFront(); }
inline std::string LcdFrontTitle(CEmuConsoleSystem& system)
{
    CHMIWindow* front = LcdFront(system);
    return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
}
inline std::string LcdFrontText(CEmuConsoleSystem& system, int line)
{
    auto* message = dynamic_cast<CLCDWindowPopupMsg*>(LcdFront(system));
    return message == nullptr ? "" : line == 1 ? message->GetText1() : message->GetText2();
}
inline std::string LcdSoftKeyLabel(CEmuConsoleSystem& system, int n)
{
    CHMIFKeyManager& keys = system.GetToolkit().lcdFKeyManager;
    keys.Rebuild();
    CHMIFKeyCmdr* commander = keys.GetBuffer(0).At(n);
    return commander != nullptr ? commander->GetLabel() : std::string();
}

// The whole LCD frame buffer, row after row.
inline std::vector<std::uint32_t> LcdFrame(CEmuConsoleSystem& system)
{
    const CLCDGraphDevice& lcd = system.GetLcdDevice();
    const auto width = static_cast<std::size_t>(lcd.Width());
    std::vector<std::uint32_t> pixels(width * static_cast<std::size_t>(lcd.Height()));
    for (int y = 0; y < lcd.Height(); ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width, lcd.PixelAddress(0, y),
                    width * sizeof(std::uint32_t));
    }
    return pixels;
}

// How many pixels of two frames differ.
inline int DifferingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (std::size_t n = 0; n < a.size(); ++n) differing += a[n] != b[n] ? 1 : 0;
    return differing;
}

// A step drawn in part leaves the LCD as its front window redrawn whole
// shows it: the frame after the step equals the frame after a whole redraw.
inline void ExpectWholeRedrawShowsTheSame(CEmuConsoleSystem& system)
{
    const std::vector<std::uint32_t> stepped = LcdFrame(system);
    CHMIWindow* front = LcdFront(system);
    ASSERT_NE(front, nullptr);
    front->RequestRedraw();
    EXPECT_EQ(DifferingPixels(stepped, LcdFrame(system)), 0);
}

// Both ZIRA ports' blocks as they were when it was made, put back with their
// input kinds when it goes: the ports live for the whole run, so a test that
// gives them other units leaves the next test the units it found.
class ZiraPortsKept {
public:
    ZiraPortsKept() : m_blocks{GetZiraInfo(CZiraInfo::kPortA).Block(), GetZiraInfo(CZiraInfo::kPortB).Block()} {}
    ZiraPortsKept(const ZiraPortsKept&) = delete;
    ZiraPortsKept& operator=(const ZiraPortsKept&) = delete;
    ~ZiraPortsKept()
    {
        for (const std::int32_t port : {CZiraInfo::kPortA, CZiraInfo::kPortB}) {
            GetZiraInfo(port).Block() = m_blocks[static_cast<std::size_t>(port)];
            GetZiraInfo(port).ApplyInputKinds();
        }
    }

private:
    std::array<SZiraPortBlock, 2> m_blocks;
};

class EmuSystemFixture : public ::testing::Test {
protected:
    EmuSystemFixture() { platform::InstallWindowSystem(&windows); }
    ~EmuSystemFixture() override
    {
        system.reset();
        platform::InstallWindowSystem(nullptr);
    }

    // Ticks of the HMI task.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }
    // A panel key pressed and released through the bridge, then three ticks.
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(3);
    }
    // The selected channel moved, then three ticks.
    void Select(int kind, int index)
    {
        ASSERT_TRUE(system->GetSelectedCh().Set(kind, index));
        Ticks(3);
    }
    // A value of the current store, then two ticks.
    void Put(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(address, value));
        Ticks(2);
    }
    [[nodiscard]] static std::int32_t Get(prm::Address address) { return GetCurrentPrmRW().Get(address); }
    CHMIWindow* Front() { return LcdFront(*system); }
    std::string FrontTitle() { return LcdFrontTitle(*system); }
    std::string FrontText(int line) { return LcdFrontText(*system, line); }
    std::string KeyLabel(int n) { return LcdSoftKeyLabel(*system, n); }

    platform::HeadlessWindowSystem windows;
    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

// The console side started (the HMI task running, its first screen shown).
class EmuStartedFixture : public EmuSystemFixture {
protected:
    EmuStartedFixture()
    {
        system->Start();
        Ticks(5);
    }
};

} // namespace test
