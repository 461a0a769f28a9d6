#include "console/params/CPrmListenerVar.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"

#include <functional>

namespace {

// The anchor of a location: the notifier's anchors are chosen by a hash of
// the location, as parameters are chosen by their low address bits.
CPrmListenersAnchor* AnchorOf(CPrmNotifier* notifier, const void* variable)
{
    if (notifier == nullptr || variable == nullptr || notifier->GetAnchorCount() <= 0) {
        return nullptr;
    }
    const std::size_t n = std::hash<const void*>{}(variable) % static_cast<std::size_t>(notifier->GetAnchorCount());
    return notifier->GetAnchor(static_cast<int>(n));
}

} // namespace

CPrmListenerVarBase::CPrmListenerVarBase(CHMIPane* pane) noexcept : CPrmListener(pane)
{
    SetNotifier(GetVarPrmNotifier());
}

void CPrmListenerVarBase::BindVariable(void* variable)
{
    m_variable = variable;
    if (variable == nullptr) {
        Unbind();
        return;
    }
    // The address only records that something is bound; the anchor comes
    // from the location.
    (void)Bind(0, nullptr);
}

void CPrmListenerVarBase::AttachToNotifier(CPrmNotifier* notifier)
{
    LeaveAnchor();
    if (CPrmListenersAnchor* anchor = AnchorOf(notifier, m_variable)) {
        anchor->GetListeners().Append(this);
        SetAnchor(anchor);
    }
}

CPrmRW& CPrmListenerVarBase::GetStore() { return GetNullPrmRW(); }

void CPrmListenerVarBase::MarkChanged() { MarkVariableChanged(m_variable); }

void CPrmListenerVarBase::MarkVariableChanged(const void* variable)
{
    CPrmNotifier* notifier = GetVarPrmNotifier();
    if (CPrmListenersAnchor* anchor = AnchorOf(notifier, variable)) {
        anchor->MarkDirty();
        notifier->GetWideAnchor().MarkDirty();
    }
}
