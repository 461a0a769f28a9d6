/*
 * Tests the emulator bridge's HMI entry points against a real CHMITask. The fixture binds the task
 * to its periodical service and replaces its hooks with ones that log init steps and return a
 * recording key manager. It then hands a CEmuHMITask to EmuBindConsole as the console's HMI. Each
 * test calls the bridge's free functions and checks what reaches the hooks, the service, the key
 * manager and the LCD mouse. TearDown unbinds the console and clears the current key manager and
 * mouse, so no pointer into one fixture outlives it.
 */
#include "app/CEmuHMITask.h"

#include "app/EmuBridge.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CLCDMouse.h"
#include "console/hmi/CHMITask.h"
#include "console/runtime/CPeriodicalService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Key manager that logs each press and release as "down N" or "up N" and accepts every key.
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
    // Each override logs and then forwards to CLCDMouse, so the base still updates the fixed-point
    // position that the pointer test reads back.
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
    // Arms itself with a period of 10 on construction; each OnPeriodic call adds one to ticks.
    explicit CountingPeriodical(CPeriodicalService* service) : CHMIPeriodical(service, true) { SetPeriodAndArm(10); }
    void OnPeriodic(std::int32_t) override { ++ticks; }
    int ticks = 0;
};

class EmuHMITaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mTask.Bind(nullptr, &mService);
        // The hooks are installed before EmuBindConsole, so the first EmuInitSystem already sees
        // the recording key manager and step log.
        mTask.Hooks().keyManager = [this] { return &mKeys; };
        mTask.Hooks().selectDefaultStore = [this] { mSteps.push_back("store"); };
        mTask.Hooks().createUsers = [this] { mSteps.push_back("users"); };
        mTask.Hooks().deletePanelObjects = [this] { mSteps.push_back("panel gone"); };
        SEmuConsole console;
        console.hmi = &mHmi;
        EmuBindConsole(console);
    }
    void TearDown() override
    {
        EmuUnbindConsole();
        SetCurrentKeyManager(nullptr);
        SetCurrentMouse(nullptr);
    }

    CHMIPeriodicalService mService{false, false};
    CHMITask mTask;
    RecordingKeys mKeys;
    RecordingMouse mMouse;
    // Declared after mTask and mMouse so that both exist when the emulator task takes them.
    CEmuHMITask mHmi{mTask, &mMouse};
    std::vector<std::string> mSteps;
};

TEST_F(EmuHMITaskTest, InitSystemInitialisesThenStartsTheTask)
{
    EmuInitSystem();
    // Init selects the default store before creating users, and the test pins that order.
    EXPECT_EQ(mSteps, (std::vector<std::string>{"store", "users"}));
    EXPECT_EQ(GetCurrentKeyManager(), &mKeys);
    EXPECT_EQ(GetCurrentMouse(), &mMouse);
    EXPECT_TRUE(mService.IsRunning());
    EmuTaskStop();
    // Stopping the task deletes the panel objects, and that is the last step logged.
    EXPECT_EQ(mSteps.back(), "panel gone");
}

TEST_F(EmuHMITaskTest, TickRunsTheConsolePeriodicalService)
{
    EmuInitSystem();
    CountingPeriodical counter(&mService);
    EmuTaskTick();
    EmuTaskTick();
    // The test expects one OnPeriodic per EmuTaskTick, even though the periodical was armed with
    // period 10.
    EXPECT_EQ(counter.ticks, 2);
}

TEST_F(EmuHMITaskTest, HostKeysReachTheCurrentKeyManagerMapped)
{
    EmuInitSystem();
    EmuKeyDown(0x0C03);
    EmuKeyUp(0x0C03);
    EmuKeyDown(0x0308);
    // Host code 0x0C03 arrives as key 259 on both down and up. Host code 0x0308 reaches the key
    // manager as nothing at all.
    EXPECT_EQ(mKeys.log, (std::vector<std::string>{"down 259", "up 259"}));
}

TEST_F(EmuHMITaskTest, LcdPointerEventsMoveThenPressTheLcdMouse)
{
    EmuInitSystem();
    EmuLcdMouseMove(12, 34);
    EmuLcdMouseDown(799, 0);
    EmuLcdMouseMove(400, 300);
    EmuLcdMouseUp(0, 479);
    // Every pointer event first sets the position and then reports the move. A press or release is
    // logged after its move.
    EXPECT_EQ(mMouse.log, (std::vector<std::string>{"at 12,34", "moved 12,34", "at 799,0", "moved 799,0", "down 0",
                                                    "at 400,300", "moved 400,300", "at 0,479", "moved 0,479",
                                                    "up 0"}));
    EXPECT_EQ(mMouse.GetFixedX(), 0);
    // Y is kept with 15 fractional bits, so 479 becomes 479 << 15 = 15695872. X was 0 and stays 0.
    EXPECT_EQ(mMouse.GetFixedY(), 479 << 15);
}

} // namespace

