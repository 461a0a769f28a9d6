/*
 * Defers screen changes of the LCD window group. The first request changes the screen at once.
 * Later requests store the layout as pending and arm the periodic timer. OnPeriodic halts the
 * timer and acts on the pending layout, so several requests within one interval collapse into the
 * last.
 */
#include "console/hmi/CLCDWindow.h"

#include "console/hmi/CLCDGraphDevice.h"

CLCDWindowGroup::CLCDWindowGroup(CHMIGraphDevice32& device, std::span<const std::uint32_t> palette,
                                 const CHMITextFont& font)
    : CHMIPeriodical(true), m_device(device), m_palette(palette), m_font(font)
{
    SetInterval(kScreenChangeIntervalMs);
    // Halted at construction, so the timer first runs when a request arms it.
    Halt();
}

CLCDWindowGroup::~CLCDWindowGroup() = default;

std::unique_ptr<CHMIGraphPort> CLCDWindowGroup::CreateGraphPort()
{
    auto port = std::make_unique<CLCDGraphPort>(m_device, m_palette, m_font);
    // The port covers the whole device.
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
    // Overwrites any layout still pending; only the last request before the timer fires takes
    // effect.
    m_pending = stream;
    SetPeriodAndArm(kScreenChangeIntervalMs);
}

void CLCDWindowGroup::OnPeriodic(std::int32_t /*ticks*/)
{
    // Halting first makes each armed request fire once.
    Halt();
    const CHMILayout* stream = std::exchange(m_pending, nullptr);
    if (stream == nullptr) {
        return;
    }
    // A request for the screen already shown closes layers 600 through 699 instead of changing the
    // screen.
    if (stream == GetCurrentScreen()) {
        (void)CloseLayerRange(600, 699);
        return;
    }
    (void)ChangeScreen(stream);
}

CHMIPane* CLCDWindow::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWindow>(stream);
    // If Build throws, the unique_ptr still deletes the window; ownership passes to the caller
    // only after a complete build.
    window->Build();
    return window.release();
}
