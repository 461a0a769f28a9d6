#include "framework/LGraphPortFocus.h"

#include "framework/LGraphPort.h"
#include "framework/LPane.h"
#include "platform/BitmapContext.h"

LGraphPortFocus::LGraphPortFocus(LGraphPort& port) : mPort(port) { mPort.BeginDraw(); }
LGraphPortFocus::~LGraphPortFocus() { mPort.EndDraw(); }

LGPFocusDraw::LGPFocusDraw(LGraphPort& port, const LPane& pane, const LRect* area)
    : LGraphPortFocus(port), mPane(pane)
{
    mContext = port.GetCGContext();
    if (!mContext || !mContext->Get()) {
        mContext = nullptr;
        return;
    }
    const platform::Box clip = mContext->Get()->ClipBox();
    mSavedClip = LRect::FromSize(clip.x, clip.y, clip.width, clip.height);
    mSavedOffset = port.GetOffset();
    const LPoint origin = pane.GetPortOrigin();
    if (pane.IsVisible()) {
        const LRect a = area ? *area : pane.GetLocalRect();
        mContext->Get()->Clip({a.left + origin.x, a.top + origin.y, a.Width(), a.Height()});
    } else {
        mContext->Get()->Clip({0, 0, 0, 0});
    }
    port.SetOffset(origin);
    port.SetPen({0, 0});
}

void LGPFocusDraw::End()
{
    if (mEnded) return;
    mEnded = true;
    if (!mContext) return;
    const platform::Box box = mContext->Get()->ClipBox();
    mPort.Invalidate(LRect::FromSize(box.x, box.y, box.width, box.height));
    mPort.SetOffset(mSavedOffset);
}

LGPFocusDraw::~LGPFocusDraw() { End(); }
