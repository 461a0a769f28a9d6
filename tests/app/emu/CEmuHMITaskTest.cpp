/*
 * Tests the emulator's HMI glue. EmuBindConsole hands it the console. EmuInitSystem then runs the
 * task's setup hooks, makes the key manager and LCD mouse current, and starts the periodical
 * service, which EmuTaskTick drives. Host key and LCD pointer calls are checked by recording what
 * reaches the key manager and the mouse. The fixture replaces each hook with a closure that logs a
 * step name, so the order of calls can be compared.
 */
#include "app/emu/CEmuHMITask.h"

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDMouse.h"
#include "console/runtime/CPeriodicalService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs every key event and reports it as handled.
struct RecordingKeys : CHMIKeyManager {
    bool KeyDown(std::int32_t key) override
    {
        log.push_back("down " + std::to_string(key));
        return true;
    }
    bool KeyUp(std::int32_t key) override
    {
        log.push_back("up " + std::to_string(key));
        return true;
    }
    std::vector<std::string> log;
};

// The LCD mouse, recording what reaches it.
struct RecordingMouse : CLCDMouse {
    // Each override logs the call and then passes it to the base, so the base still tracks the
    // position that GetFixedX and GetFixedY report.
    void SetPosition(SPoint16 point) override
    {
        log.push_back("at " + std::to_string(point.x) + "," + std::to_string(point.y));
        CLCDMouse::SetPosition(point);
    }
    void PointerMoved(SPoint16 point) override
    {
        log.push_back("moved " + std::to_string(point.x) + "," + std::to_string(point.y));
        CLCDMouse::PointerMoved(point);
    }
    void ButtonDown(int button) override
    {
        log.push_back("down " + std::to_string(button));
        CLCDMouse::ButtonDown(button);
    }
    void ButtonUp(int button) override
    {
        log.push_back("up " + std::to_string(button));
        CLCDMouse::ButtonUp(button);
    }
    std::vector<std::string> log;
};

struct CountingPeriodical : CHMIPeriodical {
    // Arms the periodical with a period of 10 when it is built. The tick test expects one
    // OnPeriodic per EmuTaskTick.
    explicit CountingPeriodical(CPeriodicalService* service) : CHMIPeriodical(service, true) { SetPeriodAndArm(10); }
    void OnPeriodic(std::int32_t) override { ++ticks; }
    int ticks = 0;
};

class EmuHMITaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_task.Bind(nullptr, &m_service);
        m_task.Hooks().keyManager = [this] { return &m_keys; };
        m_task.Hooks().selectDefaultStore = [this] { m_steps.push_back("store"); };
        m_task.Hooks().createUsers = [this] { m_steps.push_back("users"); };
        m_task.Hooks().deletePanelObjects = [this] { m_steps.push_back("panel gone"); };
        SEmuConsole console;
        console.hmi = &m_hmi;
        EmuBindConsole(console);
    }
    void TearDown() override
    {
        // Undoes the binding and clears the current key manager and mouse. EmuInitSystem pointed
        // these at this fixture's members, which are about to be destroyed.
        EmuUnbindConsole();
        SetCurrentKeyManager(nullptr);
        SetCurrentMouse(nullptr);
    }

    CHMIPeriodicalService m_service{false, false};
    CHMITask m_task;
    RecordingKeys m_keys;
    RecordingMouse m_mouse;
    // Declared after m_task and m_mouse because it is built from both, and members are built in
    // declaration order.
    CEmuHMITask m_hmi{m_task, &m_mouse};
    std::vector<std::string> m_steps;
};

TEST_F(EmuHMITaskTest, InitSystemInitialisesThenStartsTheTask)
{
    EmuInitSystem();
    EXPECT_EQ(m_steps, (std::vector<std::string>{"store", "users"}));
    EXPECT_EQ(GetCurrentKeyManager(), &m_keys);
    EXPECT_EQ(GetCurrentMouse(), &m_mouse);
    EXPECT_TRUE(m_service.IsRunning());
    EmuTaskStop();
    EXPECT_EQ(m_steps.back(), "panel gone");
}

TEST_F(EmuHMITaskTest, TickRunsTheConsolePeriodicalService)
{
    EmuInitSystem();
    CountingPeriodical counter(&m_service);
    EmuTaskTick();
    EmuTaskTick();
    EXPECT_EQ(counter.ticks, 2);
}

TEST_F(EmuHMITaskTest, HostKeysReachTheCurrentKeyManagerMapped)
{
    EmuInitSystem();
    EmuKeyDown(0x0C03);
    EmuKeyUp(0x0C03);
    // 0x0C03 reaches the key manager as 259 for both down and up. 0x0308 produces no call, so the
    // log holds only two entries.
    EmuKeyDown(0x0308);
    EXPECT_EQ(m_keys.log, (std::vector<std::string>{"down 259", "up 259"}));
}

TEST_F(EmuHMITaskTest, LcdPointerEventsMoveThenPressTheLcdMouse)
{
    EmuInitSystem();
    EmuLcdMouseMove(12, 34);
    // Every pointer event first places the mouse with SetPosition and PointerMoved, and only then
    // presses or releases, as the expected log shows.
    EmuLcdMouseDown(799, 0);
    EmuLcdMouseMove(400, 300);
    EmuLcdMouseUp(0, 479);
    EXPECT_EQ(m_mouse.log, (std::vector<std::string>{"at 12,34", "moved 12,34", "at 799,0", "moved 799,0", "down 0",
                                                    "at 400,300", "moved 400,300", "at 0,479", "moved 0,479",
                                                    "up 0"}));
    // The last position (0, 479) is kept in fixed point with 15 fractional bits, so X is 0 and Y
    // is 479 << 15.
    EXPECT_EQ(m_mouse.GetFixedX(), 0);
    EXPECT_EQ(m_mouse.GetFixedY(), 479 << 15);
}

} // namespace

