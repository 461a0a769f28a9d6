/*
 * Gives fixed answers: empty group titles, 17 strips, no fader sync, and layout 4 when the root
 * holds a strip frame.
 */
#include "app/CUIPanelStripStandIn.h"

#include "app/CPaneEmuChStripFrame.h"

void StripGroupTitle(int32_t, char* text, size_t size)
{
    // The buffer is written only when it exists and has room.
    if (text && size > 0) text[0] = '\0';
}

// Sixteen channel strips and the MAIN strip.
int32_t ModelStripCount() { return 17; }

void SyncPanelFader(int32_t) {}

void RefreshPanelStrips(LPane& root)
{
    if (auto* strips = dynamic_cast<CPaneEmuChStripFrame*>(root.FindPane(CPaneEmuChStripFrame::kPaneId))) {
        strips->SetLayout(kStandInStripLayout);
    }
}
