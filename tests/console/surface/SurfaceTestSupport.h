#pragma once

// The world of the surface tests: the default console image with its scene
// and system stores, the current user's store over the default user record,
// a sub display, and notifiers over a hand-driven service.

#include "console/hmi/CHMILEDManager.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/surface/CUIPanelOutput.h"
#include "console/surface/CUISelectedCh.h"
#include "tests/console/params/SysPrmTestSupport.h"

#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace test {

// An LED manager that records the last state shown on each LED.
class CRecLeds : public CHMILEDManager {
public:
    CRecLeds() : CHMILEDManager(80) {}
    void ShowLedState(int index, int state) override { states[index] = state; }
    std::map<int, int> states;
};

// A panel whose LED n is console LED n + 1000, except LED 74, which has
// none; it records every LED it is told to set.
class CRecLedPanel : public CUIPanelOutput {
public:
    [[nodiscard]] int PanelLedNumber(int id) const override { return id == 74 ? -1 : id + 1000; }
    void SetPanelLedByNumber(int number, int state) override { leds.emplace_back(number, state); }
    void SetPanelFaderPane(int, int) override {}
    void SetPanelSelLamp(int, int) override {}
    void SetPanelSoloLamp(int, int) override {}
    void SetPanelMuteLamp(int, int) override {}
    void RefreshPanelPane(int) override {}
    void RefreshPanelStripPanes() override {}
    void RefreshPanelStripDisplay(int) override {}
    void SetPanelStripFrameKind(int) override {}
    void SetPanelAlternative(bool) override {}
    std::vector<std::pair<int, int>> leds;
};

class CSurfaceFixture : public CSysFixture {
public:
    CSurfaceFixture() : user(userImage.data())
    {
        std::memcpy(userImage.data(), CurrentUserTemplate().data(), userImage.size());
        SetCurrentPrmRW(&live);
        SetSysPrmRW(&sys);
        SetUsrPrmRW(&user);
    }
    ~CSurfaceFixture()
    {
        SetUsrPrmRW(nullptr);
        SetSysPrmRW(nullptr);
    }

    void PutLive(prm::Address a, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(live, a, v, kPrmFlagClamp)); }
    void PutUser(prm::Address a, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(user, a, v, kPrmFlagClamp)); }
    void PutSysAddress(prm::Address a, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(sys, a, v, kPrmFlagClamp)); }

    // Whether the sub display shows the parameter layer, and whether its
    // lower line carries the caption colour (the talkback alert's second line).
    [[nodiscard]] bool SubDisplayShown() { return &display.manager.GetCurrentLayer() == &display.prm; }
    [[nodiscard]] bool SecondLineShown()
    {
        for (int y = 18; y < 31; ++y)
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x)
                if (*display.prm.Device().PixelAddress(x, y) == CLCDSubDispPrmDraw::kCaptionPen) return true;
        return false;
    }

    CDspSceneRW live{prm::MixSceneSpan(Mix(), prm::kMixSceneSize), Extras()};
    std::array<std::uint8_t, prm::kUserImageSize> userImage{};
    CUsrPrmRW user;
    SLCDFonts fonts;
    CLCDSubDisplay display{fonts.font14pl, &service};
};

// The surface world with a selected channel started on CH 1; selections
// and parameter writes are applied by two ticks.
class CSelectedChFixture : public CSurfaceFixture {
public:
    CSelectedChFixture()
    {
        selected.Start();
        service.Tick(2);
    }
    void Select(int kind, int index)
    {
        ASSERT_TRUE(selected.Set(kind, index));
        service.Tick(2);
    }
    // Parameter (param, sub) of the selected channel.
    void Put(int param, int sub, std::int32_t value)
    {
        PutLive(selected.PrmAddress(param, sub), value);
        service.Tick(2);
    }

    CUISelectedCh selected{&service};
};

} // namespace test
