#include "framework/LKeyManager.h"

#include "framework/LPaneRoot.h"
#include "platform/WindowSystem.h"

namespace {

LKeyManager* gKeyManager = nullptr;

} // namespace

LKeyManager::LKeyManager(LHMIPeriodicalService& service) : LHMIPeriodical(service, true) { gKeyManager = this; }

LKeyManager::~LKeyManager()
{
    if (gKeyManager == this) {
        gKeyManager = nullptr;
    }
}

LKeyManager* LKeyManager::Get() noexcept { return gKeyManager; }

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
    mRepeatingCode = kLKeyNone;
    StopCountdown();
}

void LKeyManager::StartRepeat(int32_t code)
{
    mRepeatingCode = code;
    StopCountdown();
    (void)SetPeriod(kRepeatDelayMs);
    StartCountdown();
}

void LKeyManager::KeyDown(int32_t code)
{
    StopRepeat();
    if (mTarget == nullptr) return;
    StartRepeat(code);
    mTarget->KeyDown(code);
}

void LKeyManager::KeyUp(int32_t code)
{
    if (code == mRepeatingCode) {
        StopRepeat();
    }
    if (mTarget != nullptr) {
        mTarget->KeyUp(code);
    }
}

void LKeyManager::OnPeriodic(int32_t)
{
    if (mTarget == nullptr) {
        StopRepeat();
        return;
    }
    (void)SetPeriod(kRepeatPeriodMs);
    int32_t code = mRepeatingCode | kLKeyRepeatBit;
    mTarget->KeyDown(code);
}

void LKeyManager::SetFocus(LPaneRoot* root) { mTarget = root; }

void LKeyManager::ClearFocus(LPaneRoot* root)
{
    if (mTarget == root) {
        mTarget = nullptr;
    }
}
