// The effect pages online: the application with a simulated console on the
// virtual MIDI ports and the online routing. An edit on a page of each
// effect family leaves as a PUT1 data set at its parameter's address, and
// the console's memory follows it there and back.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "app/link/CConsoleLink.h"
#include "app/link/CLinkStores.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/link/SysExWire.h"
#include "console/params/CPrmListener.h"
#include "console/params/CSceneRW.h"
#include "console/params/CTargetRack.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "framework/LMidiSystem.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/PaneSearch.h"
#include "tests/window/SimConsoleWindowSupport.h"
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

using consolesim::Bytes;

constexpr std::int32_t kHostFxEdit1 = 0x0D04; // key 388
constexpr std::int32_t kHostF1 = 0x0300;
constexpr std::uint8_t kPut1 = 0x12;
constexpr std::uint32_t kClampOnly = 8;

class FxPageOnlineTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        Launch();
        m_endpoint = test::PlugSimulatedConsole(*m_app);
        ASSERT_NE(m_endpoint, nullptr);
        (void)m_endpoint->Console().TakeReceived(); // the port's opening
    }
    void TearDown() override
    {
        Link().ClosePorts();
        m_endpoint.reset();
    }

    CConsoleLink& Link() { return m_app->GetConsole().GetLink(); }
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
    CHMIPane* PageArea()
    {
        CHMIWindow* window = CFxEditScreens::Get()->Opener().FindOpen();
        const auto areas = test::PanesOf<CLCDPanePrmBlkEditFxPrms>(window);
        return areas.size() == 1 ? areas[0] : nullptr;
    }
    // The PUT1 messages the console received, by packed address.
    std::vector<Bytes> Put1sAt(std::int32_t packed)
    {
        std::vector<Bytes> found;
        for (Bytes& m : m_endpoint->Console().TakeReceived()) {
            if (m.size() < 13 || m[6] != kPut1) continue;
            const std::int32_t at = m[7] << 24 | m[8] << 16 | m[9] << 8 | m[10];
            if (at == packed) found.push_back(std::move(m));
        }
        return found;
    }

    // The PUT1s at the address that arrive within a few seconds; more than
    // one message is waited for only while fewer have come.
    std::vector<Bytes> WaitForPut1sAt(std::int32_t packed, std::size_t count)
    {
        std::vector<Bytes> found;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (found.size() < count && std::chrono::steady_clock::now() < deadline) {
            for (Bytes& m : Put1sAt(packed)) found.push_back(std::move(m));
            if (found.size() < count) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Ticks(1);
            }
        }
        for (Bytes& m : Put1sAt(packed)) found.push_back(std::move(m)); // anything more that came
        return found;
    }

    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_endpoint;
};

TEST_F(FxPageOnlineTest, AKnobOfEachEffectFamilyReachesTheConsoleAsAPut1)
{
    struct Case {
        int type;
        int page;
        const char* name;
    };
    const Case cases[] = {
        {11, 1, "CH STRIP x2, EQ A"}, {3, 0, "DELAY x2"}, {5, 2, "M.TAP DELAY, feedback"}, {10, 0, "P.SHIFTER x2"},
        {1, 1, "St.REVERB, EQ"}, {2, 2, "REVERB+GATE, GATE"}, {4, 0, "LONG DELAY"}, {8, 0, "St.FLANGER"},
    };
    auto& scene = dynamic_cast<CPrmFlagRW&>(m_app->GetConsole().GetCurrentScene());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetPrmWithFlags(scene, FxPrmAddress(0, 1, 0), c.type, kClampOnly));
        Ticks(3);
        if (CFxEditScreens::Get()->Opener().FindOpen() == nullptr) Press(kHostFxEdit1);
        if (c.page > 0) Press(kHostF1 + c.page);
        ASSERT_NE(PageArea(), nullptr);
        ASSERT_EQ(GetEditFxPageServer().GetPage(), c.page);
        const auto dials = test::PanesOf<CLCDCrsDialSP>(PageArea());
        ASSERT_FALSE(dials.empty());
        CHMIControl* control = dials.front()->GetControl();
        auto* listener = dynamic_cast<CPrmListener*>(control);
        ASSERT_NE(listener, nullptr);
        const prm::Address address = listener->GetAddress();
        ASSERT_EQ(address & 0xFFFF00FFu, FxPrmAddress(0, 2, 0));
        const sysex::SSysExParam wire = Link().SysExOfParam(address);
        ASSERT_GT(wire.size, 0);
        const std::int32_t packed = sysex::PackSysExAddress(wire.linear);
        (void)Put1sAt(packed);

        // The console's memory holds the value the data set carried (seven bits a byte, high first).
        const auto held = [&] {
            std::int32_t number = 0;
            for (std::uint8_t byte : m_endpoint->Console().Read(packed, wire.size)) number = number << 7 | byte;
            return sysex::DecodeWireValue(number, wire.type);
        };
        // From the bottom of the range, one step up and back down.
        const std::int32_t start = scene.Get(address);
        ASSERT_TRUE(scene.SetClamped(address, std::numeric_limits<std::int32_t>::min()));
        Ticks(3);
        const std::int32_t before = scene.Get(address);
        (void)WaitForPut1sAt(packed, before != start ? 1 : 0);
        for (int step : {1, -1}) {
            (void)control->StepValue(step, 0);
            Ticks(3);
            const std::vector<Bytes> sent = WaitForPut1sAt(packed, 1);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].size(), 13u + static_cast<std::size_t>(wire.size));
            EXPECT_EQ(held(), scene.Get(address));
        }
        EXPECT_EQ(scene.Get(address), before);
    }
}

} // namespace
