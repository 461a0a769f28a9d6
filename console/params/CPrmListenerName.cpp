/*
 * Builds text listeners that read a name one character per parameter, and strip-name listeners
 * that also follow a target channel, its strip colour and whether the centre-bus watcher shows it;
 * a number listener feeds its value as the target of an embedded name listener.
 */
#include "console/params/CPrmListenerName.h"

#include "console/params/CPrmRW.h"

namespace {

constexpr int kChNameLength = 6;
constexpr prm::Address kChNameStep = 256;

} // namespace

CPrmListenerName::CPrmListenerName(int length, prm::Address step, CHMIPane* pane)
    : CPrmListener(pane), m_length(length > 0 ? length : 0), m_step(step)
{
}

void CPrmListenerName::AttachToNotifier(CPrmNotifier* notifier) { AttachToNotifierWide(notifier); }

bool CPrmListenerName::RefreshName()
{
    std::string name;
    const prm::Address first = GetAddress();
    if (first != prm::kNoAddress) {
        CPrmRW& store = GetStore();
        for (int k = 0; k < m_length; ++k) {
            // Character k is at first + k * step: with length 6 and step 256, at first, first+256
            // and so on up to first+1280. An unbound listener reads an empty name.
            name += static_cast<char>(store.Get(first + static_cast<prm::Address>(k) * m_step));
        }
    }
    if (name == m_name) {
        return false;
    }
    m_name = std::move(name);
    return true;
}

bool CPrmListenerName::RefreshCache() { return RefreshName(); }

CPrmListenerChName::CPrmListenerChName(CHMIPane* pane)
    : CPrmListenerName(kChNameLength, kChNameStep, pane), CUICenterBusListener(false)
{
    // The cache holds the colour, so -1 matches the colour of an invalid target and the first
    // refresh reports no colour change.
    SetCache(-1);
}

bool CPrmListenerChName::RefreshCache()
{
    const bool nameChanged = RefreshName();
    const std::int32_t color = CTargetCh::IsValid() ? GetStripColor() : -1;
    const bool colorChanged = color != GetCache();
    SetCache(color);
    return nameChanged || colorChanged;
}

bool CPrmListenerChName::Set(int kind, int index)
{
    if (!CTargetCh::SetSilent(kind, index)) {
        return false;
    }
    BindTarget(true);
    return true;
}

bool CPrmListenerChName::SetSilent(int kind, int index)
{
    if (!CTargetCh::SetSilent(kind, index)) {
        return false;
    }
    BindTarget(false);
    return true;
}

void CPrmListenerChName::SetFixed(bool fixed)
{
    m_fixed = fixed;
    UpdateMembership(false);
}

void CPrmListenerChName::BindTarget(bool redraw)
{
    // m_shown is reset so the membership check compares the watcher's answer with shown and
    // redraws when the new target is hidden.
    m_shown = true;
    const prm::Address name = CTargetCh::IsValid() ? MakePrmAddress(GetIndex(), 0, 0) : prm::kNoAddress;
    if (redraw) {
        BindAndNotify(name, nullptr);
    } else {
        (void)Bind(name, nullptr);
    }
    UpdateMembership(redraw);
}

void CPrmListenerChName::UpdateMembership(bool redraw)
{
    const int kind = GetKind();
    if ((kind == kAux || kind == kMainC) && !m_fixed) {
        LinkCenterBus();
    } else {
        UnlinkCenterBus();
    }
    const bool shown = CUICenterBusWatcher::IsShownUnderCenterBus(*this);
    if (shown != m_shown) {
        m_shown = shown;
        if (redraw) {
            CPrmListener::OnValueChanged();
        }
    }
}

CPrmListenerChNumber::CPrmListenerChNumber(CHMIPane* pane) : CPrmListener(pane), m_name(pane)
{
    m_name.SetHandler(this);
}

bool CPrmListenerChNumber::RefreshCache()
{
    const bool own = CPrmListener::RefreshCache();
    // Both refreshes run before the results are combined; with || directly the name would not be
    // re-read when the own value changed.
    const bool name = m_name.RefreshCache();
    return own || name;
}

void CPrmListenerChNumber::OnValueChanged()
{
    const std::int32_t value = GetCache();
    (void)m_name.SetTarget(KindOfValue(value), value);
    CPrmListener::OnValueChanged();
}
