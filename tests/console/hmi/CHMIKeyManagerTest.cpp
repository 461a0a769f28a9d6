/*
 * Tests of the key manager, run through a fixture that installs a test key manager, a recording
 * HMI manager and a dummy mouse as the current globals. Each test feeds presses and releases
 * through KeyDown and KeyUp and checks what the recording manager collects in its downs and ups
 * lists. Time is advanced with the tick service, where one tick counts as 10 ms. Auto-repeat,
 * marked keys and the mouse's auto-repeat are all checked this way.
 */
#include "console/hmi/CHMIKeyManager.h"

#include "console/hmi/CHMIKeyHandler.h"
#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CHMIMouseCommander.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using test::CRecManager;
using test::CTestKeyManager;
using test::CTickService;

class KeyManagerTest : public testing::Test {
protected:
    // The globals are set in the body, after every member exists, so no current pointer refers to
    // an unbuilt object.
    KeyManagerTest() : keys(std::make_unique<CTestKeyManager>())
    {
        SetCurrentKeyManager(keys.get());
        SetCurrentHMIManager(&manager);
        SetCurrentMouse(&mouse);
    }
    ~KeyManagerTest() override
    {
        // Cleared in the reverse order of setup, before the members are destroyed, so no global is
        // left pointing at a dead object.
        SetCurrentMouse(nullptr);
        SetCurrentHMIManager(nullptr);
        SetCurrentKeyManager(nullptr);
    }

    // Declared first, so it is built before, and destroyed after, the managers and the mouse.
    CTickService ticks;
    std::unique_ptr<CTestKeyManager> keys;
    CRecManager manager;
    CHMIMouseDummy mouse;
};

constexpr std::int32_t kShift = CHMIKeyManager::kKeyFlagShift;
constexpr std::int32_t kHelp = CHMIKeyManager::kKeyFlagHelp;

TEST_F(KeyManagerTest, PressesAndReleasesReachTheManagerWithTheModifierFlags)
{
    (void)keys->KeyDown(test::kKeyUp);
    (void)keys->KeyDown(test::kKeyShift);
    (void)keys->KeyDown(test::kKeyDown);
    (void)keys->KeyUp(test::kKeyDown);
    (void)keys->KeyUp(test::kKeyShift);
    (void)keys->KeyDown(test::kKeyLeft | kHelp);

    // The Shift press never reaches downs. kKeyDown pressed while Shift is held arrives as
    // kKeyDown | kShift, and a flag passed in by the caller, such as kHelp, goes through
    // unchanged.
    EXPECT_EQ(manager.downs, (std::vector<std::int32_t>{test::kKeyUp, test::kKeyDown | kShift, test::kKeyLeft | kHelp}));
    // The modifier's own release is dispatched too, with the flags it still set.
    EXPECT_EQ(manager.ups, (std::vector<std::int32_t>{test::kKeyDown | kShift, test::kKeyShift}));
    EXPECT_FALSE(keys->IsKeyHeld(test::kKeyDown));
    EXPECT_TRUE(keys->IsKeyHeld(test::kKeyUp | kShift)); // the identity ignores the flags
}

TEST_F(KeyManagerTest, ToggledModifiersLastForOneKeyUnlessHeld)
{
    // In toggle mode, a Shift press and release applies to the next key only. flagChanges shows it
    // set and then cleared again after that key.
    keys->toggle = true;
    (void)keys->KeyDown(test::kKeyShift);
    (void)keys->KeyUp(test::kKeyShift);
    (void)keys->KeyDown(test::kKeyRight);
    (void)keys->KeyDown(test::kKeyRight);
    EXPECT_EQ(manager.downs, (std::vector<std::int32_t>{test::kKeyRight | kShift, test::kKeyRight}));
    EXPECT_EQ(keys->flagChanges, (std::vector<std::uint16_t>{0, CTestKeyManager::kShiftModifier, 0}));

    // With modifierHeld set, Shift stays on across both presses instead of being used up.
    keys->modifierHeld = true;
    (void)keys->KeyDown(test::kKeyShift);
    (void)keys->KeyDown(test::kKeyRight);
    (void)keys->KeyDown(test::kKeyRight);
    EXPECT_EQ(manager.downs.back(), test::kKeyRight | kShift);
    EXPECT_EQ(keys->GetModifiers(), CTestKeyManager::kShiftModifier);
}

TEST_F(KeyManagerTest, MomentaryModifiersAreLeftAloneByADispatchedKey)
{
    (void)keys->KeyDown(test::kKeyShift);
    (void)keys->KeyDown(test::kKeyInc);
    (void)keys->KeyDown(test::kKeyInc);
    EXPECT_EQ(keys->GetModifiers(), CTestKeyManager::kShiftModifier);
    EXPECT_EQ(manager.downs, (std::vector<std::int32_t>{test::kKeyInc | kShift, test::kKeyInc | kShift}));
}

TEST_F(KeyManagerTest, NoKeyRepeatsBecauseTheRepeatableSetStaysEmpty)
{
    // SetRepeatable leaves this manager's repeatable set empty, so even 100 ticks (one second)
    // produce no repeat, and GetCurrentKey reports -1.
    keys->SetRepeatable(test::kKeyUp, true);
    (void)keys->KeyDown(test::kKeyUp);
    ticks.Ticks(100); // one second held
    EXPECT_EQ(manager.downs.size(), 1u);
    EXPECT_EQ(keys->GetCurrentKey(), -1);
}

TEST_F(KeyManagerTest, ARepeatableKeyRepeatsAfter400MsThenEvery70)
{
    keys->MakeRepeatable(test::kKeyUp);
    (void)keys->KeyDown(test::kKeyUp | kShift);
    // 39 ticks are 390 ms, still inside the 400 ms first delay. The 40th tick fires the first
    // repeat, and 7 more ticks (70 ms) fire the next one. The key was made repeatable without
    // flags, yet pressing it with kShift still repeats.
    ticks.Ticks(39);
    EXPECT_EQ(manager.downs.size(), 1u);
    ticks.Ticks(1);
    EXPECT_EQ(manager.downs.size(), 2u);
    ticks.Ticks(7);
    EXPECT_EQ(manager.downs.size(), 3u);
    (void)keys->KeyUp(test::kKeyUp | kShift);
    // After the release, 300 ms pass with no further down.
    ticks.Ticks(30);
    EXPECT_EQ(manager.downs.size(), 3u);
}

TEST_F(KeyManagerTest, TheMarkedKeyMatchesWithTheFlagsMaskedAndOnlyTouchesTheRepeatingCode)
{
    keys->MakeRepeatable(test::kKeyUp);
    // The release of the marked key carries a different flag than its press, yet it still matches.
    // It only ORs its value into the repeating code, and the manager sees neither its press nor
    // its release.
    keys->SetMarkedKey(test::kKeyOther, 0x4000);
    (void)keys->KeyDown(test::kKeyUp);
    (void)keys->KeyDown(test::kKeyOther | kShift);
    EXPECT_EQ(keys->GetCurrentKey(), test::kKeyUp | 0x4000);
    (void)keys->KeyUp(test::kKeyOther | kHelp);
    EXPECT_EQ(manager.downs, std::vector<std::int32_t>{test::kKeyUp});
    EXPECT_TRUE(manager.ups.empty());
}

// A tracker whose auto-repeat the key press must stop.
class CRepeatTracker : public CHMIMouseTracker {
public:
    // A null owner is passed to the base class. RepeatStep only counts calls, so any step after
    // the key press would show up.
    CRepeatTracker() : CHMIMouseTracker(nullptr) {}
    void RepeatStep(std::int32_t /*value*/, SPoint16 /*local*/) override { ++steps; }
    int steps = 0;
};

TEST_F(KeyManagerTest, AKeyPressStopsTheMouseAutoRepeatAndMarksTheMouseChanged)
{
    CHMIMouseBtnRepeat repeat;
    CRepeatTracker tracker;
    ASSERT_TRUE(tracker.StartAutoRepeat(1));
    // Cleared so that IsChanged afterwards can come only from the key press.
    mouse.ClearChanged();
    (void)keys->KeyDown(test::kKeyEnter);
    // 60 ticks are 600 ms in which a still-running mouse repeat could have stepped.
    ticks.Ticks(60);
    EXPECT_EQ(tracker.steps, 0);
    EXPECT_TRUE(repeat.IsIdle());
    EXPECT_TRUE(mouse.IsChanged());
}

TEST_F(KeyManagerTest, MakingAManagerCurrentTellsTheOldAndTheNew)
{
    struct STold : CHMIKeyManager {
        void OnMadeCurrent() override { ++made; }
        void OnReplaced() override { ++replaced; }
        int made = 0;
        int replaced = 0;
    } a, b;
    // Moving from the fixture's manager to a and then to b tells a it was made current and then
    // replaced, and tells b it was made current only.
    SetCurrentKeyManager(&a);
    SetCurrentKeyManager(&b);
    EXPECT_EQ(a.made, 1);
    EXPECT_EQ(a.replaced, 1);
    EXPECT_EQ(b.made, 1);
    EXPECT_EQ(b.replaced, 0);
    // Restored because a and b are locals destroyed at the end of the test.
    SetCurrentKeyManager(keys.get());
}

TEST_F(KeyManagerTest, TheDefaultManagerDispatchesEveryKeyUnclassified)
{
    // The base manager's KeyDown returns false, and it reports no cursor direction and no exit
    // key. It still dispatches the key as it is, with a 400 ms first repeat delay and 70 ms after
    // that.
    CHMIKeyManager plain;
    SetCurrentKeyManager(&plain);
    EXPECT_FALSE(plain.KeyDown(test::kKeyUp));
    int direction = -1;
    EXPECT_FALSE(plain.GetCursorDirection(test::kKeyUp, direction));
    EXPECT_FALSE(plain.IsExitKey(test::kKeyExit));
    EXPECT_EQ(manager.downs, std::vector<std::int32_t>{test::kKeyUp});
    EXPECT_EQ(plain.GetRepeatDelay(true), 400.0);
    EXPECT_EQ(plain.GetRepeatDelay(false), 70.0);
    SetCurrentKeyManager(keys.get());
}

} // namespace
