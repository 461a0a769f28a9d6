/*
 * Runs the console's user-interface task. Other subsystems plug their set-up and tear-down steps
 * in as hooks at fixed points. Init makes the window group and managers current and starts the
 * periodical service. It then runs the mailbox set-up of the base task. Begin starts the 10-tick
 * cyclic flag and opens the background window. Each tick runs a redraw step and then a service
 * tick. Keys and ZIRA events from other tasks reach it as packets handled on this task.
 */
#include "console/lcd/CHMITask.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIManager.h"
#include "console/lcd/CLCDWindow.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/lcd/ZiraRefreshNotifier.h"
#include "console/params/CPrmNotifier.h"
#include "console/runtime/CPeriodicalService.h"

#include <array>

namespace {

// Set from outside; ZiraRefreshPacket flushes it last, and null is skipped.
constinit CPrmNotifier* g_ziraRefreshNotifier = nullptr;

template <class Fn>
void RunHook(const std::function<Fn>& hook)
{
    // An empty hook does nothing.
    if (hook) {
        hook();
    }
}

void FlushNotifier(CPrmNotifier* notifier)
{
    // Only notifiers of the 32-bit kind are flushed; any other kind, or null, is skipped.
    if (auto* flushing = dynamic_cast<CPrmNotifier32*>(notifier); flushing != nullptr) {
        flushing->FlushChanges();
    }
}

} // namespace

void SetZiraRefreshNotifier(CPrmNotifier* notifier) noexcept { g_ziraRefreshNotifier = notifier; }

CPrmNotifier* GetZiraRefreshNotifier() noexcept { return g_ziraRefreshNotifier; }

CHMITask* GetHMITask() noexcept { return common::CurrentInstance<CHMITask>::Get(); }

// The table ends at the zero row. Bit 1 runs the tick and bit 2 drains the mailbox.
constinit const std::array<SRtmFlagRow, 3> CHMITask::s_flagRows{{
    {CHMITask::kTickBit, &CHMITask::TickHandler, 0},
    {CHMITask::kMailBit, &CRtmTask::DrainMailHandler, 0},
    {0, nullptr, 0},
}};

CHMITask::CHMITask() : CRtmTask(kTaskNumber, s_flagRows.data(), kRingCount), m_cyclic(&GetEvFlag(), kTickBit) {}

CHMITask::~CHMITask() = default;

void CHMITask::Bind(CLCDWindowGroup* lcdGroup, CHMIPeriodicalService* service) noexcept
{
    m_lcdGroup = lcdGroup;
    m_service = service;
}

void CHMITask::TickHandler(CRtmTask* owner, std::intptr_t /*argument*/)
{
    if (owner != nullptr) {
        // The handler receives the base task, so it casts back to reach Tick.
        static_cast<CHMITask*>(owner)->Tick();
    }
}

void CHMITask::Init()
{
    RunHook(m_hooks.selectDefaultStore);
    RunHook(m_hooks.selectModelConfig);
    RunHook(m_hooks.buildNearestColorTable);
    // The window group is current before the managers are made current.
    SetCurrentWindowGroup(m_lcdGroup);
    if (m_hooks.surfaceManager) {
        // A null manager leaves the current one in place.
        if (CHMIManager* manager = m_hooks.surfaceManager(); manager != nullptr) {
            SetCurrentHMIManager(manager);
        }
    }
    if (m_hooks.keyManager) {
        if (CHMIKeyManager* manager = m_hooks.keyManager(); manager != nullptr) {
            SetCurrentKeyManager(manager);
        }
    }
    if (m_hooks.fkeyManager) {
        if (CHMIFKeyManager* manager = m_hooks.fkeyManager(); manager != nullptr) {
            SetCurrentFKeyManager(manager);
        }
    }
    RunHook(m_hooks.startCenterBus);
    RunHook(m_hooks.initSelection);
    if (m_service != nullptr) {
        // The service is running with its intervals applied before the meter listeners and panel
        // objects are created.
        m_service->SetRunning(true);
        m_service->ReapplyIntervals();
    }
    RunHook(m_hooks.createMeterListeners);
    RunHook(m_hooks.createPanelObjects);
    // The event flag was set up at construction; the mailbox ring now.
    CRtmTask::Init();
}

void CHMITask::Begin()
{
    (void)m_cyclic.Start(kCycle);
    RunHook(m_hooks.createUsers);
    RunHook(m_hooks.initMeterStore);
    RunHook(m_hooks.initLEDManager);
    RunHook(m_hooks.initUserButtons);
    RunHook(m_hooks.initSubDisplay);
    RunHook(m_hooks.bindClock);
    if (m_hooks.createBackground) {
        if (CHMIWindow* background = m_hooks.createBackground(); background != nullptr) {
            background->Build();
            // The background reads its properties from an empty stream before it opens.
            CHMIPaneStream empty(nullptr);
            background->ReadProperties(empty);
            background->Open();
        }
    }
    if (m_lcdGroup != nullptr) {
        // One redraw step before the screen hook runs.
        m_lcdGroup->RedrawStep();
    }
    RunHook(m_hooks.startScreen);
}

void CHMITask::End()
{
    // The windows close before the objects they may use are deleted.
    if (m_lcdGroup != nullptr) {
        (void)m_lcdGroup->CloseLayerRange(-1, -1);
    }
    RunHook(m_hooks.deleteUserButtons);
    RunHook(m_hooks.deletePanelObjects);
    RunHook(m_hooks.deleteMeterObjects);
}

void CHMITask::Tick()
{
    // The redraw comes first, then the periodic panes tick.
    if (m_lcdGroup != nullptr) {
        m_lcdGroup->RedrawStep();
    }
    if (m_service != nullptr) {
        m_service->TickAll();
    }
}

void CHMITask::PostKey(std::int32_t key)
{
    // The key code travels in word 0 and is handled on this task, not the caller's.
    ViaTaskPacket<CHMITask> packet(this, &CHMITask::KeyPacket, ViaTaskParam{{key, 0, 0}});
    (void)RunForTask(this, packet);
}

void CHMITask::PostZiraPortChanged(std::int32_t port)
{
    ViaTaskPacket<CHMITask> packet(this, &CHMITask::ZiraPortChangedPacket, ViaTaskParam{{port, 0, 0}});
    (void)RunForTask(this, packet);
}

void CHMITask::PostZiraRefresh()
{
    ViaTaskPacket<CHMITask> packet(this, &CHMITask::ZiraRefreshPacket);
    (void)RunForTask(this, packet);
}

std::int32_t CHMITask::KeyPacket(ViaTaskParam* param)
{
    if (CHMIKeyManager* manager = GetCurrentKeyManager(); manager != nullptr) {
        (void)manager->KeyDown(static_cast<std::int32_t>(param->word[0]));
    }
    return 0;
}

std::int32_t CHMITask::ZiraPortChangedPacket(ViaTaskParam* param)
{
    const auto port = static_cast<std::int32_t>(param->word[0]);
    // The port is copied into the lambda, and each listener gets the same value.
    GetZiraStatusListeners().ForEach([port](CUIZIRAStatusListener& listener) { listener.OnZiraPortChanged(port); });
    return 0;
}

std::int32_t CHMITask::ZiraRefreshPacket(ViaTaskParam* /*param*/)
{
    // All notifiers are flushed before any listener hears the refresh.
    FlushNotifier(GetScenePrmNotifier());
    FlushNotifier(GetSysPrmNotifier());
    FlushNotifier(GetUserPrmNotifier());
    FlushNotifier(GetNetPrmNotifier());
    FlushNotifier(GetVarPrmNotifier());
    FlushNotifier(g_ziraRefreshNotifier);
    GetZiraStatusListeners().ForEach([](CUIZIRAStatusListener& listener) { listener.OnZiraRefresh(); });
    return 0;
}
