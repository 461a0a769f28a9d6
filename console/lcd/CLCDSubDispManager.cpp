/*
 * Keeps listeners informed of changes to the shown sub display layer. Reselect picks the first
 * active layer in the list, or the blank layer when none is active, and marks the whole newly
 * chosen picture dirty. The periodical then hands the shown layer's dirty rectangle to each
 * listener in joining order. Listeners and manager point at each other, and whichever side goes
 * away first unlinks the other.
 */
#include "console/lcd/CLCDSubDispManager.h"

#include "console/lcd/CLCDSubDispLayer.h"

namespace {

// Set only through SetLCDSubDispManager; a manager clears it on destruction only when it is the
// one stored.
CLCDSubDispManager* g_manager = nullptr;

} // namespace

CLCDSubDispManager* GetLCDSubDispManager() noexcept { return g_manager; }

void SetLCDSubDispManager(CLCDSubDispManager* manager) noexcept { g_manager = manager; }

// === CLCDSubDispListener ====================================================

CLCDSubDispListener::CLCDSubDispListener(CLCDSubDispManager* manager) noexcept
{
    // Falls back to the current manager; with neither, the listener stays unlinked.
    if (manager == nullptr) manager = GetLCDSubDispManager();
    if (manager != nullptr) manager->AddListener(*this);
}

CLCDSubDispListener::~CLCDSubDispListener()
{
    if (m_manager != nullptr) m_manager->RemoveListener(*this);
}

// === CLCDSubDispManager =====================================================

CLCDSubDispManager::CLCDSubDispManager(
    const Layers& layers, CLCDSubDispLayer& blank, CPeriodicalService* service) noexcept
    : CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true), m_layers(layers),
      m_blank(&blank), m_current(&blank)
{
    SetPeriodAndArm(kIntervalMs);
}

CLCDSubDispManager::~CLCDSubDispManager()
{
    // Nulls each listener's back pointer, so their destructors do not call into this destroyed
    // manager.
    m_listeners.ForEach([](CLCDSubDispListener& listener) { listener.m_manager = nullptr; });
    if (g_manager == this) g_manager = nullptr;
}

void CLCDSubDispManager::AddListener(CLCDSubDispListener& listener) noexcept
{
    // A listener sits in at most one list. It first leaves its old manager, so adding it twice to
    // the same manager moves it to the end instead of listing it twice.
    if (listener.m_manager != nullptr) listener.m_manager->RemoveListener(listener);
    m_listeners.Append(&listener);
    listener.m_manager = this;
}

void CLCDSubDispManager::RemoveListener(CLCDSubDispListener& listener) noexcept
{
    // A listener that belongs to another manager, or to none, is left alone.
    if (listener.m_manager != this) return;
    (void)m_listeners.Remove(&listener);
    listener.m_manager = nullptr;
}

void CLCDSubDispManager::Reselect()
{
    CLCDSubDispLayer* shown = m_blank;
    // The order of m_layers is the priority: the first non-null active layer wins.
    for (CLCDSubDispLayer* layer : m_layers) {
        if (layer != nullptr && layer->IsActive()) {
            shown = layer;
            break;
        }
    }
    // When the choice is unchanged nothing is marked, so listeners see only the layer's own
    // drawing.
    if (shown == m_current) return;
    m_current = shown;
    RefreshMirror();
}

void CLCDSubDispManager::RefreshMirror()
{
    // Marks the full area from (0, 0) to (142, 30), so the whole newly chosen picture goes to the
    // listeners.
    m_current->Device().MarkDirty(0, 0, CLCDSubDispLayer::kWidth - 1, CLCDSubDispLayer::kHeight - 1);
}

void CLCDSubDispManager::OnPeriodic(std::int32_t /*ticks*/)
{
    CLCDSubDispLayer& layer = *m_current;
    // Only the shown layer is polled. Drawing on a hidden layer reaches listeners only once
    // RefreshMirror marks it after it is chosen.
    if (!layer.Device().IsDirty()) return;
    const SRect16 changed = layer.Device().TakeDirtyRect();
    m_listeners.ForEach([&](CLCDSubDispListener& listener) { listener.OnRectChanged(layer, changed); });
}
