/*
 * Delivers parameter-change marks to listeners one tick later. A write marks the anchor picked
 * from the address plus the notifier-wide anchor, and each anchor's MarkDirty tells its notifier;
 * the first mark since the last flush arms the periodical. On the tick, FlushChanges clears the
 * pending state and flushes every dirty anchor, and OnPeriodic halts unless the flushed listeners
 * marked again. The six notifiers live in one set created by StartPrmNotifiers.
 */
#include "console/params/CPrmNotifier.h"

#include "console/params/CPrmListener.h"

#include <memory>

CPrmListenersAnchor::~CPrmListenersAnchor()
{
    // Listeners that outlive their anchor must not point into it.
    for (CPrmListener* l = m_listeners.First(); l != nullptr; l = m_listeners.Next()) {
        l->DetachFromAnchor();
    }
}

void CPrmListenersAnchor::Flush()
{
    if (!IsDirty()) {
        return;
    }
    // Cleared before the listeners run, so a mark they make while updating keeps the anchor dirty
    // for the next flush instead of being lost.
    m_flags = static_cast<std::uint8_t>(m_flags & ~kDirty);
    for (CPrmListener* l = m_listeners.First(); l != nullptr; l = m_listeners.Next()) {
        l->UpdateIfChanged();
    }
}

void CPrmListenersAnchor::MarkDirty()
{
    m_flags |= kDirty;
    if (m_notifier != nullptr) {
        // Every mark reaches the notifier; NoteMarked acts only on the first one since
        // TakePending.
        m_notifier->NoteMarked();
    }
}

void CPrmNotifier::MarkChanged(prm::Address address)
{
    // The base notifier has no anchors, so only its wide anchor is marked.
    if (CPrmListenersAnchor* a = FindAnchor(address)) {
        a->MarkDirty();
    }
    m_wide.MarkDirty();
}

void CPrmNotifier::MarkAllChanged()
{
    for (int n = 0; n < GetAnchorCount(); ++n) {
        if (CPrmListenersAnchor* a = GetAnchor(n)) {
            a->MarkDirtyAll();
        }
    }
    m_wide.MarkDirtyAll();
}

CPrmNotifier32::CPrmNotifier32(CPeriodicalService* service)
    : CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true)
{
    for (CPrmListenersAnchor& a : m_anchors) {
        a.m_notifier = this;
    }
    // Works before the service runs too: the interval waits for the
    // start-up's ReapplyIntervals, which arms it.
    SetInterval(kFlushIntervalMs);
    if (GetService() != nullptr && GetService()->IsRunning()) {
        Restart();
    } else {
        Arm();
    }
}

CPrmListenersAnchor* CPrmNotifier32::GetAnchor(int n)
{
    if (n < 0 || n >= kAnchorCount) {
        return nullptr;
    }
    return &m_anchors[static_cast<std::size_t>(n)];
}

CPrmListenersAnchor* CPrmNotifier32::FindAnchor(prm::Address address)
{
    // The low five bits pick the anchor: an address ending in 0x25 lands in anchor 5.
    return &m_anchors[address & (kAnchorCount - 1)];
}

void CPrmNotifier32::FlushChanges()
{
    // TakePending clears the flag before the flushes, so marks made by updating listeners set it
    // again and re-arm the notifier through OnPending.
    if (!TakePending()) {
        return;
    }
    for (CPrmListenersAnchor& a : m_anchors) {
        a.Flush();
    }
    GetWideAnchor().Flush();
}

void CPrmNotifier32::OnPeriodic(std::int32_t /*ticks*/)
{
    FlushChanges();
    // Marks made by the flushed listeners keep it armed for the next tick.
    if (!HasPending()) {
        Halt();
    }
}

namespace {

// Members are built in declaration order, scene first, and destroyed in reverse when the set is
// reset.
struct SPrmNotifierSet {
    explicit SPrmNotifierSet(CPeriodicalService* service)
        : scene(service), sys(service), user(service), tmpUser(service), net(service), var(service)
    {
    }
    CPrmNotifierScene scene;
    CPrmNotifierSys sys;
    CPrmNotifier32 user;
    CPrmNotifier32 tmpUser;
    CPrmNotifier32 net;
    CPrmNotifier32 var;
};

std::unique_ptr<SPrmNotifierSet> g_notifiers;

} // namespace

void StartPrmNotifiers(CPeriodicalService* service) { g_notifiers = std::make_unique<SPrmNotifierSet>(service); }

void StopPrmNotifiers() noexcept { g_notifiers.reset(); }

// Each getter answers null while no set exists.
CPrmNotifier* GetScenePrmNotifier() noexcept { return g_notifiers ? &g_notifiers->scene : nullptr; }
CPrmNotifier* GetSysPrmNotifier() noexcept { return g_notifiers ? &g_notifiers->sys : nullptr; }
CPrmNotifier* GetUserPrmNotifier() noexcept { return g_notifiers ? &g_notifiers->user : nullptr; }
CPrmNotifier* GetTmpUserPrmNotifier() noexcept { return g_notifiers ? &g_notifiers->tmpUser : nullptr; }
CPrmNotifier* GetNetPrmNotifier() noexcept { return g_notifiers ? &g_notifiers->net : nullptr; }
CPrmNotifier* GetVarPrmNotifier() noexcept { return g_notifiers ? &g_notifiers->var : nullptr; }
