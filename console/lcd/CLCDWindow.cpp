/*
 * Implements the LCD window group and the LCD window. The group creates LCD graph ports, passes
 * mask updates to a hook, and defers screen changes through its periodical. RequestScreen stores
 * the latest layout and arms a 1 ms period, and OnPeriodic halts, takes the pending layout, clears
 * it and applies it. The LCD window uses its own port only when it fits the device, and it holds
 * its LED from opening until hiding.
 */
#include "console/lcd/CLCDWindow.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/lcd/CLCDGraphDevice.h"

CLCDWindowGroup::CLCDWindowGroup(CHMIGraphDevice32& device, std::span<const std::uint32_t> palette,
                                 const CHMITextFont& font)
    : CHMIPeriodical(true), m_device(device), m_palette(palette), m_font(font)
{
    SetInterval(kScreenChangeIntervalMs);
    // The group stays halted until a screen request arms it.
    Halt();
}

CLCDWindowGroup::~CLCDWindowGroup() = default;

std::unique_ptr<CHMIGraphPort> CLCDWindowGroup::CreateGraphPort()
{
    auto port = std::make_unique<CLCDGraphPort>(m_device, m_palette, m_font);
    port->SetBounds(m_device.Bounds());
    return port;
}

void CLCDWindowGroup::OnMasksUpdated()
{
    if (m_masksUpdated) {
        m_masksUpdated(*this);
    }
}

void CLCDWindowGroup::RequestScreen(const CHMILayout* stream)
{
    if (!m_firstRequestDone) {
        m_firstRequestDone = true;
        (void)ChangeScreen(stream);
        return;
    }
    m_pending = stream;
    // A second request before the tick overwrites m_pending, so only the latest layout is applied.
    SetPeriodAndArm(kScreenChangeIntervalMs);
}

void CLCDWindowGroup::OnPeriodic(std::int32_t /*ticks*/)
{
    // Halting first makes the periodical fire once per armed request.
    Halt();
    const CHMILayout* stream = std::exchange(m_pending, nullptr);
    if (stream == nullptr) {
        return;
    }
    // When the requested screen is already shown, only layers 600 to 699 are closed, and the
    // screen is not changed again.
    if (stream == GetCurrentScreen()) {
        (void)CloseLayerRange(600, 699);
        return;
    }
    (void)ChangeScreen(stream);
}

CHMIPane* CLCDWindow::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWindow>(stream);
    window->Build();
    return window.release();
}

// ---- CLCDWindow -----------------------------------------------------------------------

namespace {

// The key code that FeedKeyUnlessFlagged hands on.
constexpr std::int32_t kFedKeyCode = 257;

} // namespace

CLCDWindow::~CLCDWindow()
{
    ReleaseLed();
}

void CLCDWindow::SetGraphPort(CHMIGraphPort* port)
{
    if (port == nullptr) {
        CHMIGraphPort* own = GetOwnPort();
        const SRect16& rect = GetRect();
        // Right and bottom are compared with <=. Example: a window spanning (0, 0) to (800, 480)
        // on an 800 x 480 device counts as inside.
        const bool inside = own != nullptr && rect.left >= 0 && rect.top >= 0 &&
                            rect.right <= own->Device().Width() && rect.bottom <= own->Device().Height();
        CHMIPane::SetGraphPort(inside ? own : nullptr);
        return;
    }
    CHMIWindow::SetGraphPort(port);
}

void CLCDWindow::Activate()
{
    CHMIWindow::Activate();
    if (!m_announceFocus) {
        return;
    }
    CHMICrsGroup* group = GetCurrentCrsGroup();
    if (group != nullptr && group->GetFocused() != nullptr) {
        OnFocusChanged(group->GetFocused());
    }
}

void CLCDWindow::OnOpened()
{
    CHMILEDManager* leds = GetCurrentLEDManager();
    // A negative LED means none. m_ledAcquired keeps a repeated OnOpened from acquiring the LED
    // twice.
    if (GetLed() >= 0 && leds != nullptr && !m_ledAcquired) {
        leds->Acquire(GetLed());
        m_ledAcquired = true;
    }
}

void CLCDWindow::OnHiding()
{
    ReleaseLed();
}

void CLCDWindow::ReleaseLed()
{
    if (!m_ledAcquired) {
        return;
    }
    // The flag is cleared before the release, so OnHiding followed by the destructor releases the
    // LED only once.
    m_ledAcquired = false;
    if (CHMILEDManager* leds = GetCurrentLEDManager(); leds != nullptr) {
        leds->Release(GetLed());
    }
}

bool LCDWindowsHaveFlag(const CHMIWindowGroup& group, std::uint32_t mask)
{
    for (const CHMIWindow* w = group.GetFront(); w != nullptr; w = w->GetNext()) {
        if ((w->GetFlags() & mask) != 0) {
            return true;
        }
    }
    return false;
}

bool FeedKeyUnlessFlagged(const CHMIWindowGroup& group)
{
    // Any window in the front-to-back list that has the flag stops the feed. The function returns
    // true either way.
    if (!LCDWindowsHaveFlag(group, CHMIWindow::kFlagNoKeyFeed)) {
        if (CHMIKeyManager* keys = GetCurrentKeyManager(); keys != nullptr) {
            (void)keys->KeyDown(kFedKeyCode);
        }
    }
    return true;
}
