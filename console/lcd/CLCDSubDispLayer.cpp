/*
 * Builds the sub display's layers and decides when each one is active. Every change of the active
 * flag goes to the manager's Reselect, which picks the layer to show. Timed layers start with
 * their periodical halted, arm it in Show, and turn themselves off from OnPeriodic. The recorder
 * layer posts its drawing to the HMI task. A state post refreshes the title, whose drawing is
 * posted as a further call. Drawing the title restarts the 40-tick countdown, and drawing either
 * the title or a state calls Show.
 */
#include "console/lcd/CLCDSubDispLayer.h"

#include <cstring>

#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDSubDispManager.h"
#include "console/lcd/CUITransport.h"
#include "console/runtime/TaskMsgBase.h"

namespace {

constexpr std::uint8_t kTextStylePen = 34;
constexpr std::uint8_t kTransparent = 255;
constexpr std::uint8_t kTitlePen = 35;
constexpr std::uint8_t kPlayPen = 34;
constexpr std::uint8_t kRecordPen = 20;

// The LCD's standard text style: pen 34 on a transparent background.
void DrawStyledText(CHMIGraphPort& port, const CHMITextFont& font, int x, int y, const char* text)
{
    port.SetFont(font);
    port.SetColors(kTextStylePen, kTransparent);
    port.MoveTo(x, y);
    port.DrawString(text);
    // Ends with Reset so that later drawing on the port starts from the port's reset state rather
    // than this style.
    port.Reset();
}

} // namespace

// === CLCDSubDispLayer =======================================================

CLCDSubDispLayer::CLCDSubDispLayer(CLCDSubDispManager* manager) : CHMIOffScreen8(kWidth, kHeight), m_manager(manager)
{
    // All four clear bytes are index 32, so ClearDevice fills the picture with the default
    // background.
    Device().SetClearBytes(kClearIndex, kClearIndex, kClearIndex, kClearIndex);
    ClearDevice();
    SetDefaults(kDefaultPen, kDefaultBack, kDefaultBack);
}

void CLCDSubDispLayer::Show()
{
    m_active = true;
    // Show activates even when the layer is already active, so the manager always reselects;
    // SetActive skips an unchanged flag.
    Reselect();
}

void CLCDSubDispLayer::SetActive(bool active)
{
    if (m_active == active) return;
    m_active = active;
    Reselect();
}

void CLCDSubDispLayer::Reselect()
{
    // Without its own manager, the layer looks up the current one on each call, so a manager set
    // later is still reached. With neither, the flag changes and no one is told.
    CLCDSubDispManager* manager = m_manager != nullptr ? m_manager : GetLCDSubDispManager();
    if (manager != nullptr) manager->Reselect();
}

// === CLCDSubDispLayerPRM ====================================================

CLCDSubDispLayerPRM::CLCDSubDispLayerPRM(CLCDSubDispManager* manager, CPeriodicalService* service)
    : CLCDSubDispLayer(manager),
      CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), false)
{
    // Halted after construction: the two-second timer runs only after Show.
    SetInterval(kShowMs);
    Halt();
}

void CLCDSubDispLayerPRM::Show()
{
    // Each Show rearms the full period, so repeated changes keep the layer up for two seconds
    // after the last one.
    Attach();
    SetPeriodAndArm(kShowMs);
    CLCDSubDispLayer::Show();
}

void CLCDSubDispLayerPRM::OnPeriodic(std::int32_t /*ticks*/)
{
    // Stopping before hiding keeps the timer from firing again until the next Show.
    CHMIPeriodical::Stop();
    SetActive(false);
}

// === CLCDSubDispLayerMUTE, CLCDSubDispLayerOSC ===============================

CLCDSubDispLayerMUTE::CLCDSubDispLayerMUTE(const CHMITextFont& font, CLCDSubDispManager* manager)
    : CLCDSubDispLayer(manager)
{
    // Drawn once into the layer's own picture; nothing in this code redraws it.
    DrawStyledText(*this, font, 9, 2, "ALL OUTPUTS ARE");
    DrawStyledText(*this, font, 49, 17, "MUTED");
}

CLCDSubDispLayerOSC::CLCDSubDispLayerOSC(const CHMITextFont& font, CLCDSubDispManager* manager)
    : CLCDSubDispLayer(manager)
{
    DrawStyledText(*this, font, 19, 10, "OSCILLATOR ON");
}

void CLCDSubDispLayerOSC::BindOscillator()
{
    (void)Bind(kOscillatorOn, nullptr);
    // Takes the current cached value at once, not only on later changes.
    SetActive(GetCache() != 0);
}

void CLCDSubDispLayerOSC::OnValueChanged() { SetActive(GetCache() != 0); }

// === CLCDSubDispLayerREC ====================================================

CLCDSubDispLayerREC::CLCDSubDispLayerREC(
    const CHMITextFont& font, CLCDSubDispManager* manager, CPeriodicalService* service)
    : CLCDSubDispLayer(manager),
      CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), false)
{
    SetInterval(kTickMs);
    Halt();
    SetDefaultFont(font);
    SetFont(font);
}

void CLCDSubDispLayerREC::Show()
{
    // m_ticking keeps a running tick from being rearmed by a Show during the countdown.
    if (!m_ticking) {
        m_ticking = true;
        Attach();
        SetPeriodAndArm(kTickMs);
    }
    CLCDSubDispLayer::Show();
}

CUITransport* CLCDSubDispLayerREC::GetTransport() const { return GetUITransport(); }

void CLCDSubDispLayerREC::OnPeriodic(std::int32_t /*ticks*/) { OnTick(); }

void CLCDSubDispLayerREC::OnTick()
{
    // Example: after a title the countdown is 40, and each 100 ms tick lowers it by one. At 0 the
    // layer hides, unless a state post has set m_running; in that case ticking goes on until Clear
    // resets m_running.
    if (m_countdown > 0) --m_countdown;
    if (m_countdown > 0 || m_running) return;
    m_ticking = false;
    CHMIPeriodical::Stop();
    SetActive(false);
}

void CLCDSubDispLayerREC::PostClear()
{
    RunCallForTask(GetHMITask(), [this] { Clear(); });
}

void CLCDSubDispLayerREC::PostState(int value)
{
    // value is captured by copy because the lambda runs later on the HMI task. A negative value
    // leaves m_running as it is, and DrawState draws no icon for it.
    RunCallForTask(GetHMITask(), [this, value] {
        if (value >= 0) m_running = true;
        RefreshTitle();
        DrawState(value);
    });
}

void CLCDSubDispLayerREC::Clear()
{
    // Resets m_running and wipes the drawing, but leaves the active flag and the countdown as they
    // are.
    m_running = false;
    SetBackColor(kDefaultBack);
    EraseRectXY(4, 3, kWidth, 28);
}

void CLCDSubDispLayerREC::RefreshTitle()
{
    // The buffer is zero-filled and terminated at 15 characters, so a longer name is cut short and
    // still ends in a terminator. No transport, or a failed GetName, gives an empty title.
    char name[kTitleLength + 1] = {};
    const CUITransport* transport = GetTransport();
    if (transport == nullptr || !transport->GetName(name, sizeof name)) name[0] = '\0';
    name[kTitleLength] = '\0';
    std::memcpy(m_title, name, sizeof m_title);
    // The drawing is posted to the HMI task as a call of its own.
    RunCallForTask(GetHMITask(), [this] { DrawTitle(); });
}

void CLCDSubDispLayerREC::DrawTitle()
{
    SetBackColor(kDefaultBack);
    EraseRectXY(19, 3, kWidth, 15);
    SetPenColor(kTitlePen);
    MoveTo(19, 3);
    DrawString(m_title);
    // Each title restarts the 40-tick countdown that OnTick counts down.
    m_countdown = kTitleTicks;
    Show();
}

void CLCDSubDispLayerREC::DrawState(int value)
{
    SetBackColor(kDefaultBack);
    // Values other than play and record draw no icon but still show the layer.
    if (value == kStatePlay) {
        SetPenColor(kPlayPen);
        MoveTo(5, 10);
        DrawImage(sub_display::PlayIcon());
    } else if (value == kStateRecord) {
        SetPenColor(kRecordPen);
        MoveTo(4, 13);
        DrawImage(sub_display::RecordIcon());
    }
    Show();
}

// === CLCDSubDispLayerRECExt =================================================

void CLCDSubDispLayerRECExt::BindTransport() { BindAndNotify(kRecorderUnit, nullptr); }

// The cached system parameter picks the transport; the base class uses the UI transport instead.
CUITransport* CLCDSubDispLayerRECExt::GetTransport() const { return GetZKT90Transport(GetCache()); }

void CLCDSubDispLayerRECExt::OnValueChanged()
{
    // Every change posts a clear. Only the paused, playing, standby and recording states post a
    // state, and the paused state shares the play icon.
    PostClear();
    const CUITransport* transport = GetTransport();
    if (transport == nullptr) return;
    switch (transport->GetState()) {
    case CUITransport::kPaused:
    case CUITransport::kPlaying: PostState(kStatePlay); break;
    case CUITransport::kRecordStandby:
    case CUITransport::kRecording: PostState(kStateRecord); break;
    default: break;
    }
}

// === CLCDSubDispLayerBTMode =================================================

CLCDSubDispLayerBTMode::CLCDSubDispLayerBTMode(CLCDSubDispManager* manager, CPeriodicalService* service)
    : CLCDSubDispLayer(manager),
      CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), false)
{}

void CLCDSubDispLayerBTMode::OnPeriodic(std::int32_t /*ticks*/)
{
    // Phase 0 also wipes the upper row. Every phase wipes the lower row and moves the pen to (71,
    // 18). Phases run from 0 to 5, and the one after 5 is 0.
    if (m_phase == 0) EraseRectXY(0, 3, kWidth, 17);
    // Phase 2 places the pen for the upper text, which is empty.
    if (m_phase == 2) MoveTo(71, 3);
    EraseRectXY(0, 18, kWidth, 32);
    MoveTo(71, 18);
    m_phase = m_phase >= kPhaseCount - 1 ? 0 : m_phase + 1;
}
