/*
 * Hands out window ids from one global counter and keeps a launcher that opens at most one
 * instance of its layout. The launcher takes an id on its first Open, stamps it on the window it
 * builds, and then finds that window by id in any group, so it can bring it forward, close it or
 * toggle it.
 */
#include "console/hmi/CHMIUniWindow.h"

namespace {

constexpr std::uint16_t kFirstGlobalWindowId = 0xF830;
constinit std::uint16_t g_nextWindowId = kFirstGlobalWindowId;

} // namespace

std::int16_t NextGlobalWindowId() noexcept
{
    return static_cast<std::int16_t>(g_nextWindowId++);
}

void ResetGlobalWindowIdCounter() noexcept
{
    g_nextWindowId = kFirstGlobalWindowId;
}

// ---- CHMIUniWindow ------------------------------------------------------------------

CHMIWindow* CHMIUniWindow::FindOpen() const
{
    if (m_uniqueId == -1) {
        return nullptr;
    }
    for (CHMIWindowGroup* group = GetHMIWindowGroups().Head(); group != nullptr; group = group->GetNextLinked()) {
        if (CHMIWindow* w = group->FindWindowById(m_uniqueId); w != nullptr) {
            return w;
        }
    }
    return nullptr;
}

bool CHMIUniWindow::Open(CHMIWindow* opener, std::uint8_t flag)
{
    if (!MayOpen(flag)) {
        return false;
    }
    // The id is drawn once and kept, so every instance this launcher builds carries the same id.
    if (m_uniqueId == -1) {
        m_uniqueId = NextGlobalWindowId();
    }
    // An instance already open is raised, not duplicated.
    if (CHMIWindow* open = FindOpen(); open != nullptr) {
        open->GetGroup()->BringToFront(*open);
        return true;
    }
    CHMIWindow* window = OpenWindow(GetStream(), opener);
    if (window == nullptr) {
        return false;
    }
    window->SetWindowId(m_uniqueId);
    return true;
}

bool CHMIUniWindow::Close()
{
    CHMIWindow* open = FindOpen();
    if (open == nullptr) {
        return false;
    }
    (void)open->RequestClose();
    return true;
}

void CHMIUniWindow::Toggle()
{
    // Close returns false when nothing was open, so Toggle opens then.
    if (!Close()) {
        (void)Open(nullptr, 0);
    }
}
