#pragma once

// Finding the SYSTEM screen's widgets and reading what the LCD shows under
// them, for the screen's tests and for the application's tests that use it
// through the bridge.

#include "console/hmi/CHMIGraphDevice.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "tests/support/PaneSearch.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

inline CLCDCrsRadioBlue* RadioCaptioned(CHMIPane* root, const char* caption)
{
    for (CLCDCrsRadioBlue* radio : PanesOf<CLCDCrsRadioBlue>(root)) {
        if (radio->GetTitle() != nullptr && std::string(radio->GetTitle()) == caption) return radio;
    }
    return nullptr;
}

inline CLCDPaneValueBox* BoxCaptioned(CHMIPane* root, const char* caption)
{
    for (CLCDPaneValueBox* box : PanesOf<CLCDPaneValueBox>(root)) {
        if (box->GetCaption() != nullptr && std::string(box->GetCaption()) == caption) return box;
    }
    return nullptr;
}

// The 32-bit pixels of the device under a pane, row by row.
inline std::vector<std::uint32_t> PixelsUnder(const CHMIGraphDevice& device, const CHMIPane& pane)
{
    const SPoint16 at = pane.GetAbsOrigin();
    std::vector<std::uint32_t> pixels;
    for (int y = at.y; y < at.y + pane.Height(); ++y) {
        for (int x = at.x; x < at.x + pane.Width(); ++x) {
            std::uint32_t p = 0;
            std::memcpy(&p, device.PixelAddress(x, y), sizeof p);
            pixels.push_back(p);
        }
    }
    return pixels;
}

} // namespace test
