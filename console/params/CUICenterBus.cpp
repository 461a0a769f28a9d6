/*
 * Keeps the centre-bus on/off flag and feeding AUX index in two process-wide values and passes
 * each change to a list of listeners. A watcher's Start binds both system parameters and rereads
 * them. Any later value change or notification on either parameter rereads again. Only a real
 * difference rewrites the two values and calls every linked listener's OnCenterBusChanged. The
 * channel switcher is such a listener and pushes its AUX index to a target server on each change.
 */
#include "console/params/CUICenterBus.h"

#include "console/params/CTargetCh.h"

#include <memory>

namespace {

constinit CObjAnchor<CUICenterBusListener> g_listeners;
constinit bool g_centerBusOn = true;
// -1 means no AUX feeds the centre, and IsShownUnderCenterBus then hides no AUX strip.
constinit int g_centerBusAux = -1;

} // namespace

CObjAnchor<CUICenterBusListener>& CenterBusListeners() noexcept { return g_listeners; }

CUICenterBusListener::CUICenterBusListener(bool link) noexcept
{
    if (link) {
        LinkCenterBus();
    }
}

CUICenterBusListener::~CUICenterBusListener() { UnlinkCenterBus(); }

void CUICenterBusListener::LinkCenterBus() noexcept
{
    // The flag makes linking idempotent, so a listener is never appended twice. It also makes the
    // destructor's unlink harmless for a listener that never joined.
    if (!m_linked) {
        g_listeners.Append(this);
        m_linked = true;
    }
}

void CUICenterBusListener::UnlinkCenterBus() noexcept
{
    if (m_linked) {
        g_listeners.Remove(this);
        m_linked = false;
    }
}

CUICenterBusWatcher::CUICenterBusWatcher()
{
    auto sub = std::make_unique<CPrmListenerSysSub>(this);
    // The raw pointer is taken before ownership moves into AdoptSub, so Reread can still reach the
    // AUX parameter.
    m_aux = sub.get();
    AdoptSub(std::move(sub));
}

CUICenterBusWatcher::~CUICenterBusWatcher() = default;

bool CUICenterBusWatcher::IsCenterBusOn() noexcept { return g_centerBusOn; }

int CUICenterBusWatcher::GetCenterBusAux() noexcept { return g_centerBusAux; }

bool CUICenterBusWatcher::IsShownUnderCenterBus(const CTargetCh& target) noexcept
{
    if (target.GetKind() == CTargetCh::kMainC) {
        return g_centerBusOn;
    }
    if (target.GetKind() == CTargetCh::kAux && g_centerBusOn && g_centerBusAux >= 0) {
        // Clearing bit 0 compares AUX pairs. With AUX 4 feeding the centre, 4 and 5 both give 4
        // and are hidden, while AUX 6 gives 6 and is shown.
        return (target.GetIndex() & ~1) != (g_centerBusAux & ~1);
    }
    return true;
}

void CUICenterBusWatcher::Start()
{
    (void)m_aux->Bind(kAuxAddress, nullptr);
    (void)Bind(kUseAddress, nullptr);
    // Listeners hear of values that differ from what they assumed so far.
    Reread();
}

void CUICenterBusWatcher::OnValueChanged()
{
    CPrmListenerSys::OnValueChanged();
    Reread();
}

void CUICenterBusWatcher::Notify(CPrmListener& /*from*/) { Reread(); }

void CUICenterBusWatcher::Reread()
{
    (void)RefreshCache();
    (void)m_aux->RefreshCache();
    const bool on = GetCache() != 0;
    const int aux = m_aux->GetCache();
    // Unchanged values stop here, so listeners are not called on every parameter callback.
    if (on == g_centerBusOn && aux == g_centerBusAux) {
        return;
    }
    g_centerBusOn = on;
    g_centerBusAux = aux;
    g_listeners.ForEach([](CUICenterBusListener& l) { l.OnCenterBusChanged(); });
}

CUICenterBusChSwitcher::CUICenterBusChSwitcher(CTargetCh& server, int auxIndex, bool silent)
    : m_server(server), m_index(auxIndex), m_silent(silent)
{
    Apply();
}

void CUICenterBusChSwitcher::SetAuxIndex(int auxIndex, bool silent)
{
    m_index = auxIndex;
    m_silent = silent;
    Apply();
}

void CUICenterBusChSwitcher::Apply()
{
    if (m_index < 0) {
        return;
    }
    if (m_silent) {
        (void)m_server.SetSilent(CTargetCh::kAux, m_index);
    } else {
        (void)m_server.Set(CTargetCh::kAux, m_index);
    }
}
