/*
 * A rate gate sends a whole-scene request at once when the link is online and no window runs, then
 * opens a 20-tick window. Requests inside the window collapse into one pending send. That send
 * fires when OnLinkTick counts the window down, and it opens the next window.
 */
#include "console/params/CWholeSceneSendGate.h"

#include "console/params/CPrmSoloManager.h"
#include "console/params/CSceneRW.h"
#include "console/params/SceneForwarding.h"

namespace {

bool IsOnline() noexcept { return GetOnlineState() == kOnlineStateOnline; }

} // namespace

CWholeSceneSendGate& GetWholeSceneSendGate() noexcept
{
    static CWholeSceneSendGate gate;
    return gate;
}

void CWholeSceneSendGate::Reset() noexcept
{
    m_ticksLeft = 0;
    m_pending = false;
    m_pendingTarget = prm::kAllTargets;
}

void CWholeSceneSendGate::SendNow(int target)
{
    m_ticksLeft = kWindowTicks;
    GetSceneStoreHooks().SendWholeScene(target);
}

void CWholeSceneSendGate::Request(int target)
{
    if (!IsOnline()) {
        return;
    }
    if (!IsWindowOpen()) {
        SendNow(target);
        return;
    }
    if (m_pending && m_pendingTarget != target) {
        target = prm::kAllTargets;
    }
    m_pending = true;
    m_pendingTarget = target;
}

void CWholeSceneSendGate::OnLinkTick()
{
    if (!IsOnline()) {
        Reset();
        return;
    }
    // A window opened at 20 ends on its 20th tick: the 19 earlier ticks return here, and the 20th
    // sends anything pending.
    if (!IsWindowOpen() || --m_ticksLeft > 0) {
        return;
    }
    if (m_pending) {
        m_pending = false;
        SendNow(m_pendingTarget);
    }
}
