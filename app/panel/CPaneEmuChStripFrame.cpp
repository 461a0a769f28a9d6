/*
 * The sunken frame stretches image 133 over its rectangle. The strip section draws image 165 and
 * builds its children from the layout script that GetSubPaneScript returns. That script stays
 * empty until SetLayout picks a layout and a CMainPaneScript is current.
 */
#include "app/panel/CPaneEmuChStripFrame.h"

#include "app/bridge/EmuBridge.h"
#include "app/panel/CMainPaneScript.h"
#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"

LPane* CPaneSinkFrameB::Factory(LDataStreamPane& stream, LPane* parent) { return new CPaneSinkFrameB(stream, parent); }

void CPaneSinkFrameB::OnDraw(LGraphPort& port)
{
    // If the image is missing, the frame is simply not drawn.
    if (LImageData* image = LDrawServices::Get().Images().Find(kImage)) port.DrawFrameImage(*image, GetLocalRect());
}

CPaneEmuChStripFrame::CPaneEmuChStripFrame(LDataStreamPane& stream, LPane* parent) : LPaneSubPanesBuilder(stream, parent)
{
    SetId(kPaneId);
}

LPane* CPaneEmuChStripFrame::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPaneEmuChStripFrame(stream, parent);
}

void CPaneEmuChStripFrame::OnDraw(LGraphPort& port)
{
    if (LImageData* image = LDrawServices::Get().Images().Find(kImage)) image->DrawAt(port, nullptr, nullptr);
}

std::span<const uint8_t> CPaneEmuChStripFrame::GetSubPaneScript() const
{
    const CMainPaneScript* scripts = CMainPaneScript::Find();
    // With m_layout still -1, Layout() returns an empty span, so no strips are built.
    return scripts ? scripts->Layout(m_layout) : std::span<const uint8_t>{};
}

void CPaneEmuChStripFrame::SetLayout(int32_t layout)
{
    // Setting the same layout again does nothing, with no rebuild.
    if (layout == m_layout) return;
    m_layout = layout;
    // The strips are rebuilt first, so the LED refresh and the fader syncs that follow reach the
    // new strip panes, strip 0 up to the count.
    RebuildSubPanes();
    EmuRefreshPanelLeds();
    const int32_t strips = EmuPanelStripCount();
    for (int32_t strip = 0; strip < strips; ++strip) EmuSyncPanelFader(strip);
}
