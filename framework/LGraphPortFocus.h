#pragma once

#include "framework/LGeometry.h"

class LGraphPort;
class LCGContext;
class LPane;

// Brackets drawing on a port: BeginDraw when made, EndDraw when it ends.
class LGraphPortFocus {
public:
    explicit LGraphPortFocus(LGraphPort& port);
    ~LGraphPortFocus();
    LGraphPortFocus(const LGraphPortFocus&) = delete;
    LGraphPortFocus& operator=(const LGraphPortFocus&) = delete;

    LGraphPort& GetPort() const { return m_port; }

protected:
    LGraphPort& m_port;
};

// The focus of one pane's drawing: moves the port's origin to the pane, clips
// to the pane (or a rectangle of it, in its local coordinates) and, when it
// ends, reports the drawn area to the port. A hidden pane clips to nothing.
class LGPFocusDraw : public LGraphPortFocus {
public:
    LGPFocusDraw(LGraphPort& port, const LPane& pane, const LRect* area = nullptr);
    ~LGPFocusDraw();

    // Reports the drawn area and restores the port's offset; the port's
    // drawing state stays open until the focus is destroyed.
    void End();

private:
    LPoint m_savedOffset;
    LRect m_savedClip;
    LCGContext* m_context = nullptr;
    bool m_ended = false;
};
