/*
 * Keeps the listener bound to its strip's patch. Rebind picks the address whenever the strip
 * changes. On a bus, the first output port and the further-ports flag are cached so that a flush
 * reports only a real change. GetPatchPortInfo and GetPatchName turn that binding into the port's
 * name.
 */
#include "console/routing/CPrmListenerChPB.h"

#include "console/routing/PBPortNames.h"

bool CPrmListenerChPB::IsBusTarget() const noexcept { return BusSourceCode(*this) >= 0; }

void CPrmListenerChPB::Rebind()
{
    // Cleared first so that a channel or any other strip always reports no port.
    m_port = -1;
    m_further = false;
    if (IsBusTarget()) {
        // Every output patch has parameter number 0: the first port's address stands for all.
        (void)BindAddress(patch::OutputPatchAddress(0));
        (void)ScanPorts();
    } else if (GetKind() == kCh) {
        (void)BindAddress(patch::InputPatchAddress(GetIndex()));
    } else {
        Unbind();
    }
}

bool CPrmListenerChPB::ScanPorts()
{
    bool further = false;
    const std::int32_t port = FindFirstOutputPort(*this, &further);
    if (port == m_port && further == m_further) return false;
    m_port = port;
    m_further = further;
    return true;
}

void CPrmListenerChPB::AttachToNotifier(CPrmNotifier* notifier)
{
    if (IsBusTarget()) {
        AttachToNotifierWide(notifier);
    } else {
        CPrmListener::AttachToNotifier(notifier);
    }
}

bool CPrmListenerChPB::UpdateIfChanged()
{
    if (!IsBusTarget()) {
        m_port = -1;
        m_further = false;
        return CPrmListener::UpdateIfChanged();
    }
    // The wide binding fires for any output patch, so the rescan decides whether this bus's pair
    // really moved.
    if (!ScanPorts()) return false;
    OnValueChanged();
    return true;
}

bool CPrmListenerChPB::SetSilent(int kind, int index)
{
    if (!CTargetCh::SetSilent(kind, index)) return false;
    Rebind();
    return true;
}

void CPrmListenerChPB::OnChanged()
{
    Rebind();
    OnValueChanged();
}

bool GetPatchPortInfo(const CPrmListenerChPB& listener, SPBPortInfo& info)
{
    // A bus without a port gives -1, which GetOutputPortInfo rejects; a channel's unpatched -1
    // fails the same way.
    if (listener.IsBusTarget()) return GetOutputPortInfo(listener.GetFirstPort(), info);
    return GetInputPortInfo(GetInputPatchOfTarget(listener), info);
}

bool GetPatchName(const CPrmListenerChPB& listener, std::string& text)
{
    text.clear();
    SPBPortInfo info;
    if (!GetPatchPortInfo(listener, info)) return false;
    FormatPortShortName(info, text);
    if (listener.HasFurtherPorts()) text += "...";
    return true;
}
