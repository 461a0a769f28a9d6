/*
 * Owns the 64 strip bindings and mirrors their pointers into a file-level table so
 * GetPanelMeterListener can reach them by strip.
 */
#include "console/surface/CPanelMeterListeners.h"

namespace {

std::array<CLevelMeterListenerP*, CPanelMeterListeners::kCount> g_listeners{};

} // namespace

CPanelMeterListeners::CPanelMeterListeners()
{
    for (int n = 0; n < kCount; ++n) {
        auto& listener = m_listeners[static_cast<std::size_t>(n)];
        listener = std::make_unique<CLevelMeterListenerP>(n);
        g_listeners[static_cast<std::size_t>(n)] = listener.get();
    }
}

// The destructor body runs before the member array frees the bindings, so lookups never see freed
// pointers.
CPanelMeterListeners::~CPanelMeterListeners() { g_listeners.fill(nullptr); }

void CPanelMeterListeners::RebindAll()
{
    for (auto& listener : m_listeners) {
        listener->Rebind();
    }
}

CLevelMeterListenerP* GetPanelMeterListener(int strip) noexcept
{
    return strip >= 0 && strip < CPanelMeterListeners::kCount ? g_listeners[static_cast<std::size_t>(strip)]
                                                               : nullptr;
}
