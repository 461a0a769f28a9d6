// KP-9 COPY opened as a person opens it: the KP-9 MANAGER's key and F3,
// online with three units on port A. Marks by ENTER and by clicks, MARK ALL
// and CLEAR MARKS, the sections, PASTE with its question, the copy's
// progress, its end and a popup closed while the copy runs.

#include "console/screens/kp9/ZKT09Copy.h"

#include "console/kp9/CZKT09CopyManager.h"
#include "console/kp9/ZKT09BulkRouting.h"
#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CHMITask.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace test;

constexpr int kPort = 0;
constexpr int kSource = 2;
constexpr int kImage = CZKT09LinkSends::kBulkImage;
constexpr prm::Address kLevel2 = 0x0800000E | 2 << 13;

class ZKT09CopyTest : public ZKT09ScreenFixture {
protected:
    // The popups' soft keys are collected a tick after the keys of the window below.
    ZKT09CopyTest() : ZKT09ScreenFixture(5) { ZKT09CopySections() = 15; }

    // The MANAGER of port A on the source unit, then F3.
    void OpenCopy(std::initializer_list<int> units = {kSource, 4, 6})
    {
        GoOnline();
        Report(kPort, units);
        ASSERT_TRUE(Server().SetPortAndUnit(kPort, kSource));
        Ticks(3);
        Press(kHostZiraA);
        ASSERT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
        Press(HostF(2));
    }
    [[nodiscard]] CLCDWinPopupSelZKT09* Copy()
    {
        auto* window = Window<CLCDWinPopupSelZKT09>();
        return window != nullptr && std::string(window->GetTitle()) == "KP-9 COPY" ? window : nullptr;
    }
    [[nodiscard]] CLCDCrsZKT09MarkList* List() { return kp9_copy::FindMarkList(Copy()); }
    void SelectRow(int row)
    {
        ASSERT_NE(List(), nullptr);
        (void)List()->GetScrollList().Select(row);
        Ticks(3);
    }
    // A click in a row, x pixels into the row.
    void ClickRow(int row, int x)
    {
        const SPoint16 at = List()->GetAbsOrigin();
        const int y = at.y + (row - List()->GetScrollList().GetFirst()) * kp9_copy::kRowHeight + 8;
        EmuLcdMouseDown(at.x + x, y);
        EmuLcdMouseUp(at.x + x, y);
        Ticks(5);
    }
    [[nodiscard]] std::vector<int> MarkedUnits()
    {
        std::vector<int> units;
        for (int unit = 0; unit < 128; ++unit) {
            if (List()->IsMarked(unit)) units.push_back(unit);
        }
        return units;
    }
    [[nodiscard]] CHMIFKeyCmdr* Key(int position)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        return keys != nullptr ? keys->GetBuffer(0).At(position) : nullptr;
    }
    // PASTE and the question's PASTE.
    void Paste()
    {
        Press(HostF(4));
        ASSERT_NE(Message(), nullptr);
        EXPECT_EQ(Message()->GetText1(), "Are you sure you want to paste KP-9 settings?");
        EXPECT_EQ(Message()->GetButtonLabel(), "PASTE");
        sends.Clear();
        Press(kHostF8);
    }
    [[nodiscard]] std::vector<SZKT09Recorder::SRequest> Images() const
    {
        std::vector<SZKT09Recorder::SRequest> images;
        for (const auto& bulk : sends.bulks) {
            if (bulk.kind == kImage) images.push_back(bulk);
        }
        return images;
    }
    static SZKT09Recorder::SRequest ImageTo(int unit) { return {kPort, unit, kImage, 0}; }
    void Acknowledge(int unit)
    {
        ApplyZKT09BulkReply(kPort, unit, kImage, 0, 1);
        Ticks(5);
    }
    [[nodiscard]] CZKT09CopyManager& Copies() { return GetZKT09Model()->Copies(); }
    [[nodiscard]] std::string ProgressText()
    {
        auto* progress = Window<CLCDProgressWindow>();
        const auto panes = progress != nullptr ? PanesOf<CHMIPaneMessage>(progress) : std::vector<CHMIPaneMessage*>{};
        return panes.empty() || panes.front()->GetText() == nullptr ? "" : panes.front()->GetText();
    }
};

TEST_F(ZKT09CopyTest, TheManagersCopyKeyOpensTheListOfThePortOnTheSourceRow)
{
    OpenCopy();
    ASSERT_NE(Copy(), nullptr);
    EXPECT_EQ(Front(), Copy());
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetPort(), kPort);
    EXPECT_EQ(List()->GetScrollList().GetCount(), 3);
    EXPECT_EQ(List()->GetScrollList().GetVisibleRows(), 10);
    EXPECT_EQ(List()->SelectedUnit(), kSource);
    EXPECT_TRUE(MarkedUnits().empty());
    const std::vector<std::pair<int, std::string>> labels{
        {0, "MARK\rALL"}, {1, "CLEAR\rMARKS"}, {4, "PASTE"}, {7, "CLOSE"}};
    for (const auto& [position, label] : labels) {
        ASSERT_NE(Key(position), nullptr) << position;
        EXPECT_EQ(Key(position)->GetLabel(), label);
    }
    EXPECT_EQ(PanesOf<CLCDPaneSelZKT09NumberNameC>(Copy()).size(), 1u);
}

TEST_F(ZKT09CopyTest, MarksByEnterClicksMarkAllAndClearMarks)
{
    OpenCopy();
    ASSERT_NE(List(), nullptr);
    EXPECT_FALSE(Key(1)->IsAvailable());

    struct SStep {
        const char* what;
        std::function<void()> act;
        std::vector<int> marked;
    };
    const std::vector<SStep> steps{
        {"ENTER on row 1", [this] { SelectRow(1); Press(kHostEnter); }, {4}},
        {"ENTER again", [this] { Press(kHostEnter); }, {}},
        {"click in the mark column of row 2", [this] { ClickRow(2, 20); }, {6}},
        {"click on the name of row 0", [this] { ClickRow(0, 120); }, {6}},
        {"click at x 42 of row 0", [this] { ClickRow(0, 42); }, {kSource, 6}},
        {"click at x 43 of row 0", [this] { ClickRow(0, 43); }, {kSource, 6}},
        {"CLEAR MARKS", [this] { Press(HostF(1)); }, {}},
        {"MARK ALL", [this] { Press(HostF(0)); }, {kSource, 4, 6}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(MarkedUnits(), step.marked);
        EXPECT_EQ(Key(1)->IsAvailable(), !step.marked.empty());
    }
    // The click on the name selected row 0 without marking it.
    EXPECT_EQ(List()->GetScrollList().GetSelected(), 0);
}

TEST_F(ZKT09CopyTest, WithoutMarksPasteCopiesToTheSelectedRowsUnitOnly)
{
    OpenCopy();
    SelectRow(2);
    Paste();
    EXPECT_EQ(Images(), (std::vector<SZKT09Recorder::SRequest>{ImageTo(6)}));
    ASSERT_TRUE(Copies().IsRunning());
    EXPECT_EQ(Copies().GetCommand()->GetCount(), -1);
    Acknowledge(6);
    EXPECT_FALSE(Copies().IsRunning());
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetTitleText(), "KP-9 COPY");
    EXPECT_EQ(Message()->GetText1(), "Completed.");
    EXPECT_EQ(Message()->GetButtonLabel(), "CLOSE");
}

TEST_F(ZKT09CopyTest, TheSourceMarkedAloneSendsNothingAndCompletes)
{
    OpenCopy();
    SelectRow(0);
    Press(kHostEnter);
    ASSERT_EQ(MarkedUnits(), (std::vector<int>{kSource}));
    Paste();
    EXPECT_TRUE(Images().empty());
    EXPECT_FALSE(Copies().IsRunning());
    EXPECT_TRUE(MarkedUnits().empty());
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Completed.");
    EXPECT_EQ(Message()->GetTitleText(), "KP-9 COPY");
}

// Two marked units (the source among the marks is skipped): each gets its
// own image with the chosen sections, one after the other's acknowledgement.
TEST_F(ZKT09CopyTest, TwoMarkedUnitsGetTheirOwnImagesInTurn)
{
    OpenCopy();
    PutUnit(On(kLevel2, kPort, kSource), -300);
    PutUnit(On(kLevel2, kPort, 4), -100);
    PutUnit(On(kLevel2, kPort, 6), -100);
    Press(HostF(0));  // MARK ALL
    ZKT09CopySections() = 1 << kp9_copy::kBitLevPan;
    Paste();
    ASSERT_TRUE(Copies().IsRunning());
    EXPECT_EQ(Copies().GetCommand()->GetCount(), 2);
    EXPECT_EQ(ProgressText(), "Sending the current data...");
    EXPECT_EQ(Images(), (std::vector<SZKT09Recorder::SRequest>{ImageTo(4)}));
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kLevel2, kPort, 4)), -300);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kLevel2, kPort, 6)), -100);
    Acknowledge(4);
    EXPECT_EQ(Images(), (std::vector<SZKT09Recorder::SRequest>{ImageTo(4), ImageTo(6)}));
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kLevel2, kPort, 6)), -300);
    EXPECT_EQ(MarkedUnits().size(), 3u);
    Acknowledge(6);
    EXPECT_FALSE(Copies().IsRunning());
    EXPECT_TRUE(MarkedUnits().empty());
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Completed.");
    EXPECT_EQ(Window<CLCDProgressWindow>(), nullptr);
}

// The popup goes while the copy waits: the progress window it opened goes
// with it and ends the copy, so the later acknowledgements touch neither
// the destroyed list nor a copy (the address sanitiser watches the build).
TEST_F(ZKT09CopyTest, APopupClosedMidTransferEndsTheCopyBeforeALaterAcknowledgement)
{
    OpenCopy();
    Press(HostF(0));
    Paste();
    ASSERT_TRUE(Copies().IsRunning());
    CHMIWindow* copy = Copy();
    ASSERT_NE(copy, nullptr);
    (void)copy->RequestClose();
    Ticks(5);
    ASSERT_EQ(Copy(), nullptr);
    EXPECT_EQ(Window<CLCDProgressWindow>(), nullptr);
    EXPECT_FALSE(Copies().IsRunning());
    Acknowledge(4);
    Acknowledge(6);
    EXPECT_FALSE(Copies().IsRunning());
    EXPECT_EQ(Images(), (std::vector<SZKT09Recorder::SRequest>{ImageTo(4)}));
    EXPECT_EQ(Window<CLCDWindowPopupMsg>(), nullptr);
}

// However the progress window goes while the copy waits at the first unit,
// the copy ends there: both destinations are told once that the transfer
// ended, the acknowledgement sends nothing more, the marks stay for another
// try and a new PASTE copies again.
TEST_F(ZKT09CopyTest, AProgressWindowThatGoesMidTransferEndsTheCopy)
{
    struct SWay {
        const char* what;
        std::function<void(CHMIWindow&)> close;
    };
    const std::vector<SWay> ways{
        {"it closes", [](CHMIWindow& window) { (void)window.RequestClose(); }},
        {"the stack closes its layer",
         [](CHMIWindow& window) { (void)window.GetGroup()->CloseLayerRange(CLCDProgressWindow::kLayer, -1); }},
        {"it is destroyed", [](CHMIWindow& window) { std::unique_ptr<CHMIWindow> destroyed(&window); }},
    };
    OpenCopy();
    for (const SWay& way : ways) {
        SCOPED_TRACE(way.what);
        Press(HostF(0));  // MARK ALL
        Paste();
        ASSERT_TRUE(Copies().IsRunning());
        ASSERT_EQ(Images(), (std::vector<SZKT09Recorder::SRequest>{ImageTo(4)}));
        auto* progress = Window<CLCDProgressWindow>();
        ASSERT_NE(progress, nullptr);
        way.close(*progress);
        Ticks(5);
        EXPECT_EQ(Window<CLCDProgressWindow>(), nullptr);
        EXPECT_FALSE(Copies().IsRunning());
        EXPECT_EQ(Copies().GetMap(), nullptr);
        EXPECT_EQ(Copies().GetCurrentUnit(), -1);
        EXPECT_EQ(sends.transferEnds, (std::vector<std::pair<int, int>>{{kPort, 4}, {kPort, 6}}));
        Acknowledge(4);
        EXPECT_EQ(Images(), (std::vector<SZKT09Recorder::SRequest>{ImageTo(4)}));
        EXPECT_EQ(sends.transferEnds.size(), 2u);
        EXPECT_EQ(MarkedUnits(), (std::vector<int>{kSource, 4, 6}));
        EXPECT_EQ(Front(), Copy());

        Paste();
        Acknowledge(4);
        Acknowledge(6);
        EXPECT_EQ(Images(), (std::vector<SZKT09Recorder::SRequest>{ImageTo(4), ImageTo(6)}));
        ASSERT_NE(Message(), nullptr);
        EXPECT_EQ(Message()->GetText1(), "Completed.");
        EXPECT_TRUE(MarkedUnits().empty());
        (void)Message()->RequestClose();
        Ticks(5);
    }
}

// A copy that fails ends with its error shown over the COPY popup, although
// the progress window it ends goes: a unit that never answers (after its
// resend), and a change of the ZIRA connection.
TEST_F(ZKT09CopyTest, AFailedCopyLeavesItsErrorShown)
{
    struct SFailure {
        const char* text;
        std::function<void()> cause;
        std::size_t images;
    };
    const std::vector<SFailure> failures{
        {"Some units were not copied correctly.", [this] { Ticks(2100); }, 2},
        {"ZIRA connection was broken.", [] { GetHMITask()->PostZiraRefresh(); }, 1},
    };
    OpenCopy();
    SelectRow(1);
    for (const SFailure& failure : failures) {
        SCOPED_TRACE(failure.text);
        Paste();
        ASSERT_TRUE(Copies().IsRunning());
        failure.cause();
        Ticks(5);
        EXPECT_FALSE(Copies().IsRunning());
        EXPECT_EQ(Images(), std::vector<SZKT09Recorder::SRequest>(failure.images, ImageTo(4)));
        EXPECT_EQ(Window<CLCDProgressWindow>(), nullptr);
        ASSERT_NE(Message(), nullptr);
        EXPECT_EQ(Message()->GetTitleText(), "KP-9 COPY");
        EXPECT_EQ(Message()->GetButtonLabel(), "CLOSE");
        EXPECT_EQ(Message()->GetText1(), failure.text);
        EXPECT_EQ(Message()->GetOpener(), Copy());
        (void)Message()->RequestClose();
        Ticks(5);
    }
}

// The question closes when a unit it was asked for loses its mark.
TEST_F(ZKT09CopyTest, TheQuestionClosesWhenAMarkItWasAskedForGoes)
{
    OpenCopy();
    SelectRow(1);
    Press(kHostEnter);
    Press(HostF(4));
    ASSERT_NE(Message(), nullptr);
    List()->Mark(6);
    Ticks(5);
    EXPECT_NE(Message(), nullptr);
    List()->Unmark(4);
    Ticks(5);
    EXPECT_EQ(Message(), nullptr);
}

} // namespace
