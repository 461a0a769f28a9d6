#pragma once

// A stand-in for the window's LCD pane: it draws the emulated display into an
// 800 x 480 bitmap of its own, which starts transparent, and records the
// rectangles it was asked to redraw.

#include "app/devices/CEmuGraphDevice.h"
#include "tests/framework/DrawTestSupport.h"

#include <vector>

namespace test {

// The bitmap and the top pane over it, made before the LCD pane inside it.
struct EmuLcdCanvas {
    Canvas canvas{800, 480};
    PortPane root{canvas.port, LRect{0, 0, 800, 480}};
};

class EmuLcdCanvasPane : private EmuLcdCanvas, public LPane {
public:
    explicit EmuLcdCanvasPane(CEmuGraphDevice& device) : LPane(&root, LRect{0, 0, 800, 480}), m_device(device) {}
    void DrawRect(const LRect& rect, bool viaParent) override
    {
        drawn.push_back(rect);
        viaParents.push_back(viaParent);
        LPane::DrawRect(rect, viaParent);
    }
    void OnDraw(LGraphPort& port) override { m_device.Draw(port); }
    // The desktop word the pane shows at a pixel.
    [[nodiscard]] std::uint32_t Shown(int x, int y) const { return canvas.At(x, y); }

    std::vector<LRect> drawn;
    std::vector<bool> viaParents;

private:
    CEmuGraphDevice& m_device;
};

} // namespace test
