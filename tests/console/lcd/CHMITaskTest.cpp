/*
 * Exercises the HMI toolkit's task: the managers and periodicals it makes current at start-up, the
 * order in which Init, Begin and End run their hooks, how LCD screen requests close windows by
 * layer, what one tick does, how ZIRA posts reach listeners, and the cursor move evaluators and
 * default controls it registers. The TaskTest fixture starts a toolkit over an LCD graph device
 * and a zeroed 256-entry palette. It also clears the shared test log, so only what a test does is
 * recorded. CLCDTestWindow writes "props", "opened" and "closed" entries to that log, which lets
 * tests check order. Stack reads the window group front to back as a string of window names, and
 * Ticks drives the task's Tick.
 */
#include "console/lcd/CHMITask.h"

#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CUINameEditHistory.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/params/CPrmNotifier.h"
#include "tests/console/hmi/HMITestSupport.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using test::Log;

// An LCD window that records itself, with a layer from its record.
class CLCDTestWindow : public CLCDWindow {
public:
    // The base constructor consumes the window record first. Then one byte gives the name and a
    // signed 16-bit value gives the layer, in the same order WriteRecord appends them. Reading
    // them in another order would misread both.
    CLCDTestWindow(CDataStream& stream) : CLCDWindow(stream)
    {
        m_name = static_cast<char>(HMIReadU8(stream));
        SetLayer(HMIReadS16(stream));
    }
    // Logged on destruction, so tests can see which windows a screen change or End closed.
    ~CLCDTestWindow() override { Log().push_back(std::string(1, m_name) + " closed"); }
    // The unique_ptr deletes the window if Build throws. Ownership passes to the caller only after
    // Build returns.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
    {
        auto window = std::make_unique<CLCDTestWindow>(stream);
        window->Build();
        return window.release();
    }
    static void WriteRecord(CHMILayoutBuilder& b, char name, std::int16_t layer)
    {
        // Every test window gets the same fixed rectangle and null pointers. Only the name and
        // layer that follow tell the windows apart.
        CLCDWindow::WriteRecord(b, 1, 46, 720, 381, nullptr, nullptr);
        b.U8(static_cast<std::uint8_t>(name)).S16(layer);
    }
    // Logged ahead of "opened", so the Begin test can check that each window reads its properties
    // before it is opened.
    void ReadProperties(CHMIPaneStream& /*stream*/) override { Log().push_back(std::string(1, m_name) + " props"); }
    void Notify(std::int32_t event, std::intptr_t argument) override
    {
        // Only the opened event is logged. Every event still reaches the base class.
        if (event == kEventOpened) {
            Log().push_back(std::string(1, m_name) + " opened");
        }
        CLCDWindow::Notify(event, argument);
    }
    [[nodiscard]] char Name() const { return m_name; }

private:
    char m_name = '?';
};

// Builds a layout holding one test window. The layer decides where it sits in the stack: lower
// numbers stand nearer the front, so 700 sits in front of 1000. The layer also decides which
// screen changes close it. Tests keep the returned layout alive for as long as its window or
// screen request may use it.
std::unique_ptr<CHMILayout> LCDLayout(char name, std::int16_t layer)
{
    CHMILayoutBuilder b;
    b.Add<CLCDTestWindow>(name, layer).End();
    return std::make_unique<CHMILayout>(b.Take());
}

// Records every key it is given and reports each one as handled.
class CRecKeyManager : public CHMIKeyManager {
public:
    bool KeyDown(std::int32_t key) override
    {
        keys.push_back(key);
        return true;
    }
    std::vector<std::int32_t> keys;
};

class TaskTest : public testing::Test {
protected:
    // The toolkit is built in the member initialiser, and the log is cleared afterwards, so
    // nothing logged during start-up reaches a test.
    TaskTest() : toolkit(StartHMIToolkit(device, palette, HMITextFont())) { Log().clear(); }

    std::string Stack() const
    {
        std::string names;
        // Walks from the front window backwards. The cast assumes every window in the LCD group is
        // a CLCDTestWindow.
        for (CHMIWindow* w = toolkit->lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            names += static_cast<CLCDTestWindow*>(w)->Name();
        }
        return names;
    }
    // Runs ticks of the console.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            toolkit->task.Tick();
        }
    }

    // Declared before toolkit, so the palette and device exist when StartHMIToolkit receives them
    // and are destroyed only after the toolkit.
    std::array<std::uint32_t, 256> palette{};
    CLCDGraphDevice device;
    std::unique_ptr<CHMIToolkit> toolkit;
};

TEST_F(TaskTest, StartUpMakesTheDefaultsCurrentAndJoinsThePeriodicalsInOrder)
{
    EXPECT_EQ(GetHMITask(), &toolkit->task);
    EXPECT_EQ(toolkit->task.GetNumber(), 0);
    EXPECT_EQ(toolkit->task.GetRingCount(), 96);
    EXPECT_EQ(toolkit->task.GetEvFlag().GetHandledBits(), 3u);
    EXPECT_EQ(toolkit->task.GetCyclic().GetBits(), 1u);
    EXPECT_EQ(toolkit->task.GetCyclic().GetCycle(), -1);
    EXPECT_EQ(toolkit->lcdGroup.GetCountdown(), 0);
    EXPECT_EQ(GetCurrentHMIManager(), &toolkit->manager);
    EXPECT_EQ(GetCurrentKeyManager(), &toolkit->keyManager);
    EXPECT_EQ(GetCurrentFKeyManager(), &toolkit->fkeyManager);
    EXPECT_EQ(HMIBuildContext().fkeyCommander, &toolkit->defaultCommander);
    EXPECT_EQ(CHMIPeriodicalService::GetCurrent(), &toolkit->service);
    EXPECT_FALSE(toolkit->service.IsRunning());

    // The join order is lcdGroup, keyManager, ledBlinker, mouseRepeat. The two F-key managers have
    // intervals but are not in this list.
    std::vector<CPeriodicalListener*> joined;
    toolkit->service.GetListeners().ForEach([&](CPeriodicalListener& l) { joined.push_back(&l); });
    const std::vector<CPeriodicalListener*> expected{&toolkit->lcdGroup, &toolkit->keyManager, &toolkit->ledBlinker,
                                                     &toolkit->mouseRepeat};
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(toolkit->keyManager.GetCurrentKey(), -1);
    EXPECT_EQ(toolkit->keyManager.GetCountdown(), 0);
    EXPECT_EQ(toolkit->fkeyManager.GetKeyCount(), 0);
    EXPECT_EQ(toolkit->lcdFKeyManager.GetKeyCount(), 8);
    EXPECT_EQ(toolkit->defaultCommander.GetPosition(), -1);
    EXPECT_TRUE(toolkit->defaultCommander.IsEnabled());
    EXPECT_FALSE(toolkit->defaultCommander.IsLatched());
    EXPECT_EQ(toolkit->defaultCommander.GetLabel(), "");
    EXPECT_EQ(toolkit->mouse.Width(), 0);
    EXPECT_EQ(toolkit->lcdGroup.GetSize(), PackPoint16(800, 480));
}

TEST_F(TaskTest, PeriodicalsStartWithTheirIntervalsAndTheServiceTicksEvery10Ms)
{
    EXPECT_EQ(toolkit->service.GetTickPeriod(), 10.0);
    struct SIntervalCase {
        const char* name;
        const CPeriodicalListener* listener;
        double interval;
    };
    const SIntervalCase cases[] = {
        {"key manager", &toolkit->keyManager, 100.0}, {"LED blinker", &toolkit->ledBlinker, 300.0},
        {"mouse repeat", &toolkit->mouseRepeat, 100.0}, {"F-key manager", &toolkit->fkeyManager, 1.0},
        {"LCD F-key manager", &toolkit->lcdFKeyManager, 1.0}, {"LCD group", &toolkit->lcdGroup, 1.0},
    };
    for (const SIntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.listener->GetInterval(), c.interval);
    }
    // The reload is read after Init. With a 300.0 ms interval and a 10.0 ms tick period it comes
    // to 30.
    toolkit->task.Init();
    // Once the service runs the blinker counts 30 ticks of 10 ms.
    EXPECT_EQ(toolkit->ledBlinker.GetReload(), 30);
}

TEST_F(TaskTest, AKeyPostedBeforeInitReachesTheDefaultManagersOnly)
{
    auto screen = LCDLayout('s', 700);
    toolkit->lcdGroup.RequestScreen(screen.get());
    toolkit->task.PostKey(130);
    // The default key manager declines the key, and the screen stack is unchanged.
    EXPECT_FALSE(toolkit->keyManager.KeyDown(130));
    EXPECT_EQ(Stack(), "s"); // nothing reacted

    CRecKeyManager surface;
    // Init takes the key manager from this hook, so keys posted after Init go to surface instead
    // of the defaults.
    toolkit->task.Hooks().keyManager = [&] { return &surface; };
    toolkit->task.Init();
    toolkit->task.PostKey(131);
    EXPECT_EQ(surface.keys, (std::vector<std::int32_t>{131}));
}

TEST_F(TaskTest, InitBeginAndEndRunTheirStepsInOrder)
{
    std::vector<std::string> steps;
    SHMITaskHooks& h = toolkit->task.Hooks();
    CHMIManager surfaceManager;
    h.selectDefaultStore = [&] { steps.push_back("store"); };
    h.selectModelConfig = [&] { steps.push_back("model"); };
    h.buildNearestColorTable = [&] {
        steps.push_back("colours");
        // The colour table is built before the LCD group becomes the current window group; the
        // next hook checks that it is current by then.
        EXPECT_NE(GetCurrentWindowGroup(), &toolkit->lcdGroup);
    };
    h.surfaceManager = [&] {
        steps.push_back("manager");
        EXPECT_EQ(GetCurrentWindowGroup(), &toolkit->lcdGroup);
        return &surfaceManager;
    };
    h.keyManager = [&] {
        steps.push_back("keys");
        // Returning null leaves the toolkit's own key manager current, as checked after Init.
        return nullptr;
    };
    h.initSelection = [&] {
        steps.push_back("selection");
        EXPECT_EQ(GetCurrentFKeyManager(), &toolkit->lcdFKeyManager);
        // The periodical service is still stopped during selection. It is already running by the
        // time the meters hook runs.
        EXPECT_FALSE(toolkit->service.IsRunning());
    };
    h.createMeterListeners = [&] {
        steps.push_back("meters");
        EXPECT_TRUE(toolkit->service.IsRunning());
    };
    h.createPanelObjects = [&] { steps.push_back("panel"); };
    h.createUsers = [&] {
        steps.push_back("users");
        // The cyclic cycle is -1 at start-up and has become 10 by the time users are created.
        EXPECT_EQ(toolkit->task.GetCyclic().GetCycle(), 10);
    };
    h.initMeterStore = [&] { steps.push_back("meter store"); };
    h.initLEDManager = [&] { steps.push_back("leds"); };
    h.initUserButtons = [&] { steps.push_back("user buttons"); };
    h.initSubDisplay = [&] { steps.push_back("sub display"); };
    h.bindClock = [&] { steps.push_back("clock"); };
    auto background = LCDLayout('g', 1000);
    h.createBackground = [&]() -> CHMIWindow* {
        steps.push_back("background");
        // The leading signed 32-bit value is read and discarded, so the stream stands at the
        // window record the constructor expects.
        CHMIPaneStreamNew stream(background.get());
        (void)HMIReadS32(stream);
        return new CLCDTestWindow(stream); // the group owns it once opened
    };
    auto screen = LCDLayout('s', 700);
    h.startScreen = [&] {
        steps.push_back("screen");
        // The screen is requested from inside the hook; Begin then opens it after the background.
        toolkit->lcdGroup.RequestScreen(screen.get());
    };
    h.deleteUserButtons = [&] { steps.push_back("~user buttons"); };
    h.deletePanelObjects = [&] { steps.push_back("~panel"); };
    h.deleteMeterObjects = [&] {
        steps.push_back("~meters");
        // All LCD windows are already closed when the meter objects are deleted.
        EXPECT_EQ(toolkit->lcdGroup.CountWindows(), 0);
    };

    toolkit->task.Init();
    EXPECT_EQ(toolkit->task.GetMsgBox().GetRingCount(), 96);
    EXPECT_EQ(toolkit->ledBlinker.GetCountdown(), 30);
    EXPECT_EQ(toolkit->keyManager.GetCountdown(), 0);
    EXPECT_EQ(toolkit->lcdGroup.GetCountdown(), 0);
    EXPECT_EQ(GetCurrentHMIManager(), &surfaceManager);
    EXPECT_EQ(GetCurrentKeyManager(), &toolkit->keyManager);
    toolkit->task.Begin();
    // The background opens before the screen, and each window reads its properties before it is
    // opened.
    EXPECT_EQ(Log(), (std::vector<std::string>{"g props", "g opened", "s props", "s opened"}));
    EXPECT_EQ(Stack(), "sg");
    toolkit->task.End();

    const std::vector<std::string> expected{"store", "model", "colours", "manager", "keys", "selection",
                                            "meters", "panel", "users", "meter store", "leds", "user buttons",
                                            "sub display", "clock", "background", "screen", "~user buttons",
                                            "~panel", "~meters"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(toolkit->lcdGroup.CountWindows(), 0);
    // surfaceManager is a local that ends with this test, so the toolkit's own manager is made
    // current again.
    SetCurrentHMIManager(&toolkit->manager);
}

TEST_F(TaskTest, LaterScreenRequestsWaitForTheNextTickAndTheLatestWins)
{
    toolkit->task.Init();
    auto first = LCDLayout('a', 700);
    auto second = LCDLayout('b', 700);
    auto third = LCDLayout('c', 700);
    toolkit->lcdGroup.RequestScreen(first.get());
    // The first request is applied at once, with no tick.
    EXPECT_EQ(Stack(), "a");

    toolkit->lcdGroup.RequestScreen(second.get());
    toolkit->lcdGroup.RequestScreen(third.get());
    // Requests made while a screen is showing wait. Only the last one, c, is applied at the next
    // tick, and further ticks leave it showing.
    EXPECT_EQ(Stack(), "a");
    Ticks(1);
    EXPECT_EQ(Stack(), "c");
    Ticks(3);
    EXPECT_EQ(Stack(), "c");
}

TEST_F(TaskTest, RequestingTheCurrentScreenClosesLayers600To699Only)
{
    toolkit->task.Init();
    auto screen = LCDLayout('s', 700);
    auto popup = LCDLayout('p', 650);
    auto message = LCDLayout('m', 400);
    toolkit->lcdGroup.RequestScreen(screen.get());
    OpenWindowFromStream(popup.get());
    OpenWindowFromStream(message.get());
    EXPECT_EQ(Stack(), "mps");

    // Requesting the screen that is already showing closes only layers 600 to 699. Here that is p
    // at 650; m at 400 and the screen itself stay.
    toolkit->lcdGroup.RequestScreen(screen.get());
    Ticks(1);

    EXPECT_EQ(Stack(), "ms");
}

TEST_F(TaskTest, LCDScreenChangeClosesLayers300To999AndKeepsTheBackground)
{
    toolkit->task.Init();
    auto background = LCDLayout('g', 1000);
    auto screen = LCDLayout('s', 700);
    auto low = LCDLayout('l', 300);
    auto high = LCDLayout('h', 999);
    auto kept = LCDLayout('k', 299);
    auto next = LCDLayout('n', 700);
    OpenWindowFromStream(background.get());
    toolkit->lcdGroup.RequestScreen(screen.get());
    OpenWindowFromStream(low.get());
    OpenWindowFromStream(high.get());
    OpenWindowFromStream(kept.get());
    EXPECT_EQ(Stack(), "klshg");

    // Traced by layer: k at 299 stays, l at 300 closes, s at 700 is replaced by n, h at 999
    // closes, and g at 1000 stays.
    EXPECT_TRUE(ChangeScreen(&toolkit->lcdGroup, next.get()));

    EXPECT_EQ(Stack(), "kng");
    EXPECT_EQ(toolkit->lcdGroup.GetCurrentScreen(), next.get());
}

TEST_F(TaskTest, TheTickRedrawsOneWindowThenTicksThePeriodicals)
{
    toolkit->task.Init();
    int masks = 0;
    toolkit->lcdGroup.SetMasksUpdatedHook([&](CLCDWindowGroup&) { ++masks; });
    auto back = LCDLayout('b', 700);
    auto front = LCDLayout('f', 600);
    OpenWindowFromStream(back.get());
    OpenWindowFromStream(front.get());
    // Each open reports updated masks once, so two opens give two calls.
    EXPECT_EQ(masks, 2);
    EXPECT_EQ(toolkit->lcdGroup.GetRedrawPosition(), toolkit->lcdGroup.GetBack());
    const std::int32_t blinkBefore = toolkit->ledBlinker.GetCountdown();

    Ticks(1);

    EXPECT_EQ(toolkit->lcdGroup.GetRedrawPosition(), nullptr);
    // The LED blinker's countdown drops by one per tick.
    EXPECT_EQ(toolkit->ledBlinker.GetCountdown(), blinkBefore - 1);
    // The back window was the last to draw: the soft keys were rebuilt by
    // the periodical part of the same tick.
    EXPECT_FALSE(toolkit->lcdFKeyManager.IsRebuildPending());
    EXPECT_EQ(toolkit->lcdFKeyManager.GetRebuildCount(), 1);
    Ticks(1);
    // A second tick with no rebuild pending leaves the rebuild count at 1.
    EXPECT_EQ(toolkit->lcdFKeyManager.GetRebuildCount(), 1);
    // The LCD window paints its background colour where it was dirty.
    CHMIWindow* w = toolkit->lcdGroup.GetFront();
    EXPECT_EQ(w->GetBackColor(), 67);
}

TEST_F(TaskTest, ZiraNotificationsReachListenersWithPanes)
{
    CHMIOffScreen8 port(8, 8);
    CHMILayoutBuilder b;
    b.Add<test::CRecPane>('z').End();
    CHMILayout layout(b.Take());
    std::unique_ptr<CHMIPane> pane(BuildStream(&layout));
    pane->SetGraphPort(&port);
    CUIZIRAStatusListener withPane(pane.get());
    CUIZIRAStatusListener withoutPane;
    // Cleared after the pane is built, so only draws caused by the posts are counted.
    Log().clear();

    // Only the listener with a pane draws it. Each of the two posts draws once, and the listener
    // without a pane adds nothing.
    toolkit->task.PostZiraPortChanged(1);
    toolkit->task.PostZiraRefresh();

    EXPECT_EQ(Log(), (std::vector<std::string>{"z draw", "z draw"}));
}

TEST_F(TaskTest, ZiraRefreshFlushesTheNotifierEvenWithoutListeners)
{
    StartPrmNotifiers(&toolkit->service);
    CPrmNotifier* notifier = GetScenePrmNotifier();
    ASSERT_NE(notifier, nullptr);
    notifier->MarkChanged(0x04000007);
    ASSERT_TRUE(notifier->FindAnchor(0x04000007)->IsDirty());

    toolkit->task.PostZiraRefresh();

    EXPECT_FALSE(notifier->FindAnchor(0x04000007)->IsDirty());
    // Undoes StartPrmNotifiers from the start of the test.
    StopPrmNotifiers();
}

TEST_F(TaskTest, CursorsMoveWithTheToolkitsEvaluatorsWhileItLives)
{
    const CHMICrsMoveEvaluator* const expected[] = {&toolkit->evaluatorUp, &toolkit->evaluatorDown,
                                                    &toolkit->evaluatorLeft, &toolkit->evaluatorRight};
    for (int direction = 0; direction < 4; ++direction) {
        SCOPED_TRACE(direction);
        // The toolkit registers one evaluator per direction index, in the order up, down, left,
        // right.
        EXPECT_EQ(GetCrsMoveEvaluator(direction), expected[direction]);
    }
    EXPECT_EQ(GetCrsPlainEvaluator(), &toolkit->evaluator);

    {
        test::CTestGroup group;
        SetCurrentWindowGroup(&group);
        CHMILayoutBuilder b;
        b.Add<test::CTestWindow>('w', std::int16_t{600}, SRect16{0, 0, 64, 32})
            .Children()
            .Add<test::CCrsPane>(std::int16_t{1}, SRect16{0, 0, 4, 4})
            .Add<test::CCrsPane>(std::int16_t{2}, SRect16{10, 12, 14, 16}) // 10 right, 12 down: 58
            .Add<test::CCrsPane>(std::int16_t{3}, SRect16{50, 0, 54, 4})   // 50 right on the row: 50
            .End()
            .End();
        CHMILayout layout(b.Take());
        CHMIWindow* window = OpenWindow(&layout, nullptr);
        ASSERT_NE(window, nullptr);
        CHMICrsGroup& cursors = *window;
        cursors.SetFocus(cursors.FindCursorById(1));
        EXPECT_TRUE(cursors.GetFocused()->Move(CHMICursor::kRight));
        EXPECT_EQ(cursors.GetFocused(), cursors.FindCursorById(3));
        // Cleared before the local group goes out of scope.
        SetCurrentWindowGroup(nullptr);
    }

    toolkit.reset();
    // Destroying the toolkit unregisters both kinds of evaluator.
    EXPECT_EQ(GetCrsMoveEvaluator(CHMICursor::kRight), nullptr);
    EXPECT_EQ(GetCrsPlainEvaluator(), nullptr);
}

struct SMoveCase {
    const char* name;
    const CHMICrsMoveEvaluator* evaluator;
    std::vector<SRect16> candidates;
    int best;
};

TEST(CrsMoveEvaluatorTest, WeightsAndDirectionsPickTheDocumentedCandidate)
{
    const CHMICrsMoveEvalLeft left;
    const CHMICrsMoveEvalRight right;
    const CHMICrsMoveEvalUp up;
    const CHMICrsMoveEvalDown down;
    const CHMICrsMoveEvaluator plain;
    // Distances are taken between centres. For example, the first left candidate has centre (70,
    // 110), so dx = 30 and dy = 10.
    const SRect16 current{90, 90, 110, 110}; // centre (100, 100)
    // Up: the first candidate costs 30 up plus 4 × 40 across = 190, and the second costs 70, so
    // index 1 wins. With equal left costs of 70, the earlier candidate is kept. A candidate
    // reaching past the current right edge is not to the left, so that case gives -1.
    const SMoveCase cases[] = {
        // 30 left and 10 down costs 30 + 40; 60 left on the row costs 60.
        {"left prefers the row", &left, {{60, 100, 80, 120}, {30, 90, 50, 110}}, 1},
        {"overlap past the right edge is not left", &left, {{80, 90, 120, 110}}, -1},
        {"equal distances keep the first", &left, {{60, 80, 80, 100}, {60, 100, 80, 120}}, 0},
        {"right", &right, {{60, 90, 80, 110}, {130, 95, 150, 115}}, 1},
        {"up weighs the column", &up, {{130, 60, 150, 80}, {90, 20, 110, 40}}, 1},
        {"down", &down, {{90, 130, 110, 150}, {90, 20, 110, 40}}, 0},
        {"plain takes any", &plain, {{0, 0, 10, 10}, {120, 95, 140, 115}}, 1},
    };
    for (const SMoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.evaluator->FindBest(current, c.candidates.data(), static_cast<int>(c.candidates.size())), c.best);
    }
    // 30 across plus 4 × 10 down gives 70.
    EXPECT_EQ(left.Distance({60, 100, 80, 120}, current), 70);
    EXPECT_EQ(left.VerticalWeight(), 4);
    EXPECT_EQ(up.HorizontalWeight(), 4);
    // Compare returns the first argument minus the second.
    EXPECT_EQ(CHMICrsMoveEvaluator::Compare(60, 70), -10);
}

TEST(CrsMemoryTest, ResetMarksTheMemoryEmpty)
{
    SHMICrsMemory memory{12, {1, 2, 3, 4}};
    ResetCursorMemory(memory);
    // An index of -1 marks the memory as empty; the other fields are not checked.
    EXPECT_EQ(memory.index, -1);
}

} // namespace

namespace {

TEST(NameEditHistoryTest, EntriesStartEmpty)
{
    CUINameEditHistory history(16, 4);
    // Each entry holds 16 characters plus a terminator, so 17.
    EXPECT_EQ(history.GetEntrySize(), 17);
    EXPECT_EQ(history.GetCount(), 4);
    // The buffer holds one entry more than the count: 5 × 17.
    EXPECT_EQ(history.GetBufferSize(), 5u * 17u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(history.GetEntry(i)[0], '\0');
    }
    // Index 4 (the extra slot) is still readable and starts empty. Index 5 gives null.
    EXPECT_EQ(history.GetEntry(4)[0], '\0');
    EXPECT_EQ(history.GetEntry(5), nullptr);
}

TEST_F(TaskTest, ControlsFindTheDefaultLockAndStepper)
{
    EXPECT_EQ(GetDefaultCtrlLock(), &toolkit->defaultLock);
    EXPECT_EQ(GetDefaultValueStepper(), &toolkit->defaultStepper);
    // The default lock reports nothing locked, and the default stepper maps an index to the same
    // value.
    EXPECT_FALSE(toolkit->defaultLock.CheckAndReport());
    EXPECT_EQ(toolkit->defaultStepper.IndexToValue(7), 7);
    toolkit.reset();
    // Destroying the toolkit clears every global it registered.
    EXPECT_EQ(GetDefaultCtrlLock(), nullptr);
    EXPECT_EQ(GetHMITask(), nullptr);
    EXPECT_EQ(GetCurrentHMIManager(), nullptr);
    EXPECT_EQ(CHMIPeriodicalService::GetCurrent(), nullptr);
}

} // namespace
