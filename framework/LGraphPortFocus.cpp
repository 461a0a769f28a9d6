/*
 * LGraphPortFocus pairs BeginDraw with EndDraw over its lifetime. LGPFocusDraw clips the context
 * to one pane and moves the port's offset to the pane's origin; on End it invalidates the clip box
 * and restores the offset.
 */
#include "framework/LGraphPortFocus.h"

#include "framework/LGraphPort.h"
#include "framework/LPane.h"
#include "platform/BitmapContext.h"

LGraphPortFocus::LGraphPortFocus(LGraphPort& port) : m_port(port) { m_port.BeginDraw(); }
LGraphPortFocus::~LGraphPortFocus() { m_port.EndDraw(); }

LGPFocusDraw::LGPFocusDraw(LGraphPort& port, const LPane& pane, const LRect* area)
    : LGraphPortFocus(port)
{
    m_context = port.GetCGContext();
    // Without a usable context the focus only brackets the drawing: the offset and pen stay
    // untouched and End does nothing.
    if (!m_context || !m_context->Get()) {
        m_context = nullptr;
        return;
    }
    const platform::Box clip = m_context->Get()->ClipBox();
    m_savedClip = LRect::FromSize(clip.x, clip.y, clip.width, clip.height);
    m_savedOffset = port.GetOffset();
    const LPoint origin = pane.GetPortOrigin();
    if (pane.IsVisible()) {
        const LRect a = area ? *area : pane.GetLocalRect();
        m_context->Get()->Clip({a.left + origin.x, a.top + origin.y, a.Width(), a.Height()});
    } else {
        m_context->Get()->Clip({0, 0, 0, 0});
    }
    port.SetOffset(origin);
    port.SetPen({0, 0});
}

void LGPFocusDraw::End()
{
    if (m_ended) return;
    m_ended = true;
    if (!m_context) return;
    const platform::Box box = m_context->Get()->ClipBox();
    m_port.Invalidate(LRect::FromSize(box.x, box.y, box.width, box.height));
    m_port.SetOffset(m_savedOffset);
}

// This runs before the base destructor's EndDraw, so the clip box is read before the context's
// state is restored.
LGPFocusDraw::~LGPFocusDraw() { End(); }
