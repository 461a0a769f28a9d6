#pragma once

// The world of the surface tests: the default console image with its scene
// and system stores, the current user's store over the default user record,
// a sub display, and notifiers over a hand-driven service.

#include "console/hmi/CHMIGraphics.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/hmi/CLCDSubDisplay.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "tests/console/params/SysPrmTestSupport.h"

#include <array>
#include <cstring>
#include <map>

namespace test {

// An LED manager that records the last state shown on each LED.
class CRecLeds : public CHMILEDManager {
public:
    CRecLeds() : CHMILEDManager(80) {}
    void ShowLedState(int index, int state) override { states[index] = state; }
    std::map<int, int> states;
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

} // namespace test
