/*
 * Keeps pending on and off request bits and a use count for each LED, and pushes them to the
 * display in Flush. Each request clears both bits and the use count and then sets one bit, so the
 * latest request wins. Acquire and Release count users, so an LED goes off only when its last user
 * releases it. Bit-set changes run inside a CLEDGuard on m_guard, while ShowLedState and listener
 * calls happen outside it. Flush also chooses the LED mode from the active window once a mode
 * change is marked.
 */
#include "console/hmi/CHMILEDManager.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIKeyHandler.h"
#include "console/hmi/CHMIWindow.h"
#include "console/runtime/CRtmTask.h"

namespace {

constinit CHMILEDManager* g_currentLEDManager = nullptr;

// Rounds up to whole bytes, so 9 LEDs need 2.
std::size_t BitSetBytes(int leds)
{
    return static_cast<std::size_t>((leds + 7) / 8);
}

// Brackets the bit-set updates as the console's critical sections.
class CLEDGuard {
public:
    explicit CLEDGuard(std::uint8_t& flag) noexcept : m_flag(flag) { EnterCriticalGuard(m_flag); }
    ~CLEDGuard() { LeaveCriticalGuard(m_flag); }
    CLEDGuard(const CLEDGuard&) = delete;
    CLEDGuard& operator=(const CLEDGuard&) = delete;

private:
    std::uint8_t& m_flag;
};

// The active window asks for the key LEDs: its own flag, a lit key handler
// or a latched soft key.
bool ActiveWindowWantsKeyLeds()
{
    // With no window group or no active window, only latched soft keys can ask for the key LEDs.
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    CHMIWindow* active = group != nullptr ? group->GetActiveWindow() : nullptr;
    if (active != nullptr) {
        if (active->GetKeyLedFlag() != 0) {
            return true;
        }
        for (CHMIKeyHandler* h = active->GetKeyHandlers().Head(); h != nullptr; h = h->GetNextLinked()) {
            if (h->IsLit()) {
                return true;
            }
        }
    }
    CHMIFKeyManager* fkeys = GetCurrentFKeyManager();
    return fkeys != nullptr && fkeys->IsAnyLatched();
}

} // namespace

CHMILEDManager* GetCurrentLEDManager() noexcept
{
    return g_currentLEDManager;
}

void SetCurrentLEDManager(CHMILEDManager* manager) noexcept
{
    g_currentLEDManager = manager;
}

CHMILEDManager::CHMILEDManager(int leds)
    : m_leds(leds > 0 ? leds : 0), m_uses(static_cast<std::size_t>(m_leds), 0),
      m_listeners(static_cast<std::size_t>(m_leds)), m_onRequests(BitSetBytes(m_leds), 0),
      m_offRequests(BitSetBytes(m_leds), 0)
{
}

CHMILEDManager::~CHMILEDManager()
{
    if (g_currentLEDManager == this) {
        g_currentLEDManager = nullptr;
    }
}

int CHMILEDManager::IndexOf(int id)
{
    const int index = GetLedIndex(id);
    // Ids that map outside 0 to m_leds-1 give -1, and every public entry returns early on it, so
    // the bit helpers only get in-range indices.
    return index >= 0 && index < m_leds ? index : -1;
}

bool CHMILEDManager::TestBit(const std::vector<std::uint8_t>& bits, int index) noexcept
{
    return (bits[static_cast<std::size_t>(index / 8)] & (1u << (index % 8))) != 0;
}

void CHMILEDManager::SetBit(std::vector<std::uint8_t>& bits, int index, bool on) noexcept
{
    auto& byte = bits[static_cast<std::size_t>(index / 8)];
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

void CHMILEDManager::Request(int index, bool on)
{
    // Both bits and the use count are reset first, so an on request followed by an off before
    // Flush leaves only the off bit.
    SetBit(m_onRequests, index, false);
    SetBit(m_offRequests, index, false);
    m_uses[static_cast<std::size_t>(index)] = 0;
    SetBit(on ? m_onRequests : m_offRequests, index, true);
    m_pending = true;
}

void CHMILEDManager::RequestOn(int id)
{
    const int index = IndexOf(id);
    if (index < 0) {
        return;
    }
    CLEDGuard guard(m_guard);
    Request(index, true);
}

void CHMILEDManager::RequestOff(int id)
{
    const int index = IndexOf(id);
    if (index < 0) {
        return;
    }
    CLEDGuard guard(m_guard);
    Request(index, false);
}

void CHMILEDManager::Acquire(int id)
{
    const int index = IndexOf(id);
    if (index < 0) {
        return;
    }
    CLEDGuard guard(m_guard);
    // The count is read before Request zeroes it and is then stored back incremented, so 2 users
    // become 3 with the LED requested on.
    const std::uint16_t count = m_uses[static_cast<std::size_t>(index)];
    Request(index, true);
    m_uses[static_cast<std::size_t>(index)] = static_cast<std::uint16_t>(count + 1);
}

void CHMILEDManager::Release(int id)
{
    const int index = IndexOf(id);
    if (index < 0) {
        return;
    }
    CLEDGuard guard(m_guard);
    std::uint16_t& count = m_uses[static_cast<std::size_t>(index)];
    // Releasing an LED nobody acquired does nothing; only the drop from 1 to 0 requests it off.
    if (count == 0) {
        return;
    }
    --count;
    if (count == 0) {
        Request(index, false);
    }
}

std::uint16_t CHMILEDManager::GetUseCount(int id)
{
    const int index = IndexOf(id);
    return index >= 0 ? m_uses[static_cast<std::size_t>(index)] : 0;
}

void CHMILEDManager::SetListener(int id, CHMILEDListener* listener)
{
    const int index = IndexOf(id);
    if (index >= 0) {
        // A new listener starts with lastState -1, so the first SetState with any other state
        // notifies it.
        m_listeners[static_cast<std::size_t>(index)] = {listener, -1};
    }
}

void CHMILEDManager::SetState(int id, int state)
{
    const int index = IndexOf(id);
    if (index < 0) {
        return;
    }
    {
        // Pending requests and the use count are dropped so that a later Flush cannot override the
        // state shown here.
        CLEDGuard guard(m_guard);
        SetBit(m_onRequests, index, false);
        SetBit(m_offRequests, index, false);
        m_uses[static_cast<std::size_t>(index)] = 0;
    }
    ShowLedState(index, state);
    SListenerSlot& slot = m_listeners[static_cast<std::size_t>(index)];
    // Listeners hear only real changes of state.
    if (slot.listener != nullptr && slot.lastState != state) {
        slot.lastState = state;
        slot.listener->OnLEDChanged(index, state);
    }
}

void CHMILEDManager::Flush()
{
    if (m_modeChanged) {
        m_modeChanged = false;
        SetLedMode(ActiveWindowWantsKeyLeds() ? kModeKeys : kModeNormal);
    }
    // m_pending is cleared before the scan, so a request made during the loop sets it again and is
    // shown by a later Flush.
    if (!m_pending) {
        return;
    }
    m_pending = false;
    for (int index = 0; index < m_leds; ++index) {
        bool on = false;
        bool off = false;
        {
            // Each LED's bits are read and cleared under the guard and shown after the guard is
            // left.
            CLEDGuard guard(m_guard);
            on = TestBit(m_onRequests, index);
            off = TestBit(m_offRequests, index);
            SetBit(m_onRequests, index, false);
            SetBit(m_offRequests, index, false);
        }
        if (on) {
            ShowLedState(index, kOn);
        }
        if (off) {
            ShowLedState(index, kOff);
        }
    }
}

// ---- CHMILEDBlinker -------------------------------------------------------------------

CHMILEDBlinker::CHMILEDBlinker() : CHMIPeriodical(true)
{
    SetInterval(kIntervalMs);
    // Armed at once when the service runs; else it waits for the service's start.
    if (GetService() != nullptr && GetService()->IsRunning()) {
        Restart();
    }
}

CHMILEDBlinker::~CHMILEDBlinker() = default;

void CHMILEDBlinker::OnPeriodic(std::int32_t /*ticks*/)
{
    // The phase flips on each tick and the next period follows it: kOnMs while the phase is 1,
    // kOffMs while it is 0.
    m_phase ^= 1;
    SetPeriodAndArm(m_phase != 0 ? kOnMs : kOffMs);
    const int phase = m_phase;
    for (auto& list : m_lists) {
        list.ForEach([phase](CHMILEDBlinkListener& listener) { listener.OnBlinkPhase(phase); });
    }
}
