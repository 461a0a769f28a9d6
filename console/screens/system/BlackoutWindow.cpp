/*
 * Shows a blackout window that, while it is alive, sets the system blackout in-force parameter and
 * routes console keys to decide whether to close it. The constructor raises the parameter only
 * when blackout is enabled, and the destructor always resets it to 0. Exit, soft, screen and
 * group-3 keys close the window; SEL keys select their strip's channel; MUTE closes it only when
 * blackout is enabled and mute is not excluded. CBlackoutWindow builds the window's layout and
 * registers its opener with the user button services for as long as it lives.
 */
#include "console/screens/system/BlackoutWindow.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUIUserBtnServices.h"

#include <memory>

namespace {

bool Enabled() { return GetSysPrmRW().Get(blackout::kEnable) != 0; }

// A SEL key selects the channel of its strip, unless the strip holds none or a DCA.
bool SelectStripChannel(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    CUIPanelChStrip* s = layer != nullptr ? layer->GetAssignedStrip(strip) : nullptr;
    if (s == nullptr || !s->HasChannel() || s->GetKind() == CTargetCh::kDca) {
        return false;
    }
    s->SelectOwn(false);
    return true;
}

} // namespace

void SetBlackoutActive(CLCDWinLcdBacklightOff& /*window*/, std::int32_t value, bool always)
{
    // The constructor passes false so a disabled blackout never raises in-force; the destructor
    // passes true so the reset to 0 always happens.
    if (always || Enabled()) {
        // The system store writes with clamp, checkers and forwarding.
        (void)GetSysPrmRW().SetClamped(blackout::kInForce, value);
    }
}

bool BlackoutWindowKeyDown(CLCDWinLcdBacklightOff& window, std::int32_t key)
{
    if (key == blackout::kExitKey) {
        window.RequestCloseSoon();
        // Returning false leaves the key unconsumed, so it is still handled elsewhere while the
        // window closes.
        return false;
    }
    CHMIKeyManager* keys = GetCurrentKeyManager();
    // Without a key manager the group is -1, so the key falls through to the default case.
    const int group = keys != nullptr ? keys->GetKeyGroup(key) : -1;
    switch (group) {
    case blackout::kSoftKeys:
    case blackout::kScreenKeys:
    case blackout::kGroup3:
        window.RequestCloseSoon();
        return false;
    case blackout::kSel:
        // keys is non-null here because only a found manager yields this group.
        return SelectStripChannel(keys->GetKeyIndex(key));
    case blackout::kMute:
        if (Enabled() && GetSysPrmRW().Get(blackout::kMuteExcluded) == 0) {
            window.RequestCloseSoon();
            // Only this path both closes the window and consumes the key.
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---- CLCDWinLcdBacklightOff -------------------------------------------------------------------

CLCDWinLcdBacklightOff::CLCDWinLcdBacklightOff(CDataStream& stream) : CLCDWindow(stream)
{
    SetLayer(kLayer);
    m_closer.BindVariable(&m_closeRequest);
    (void)m_enable.BindAddress(blackout::kEnable);
    SetBlackoutActive(*this, 1, false);
}

CLCDWinLcdBacklightOff::~CLCDWinLcdBacklightOff() { SetBlackoutActive(*this, 0, true); }

CHMIPane* CLCDWinLcdBacklightOff::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinLcdBacklightOff>(stream);
    window->Build();
    return window.release();
}

void CLCDWinLcdBacklightOff::Deactivate()
{
    CLCDWindow::Deactivate();
    // Losing activation also closes the window, so it never stays hidden behind another window.
    RequestCloseSoon();
}

bool CLCDWinLcdBacklightOff::OnKeyDown(std::int32_t key) { return BlackoutWindowKeyDown(*this, key); }

// ---- CBlackoutWindow --------------------------------------------------------------------------

CBlackoutWindow::CBlackoutWindow()
{
    CHMILayoutBuilder b;
    b.Add<CLCDWinLcdBacklightOff>(std::int16_t{0}, std::int16_t{0}, std::int16_t{1}, std::int16_t{1},
                                  static_cast<const char*>(nullptr), static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CUIWindowStateHolder>(&m_server);
    b.End().End();
    b.BuildInto(m_layout);
    UserBtnServices().backlightOff = &m_opener;
}

CBlackoutWindow::~CBlackoutWindow()
{
    // Cleared only while it still points at this opener, so a registration made by a newer
    // instance is not erased.
    if (UserBtnServices().backlightOff == &m_opener) {
        UserBtnServices().backlightOff = nullptr;
    }
}
