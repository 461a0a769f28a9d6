#pragma once

// The console's user-interface task. Its start (Init, then Begin) makes the
// toolkit's managers current, starts the periodical service and opens the
// LCD background; its tick, every 10 ms, runs one redraw step of the LCD
// window group and then one tick of the HMI periodical service. Objects of
// other subsystems are created at fixed points of Init and Begin through the
// hooks below, which their start-up fills in; the order of the steps is
// this task's.

#include "common/CurrentInstance.h"
#include "console/runtime/CRtmTask.h"

#include <array>
#include <cstdint>
#include <functional>

class CHMIFKeyManager;
class CHMIKeyManager;
class CHMIManager;
class CHMIPeriodicalService;
class CHMIWindow;
class CLCDWindowGroup;

// The steps of Init, Begin and End that belong to other subsystems, in the
// order they run. An empty hook is skipped.
struct SHMITaskHooks {
    // ---- Init ----
    std::function<void()> selectDefaultStore;       // the current-scene store becomes the listeners' default
    std::function<void()> selectModelConfig;        // fader-layer plan of the console model
    std::function<void()> buildNearestColorTable;   // the LCD's nearest-colour table
    // (the LCD window group becomes current)
    std::function<CHMIManager*()> surfaceManager;   // becomes the current HMI manager
    std::function<CHMIKeyManager*()> keyManager;    // becomes the current key manager
    std::function<CHMIFKeyManager*()> fkeyManager;  // becomes the current F-key manager
    std::function<void()> startCenterBus;           // the centre-bus watcher takes the setting
    std::function<void()> initSelection;            // selected channel, target server, selected EQ band
    // (the HMI periodical service starts)
    std::function<void()> createMeterListeners;     // the 64 panel level-meter listeners
    std::function<void()> createPanelObjects;       // panel layer, key handlers, system listeners, encoder, knobs
    // (event flag; mailbox of 96 messages)

    // ---- Begin ----
    // (cyclic event-flag handler, cycle 10)
    std::function<void()> createUsers;              // "GUEST" and "ADMIN"
    std::function<void()> initMeterStore;
    std::function<void()> initLEDManager;
    std::function<void()> initUserButtons;
    std::function<void()> initSubDisplay;
    std::function<void()> bindClock;                // clock manager on system parameter 0x17000022
    std::function<CHMIWindow*()> createBackground;  // the background window (layer 1000), built, read, opened
    // (one redraw step)
    std::function<void()> startScreen;              // the LCD screen

    // ---- End ----
    // (every window of the LCD group closes)
    std::function<void()> deleteUserButtons;
    std::function<void()> deletePanelObjects;       // key handlers, panel layer, system listeners, encoder
    std::function<void()> deleteMeterObjects;       // 64 level-meter listeners, 423 meter slots
};

class CHMITask : public CRtmTask {
public:
    static constexpr std::int32_t kTaskNumber = 0;
    static constexpr std::int32_t kRingCount = 96;
    static constexpr std::int32_t kCycle = 10;
    // Event-flag bits.
    static constexpr std::uint32_t kTickBit = 1;
    static constexpr std::uint32_t kMailBit = 2;

    // Becomes the task that packets and listeners find.
    CHMITask();
    ~CHMITask() override;

    // The group and service the task drives (the toolkit's).
    void Bind(CLCDWindowGroup* lcdGroup, CHMIPeriodicalService* service) noexcept;
    [[nodiscard]] SHMITaskHooks& Hooks() noexcept { return m_hooks; }

    void Init() override;
    void Begin() override;
    void End() override;

    // The 10 ms console tick.
    void Tick();

    // Hands a key code to the current key manager's key-down.
    void PostKey(std::int32_t key);
    // Tells every ZIRA status listener that a port's units changed.
    void PostZiraPortChanged(std::int32_t port);
    // Flushes the parameter notifiers, then tells every ZIRA status listener.
    void PostZiraRefresh();

    [[nodiscard]] CRtmCyclicEvFlag& GetCyclic() noexcept { return m_cyclic; }
    [[nodiscard]] CLCDWindowGroup* GetLCDGroup() const noexcept { return m_lcdGroup; }

private:
    static void TickHandler(CRtmTask* owner, std::intptr_t argument);
    // Packet bodies (argument word 0: the key code or the port).
    std::int32_t KeyPacket(ViaTaskParam* param);
    std::int32_t ZiraPortChangedPacket(ViaTaskParam* param);
    std::int32_t ZiraRefreshPacket(ViaTaskParam* param);
    // Bit 1: the console tick; bit 2: drain the mailbox.
    static const std::array<SRtmFlagRow, 3> s_flagRows;

    CRtmCyclicEvFlag m_cyclic;
    CLCDWindowGroup* m_lcdGroup = nullptr;
    CHMIPeriodicalService* m_service = nullptr;
    SHMITaskHooks m_hooks;
    // Last: it is current (GetHMITask()) only while the rest of it exists.
    common::CurrentInstance<CHMITask> m_current{this};
};

// The HMI task of the run (null before start-up builds it).
[[nodiscard]] CHMITask* GetHMITask() noexcept;
