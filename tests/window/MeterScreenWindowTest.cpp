// The METER screen in the main window on a real display (run under
// xvfb-run), online with the simulated console: the console's levels move
// the meters, and a screenshot of the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "SimConsoleWindowSupport.h"
#include "GtkTestSupport.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/KQ_68_JTXAppDelegate.h"
#include "app/bridge/EmuBridge.h"
#include "app/link/CConsoleLink.h"
#include "app/link/COnlineManager.h"
#include "console/lcd/CLCDScreen.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/lcd/CLCDPalette.h"
#include "console/screens/meter/CLCDCrsMeterHolder.h"
#include "console/screens/meter/CLCDScreenMeterLV.h"
#include "console/screens/meter/CMeterLVPaneChStrip.h"
#include "framework/LMidiSystem.h"
#include "framework/LPaneRoot.h"
#include "platform/BitmapContext.h"
#include "platform/Clock.h"
#include "platform/GtkWindowSystem.h"
#include "platform/MidiBackEndVirtual.h"
#include "tests/console/screens/meter/MeterTestSupport.h"
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace {

using test::OutputFolder;

class MeterScreenWindowTest : public test::AppWindowFixture {
protected:
    MeterScreenWindowTest() : AppWindowFixture("meter-window-test") {}
    void TearDown() override
    {
        if (m_app != nullptr) {
            m_app->app.GetConsole().GetLink().ClosePorts();
        }
        m_endpoint.reset();
        AppWindowFixture::TearDown();
    }

    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_endpoint;
};

TEST_F(MeterScreenWindowTest, TheMeterScreenShowsTheConsolesLevels)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    platform::NativeView* view = frame->GetRootPane()->GetView();
    ASSERT_NE(view, nullptr);

    // The simulated console on the virtual MIDI ports, its data routed as online.
    m_endpoint = test::PlugSimulatedConsole(m_app->app);
    ASSERT_NE(m_endpoint, nullptr);

    // The METER key, as the panel's key sends it.
    EmuKeyDown(0x0C00);
    EmuKeyUp(0x0C00);
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        return GetCurrentLCDScreen() != nullptr && GetCurrentLCDScreen()->GetTitle() != nullptr &&
               std::string(GetCurrentLCDScreen()->GetTitle()) == "METER";
    }));

    // Levels of CH 1-16, AUX 1-8 and MAIN L/R, rising across the strips.
    std::vector<std::pair<std::int32_t, std::int32_t>> levels;
    for (int n = 0; n < 16; ++n) levels.emplace_back(18 + n, 300 + 40 * n);
    for (int n = 0; n < 8; ++n) levels.emplace_back(10 + n, 500 + 50 * n);
    levels.emplace_back(5, 900);
    levels.emplace_back(6, 880);
    // CH 16's meter: its column of pixels in the window.
    CLCDCrsMeterHolderCh* ch16 = nullptr;
    std::vector<CLCDCrsMeterHolderCh*> strips;
    test::CollectPanes(*GetCurrentLCDScreen(), strips);
    for (CLCDCrsMeterHolderCh* strip : strips) {
        if (strip->GetServer().Equals(CTargetCh::kCh, 15)) ch16 = strip;
    }
    ASSERT_NE(ch16, nullptr);
    ASSERT_NE(ch16->GetMeter(), nullptr);
    const SPoint16 meter = ch16->GetMeter()->GetAbsOrigin();
    std::vector<uint32_t> pixels;
    const auto column = [&] {
        std::vector<uint32_t> out;
        if (!view->ReadPixels({0, 0, test::kMainWindowWidth, test::kMainWindowHeight}, pixels) || pixels.size() != static_cast<size_t>(test::kMainWindowWidth * test::kMainWindowHeight)) {
            return out;
        }
        for (int y = 0; y < ch16->GetMeter()->Height(); ++y) {
            out.push_back(pixels[static_cast<size_t>(test::kLcdTop + meter.y + y) * test::kMainWindowWidth + static_cast<size_t>(test::kLcdLeft + meter.x + 2)]);
        }
        return out;
    };
    // The screen is drawn and handed to the window: CH 16's number box in its colour.
    const SPoint16 box = ch16->GetNumberBox()->GetAbsOrigin();
    const uint32_t boxColour = LCDPalette()[static_cast<size_t>(ch16->GetServer().GetStripColor())] & 0xFFFFFFu;
    std::vector<uint32_t> empty;
    ASSERT_TRUE(test::ProcessEventsUntil([&] {
        empty = column();
        return !empty.empty() &&
               (pixels[static_cast<size_t>(test::kLcdTop + box.y + 12) * test::kMainWindowWidth + static_cast<size_t>(test::kLcdLeft + box.x + 1)] &
                0xFFFFFFu) == boxColour;
    }));
    const auto changed = [&] {
        const std::vector<uint32_t> now = column();
        int differing = 0;
        for (size_t i = 0; i < now.size() && i < empty.size(); ++i) differing += now[i] != empty[i] ? 1 : 0;
        return differing;
    };
    // The console's levels reach the meter, which draws its bar, which the window shows.
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] {
            m_endpoint->Console().SendMeters(levels);
            return ch16->GetMeter()->GetDrawnRows() > 10 && changed() > 10;
        },
        std::chrono::seconds(10)));

    // Screenshots in the build folder: the METER screen, then LAYER VIEW (F2).
    const auto save = [&](const char* name) {
        std::vector<uint32_t> copy(pixels);
        for (uint32_t& p : copy) p |= 0xFF000000u;
        auto surface = platform::ImageSurface::WrapARGB(copy.data(), test::kMainWindowWidth, test::kMainWindowHeight, test::kMainWindowWidth * 4);
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->SavePng((OutputFolder() / name).string()));
    };
    save("meter-screen.png");
    // Silence first, so that LAYER VIEW opens with empty meters.
    std::vector<std::pair<std::int32_t, std::int32_t>> silence(levels);
    for (auto& level : silence) level.second = 0;
    ASSERT_TRUE(test::ProcessEventsUntil([&] {
        m_endpoint->Console().SendMeters(silence);
        return ch16->GetMeter()->GetDrawnRows() == 0;
    }));
    EmuKeyDown(0x0301);
    EmuKeyUp(0x0301);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return dynamic_cast<CLCDScreenMeterLV*>(GetCurrentLCDScreen()) != nullptr; }));
    const SPoint16 strip = GetCurrentLCDScreen()->FindDescendantById(1000)->GetAbsOrigin();
    std::vector<CMeterLVPaneMeterVSF*> lvMeters;
    test::CollectPanes(*GetCurrentLCDScreen()->FindDescendantById(1015), lvMeters);
    ASSERT_EQ(lvMeters.size(), 1u);
    const SPoint16 lvMeter = lvMeters[0]->GetAbsOrigin();
    const auto lvColumn = [&] {
        std::vector<uint32_t> out;
        if (!view->ReadPixels({0, 0, test::kMainWindowWidth, test::kMainWindowHeight}, pixels) || pixels.size() != static_cast<size_t>(test::kMainWindowWidth * test::kMainWindowHeight)) {
            return out;
        }
        for (int y = 0; y < lvMeters[0]->Height(); ++y) {
            out.push_back(pixels[static_cast<size_t>(test::kLcdTop + lvMeter.y + y) * test::kMainWindowWidth + static_cast<size_t>(test::kLcdLeft + lvMeter.x + 3)]);
        }
        return out;
    };
    // The screen is drawn and handed on: the strip colour shows in the window.
    std::vector<uint32_t> lvEmpty;
    ASSERT_TRUE(test::ProcessEventsUntil([&] {
        lvEmpty = lvColumn();
        return !lvEmpty.empty() &&
               (pixels[static_cast<size_t>(test::kLcdTop + strip.y + 300) * test::kMainWindowWidth + static_cast<size_t>(test::kLcdLeft + strip.x + 1)] &
                0xFFFFFFu) == (LCDPalette()[68] & 0xFFFFFFu);
    }));
    // The console's levels light CH 16's meter there too.
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] {
            m_endpoint->Console().SendMeters(levels);
            const std::vector<uint32_t> now = lvColumn();
            int differing = 0;
            for (size_t i = 0; i < now.size() && i < lvEmpty.size(); ++i) differing += now[i] != lvEmpty[i] ? 1 : 0;
            return lvMeters[0]->GetDrawnRows() > 10 && differing > 10;
        },
        std::chrono::seconds(10)));
    save("meter-layer-view.png");

    m_app->delegate.RequestQuit();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return frame->IsWindowGone(); }));
    m_app->delegate.ApplicationWillTerminate();
}

} // namespace
