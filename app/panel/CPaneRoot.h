#pragma once

#include "framework/LPaneRoot.h"
#include "framework/LWindow.h"

#include <cstdint>
#include <span>

// The root of the main window: the panel backdrop behind everything, the
// main window's script built under it, the keyboard to the console's keys and
// the mouse wheel to encoder 6.
class CPaneRoot : public LPaneRoot, public LWindowListener {
public:
    static constexpr int32_t kHostQuietKey = 778;
    // The panel's colour behind its images.
    static constexpr int32_t kPanelFill = 0x363535;

    // The script is built under the root once its bitmap and view exist.
    CPaneRoot(LWindow* window, const LRect& rect, std::span<const uint8_t> script);
    ~CPaneRoot() override;

    void ReadProperties(LDataStreamPane& stream) override;
    void OnDraw(LGraphPort& port) override;
    bool KeyDown(int32_t& code) override;
    bool KeyUp(int32_t& code) override;
    bool MouseWheel(uint32_t modifiers, double delta, LPoint point) override;
    // The host's Shift or Control changed.
    virtual void OnModifiersChanged();

    // The wheel's steps for a delta: (integer) (delta x 120) / 120, toward zero.
    [[nodiscard]] static int32_t WheelSteps(double delta);

private:
    std::span<const uint8_t> m_script;
};
