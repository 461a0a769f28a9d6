#pragma once

// The panel strips' LED meters as the metering sees them: one panel meter
// binding per strip, following the slot of the strip's channel (-1 none).

#include "console/meter/CLevelMeterListener.h"

#include <array>
#include <memory>

// The 64 panel meter bindings, created at the HMI task's start and
// deleted at its end; reachable by strip while they live.
class CPanelMeterListeners {
public:
    static constexpr int kCount = 64;

    CPanelMeterListeners();
    ~CPanelMeterListeners();
    CPanelMeterListeners(const CPanelMeterListeners&) = delete;
    CPanelMeterListeners& operator=(const CPanelMeterListeners&) = delete;

    // Every binding looks its meter up again (once the meters exist).
    void RebindAll();

private:
    std::array<std::unique_ptr<CLevelMeterListenerP>, kCount> m_listeners;
};

// The binding of strip n, null outside 0-63 or while none exist.
[[nodiscard]] CLevelMeterListenerP* GetPanelMeterListener(int strip) noexcept;
