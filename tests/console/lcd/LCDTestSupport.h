#pragma once

// The world of the LCD widget tests: the toolkit over an LCD frame buffer,
// started (so its periodical service runs and the LCD soft keys are
// current), the LCD fonts and drawing objects, the test key manager and an
// LED manager with LEDs to light.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDWindow.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace test {

class CLCDTest : public testing::Test {
protected:
    CLCDTest() : toolkit(StartHMIToolkit(device, LCDPalette(), fonts.font14pl))
    {
        toolkit->task.Init();
        SetCurrentKeyManager(&keys);
        SetCurrentLEDManager(&leds);
    }
    ~CLCDTest() override
    {
        // Windows go while the managers they use still exist.
        (void)toolkit->lcdGroup.CloseLayerRange(-1, -1);
        SetCurrentLEDManager(&toolkit->ledManager);
        SetCurrentKeyManager(&toolkit->keyManager);
    }

    // Runs console ticks (a redraw step and the periodicals each).
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            toolkit->task.Tick();
        }
    }
    [[nodiscard]] CLCDWindowGroup& Group() { return toolkit->lcdGroup; }
    [[nodiscard]] CHMIFKeyManager& FKeys() { return toolkit->lcdFKeyManager; }
    // Rebuilds the soft keys now and answers the label of key n ("" for none).
    [[nodiscard]] std::string KeyLabel(int n)
    {
        FKeys().Rebuild();
        CHMIFKeyCmdr* commander = FKeys().GetBuffer(0).At(n);
        return commander != nullptr ? commander->GetLabel() : std::string();
    }
    [[nodiscard]] bool PixelIs(int x, int y, int index) const
    {
        SColorARGB c;
        std::memcpy(&c, device.PixelAddress(x, y), sizeof c);
        return c == LCDIndexColor(index);
    }

    SLCDFonts fonts;
    CLCDDrawObjects objects{fonts};
    CLCDGraphDevice device;
    std::unique_ptr<CHMIToolkit> toolkit;
    CTestKeyManager keys;
    CHMILEDManager leds{128};
};

// The widget tests' world: one 720 x 381 LCD window at (1, 46) holding
// what a test writes into its layout.
class CLCDWidgetTest : public CLCDTest {
protected:
    static constexpr SPoint16 kWindowAt{1, 46};

    template <class Fill>
    CHMIWindow* Open(Fill&& fill)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindow>(kWindowAt.x, kWindowAt.y, std::int16_t{720}, std::int16_t{381}, nullptr,
                          static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        fill(b);
        b.End().End();
        layout.Assign(b.Take());
        window = OpenWindowFromStream(&layout);
        return window;
    }
    // A pixel of the window's client area.
    [[nodiscard]] bool At(int x, int y, int index) const { return PixelIs(kWindowAt.x + x, kWindowAt.y + y, index); }

    CHMILayout layout;
    CHMIWindow* window = nullptr;
};

// A box of class Box whose content records the pen position and colour it
// was given.
template <class Box>
class CContentRecorder : public Box {
public:
    using Box::Box;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CContentRecorder>(stream, parent);
    }
    void DrawContent(CHMIGraphPort& port) override
    {
        pen = port.PenPos();
        penColor = port.GetPenColor();
    }
    SPoint16 pen;
    int penColor = -1;
};

} // namespace test
