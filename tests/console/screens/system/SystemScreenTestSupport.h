#pragma once

// Finding the SYSTEM screen's widgets and reading what the LCD shows under
// them, for the screen's tests and for the application's tests that use it
// through the bridge.

#include "console/hmi/CHMIGraphDevice.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneValueBox.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

// Every pane of kind T under the pane (itself included), in building order.
template <class T>
void CollectPanes(CHMIPane& pane, std::vector<T*>& found)
{
    if (auto* match = dynamic_cast<T*>(&pane); match != nullptr) {
        found.push_back(match);
    }
    pane.GetChildren().ForEach([&found](CHMIPane& child) { CollectPanes(child, found); });
}

template <class T>
std::vector<T*> PanesOf(CHMIPane* root)
{
    std::vector<T*> found;
    if (root != nullptr) CollectPanes(*root, found);
    return found;
}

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
