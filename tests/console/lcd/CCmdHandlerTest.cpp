/*
 * Tests command handlers and the progress windows that show them. A command made with New runs,
 * finishes and deletes itself inside Start, or finishes with the cancel result if cancelled first.
 * A progress window binds a CHMIPaneCmdInfo to its command in both directions, feeds a
 * CLCDProgressBar from the command's count and position, and closes when the command ends. A close
 * listener is attached to one window at a time and is told once, after it has been detached. Ticks
 * runs the screen so requested closes take effect.
 */
#include "console/lcd/CCmdHandler.h"

#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct SCommandLog {
    int executed = 0;
    std::vector<std::int32_t> finished;
    int deleted = 0;
};

// Returns a fixed result from Execute and records Execute, Finish and its own destruction in a log
// that outlives it.
class CLoggedCommand : public CCmdHandler {
public:
    explicit CLoggedCommand(SCommandLog& log, std::int32_t result = 0) : m_log(log), m_result(result) {}
    ~CLoggedCommand() override { ++m_log.deleted; }
    std::int32_t Execute(std::intptr_t /*argument*/) override
    {
        ++m_log.executed;
        return m_result;
    }
    void Finish(std::int32_t result) override
    {
        m_log.finished.push_back(result);
        // Recording happens before the base Finish. The tests show deletion follows that call, so
        // nothing may touch the object after it.
        CCmdHandler::Finish(result);
    }

private:
    SCommandLog& m_log;
    std::int32_t m_result;
};

// Counts the closes it hears and what the window still showed then.
class CCloseLog : public CLCDProgressCloseListener {
public:
    void OnProgressWindowClosed(CLCDProgressWindow& window) override
    {
        // Captures the window's state at the moment of the callback.
        ++told;
        hadCommand = window.GetCommand() != nullptr;
        stillListening = GetListenedWindow() != nullptr;
    }
    int told = 0;
    bool hadCommand = false;
    bool stillListening = false;
};

class CmdHandlerTest : public test::CLCDTest {
protected:
    CmdHandlerTest()
    {
        CHMILayoutBuilder b;
        // A 300 by 200 popup titled OWNER with no draw script; the close-ways test opens its
        // progress windows from it.
        b.Add<CLCDWindowPopup>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{300}, std::int16_t{200}, "OWNER",
                               static_cast<const SHMIDrawScript*>(nullptr));
        b.End();
        b.BuildInto(owner);
    }

    CCmdProgressLayouts layouts{objects};
    SCommandLog log;
    // A plain popup that opens progress windows.
    CHMILayout owner;
};

TEST_F(CmdHandlerTest, StartRunsTheWorkFinishesAndDeletesBeforeItReturns)
{
    auto* command = CCmdHandler::New<CLoggedCommand>(log, 7);
    // Executes, finishes with 7 and deletes before returning, so the pointer must not be used
    // afterwards.
    command->Start(0);
    EXPECT_EQ(log.executed, 1);
    EXPECT_EQ(log.finished, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(log.deleted, 1);
}

TEST_F(CmdHandlerTest, CancelBeforeTheStartFinishesWithTwo)
{
    auto* command = CCmdHandler::New<CLoggedCommand>(log);
    // Cancelling before Start never executes the command but still finishes and deletes it.
    command->Cancel();
    EXPECT_EQ(log.executed, 0);
    EXPECT_EQ(log.finished, (std::vector<std::int32_t>{CCmdHandler::kResultCancelled}));
    EXPECT_EQ(log.deleted, 1);
}

TEST_F(CmdHandlerTest, ProgressWindowShowsTheCommandAndClosesWithIt)
{
    auto* command = CCmdHandler::New<CLoggedCommand>(log);
    // Taking a baseline keeps the count check valid whatever panes are already open.
    const int before = CHMIPaneCmdInfo::GetOpenCount();
    CHMIWindow* window = OpenCmdProgressWindowTitled("LOAD", command, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CHMIPaneCmdInfo::GetOpenCount(), before + 1);
    EXPECT_EQ(window->GetLayer(), CLCDProgressWindow::kLayer);
    EXPECT_STREQ(window->GetTitle(), "LOAD");
    auto* pane = dynamic_cast<CHMIPaneCmdInfo*>(window->FindDescendantById(CHMIPaneCmdInfo::kId));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetCommand(), command);
    EXPECT_EQ(command->GetProgressPane(), pane);
    auto* bar = dynamic_cast<CLCDProgressBar*>(window->FindDescendantById(CHMIProgressBar::kId));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetFillWidth(), 300);
    // A negative total before any count is set marks an unknown length, which the bar draws as
    // stripes.
    EXPECT_LT(bar->GetTotal(), 0);
    // A screen change is refused while it is open.
    EXPECT_TRUE(window->BlocksScreenChange());

    command->SetCount(4);
    command->SetPosition(1);
    // The count and position reach the bar only on UpdateProgress.
    command->UpdateProgress();
    EXPECT_EQ(bar->GetPosition(), 1);
    EXPECT_EQ(bar->GetTotal(), 4);
    command->Start(0);
    // The window's close takes effect over the following ticks. By then the command is deleted and
    // the pane count is back to the baseline.
    Ticks(3);
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(CHMIPaneCmdInfo::GetOpenCount(), before);
}

TEST_F(CmdHandlerTest, PaneAndCommandDetachWhicheverGoesFirst)
{
    auto* command = CCmdHandler::New<CLoggedCommand>(log);
    CHMIWindow* window = OpenCmdProgressWindowDefault(command, nullptr);
    ASSERT_NE(window, nullptr);
    (void)window->RequestClose();
    // The window goes first, so the pane detaches from the command. The command stays alive until
    // Detach deletes it.
    Ticks(3);
    EXPECT_EQ(command->GetProgressPane(), nullptr);
    command->Detach();
    EXPECT_EQ(log.deleted, 1);
}

// Every way a progress window goes tells its close listener once, after the
// listener has left it and while its panes still exist.
TEST_F(CmdHandlerTest, AProgressWindowTellsItsCloseOnceWhicheverWayItGoes)
{
    struct SWay {
        const char* what;
        bool withCommand;
        std::function<void(CLCDProgressWindow&, CCmdHandler*)> close;
    };
    // Five ways to close: the command ending, the CANCEL key, the opener closing, the stack
    // closing the layer, and deleting the window outright. Only the CANCEL way has no command, so
    // that window closes itself.
    const std::vector<SWay> ways{
        {"its command ends", true, [](CLCDProgressWindow&, CCmdHandler* command) { command->Start(0); }},
        {"its CANCEL key", false,
         [this](CLCDProgressWindow&, CCmdHandler*) {
             FKeys().Rebuild();
             ASSERT_EQ(KeyLabel(6), "CANCEL");
             EXPECT_TRUE(FKeys().PressKey(6));
         }},
        {"the window that opened it closes", true,
         [](CLCDProgressWindow& window, CCmdHandler*) { (void)window.GetOpener()->RequestClose(); }},
        {"the stack closes its layer", true,
         [this](CLCDProgressWindow&, CCmdHandler*) {
             EXPECT_EQ(Group().CloseLayerRange(CLCDProgressWindow::kLayer, -1), 1);
         }},
        {"it is destroyed", true,
         [](CLCDProgressWindow& window, CCmdHandler*) { std::unique_ptr<CHMIWindow> destroyed(&window); }},
    };
    for (const SWay& way : ways) {
        SCOPED_TRACE(way.what);
        CHMIWindow* opener = OpenWindow(&owner, nullptr);
        ASSERT_NE(opener, nullptr);
        // A null command lets the CANCEL press close the window directly instead of cancelling a
        // command.
        auto* command = way.withCommand ? CCmdHandler::New<CLoggedCommand>(log) : nullptr;
        auto* window =
            dynamic_cast<CLCDProgressWindow*>(OpenCmdProgressWindowCancelable("SAVE", command, opener));
        ASSERT_NE(window, nullptr);
        CCloseLog listener;
        window->AddCloseListener(listener);
        EXPECT_EQ(listener.GetListenedWindow(), window);
        const int deletedBefore = log.deleted;
        way.close(*window, command);
        Ticks(3);
        EXPECT_EQ(listener.told, 1);
        EXPECT_FALSE(listener.stillListening);
        EXPECT_EQ(listener.hadCommand, way.withCommand);
        EXPECT_EQ(listener.GetListenedWindow(), nullptr);
        EXPECT_EQ(Group().CountLayerRange(CLCDProgressWindow::kLayer, -1), 0);
        (void)Group().CloseLayerRange(-1, -1);
        // Cleanup closes every remaining window, opener included. If the window went without
        // deleting its command, the test still owns the command and deletes it with Detach.
        if (command != nullptr && log.deleted == deletedBefore) {
            // A command whose window went without it is still the caller's.
            EXPECT_EQ(command->GetProgressPane(), nullptr);
            command->Detach();
        }
        // The cleanup close does not tell the listener a second time.
        EXPECT_EQ(listener.told, 1);
    }
}

// A listener that goes first is never told, and one that moves on hears
// only the window it listens to last.
TEST_F(CmdHandlerTest, AListenerThatGoesOrMovesOnIsNotToldByTheWindowItLeft)
{
    auto* first = dynamic_cast<CLCDProgressWindow*>(OpenCmdProgressWindowDefault(nullptr, nullptr));
    auto* second = dynamic_cast<CLCDProgressWindow*>(OpenCmdProgressWindowDefault(nullptr, nullptr));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto gone = std::make_unique<CCloseLog>();
    first->AddCloseListener(*gone);
    CCloseLog moved;
    first->AddCloseListener(moved);
    // Attaching to the second window takes the listener off the first.
    second->AddCloseListener(moved);
    // Destroyed before the close, so the first window must not call it.
    gone.reset();
    (void)first->RequestClose();
    Ticks(3);
    // The first window's close tells no one.
    EXPECT_EQ(moved.told, 0);
    EXPECT_EQ(moved.GetListenedWindow(), second);
    (void)second->RequestClose();
    Ticks(3);
    EXPECT_EQ(moved.told, 1);
    // Leaving when listening to nothing changes nothing.
    moved.StopListening();
    EXPECT_EQ(moved.GetListenedWindow(), nullptr);
}

TEST_F(CmdHandlerTest, BarFillIsScaledIntoSixteenBits)
{
    // The expected length is position * 300 / total, with a zero total giving 0 and the result
    // capped at 300. For example, 100000 of 200000 gives 150 even though both exceed 16 bits, 25
    // of 40 gives 187 from 187.5, and 50 of 40 is capped at 300.
    const struct {
        std::int32_t position;
        std::int32_t total;
        int length;
    } cases[] = {{100000, 200000, 150}, {25, 40, 187}, {5, 0, 0}, {50, 40, 300}, {0, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(CHMIProgressBar::FillLength(c.position, c.total, 300), c.length);
    }
}

TEST_F(CmdHandlerTest, ProgressWindowKeepsPanelKeysAndLetsOthersPass)
{
    auto* command = CCmdHandler::New<CLoggedCommand>(log);
    CHMIWindow* window = OpenCmdProgressWindowCancelable("SAVE", command, nullptr);
    ASSERT_NE(window, nullptr);
    // Each key code is paired with whether the window keeps it; those marked false pass on to the
    // windows behind it.
    const struct {
        std::int32_t key;
        bool consumed;
    } cases[] = {{256, true}, {390, true}, {512 + 3, true}, {1792 + 2, true}, {1666, true},
                 {1667, true}, {1664, false}, {1920, false}, {640, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(window->OnKeyDown(c.key), c.consumed);
    }
    // CANCEL on a command that is not running finishes it with 2.
    FKeys().Rebuild();
    EXPECT_EQ(FKeys().GetBuffer(0).At(6)->GetLabel(), "CANCEL");
    // Function key 6 carries the CANCEL label.
    EXPECT_TRUE(FKeys().PressKey(6));
    EXPECT_EQ(log.finished, (std::vector<std::int32_t>{CCmdHandler::kResultCancelled}));
    Ticks(3);
    // Without a command the window itself closes.
    window = OpenCmdProgressWindowCancelable(nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Returns 1, and the window closes itself over the ticks, so no front window remains.
    EXPECT_EQ(CancelCmdProgressWindow(window), 1);
    Ticks(3);
    EXPECT_EQ(Group().GetFront(), nullptr);
}

TEST_F(CmdHandlerTest, BarDrawsStripesForUnknownLengthAndItsFillOtherwise)
{
    CHMIWindow* window = OpenCmdProgressWindowDefault(nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Ticks(3);
    auto* bar = dynamic_cast<CLCDProgressBar*>(window->FindDescendantById(CHMIProgressBar::kId));
    ASSERT_NE(bar, nullptr);
    const SRect16 r = bar->GetAbsRect();
    // The frame colour sits at the bar's top-left corner.
    EXPECT_TRUE(PixelIs(r.left, r.top, CLCDProgressBar::kFrameColor));
    int stripes = 0;
    // Counts stripe pixels along one row inside the frame.
    for (int x = r.left + 1; x < r.right - 1; ++x) {
        stripes += PixelIs(x, r.top + 5, CLCDProgressBar::kStripePen) ? 1 : 0;
    }
    EXPECT_GT(stripes, 0);
    const int before = bar->GetPhase();
    // The phase advances while the length is unknown, which moves the stripes.
    Ticks(10);
    EXPECT_GT(bar->GetPhase(), before);
    // Setting a known progress switches the bar from stripes to fill.
    bar->SetProgress(100000, 200000);
    // Half the 300 inner pixels in the fill colour, the rest in the frame colour.
    EXPECT_TRUE(PixelIs(r.left + 1, r.top + 5, CLCDProgressBar::kFillColor));
    EXPECT_TRUE(PixelIs(r.left + 150, r.top + 5, CLCDProgressBar::kFillColor));
    EXPECT_TRUE(PixelIs(r.left + 151, r.top + 5, CLCDProgressBar::kFrameColor));
}

TEST_F(CmdHandlerTest, StripeRowsRotateTheHalfByte)
{
    const auto& bytes = LCDProgressStripeImage().bytes;
    ASSERT_EQ(bytes.size(), 4u + 32u * 2u);
    // Four leading bytes, then 32 rows of two bytes each, read little-endian.
    auto row = [&](int r) { return bytes[4 + 2 * r] | bytes[5 + 2 * r] << 8; };
    // The expected rows show each row as the row before it turned one bit left across 16 bits. Row
    // 8 is therefore row 0 with its halves swapped, and row 16 repeats row 0.
    EXPECT_EQ(row(0), 0x00FF);
    EXPECT_EQ(row(1), 0x01FE);
    EXPECT_EQ(row(8), 0xFF00);
    EXPECT_EQ(row(9), 0xFE01);
    EXPECT_EQ(row(16), 0x00FF);
}

} // namespace
