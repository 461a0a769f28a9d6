/*
 * Keeps the panel's SHIFT and HELP modifier flags, the last key pressed and per-group key bit
 * sets. Modifier presses, releases and host synchronisation all store new flags and then call
 * OnFlagsChanged with the old ones. OnFlagsChanged clears the flags while a lock window is open,
 * sets the SHIFT LED from the host and tells the shift listeners when SHIFT flipped. Shift
 * listeners join a static list when built and leave it when destroyed.
 */
#include "console/surface/CUIKeyManager.h"

#include "console/hmi/CHMILEDManager.h"
#include "console/surface/CUIKeyRoutes.h"
#include "console/surface/CUIManager.h"

namespace {

// Because of constinit the list is ready before any dynamically built static listener appends
// itself.
constinit CObjAnchor<CUIShiftKeyListener> g_shiftListeners;

constexpr std::int32_t kCursorKeys[] = {128, 129, 130, 131};

// The console counts as locked only when the current HMI manager is a CUIManager with a lock
// window open.
bool IsLocked()
{
    const auto* ui = dynamic_cast<CUIManager*>(GetCurrentHMIManager());
    return ui != nullptr && ui->GetLockWindow() != nullptr;
}

} // namespace

CObjAnchor<CUIShiftKeyListener>& ShiftKeyListeners() noexcept { return g_shiftListeners; }

CUIShiftKeyListener::CUIShiftKeyListener() noexcept { g_shiftListeners.Append(this); }

CUIShiftKeyListener::~CUIShiftKeyListener() { g_shiftListeners.Remove(this); }

CUIKeyManager::CUIKeyManager() : CHMIKeyManager(kKeyCodes)
{
    g_shiftListeners.Init(true);
    // The console asks for the cursor keys to repeat; the toolkit never
    // repeats a key, so the set stays empty.
    for (const std::int32_t code : kCursorKeys) {
        SetRepeatable(code, true);
    }
}

CUIKeyManager::~CUIKeyManager() = default;

// Only cursor-group indexes 0-3 qualify, and the direction is the index itself. On false,
// direction is left unchanged.
bool CUIKeyManager::GetCursorDirection(std::int32_t code, int& direction)
{
    if (GetKeyGroup(code) != kGroupCursor || GetKeyIndex(code) > 3) {
        return false;
    }
    direction = GetKeyIndex(code);
    return true;
}

// Modifiers are stripped first, so SHIFT+INC still gives +1.
bool CUIKeyManager::GetStepDirection(std::int32_t code, std::int32_t& step)
{
    const std::int32_t key = StripModifiers(code);
    if (key != kKeyInc && key != kKeyDec) {
        return false;
    }
    step = key == kKeyInc ? 1 : -1;
    return true;
}

bool CUIKeyManager::IsHostShiftDown() { return m_host != nullptr && m_host->IsShiftDown(); }

bool CUIKeyManager::IsHostControlDown() { return m_host != nullptr && m_host->IsControlDown(); }

// While locked, the stored flags are forced to 0, and SHIFT held before still reaches the
// listeners as a change.
void CUIKeyManager::OnFlagsChanged(std::uint16_t oldFlags)
{
    if (IsLocked()) {
        StoreModifiers(0);
    }
    UpdateShiftLed();
    // The XOR keeps only the changed bits, so a HELP-only change notifies no shift listener.
    if (((oldFlags ^ GetModifiers()) & kKeyFlagShift) != 0) {
        g_shiftListeners.ForEach([](CUIShiftKeyListener& l) { l.OnShiftChanged(); });
    }
}

void CUIKeyManager::UpdateShiftLed()
{
    if (CHMILEDManager* leds = GetCurrentLEDManager(); leds != nullptr) {
        leds->SetState(kShiftLed, IsHostShiftDown() ? CHMILEDManager::kOn : CHMILEDManager::kOff);
    }
}

void CUIKeyManager::KeyDownToManager(std::int32_t code)
{
    // The shortcut mark is cleared on every press and every release.
    m_lastKey = code;
    m_shortcutUsed = 0;
    CHMIKeyManager::KeyDownToManager(code);
}

void CUIKeyManager::KeyUpToManager(std::int32_t code)
{
    m_shortcutUsed = 0;
    CHMIKeyManager::KeyUpToManager(code);
}

// Nothing happens when the current key manager is not a CUIKeyManager.
void MarkShiftShortcutUsed() noexcept
{
    if (auto* keys = dynamic_cast<CUIKeyManager*>(GetCurrentKeyManager()); keys != nullptr) {
        keys->SetShortcutUsed();
    }
}

bool CUIKeyManager::TestKeyBit(EKeySet set, int group, int index)
{
    if (group < 0 || group >= kGroups) {
        return false;
    }
    // Only the low five bits count, and just bits 0-15 are stored. For example, index 35 tests bit
    // 3, while index 20 gives false.
    const int bit = index & 31;
    return bit < 16 && (WordsOf(set)[static_cast<std::size_t>(group)] & (1u << bit)) != 0;
}

void CUIKeyManager::SetKeyBit(EKeySet set, int group, int index, bool on)
{
    const int bit = index & 31;
    // A word holds 16 keys; the higher indexes of a group are not kept.
    if (group < 0 || group >= kGroups || bit >= 16) {
        return;
    }
    std::uint16_t& word = WordsOf(set)[static_cast<std::size_t>(group)];
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    // The casts keep the result 16 bits wide, since ~mask is promoted to int.
    word = static_cast<std::uint16_t>(on ? (word | mask) : (word & ~mask));
}

void CUIKeyManager::ModifierKeyDown(std::int32_t code)
{
    const std::uint16_t old = GetModifiers();
    m_lastKey = code;
    const std::int32_t key = StripModifiers(code);
    if (key == kKeyShift) {
        StoreModifiers(static_cast<std::uint16_t>(old | kKeyFlagShift));
    } else if (key == kKeyHelp) {
        StoreModifiers(static_cast<std::uint16_t>(old | kKeyFlagHelp));
        // Pressing HELP closes open help and then marks the press as spent. Otherwise it opens the
        // help contents.
        CUIHelpRoute* help = UIKeyRoutes().help;
        if (help != nullptr && help->CloseHelp()) {
            // The key was spent on closing.
            m_lastKey = -1;
        } else if (help != nullptr) {
            help->OpenHelpContents();
        }
    }
    OnFlagsChanged(old);
}

void CUIKeyManager::ModifierKeyUp(std::int32_t code)
{
    const std::uint16_t old = GetModifiers();
    const std::int32_t key = StripModifiers(code);
    if (key == kKeyShift) {
        StoreModifiers(static_cast<std::uint16_t>(old & ~kKeyFlagShift));
    } else if (key == kKeyHelp) {
        StoreModifiers(static_cast<std::uint16_t>(old & ~kKeyFlagHelp));
    }
    OnFlagsChanged(old);
}

// The flags are rebuilt from the host alone, with the host control key standing for HELP, so any
// panel-only modifier is dropped.
void CUIKeyManager::SyncHostModifiers()
{
    const std::uint16_t old = GetModifiers();
    std::uint16_t flags = 0;
    if (IsHostShiftDown()) {
        flags |= kKeyFlagShift;
    }
    if (IsHostControlDown()) {
        flags |= kKeyFlagHelp;
    }
    StoreModifiers(flags);
    OnFlagsChanged(old);
}
