// The vintage types that only a console's rack brings, online: the
// simulated console on the virtual MIDI ports puts KE-77, KV-88 and KL-99 x2
// in turn on FX 2 with one of its parameters set, the application mirrors
// its current mix, key 389 opens FX EDIT on FX 2 with the type's front panel, and one
// step of a panel control leaves as one PUT1 at its parameter's address.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "app/link/CConsoleLink.h"
#include "app/link/CLinkStores.h"
#include "console/hmi/CHMIWindow.h"
#include "console/link/SysExWire.h"
#include "console/params/CPrmListener.h"
#include "console/params/CSceneRW.h"
#include "console/params/CTargetRack.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/fxedit/vintage/VFxKL99.h"
#include "console/screens/fxedit/vintage/VFxKV88.h"
#include "console/screens/fxedit/vintage/VFxPages.h"
#include "console/screens/fxedit/vintage/VFxWidgets.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "framework/LMidiSystem.h"
#include "tests/app/AppTestSupport.h"
#include "tests/console/screens/fxedit/vintage/VFxConsoleMix.h"
#include "tests/support/PaneSearch.h"
#include "tests/window/SimConsoleWindowSupport.h"
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using consolesim::Bytes;

constexpr std::int32_t kHostFxEdit2 = 0x0D05; // key 389
constexpr std::int32_t kHostClose = 0x0307;   // F8
constexpr std::uint8_t kPut1 = 0x12;
constexpr int kFx2 = 1;

class VFxOnlineTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        Launch();
        m_endpoint = test::PlugSimulatedConsole(*m_app);
        ASSERT_NE(m_endpoint, nullptr);
        (void)Sim().TakeReceived(); // the port's opening
    }
    void TearDown() override
    {
        Link().ClosePorts();
        m_endpoint.reset();
    }

    CConsoleLink& Link() { return m_app->GetConsole().GetLink(); }
    consolesim::SimulatedConsole& Sim() { return m_endpoint->Console(); }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            Tick();
            m_loop.RunPending();
        }
    }
    void Press(std::int32_t host)
    {
        EmuKeyDown(host);
        EmuKeyUp(host);
        Ticks(3);
    }
    // Runs the loop until the condition holds, for at most a few seconds.
    bool TicksUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Ticks(1);
        }
        return true;
    }
    static std::int32_t Current(prm::Address address) { return GetCurrentPrmRW().Get(address); }
    CHMIWindow* Window() { return CFxEditScreens::Get()->Opener().FindOpen(); }
    CHMIPane* PageArea()
    {
        CHMIWindow* window = Window();
        const auto areas = test::PanesOf<CLCDPanePrmBlkEditFxPrms>(window);
        return areas.size() == 1 ? areas[0] : nullptr;
    }

    // The console's current mix with FX 2 switched to the type and one of its
    // parameters set, as the console sends it while online.
    void ConsolePutsOnFx2(int type, int n, std::int32_t value)
    {
        Sim().SetEntry(test::kConsoleCurrentMix, 0,
                       test::VFxConsoleMix(m_app->GetConsole().GetCurrentScene(), kFx2, type, {{n, value}}));
        Sim().SendEntry(test::kConsoleCurrentMix, 0);
        ASSERT_TRUE(TicksUntil([&] {
            return Current(FxPrmAddress(kFx2, 1, 0)) == type && Current(FxPrmAddress(kFx2, 2, n)) == value;
        }));
    }

    // The PUT1 messages the console received at a packed address.
    std::vector<Bytes> Put1sAt(std::int32_t packed)
    {
        std::vector<Bytes> found;
        for (Bytes& m : Sim().TakeReceived()) {
            if (m.size() < 13 || m[6] != kPut1) continue;
            const std::int32_t at = m[7] << 24 | m[8] << 16 | m[9] << 8 | m[10];
            if (at == packed) found.push_back(std::move(m));
        }
        return found;
    }

    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_endpoint;
};

// What a VFD window shows in its cells.
std::string Shown(CVFxCrsValueBoxVFD& box)
{
    char text[CLCDPaneValueBox::kTextSize] = {};
    box.FormatValue(box.GetShownValue(), text);
    return VfdFitText(text, box.GetCells());
}

// The index of the FX 2 parameter a control edits (-1 for none).
int IndexOf(CHMIControl* control)
{
    auto* listener = dynamic_cast<CPrmListener*>(control);
    if (listener == nullptr || (listener->GetAddress() & 0xFFFF00FFu) != FxPrmAddress(kFx2, 2, 0)) return -1;
    return static_cast<int>(listener->GetAddress() >> 8 & 0xFF);
}

CVFxCrsValueBoxVFD* WindowOf(CHMIPane* area, int n)
{
    for (CVFxCrsValueBoxVFD* box : test::PanesOf<CVFxCrsValueBoxVFD>(area)) {
        if (IndexOf(box->GetControl()) == n) return box;
    }
    return nullptr;
}

TEST_F(VFxOnlineTest, TheConsolePutsEachVintageTypeOnFx2AndAPanelStepReachesItAsOnePut1)
{
    struct SCase {
        int type;
        const char* name;
        std::function<bool(CHMIPane*)> tree; // the panel's own panes are there
        int shownIndex;                      // a window's parameter the console sets
        std::int32_t shownValue;
        const char* shown;
        int steppedIndex; // the control stepped once
    };
    const SCase cases[] = {
        {vfx::kKE77Type, "KE-77",
         [](CHMIPane* area) {
             return test::PanesOf<CVFxKE77PaneBg>(area).size() == 1 &&
                    test::PanesOf<CVFxKE77CrsDialMS>(area).size() == 1 &&
                    test::PanesOf<CVFxKE77CrsDialDS>(area).size() == 7 &&
                    test::PanesOf<CVFxKE77CrsSeesawSwV>(area).size() == 2 &&
                    test::PanesOf<CVFxCrsValueBoxVFD3>(area).size() == 6;
         },
         9, 1, "L63", 2},
        {vfx::kKV88Type, "KV-88",
         [](CHMIPane* area) {
             return test::PanesOf<CVFxKV88PaneBg>(area).size() == 1 &&
                    test::PanesOf<CLCDCrsRadioBmp>(area).size() == 2 &&
                    test::PanesOf<CLCDPaneSelFxToggleCtrlPrmBlk>(area).size() == 3 &&
                    test::PanesOf<CVFxKV88PaneFURTHER>(area).size() == 1;
         },
         5, 13, "P-B", 0},
        {vfx::kKL99Type, "KL-99 x2",
         [](CHMIPane* area) {
             return test::PanesOf<CVFxKL99PaneBg>(area).size() == 2 &&
                    test::PanesOf<CVFxKL99CrsBtn>(area).size() == 16 &&
                    test::PanesOf<CLCDPaneKL99DlyIndicator>(area).size() == 2 &&
                    test::PanesOf<CVFxCrsValueBoxVFD2>(area).size() == 8;
         },
         9, 42, "42", 10},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ConsolePutsOnFx2(c.type, c.shownIndex, c.shownValue));
        ASSERT_EQ(Window(), nullptr);
        Press(kHostFxEdit2);
        ASSERT_NE(PageArea(), nullptr);
        EXPECT_TRUE(c.tree(PageArea()));
        CVFxCrsValueBoxVFD* shown = WindowOf(PageArea(), c.shownIndex);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(Shown(*shown), c.shown);

        // One step of a panel control: one PUT1, and the console holds the value.
        CHMIControl* control = nullptr;
        for (CHMIPaneCtrlHolder* holder : test::PanesOf<CHMIPaneCtrlHolder>(PageArea())) {
            if (IndexOf(holder->GetControl()) == c.steppedIndex) control = holder->GetControl();
        }
        ASSERT_NE(control, nullptr);
        const prm::Address address = FxPrmAddress(kFx2, 2, c.steppedIndex);
        const sysex::SSysExParam wire = Link().SysExOfParam(address);
        ASSERT_GT(wire.size, 0);
        const std::int32_t packed = sysex::PackSysExAddress(wire.linear);
        (void)Sim().TakeReceived();
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        control->GetStepRange(lo, hi);
        const std::int32_t before = Current(address);
        (void)control->StepValue(control->GetValueIndex() < hi ? 1 : -1, 0);
        Ticks(3);
        ASSERT_NE(Current(address), before);
        std::vector<Bytes> sent;
        EXPECT_TRUE(TicksUntil([&] {
            for (Bytes& m : Put1sAt(packed)) sent.push_back(std::move(m));
            return !sent.empty();
        }));
        Ticks(10);
        for (Bytes& m : Put1sAt(packed)) sent.push_back(std::move(m));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].size(), 13u + static_cast<std::size_t>(wire.size));
        std::int32_t number = 0;
        for (std::uint8_t byte : Sim().Read(packed, wire.size)) number = number << 7 | byte;
        EXPECT_EQ(sysex::DecodeWireValue(number, wire.type), Current(address));

        Press(kHostClose);
        ASSERT_TRUE(TicksUntil([&] { return Window() == nullptr; }));
    }
}

} // namespace
