#pragma once

// A drawing step that waits for the next tick, so that the requests of one
// tick (a layer change tells a strip several times) draw once. Without a
// running periodical service it draws at once.

#include "console/lcd/CLCDPaneFrame.h"

#include <functional>
#include <utility>

class CMeterDeferredDraw : public CLCDDelayPaneDraw {
public:
    CMeterDeferredDraw(CHMIPane* pane, std::function<void()> draw)
        : CLCDDelayPaneDraw(pane, 1), m_draw(std::move(draw))
    {
    }

    void Request()
    {
        if (GetService() != nullptr && GetService()->IsRunning()) {
            Arm();
        } else {
            m_draw();
        }
    }
    void OnPeriodic(std::int32_t /*ticks*/) override
    {
        Halt();
        m_draw();
    }

private:
    std::function<void()> m_draw;
};
