/*
 * Carries the console software's panel updates into the on-screen panel: each setter finds the
 * main window's root pane, then sets or refreshes a pane whose id is a fixed base plus a strip or
 * LED number. Every setter does nothing while the main window is absent or gone. LED states are
 * also kept in a process-wide map, so ShowPanelLeds can replay them onto a root created later and
 * ForgetPanelLeds can clear them. LED numbers come from the shared LED map, scanned in order up to
 * its negative-id end.
 */
#include "app/EmuPanelUpdates.h"

#include "app/CExtraKeysWindow.h"
#include "app/CMainFrame.h"
#include "app/panel/CPaneEmuChStripFrame.h"
#include "framework/LPaneRoot.h"

#include <map>

namespace {

// Pane ids that RefreshPanelStripPanes refreshes: the three group titles, the 25 strip select keys
// from 5000 on, and the AUX layer key.
constexpr std::int32_t kGroupTitles[] = {2000, 2001, 2002};
constexpr std::int32_t kStripSelKeys = 5000;
constexpr std::int32_t kStripSelKeyCount = 25;
constexpr std::int32_t kAuxLayerKey = 1002;

// The panel's root pane, or none while the main window or its panel does not exist.
LPaneRoot* PanelRoot()
{
    CMainFrame* frame = CMainFrame::Get();
    return frame != nullptr && !frame->IsWindowGone() ? frame->GetRootPane() : nullptr;
}

// The extra keys window's root, while it is open.
LPaneRoot* ExtraKeysRoot()
{
    CExtraKeysWindow* window = CExtraKeysWindow::Find();
    return window != nullptr ? window->GetRootPane() : nullptr;
}

void SetPaneState(std::int32_t paneId, std::int32_t state)
{
    if (LPaneRoot* root = PanelRoot()) (void)root->SetCtrlValue(paneId, state);
}

// The last state of every panel LED set, so that a window opened later shows
// the LEDs as they stand.
std::map<std::int32_t, std::int32_t>& PanelLedStates()
{
    // Function-local static, so it exists on first use; it keeps one entry per LED number, and a
    // later state overwrites an earlier one.
    static std::map<std::int32_t, std::int32_t> states;
    return states;
}

} // namespace

std::int32_t PanelLedNumber(std::int32_t ledId)
{
    for (const SEmuPanelLed& pair : EmuPanelLedMap()) {
        // The negative end pair stops the scan, so a negative ledId never matches; id 71 gives
        // 418, and an id missing from the map, such as 19, gives -1.
        if (pair.ledId < 0) break;
        if (pair.ledId == ledId) return pair.panelNumber;
    }
    return -1;
}

void SetPanelLedByNumber(std::int32_t number, std::int32_t state)
{
    // The state is kept before any window is checked, so it survives even when no panel is open
    // yet.
    PanelLedStates()[number] = state;
    SetPaneState(kPanelPaneLed + number, state);
    // The extra keys window uses the same pane ids as the main panel for its LEDs.
    if (LPaneRoot* extra = ExtraKeysRoot()) (void)extra->SetCtrlValue(kPanelPaneLed + number, state);
}

void ShowPanelLeds(LPaneRoot& root)
{
    // Only LEDs set since the last ForgetPanelLeds are replayed, in ascending number order.
    for (const auto& [number, state] : PanelLedStates()) (void)root.SetCtrlValue(kPanelPaneLed + number, state);
}

void ForgetPanelLeds() { PanelLedStates().clear(); }

void SetPanelFaderPane(std::int32_t strip, std::int32_t position) { SetPaneState(kPanelPaneFader + strip, position); }

void SetPanelSelLamp(std::int32_t strip, std::int32_t state)
{
    SetPaneState(kPanelPaneSelLamp + strip, state);
    // Strip 3, for example, sets pane 11103 and then refreshes pane 4003.
    RefreshPanelPane(kPanelPaneStripNumber + strip);
}

void SetPanelSoloLamp(std::int32_t strip, std::int32_t state) { SetPaneState(kPanelPaneSoloLamp + strip, state); }

void SetPanelMuteLamp(std::int32_t strip, std::int32_t state) { SetPaneState(kPanelPaneMuteLamp + strip, state); }

void RefreshPanelPane(std::int32_t paneId)
{
    LPaneRoot* root = PanelRoot();
    // An id with no pane is ignored.
    if (LPane* pane = root != nullptr ? root->FindPane(paneId) : nullptr) pane->Refresh();
}

void RefreshPanelStripPanes()
{
    for (const std::int32_t id : kGroupTitles) RefreshPanelPane(id);
    for (std::int32_t n = 0; n < kStripSelKeyCount; ++n) RefreshPanelPane(kStripSelKeys + n);
    RefreshPanelPane(kAuxLayerKey);
}

void RefreshPanelStripDisplay(std::int32_t strip) { RefreshPanelPane(kPanelPaneStripDisplay + strip); }

void SetPanelStripFrameKind(std::int32_t kind)
{
    LPaneRoot* root = PanelRoot();
    // The cast yields null when the pane with this id is not a strip frame, and the layout is then
    // left as it was.
    if (auto* strips = root != nullptr ? dynamic_cast<CPaneEmuChStripFrame*>(root->FindPane(kPanelPaneStripFrame))
                                       : nullptr) {
        strips->SetLayout(kind);
    }
}

void SetPanelAlternative(bool alternative)
{
    // A frame whose window is gone has no panel root, so nothing is shown or hidden.
    if (CMainFrame* frame = CMainFrame::Get(); frame != nullptr && PanelRoot() != nullptr) {
        frame->ShowSofButtonFrame(alternative);
    }
}
