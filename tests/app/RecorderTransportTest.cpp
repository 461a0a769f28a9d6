#include "console/hmi/CHMIKeyManager.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/params/CSysPrmStores.h"
#include "console/recorder/CTransportKeys.h"
#include "console/recorder/CZKT90PrmRW.h"
#include "console/surface/CPrmListenerZKT90.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <cstring>

namespace {

// The sub display stands at (10, 10) in the frame's help box at (636, 428).
constexpr int kMirrorX = 646;
constexpr int kMirrorY = 438;

class RecorderTransportTest : public test::EmuScreenFixture {
protected:
    // A transport key through the console key manager.
    void Key(std::int32_t code)
    {
        GetCurrentKeyManager()->KeyDownToManager(code);
        GetCurrentKeyManager()->KeyUpToManager(code);
        Ticks(3);
    }
    // Pixels of the mirror in the sub display's rectangle that differ from
    // its empty paper (read at a place nothing draws).
    int MirrorInk(int left, int top, int right, int bottom)
    {
        CLCDGraphDevice& lcd = system->GetLcdDevice();
        const auto paper = Pixel(lcd, kMirrorX + 140, kMirrorY + 30);
        int ink = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                ink += Pixel(lcd, kMirrorX + x, kMirrorY + y) != paper ? 1 : 0;
            }
        }
        return ink;
    }
    static std::uint32_t Pixel(CLCDGraphDevice& lcd, int x, int y)
    {
        std::uint32_t c = 0;
        std::memcpy(&c, lcd.PixelAddress(x, y), sizeof c);
        return c;
    }
};

TEST_F(RecorderTransportTest, PlayOnTheChosenHR90ShowsItOnTheSubDisplayAndItsMirror)
{
    CPrmRW& sys = system->GetSysStores().Ui();
    ASSERT_TRUE(sys.SetClamped(transport_keys::kHR90Keys, 1));
    ASSERT_TRUE(sys.SetClamped(transport_keys::kRecorderUnit, 0));
    Ticks(3);
    const int iconInkBefore = MirrorInk(5, 10, 18, 25);

    Key(transport_keys::kPlay);
    EXPECT_EQ(GetZKT90PrmRW().Get(zkt90::UnitAddress(0, zkt90::kTransportStatus)), 1);
    CLCDSubDisplay& sub = system->GetSubDisplay();
    EXPECT_EQ(GetZKT90Transport(0)->GetState(), CUITransport::kPlaying);
    EXPECT_EQ(&sub.manager.GetCurrentLayer(), &sub.recExt);
    EXPECT_STREQ(sub.recExt.GetTitle(), "HR-90");
    EXPECT_TRUE(sub.recExt.IsRunning());
    Ticks(4);
    EXPECT_GT(MirrorInk(5, 10, 18, 25), iconInkBefore);
    EXPECT_GT(MirrorInk(19, 3, 70, 17), 0);

    // PLAY again stops it; the memory recorder takes the keys once the HR-90 keys are off.
    Key(transport_keys::kPlay);
    EXPECT_EQ(GetZKT90PrmRW().Get(zkt90::UnitAddress(0, zkt90::kTransportStatus)), 0);
    EXPECT_EQ(GetZKT90Transport(0)->GetState(), CUITransport::kStopped);
    ASSERT_TRUE(sys.SetClamped(transport_keys::kHR90Keys, 0));
    Ticks(2);
    Key(transport_keys::kPlay);
    EXPECT_EQ(GetZKT90PrmRW().Get(zkt90::UnitAddress(0, zkt90::kTransportStatus)), 0);
}

} // namespace
