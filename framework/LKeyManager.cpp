/*
 * Forwards key presses and releases to the focused pane root. It repeats the last pressed key
 * through its periodical: first after kRepeatDelayMs, then every kRepeatPeriodMs, with
 * kLKeyRepeatBit set in the code.
 */
#include "framework/LKeyManager.h"

#include "framework/LPaneRoot.h"
#include "platform/WindowSystem.h"

LKeyManager::LKeyManager(LHMIPeriodicalService& service) : LHMIPeriodical(service, true), CurrentInstance(this) {}

LKeyManager::~LKeyManager() = default;

std::span<const SKeyTableEntry> LKeyManager::GetKeyTable() const { return FrameworkKeyTable(); }

bool LKeyManager::IsShiftDown() const
{
    return (platform::Windows().CurrentModifierFlags() & platform::kModifierShift) != 0;
}

bool LKeyManager::IsControlDown() const
{
    return (platform::Windows().CurrentModifierFlags() & platform::kModifierControl) != 0;
}

void LKeyManager::StopRepeat()
{
    m_repeatingCode = kLKeyNone;
    StopCountdown();
}

void LKeyManager::StartRepeat(int32_t code)
{
    m_repeatingCode = code;
    StopCountdown();
    (void)SetPeriod(kRepeatDelayMs);
    StartCountdown();
}

void LKeyManager::KeyDown(int32_t code)
{
    // A new press always cancels the old repeat; with no focused root, no repeat starts.
    StopRepeat();
    if (m_target == nullptr) return;
    StartRepeat(code);
    m_target->KeyDown(code);
}

void LKeyManager::KeyUp(int32_t code)
{
    // Releasing any other key leaves the repeat running.
    if (code == m_repeatingCode) {
        StopRepeat();
    }
    if (m_target != nullptr) {
        m_target->KeyUp(code);
    }
}

void LKeyManager::OnPeriodic(int32_t)
{
    if (m_target == nullptr) {
        StopRepeat();
        return;
    }
    (void)SetPeriod(kRepeatPeriodMs);
    int32_t code = m_repeatingCode | kLKeyRepeatBit;
    m_target->KeyDown(code);
}

void LKeyManager::SetFocus(LPaneRoot* root) { m_target = root; }

void LKeyManager::ClearFocus(LPaneRoot* root)
{
    // Only the focused root clears the focus, so a root that is no longer focused cannot drop
    // another root's focus.
    if (m_target == root) {
        m_target = nullptr;
    }
}
