// KP-9 MEMORY opened as a person opens it: the KP-9 MANAGER's key, the
// cursor on the MEMORY column and ENTER, online. Its names fetched one at a
// time, its recall, store, clear and rename on one unit or on all, memory
// safe, the shared list position and the tab used last.

#include "console/screens/kp9/ZKT09Memory.h"

#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CLCDColors.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/scene/SceneScreens.h"
#include "platform/WindowSystem.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using namespace test;

// Opens KP-9 MEMORY from the MANAGER's MEMORY column with ENTER while online, then checks the
// names it asks for, the commands it sends and what it draws. Arrive feeds in unit replies.
// Commands picks the unit command writes out of the recorded sends, and the recorded requests and
// names show the name traffic. The list position and current tab are kept outside the window, so
// the constructor resets them; one test shows both carried across tabs and across reopening.
// Memory rows are zero-based, while texts, name requests and name sends count from 1.
constexpr int kKindName = CZKT09LinkSends::kBulkMemoryName;
// The command values that Commands() is expected to report for clear, recall and store.
constexpr int kCommandClear = 1;
constexpr int kCommandRecall = 2;
constexpr int kCommandStore = 3;

class ZKT09MemoryTest : public ZKT09ScreenFixture {
protected:
    // The popups' soft keys are collected a tick after the keys of the window below.
    ZKT09MemoryTest() : ZKT09ScreenFixture(5)
    {
        // Both outlive the window, so each test starts from a default position on the
        // selected-unit tab.
        ZKT09MemoryListPosition() = {};
        CZKT09MemoryScreens::Get()->Tabs().SetCurrent(CZKT09MemoryScreens::kSelectedUnit);
    }

    // The MANAGER of the port, the cursor on MEMORY, ENTER.
    void OpenMemory(int port)
    {
        GoOnline();
        Press(port == 0 ? kHostZiraA : kHostZiraB);
        // Takes the MANAGER's first list pane and walks its cursor to MEMORY from either side
        // before ENTER.
        auto* list = PanesOf<CLCDCrsZKT09List>(Window<CLCDWinPopupZKT09Manager>()).front();
        while (list->GetColumn() < kp9::kColMemory) ASSERT_TRUE(list->SetColumn(list->GetColumn() + 1));
        while (list->GetColumn() > kp9::kColMemory) ASSERT_TRUE(list->SetColumn(list->GetColumn() - 1));
        Press(kHostEnter);
    }
    [[nodiscard]] CLCDWinPopupSelZKT09* Memory()
    {
        auto* window = Window<CLCDWinPopupSelZKT09>();
        // Only the selection popup titled KP-9 MEMORY counts; another popup of that class gives
        // nullptr.
        return window != nullptr && std::string(window->GetTitle()) == "KP-9 MEMORY" ? window : nullptr;
    }
    [[nodiscard]] CLCDCrsZKT09MemoryListBase* List()
    {
        const auto panes = PanesOf<CLCDCrsZKT09MemoryListBase>(Memory());
        return panes.empty() ? nullptr : panes.front();
    }
    void SelectRow(int row)
    {
        ASSERT_NE(List(), nullptr);
        (void)List()->GetScrollList().Select(row);
        Ticks(3);
    }
    void Arrive(int port, int unit, int memory, const char* name)
    {
        // Pads the name to sixteen characters and gives it to the model as the unit's reply, then
        // ticks so that the screen and the next request follow.
        std::string padded(name);
        padded.resize(16, ' ');
        GetZKT09Model()->Memories().OnMemoryNameReceived(port, unit, memory, padded.c_str());
        Ticks(3);
    }
    // The unit commands sent, as (unit, command, value).
    [[nodiscard]] std::vector<std::array<int, 3>> Commands() const
    {
        std::vector<std::array<int, 3>> commands;
        for (const auto& [address, value] : sends.values) {
            // Keeps only addresses whose top five bits match 0x58000000. The unit is bits 20 to 26
            // and the command is the low seven bits, so 0x58300002 reads as unit 3, command 2.
            if ((address & 0xF8000000) != 0x58000000) continue;
            commands.push_back({static_cast<int>((address >> 20) & 0x7F), static_cast<int>(address & 0x7F), value});
        }
        return commands;
    }
    // Pixels of a colour in a row of the memory list, in row coordinates.
    int CountInRow(int row, SRect16 rect, int colour)
    {
        const SPoint16 at = List()->GetAbsOrigin();
        // As in the MANAGER test: row 4 with first row 2 lies two memory row heights below the
        // origin.
        const int top = at.y + (row - List()->GetScrollList().GetFirst()) * kp9::kMemoryRowHeight;
        return CountIn({static_cast<std::int16_t>(at.x + rect.left), static_cast<std::int16_t>(top + rect.top),
                        static_cast<std::int16_t>(at.x + rect.right), static_cast<std::int16_t>(top + rect.bottom)},
                       colour);
    }
};

TEST_F(ZKT09MemoryTest, EnterOnMemoryOpensTheSelectedUnitTabOverTheManager)
{
    Report(0, {3, 7});
    OpenMemory(0);
    CLCDWinPopupSelZKT09* memory = Memory();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(Front(), memory);
    // The screen opens in front on the higher popup layer, with the MANAGER still below it.
    EXPECT_EQ(memory->GetLayer(), CLCDWindowPopupX::kLayer);
    EXPECT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
    ASSERT_NE(dynamic_cast<CLCDCrsZKT09MemoryList*>(List()), nullptr);
    EXPECT_EQ(List()->GetScrollList().GetCount(), kp9::kMemoryCount);
    EXPECT_EQ(List()->GetScrollList().GetVisibleRows(), 10);
    EXPECT_EQ(List()->GetPort(), 0);
    // Ten visible rows, aimed at port 0 and unit 3, the selected unit.
    EXPECT_EQ(List()->GetUnit(), 3);
    // The unit's number and name pane, centred on x 93 of its frame.
    const auto numberName = PanesOf<CLCDPaneSelZKT09NumberNameC>(memory);
    ASSERT_EQ(numberName.size(), 1u);
    // The pane is placed with its centre at x 93, so its left edge is 93 less half its width.
    EXPECT_EQ(numberName.front()->GetRect().left, 93 - CLCDPaneZKT09NumberNameC::kHalfWidth);
    // The first visible row's name is asked for at once.
    ASSERT_FALSE(sends.requests.empty());
    // Request numbers count from 1, so row 0's name is asked for as 1.
    EXPECT_EQ(sends.requests.back(), (SZKT09Recorder::SRequest{0, 3, kKindName, 1}));
    // Offline the column does not open it.
    Press(kHostF1 + 7);
    Press(kHostZiraA);
    SetOnlineStateQuery(+[] { return 0; });
    Press(kHostZiraA);
    Press(kHostEnter);
    EXPECT_EQ(Memory(), nullptr);
}

TEST_F(ZKT09MemoryTest, NamesArriveOneAfterTheOtherAndAMissingOneIsAskedAgain)
{
    Report(0, {3, 7});
    OpenMemory(0);
    ASSERT_NE(List(), nullptr);
    for (int memory = 0; memory < 3; ++memory) {
        sends.Clear();
        // Each arrival asks for the next name only: memory 0 arriving brings a request for 2, and
        // memory 2 one for 4.
        Arrive(0, 3, memory, memory == 1 ? "CHORUS" : "VERSE");
        ASSERT_EQ(sends.requests.size(), 1u) << memory;
        EXPECT_EQ(sends.requests[0], (SZKT09Recorder::SRequest{0, 3, kKindName, memory + 2}));
    }
    // The rows show the names that came, not the one still missing.
    EXPECT_GT(CountInRow(1, {71, 4, 140, 16}, kLCDColorText), 0);
    EXPECT_EQ(CountInRow(3, {71, 4, 140, 16}, kLCDColorText), 0);
    // No answer: the 5 s tick asks for memory 4 again, and only for it.
    sends.Clear();
    // kNameRetryMs / 10 ticks plus five passes the retry time; every request then asks for 4, row
    // 3, the name never answered.
    Ticks(static_cast<int>(kp9::kNameRetryMs / 10) + 5);
    ASSERT_FALSE(sends.requests.empty());
    for (const auto& request : sends.requests) EXPECT_EQ(request, (SZKT09Recorder::SRequest{0, 3, kKindName, 4}));
    // Another unit: the names are gone until they come again.
    sends.Clear();
    // Switching to unit 7 drops the names shown and starts again from 1 for that unit.
    ASSERT_TRUE(Server().SetUnit(7));
    Ticks(3);
    EXPECT_EQ(CountInRow(1, {71, 4, 140, 16}, kLCDColorText), 0);
    ASSERT_FALSE(sends.requests.empty());
    EXPECT_EQ(sends.requests.front(), (SZKT09Recorder::SRequest{0, 7, kKindName, 1}));
}

TEST_F(ZKT09MemoryTest, TheCurrentMemoryRowHasItsOwnPenUnlessSelected)
{
    Report(0, {3});
    // Memory 2 is the unit's current one; its row draws in the current pen until the cursor lands
    // on it.
    PutUnit(On(kp9::kCurrentMemory, 0, 3), 2);
    OpenMemory(0);
    ASSERT_NE(List(), nullptr);
    EXPECT_GT(CountInRow(2, {18, 4, 40, 16}, kLCDColorCurrentText), 0);
    EXPECT_EQ(CountInRow(1, {18, 4, 40, 16}, kLCDColorCurrentText), 0);
    SelectRow(2);
    EXPECT_EQ(CountInRow(2, {18, 4, 40, 16}, kLCDColorCurrentText), 0);
}

TEST_F(ZKT09MemoryTest, RecallAsksThenSendsTheCommandAndClosesTheScreen)
{
    Report(0, {3, 7});
    OpenMemory(0);
    // Row 11 shows as MEMORY 12; the command carries 11, and the screen closes, leaving the
    // MANAGER.
    SelectRow(11);
    Press(HostF(3));
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Recall from MEMORY 12?");
    EXPECT_EQ(Message()->GetButtonLabel(), "RECALL");
    sends.Clear();
    Press(kHostF8);
    EXPECT_EQ(Commands(), (std::vector<std::array<int, 3>>{{3, kCommandRecall, 11}}));
    EXPECT_EQ(Memory(), nullptr);
    EXPECT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
}

TEST_F(ZKT09MemoryTest, AllUnitsRecallsOnEveryListedUnitButTheMonitor)
{
    Report(1, {4, 6, 8});
    // Unit 6 on port B is the monitor.
    PutSys(kp9::kEngMonUnit, 6);
    ASSERT_TRUE(Server().SetPortAndUnit(1, 4));
    OpenMemory(1);
    ASSERT_NE(Memory(), nullptr);
    Press(HostF(1));
    // HostF(1) switches to the all-units tab, whose list names no unit (-1).
    ASSERT_NE(dynamic_cast<CLCDCrsZKT09MemoryListAll*>(List()), nullptr);
    EXPECT_EQ(List()->GetUnit(), -1);
    SelectRow(11);
    Press(HostF(3));
    sends.Clear();
    Press(kHostF8);
    std::vector<std::array<int, 3>> expected;
    const CTargetZKT09List listed(1);
    // One recall per listed unit, in list order; the monitor is not listed, so unit 6 gets none
    // while unit 8 does.
    for (int row = 0; row < listed.GetCount(); ++row) expected.push_back({listed.GetUnitAt(row), kCommandRecall, 11});
    EXPECT_EQ(Commands(), expected);
    const auto units = Commands();
    EXPECT_TRUE(std::none_of(units.begin(), units.end(), [](const auto& c) { return c[0] == 6; }));
    EXPECT_TRUE(std::any_of(units.begin(), units.end(), [](const auto& c) { return c[0] == 8; }));
}

TEST_F(ZKT09MemoryTest, ClearAsksWithTheMemoryNumberThenClears)
{
    Report(0, {3});
    OpenMemory(0);
    SelectRow(2);
    Press(HostF(5));
    ASSERT_NE(Message(), nullptr);
    // Row 2 shows as MEMORY 03, and the clear command carries 2.
    EXPECT_EQ(Message()->GetText1(), "This clears the contents of MEMORY 03.");
    EXPECT_EQ(Message()->GetText2(), "Are you sure you want to Clear?");
    EXPECT_EQ(Message()->GetButtonLabel(), "CLEAR");
    sends.Clear();
    Press(kHostF8);
    EXPECT_EQ(Commands(), (std::vector<std::array<int, 3>>{{3, kCommandClear, 2}}));
    EXPECT_EQ(Memory(), nullptr);
}

TEST_F(ZKT09MemoryTest, StoreNamesTheMemoryAsksAndStoresUnderTheEntrysName)
{
    Report(0, {3});
    OpenMemory(0);
    SelectRow(4);
    // The name arrives for row 4, so the store box starts from it, padded to sixteen characters.
    Arrive(0, 3, 4, "BRIDGE");
    Press(HostF(4));
    CHMIWindow* store = Front();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(std::string(store->GetTitle()), "KP-9 MEMORY STORE");
    const auto entries = PanesOf<CLCDCrsZKT09MemoryNameEdit>(store);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front()->GetEditedText(), "BRIDGE          ");
    EXPECT_EQ(entries.front()->GetMemory(), 4);
    EXPECT_EQ(ZKT09MemoryNumberText(4) + " NAME", "MEMORY 05 NAME");
    ASSERT_EQ(PanesOf<CLCDPaneZKT09MemoryNameInfo>(store).size(), 1u);
    Press(kHostF8);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Store to MEMORY 05?");
    EXPECT_EQ(Message()->GetButtonLabel(), "STORE");
    sends.Clear();
    Press(kHostF8);
    // Confirming sends the store command for memory 4 and the entry's name, then closes the memory
    // screen.
    EXPECT_EQ(Commands(), (std::vector<std::array<int, 3>>{{3, kCommandStore, 4}}));
    ASSERT_EQ(sends.names.size(), 1u);
    EXPECT_EQ(sends.names[0].name, "BRIDGE          ");
    EXPECT_EQ(Memory(), nullptr);
    EXPECT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
}

TEST_F(ZKT09MemoryTest, NameEditStartsWithTheDefaultNameAndRenamesTheMemory)
{
    Report(0, {3});
    OpenMemory(0);
    SelectRow(6);
    Press(HostF(2));
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(std::string(Front()->GetTitle()), "NAME EDIT");
    const auto entries = PanesOf<CLCDCrsZKT09MemoryNameEdit>(Front());
    ASSERT_EQ(entries.size(), 1u);
    // No name has arrived for row 6, so the field starts with the default MEMORY 07, padded to
    // sixteen characters.
    EXPECT_EQ(entries.front()->GetEditedText(), "MEMORY 07       ");
    sends.Clear();
    Press(kHostF8);
    ASSERT_EQ(sends.names.size(), 1u);
    // The name send counts from 1, entry 7 for row 6, and the memory screen stays in front after
    // the rename.
    EXPECT_EQ(sends.names[0].entry, 7);
    EXPECT_EQ(sends.names[0].name, "MEMORY 07       ");
    EXPECT_EQ(Front(), Memory());
}

TEST_F(ZKT09MemoryTest, MemorySafeStopsEveryChangeWithItsMessage)
{
    Report(0, {3});
    PutUnit(On(kp9::kMemorySafe, 0, 3), 1);
    OpenMemory(0);
    // NAME EDIT, RECALL, STORE and CLEAR each give the MEMORY SAFE message; F8 dismisses it and
    // nothing is sent.
    for (const int key : {2, 3, 4, 5}) {
        SCOPED_TRACE(key);
        sends.Clear();
        Press(HostF(key));
        ASSERT_NE(Message(), nullptr);
        EXPECT_EQ(Message()->GetText1(), "MEMORY SAFE is ON.");
        Press(kHostF8);
        EXPECT_EQ(Front(), Memory());
        EXPECT_TRUE(sends.values.empty());
        EXPECT_TRUE(sends.names.empty());
    }
}

TEST_F(ZKT09MemoryTest, MemorySafeKeySwitchesTheSelectedUnitsSafe)
{
    Report(0, {3});
    OpenMemory(0);
    sends.Clear();
    // HostF(6) flips the selected unit's memory safe, stored and sent as one value; a second press
    // turns it off.
    Press(HostF(6));
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kp9::kMemorySafe, 0, 3)), 1);
    ASSERT_EQ(sends.values.size(), 1u);
    EXPECT_EQ(sends.values[0], std::make_pair(On(kp9::kMemorySafe, 0, 3), 1));
    Press(HostF(6));
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kp9::kMemorySafe, 0, 3)), 0);
}

TEST_F(ZKT09MemoryTest, TheTabsShareTheRowAndTheScreenReopensOnTheLastTab)
{
    Report(0, {3});
    OpenMemory(0);
    // Row 9 carries to the all-units tab. F8 closes the screen, ENTER on the MANAGER reopens it on
    // that tab, and HostF(0) goes back with row 9 still chosen.
    SelectRow(9);
    Press(HostF(1));
    ASSERT_NE(dynamic_cast<CLCDCrsZKT09MemoryListAll*>(List()), nullptr);
    EXPECT_EQ(List()->GetMemory(), 9);
    Press(kHostF8);
    EXPECT_EQ(Memory(), nullptr);
    Press(kHostEnter);
    ASSERT_NE(dynamic_cast<CLCDCrsZKT09MemoryListAll*>(List()), nullptr);
    Press(HostF(0));
    ASSERT_NE(dynamic_cast<CLCDCrsZKT09MemoryList*>(List()), nullptr);
    EXPECT_EQ(List()->GetMemory(), 9);
}

TEST_F(ZKT09MemoryTest, ShiftedCursorKeysStepHalfAPage)
{
    Report(0, {3});
    OpenMemory(0);
    SelectRow(0);
    CHMIKeyManager* keys = GetCurrentKeyManager();
    ASSERT_NE(keys, nullptr);
    const struct {
        bool shift;
        std::int32_t key;
        int expected;
    } kSteps[] = {{true, 129, 5}, {true, 129, 10}, {true, 129, 15}, {true, 128, 10}, {false, 128, 9}};
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.expected);
        windows.SetModifierFlags(step.shift ? std::uint32_t{platform::kModifierShift} : 0U);
        EXPECT_TRUE(List()->OnCursorKey(step.key));
        EXPECT_EQ(List()->GetMemory(), step.expected);
    }
    // Clears the shift flag so it does not reach later tests.
    windows.SetModifierFlags(0);
}

TEST_F(ZKT09MemoryTest, TheScreenClosesWhenItsUnitLeavesThePort)
{
    Report(0, {3, 7});
    OpenMemory(0);
    ASSERT_NE(Memory(), nullptr);
    // Another listed unit leaves it open.
    ASSERT_TRUE(Server().SetUnit(7));
    Ticks(3);
    ASSERT_NE(Memory(), nullptr);
    // The port's list without unit 3.
    const std::vector<std::uint8_t> wire{0x00, 0x01, 0x02, 0x07, 0x00, 0x07, 0x00, 0x00, 0x05, 0, 0, 0};
    // Replaces port 0's units and rebuilds the list, so unit 3 has no row, and the screen open on
    // unit 3 closes.
    CZiraSplitDevInfoManager::PostReplaceUnits(GetZiraSplitDevManager(0), CZiraSplitDevInfoManager::kPersonalMixerKind,
                                               wire, 1);
    GetZiraSplitDevManager(0).GetUnitList().Rebuild(false);
    Ticks(5);
    ASSERT_EQ(CTargetZKT09List(0).GetRowOf(3), -1);
    EXPECT_EQ(Memory(), nullptr);
}

TEST_F(ZKT09MemoryTest, SceneStoresMemoryListOpensTheLastTabOverItsOpener)
{
    scene::CSceneKP9MemoryList* list = scene::GetSceneKP9MemoryList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Server().SetPortAndUnit(0, 3));
    // False before any unit is reported, true once unit 3 is.
    EXPECT_FALSE(list->HasUnitBesidesMonitor());
    Report(0, {3});
    EXPECT_TRUE(list->HasUnitBesidesMonitor());
    GoOnline();
    Press(kHostZiraA);
    // The all-units tab is made the last used, so the screen opens on it.
    CZKT09MemoryScreens::Get()->Tabs().SetCurrent(CZKT09MemoryScreens::kAllUnits);
    CHMIWindow* opener = Window<CLCDWinPopupZKT09Manager>();
    // Opened with the MANAGER as opener; after the ticks the memory screen reports it as its
    // opener.
    list->Open(opener);
    Ticks(3);
    ASSERT_NE(Memory(), nullptr);
    EXPECT_EQ(Memory()->GetOpener(), opener);
    EXPECT_NE(dynamic_cast<CLCDCrsZKT09MemoryListAll*>(List()), nullptr);
}

} // namespace
