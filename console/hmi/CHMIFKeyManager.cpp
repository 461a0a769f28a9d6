/*
 * Implements the soft-key row: a global current manager, fixed-size buffers mapping keys to
 * commanders, per-key listener lists, and the commanders with their callbacks. RequestRebuild
 * clears the live buffer and arms the periodical for a 1 ms tick. OnPeriodic then runs Rebuild,
 * which has the current window group collect commanders into the collection buffer, copies them
 * into the live buffer with the default commander in the gaps, and notifies the per-key and common
 * listeners. A dying commander removes itself from the current manager's buffers, and a dying
 * manager detaches its listeners.
 */
#include "console/hmi/CHMIFKeyManager.h"

#include "console/hmi/CHMIFKeyHandler.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIWindow.h"

namespace {

// Changed only by SetCurrentFKeyManager and by the current manager's destructor.
constinit CHMIFKeyManager* g_currentFKeyManager = nullptr;

} // namespace

CHMIFKeyManager* GetCurrentFKeyManager() noexcept
{
    return g_currentFKeyManager;
}

void SetCurrentFKeyManager(CHMIFKeyManager* manager) noexcept
{
    // Setting the same manager again sends no stop/start pair.
    if (manager == g_currentFKeyManager) {
        return;
    }
    CHMIFKeyManager* old = g_currentFKeyManager;
    // The global is updated before the callbacks, so OnStopped and OnStarted already see the new
    // current manager.
    g_currentFKeyManager = manager;
    if (old != nullptr) {
        old->OnStopped();
    }
    if (manager != nullptr) {
        manager->OnStarted();
    }
}

// ---- CHMIFKeyBuffer -------------------------------------------------------------------

bool CHMIFKeyBuffer::Put(int key, CHMIFKeyCmdr* commander) noexcept
{
    if (commander == nullptr || key < 0 || key >= Count()) {
        return false;
    }
    CHMIFKeyCmdr*& entry = m_keys[static_cast<std::size_t>(key)];
    if (entry != nullptr) {
        return false;
    }
    entry = commander;
    // The assigned key goes back to -1 here; Rebuild sets the real key only when the commander
    // reaches the live buffer.
    commander->SetAssignedKey(-1);
    return true;
}

// ---- CHMIFKeyListener -----------------------------------------------------------------

CHMIFKeyListener::CHMIFKeyListener(CHMIFKeyManager& manager, int key) noexcept : m_manager(&manager), m_key(key)
{
    // An out-of-range key joins the common list, as GetKeyListeners chooses.
    manager.GetKeyListeners(key).Append(this);
}

void CHMIFKeyListener::Listen(CHMIFKeyManager& manager, int key) noexcept
{
    // Leaves the old manager's list using the old key first, so the listener is not left in two
    // lists.
    if (m_manager != nullptr) {
        (void)m_manager->GetKeyListeners(m_key).Remove(this);
    }
    m_manager = &manager;
    m_key = key;
    manager.GetKeyListeners(key).Append(this);
}

void CHMIFKeyListener::RefreshSlot()
{
    if (m_manager != nullptr) {
        m_manager->NotifySlot(m_key);
    }
}

CHMIFKeyListener::~CHMIFKeyListener()
{
    if (m_manager != nullptr) {
        (void)m_manager->GetKeyListeners(m_key).Remove(this);
    }
}

// ---- CHMIFKeyManager ------------------------------------------------------------------

CHMIFKeyManager::CHMIFKeyManager(int keys)
    : CHMIPeriodical(false), m_keys(keys > 0 ? keys : 0), m_current(m_keys), m_collected(m_keys),
      m_keyListeners(static_cast<std::size_t>(m_keys))
{
    // Halting after SetInterval keeps the manager stopped until RequestRebuild arms it; a negative
    // key count was clamped to 0 above.
    SetInterval(kRebuildIntervalMs);
    Halt();
}

CHMIFKeyManager::~CHMIFKeyManager()
{
    // Detaching nulls each listener's manager pointer, so a listener destroyed later does not call
    // Remove on this freed manager.
    auto detach = [](CHMIFKeyListener& listener) { listener.DetachFromManager(); };
    m_listeners.ForEach(detach);
    for (auto& list : m_keyListeners) {
        list.ForEach(detach);
    }
    // The global is cleared directly, without calling OnStopped.
    if (g_currentFKeyManager == this) {
        g_currentFKeyManager = nullptr;
    }
}

void CHMIFKeyManager::ResetCollection()
{
    m_current.Clear();
}

void CHMIFKeyManager::RequestRebuild()
{
    // With zero keys there is nothing to rebuild, so the periodical is not attached.
    if (m_keys == 0) {
        return;
    }
    m_current.Clear();
    m_rebuildPending = true;
    // Attaches only if the service does not already list this manager, so repeated requests do not
    // register it twice.
    if (GetService() != nullptr && !GetService()->GetListeners().Contains(this)) {
        Attach();
    }
    // The rebuild runs on the periodical tick, not inside this call.
    SetPeriodAndArm(kRebuildIntervalMs);
}

void CHMIFKeyManager::OnPeriodic(std::int32_t /*ticks*/)
{
    Rebuild();
}

void CHMIFKeyManager::Rebuild()
{
    // Halting first makes the tick one-shot, whether Rebuild comes from OnPeriodic or from a
    // direct call.
    Halt();
    m_rebuildPending = false;
    ++m_rebuilds;
    m_collected.Clear();
    CHMIFKeyCmdr* fallback = GetDefaultCmdr();
    // The live buffer starts as all fallback; the loop below touches only keys whose collected
    // commander differs from it.
    m_current.Fill(fallback);
    if (CHMIWindowGroup* group = GetCurrentWindowGroup(); group != nullptr) {
        (void)group->CollectFKeys(m_collected);
    }
    for (int i = 0; i < m_keys; ++i) {
        CHMIFKeyCmdr* collected = m_collected.At(i);
        // Keys that got the fallback are skipped: no Set, no assigned key, no notification. This
        // includes a null collected entry when there is no default commander.
        if (collected == fallback) {
            continue;
        }
        m_current.Set(i, collected != nullptr ? collected : fallback);
        if (collected != nullptr) {
            // Only real collected commanders learn their key; the fallback's assigned key stays as
            // it was.
            collected->SetAssignedKey(i);
        }
        NotifySlot(i);
    }
    // -1 is out of range, so this tells the common list once the whole row is done.
    NotifySlot(-1);
    if (CHMILEDManager* leds = GetCurrentLEDManager(); leds != nullptr) {
        leds->MarkRefresh();
    }
}

void CHMIFKeyManager::NotifySlot(int n)
{
    GetKeyListeners(n).ForEach([n](CHMIFKeyListener& listener) { listener.OnFKeyChanged(n); });
}

bool CHMIFKeyManager::PressKey(int n)
{
    // At answers null for an out-of-range n, so a bad key returns false.
    CHMIFKeyCmdr* commander = m_current.At(n);
    return commander != nullptr && commander->Press();
}

bool CHMIFKeyManager::PressLatched()
{
    for (int i = 0; i < m_keys; ++i) {
        CHMIFKeyCmdr* commander = m_current.At(i);
        if (commander != nullptr && commander->IsLatched()) {
            // The press may close the window and delete the commanders: stop here.
            return commander->Press();
        }
    }
    return false;
}

bool CHMIFKeyManager::IsAnyLatched()
{
    for (int i = 0; i < m_keys; ++i) {
        CHMIFKeyCmdr* commander = m_current.At(i);
        if (commander != nullptr && commander->IsLatched()) {
            return true;
        }
    }
    return false;
}

void CHMIFKeyManager::Forget(const CHMIFKeyCmdr* commander) noexcept
{
    // Both buffers are scrubbed, so neither a collected nor a live entry keeps the pointer.
    m_current.Forget(commander);
    m_collected.Forget(commander);
}

// ---- CHMIFKeyCmdr -------------------------------------------------------------------

CHMIFKeyCmdr::CHMIFKeyCmdr() noexcept
{
    // Every constructor delegates here, so each new commander becomes the build context's current
    // commander.
    HMIBuildContext().fkeyCommander = this;
}

CHMIFKeyCmdr::CHMIFKeyCmdr(const char* label, Callback callback, std::intptr_t argument) : CHMIFKeyCmdr()
{
    SetLabel(label);
    SetCallback(callback, argument);
}

CHMIFKeyCmdr::CHMIFKeyCmdr(CDataStream& stream) : CHMIFKeyCmdr()
{
    SetLabel(HMIReadRef<const char>(stream));
    // Assigned directly, without SetCallback; the argument is read next as a signed 32-bit word.
    m_callback = HMIReadFnRef<Callback>(stream);
    m_argument = HMIReadS32(stream);
}

void CHMIFKeyCmdr::WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback,
                               std::int32_t argument)
{
    builder.Str(label).Fn(callback).S32(argument);
}

CHMIFKeyCmdr::~CHMIFKeyCmdr()
{
    if (HMIBuildContext().fkeyCommander == this) {
        HMIBuildContext().fkeyCommander = nullptr;
    }
    // Every manager's buffers would do; only the current one is ever live.
    if (CHMIFKeyManager* manager = GetCurrentFKeyManager(); manager != nullptr) {
        // Only the current manager's buffers are scrubbed.
        manager->Forget(this);
    }
}

bool CHMIFKeyCmdr::Execute()
{
    if (!IsEnabled()) {
        return false;
    }
    if (m_callback != nullptr) {
        // The callback gets the argument word and this commander, and its answer is returned as
        // is.
        return m_callback(m_argument, this);
    }
    // With no callback, the owning handler's OnEmptyKey decides, given the assigned key (-1 if
    // never assigned); with no handler the answer is false.
    return m_handler != nullptr && m_handler->OnEmptyKey(m_assignedKey, this);
}

CHMIWindow* CHMIFKeyCmdr::GetOwnerWindow()
{
    return m_handler != nullptr ? m_handler->GetWindow() : nullptr;
}

CHMIWindow* CHMIFKeyCmdr::GetWindow() const
{
    return m_handler != nullptr ? m_handler->GetWindow() : nullptr;
}

// ---- CHMIFKeyWinCloser ----------------------------------------------------------------

CHMIFKeyWinCloser::~CHMIFKeyWinCloser()
{
    // The member is nulled before the close request, so the closer holds no pointer while the
    // window closes.
    CHMIFKeyCmdr* commander = m_commander;
    m_commander = nullptr;
    if (commander != nullptr) {
        if (CHMIWindow* window = commander->GetOwnerWindow(); window != nullptr) {
            (void)window->RequestClose();
        }
    }
}
