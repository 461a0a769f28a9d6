/*
 * Tests the app's dialogs in a headless window system. Fakes for preferences, libraries and the
 * initialise service are bound to the emulator bridge for each test, and unbound afterwards. Each
 * test sets a step that runs inside every modal loop: it works the controls, presses keys, then
 * lets the loop's pending work run. It then checks what DoModal or the Run functions return, which
 * records changed and which message boxes appeared. DoModal returns 1 for OK or Return and 2 for
 * Cancel or Escape.
 */
#include "app/bridge/EmuBridge.h"
#include "app/dialogs/CDlgAbout.h"
#include "app/dialogs/CDlgInitialize.h"
#include "app/dialogs/CDlgSystemSetup.h"
#include "app/dialogs/CDlgZiraConfig.h"
#include "app/dialogs/CDlgZiraNB70.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmRecordLayout.h"
#include "framework/LDrawServices.h"
#include "tests/framework/DrawTestSupport.h"
#include "tests/framework/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::ControlKind;
using platform::HeadlessControl;
using platform::HeadlessWindow;

// Hands out a fixed block of 16 values and records what is applied. Index 10 holds the delay unit
// and index 12 the mute toggle.
struct FakePreferences : CPreferenceConsole {
    void ReadPreferences(SPreferenceBlock& block) override { block = values; }
    void ApplyPreferences(const SPreferenceBlock& block) override
    {
        values = block;
        ++applies;
    }
    SPreferenceBlock values{1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 2, 1};
    int applies = 0;
};

// Only HasLockedEntry varies; lockedLibrary stays -1 when nothing is locked.
struct FakeLibraries : CEmuLibraryServices {
    bool FormatLibraryStore() override { return true; }
    void ClearAllEntries(std::int32_t, bool) override {}
    bool HasLockedEntry(std::int32_t library) const override { return library == lockedLibrary; }
    void OnSceneEntryChanged(std::int32_t) override {}
    std::int32_t GetCurrentSceneNumber() const override { return -1; }
    void InitSceneFadeControllers() override {}
    std::int32_t lockedLibrary = -1;
};

// Records each run as the sections mask, plus " locked" when locked data are included.
struct FakeSystem : CEmuSystemServices {
    void RunInitialize(std::int32_t sections, bool includeLocked) override
    {
        // For example, sections 9 with locked data included is recorded as "9 locked".
        runs.push_back(std::to_string(sections) + (includeLocked ? " locked" : ""));
    }
    std::vector<std::string> runs;
};

class AppDialogsTest : public test::WindowFixture {
protected:
    // Binds the fakes so that every dialog in the test talks to them.
    AppDialogsTest()
    {
        SEmuConsole console;
        console.systemStore = &m_sys;
        console.libraries = &m_libraries;
        console.system = &m_system;
        EmuBindConsole(console);
        // The choices are static and persist between runs, so each test starts again with only the
        // first section chosen.
        CDlgInitialize::Choices() = {1, 0, 0, 0};
    }
    // Unbinding keeps the next test from reaching this fixture's destroyed fakes.
    ~AppDialogsTest() override { EmuUnbindConsole(); }

    // Each modal run is handed to the step for its window title.
    void Drive(std::function<void(HeadlessWindow&)> act)
    {
        // The step is moved into the driver. Pending tasks run after it, so work posted by the
        // last key press is done before the modal loop returns.
        m_windows.SetModalDriver([this, act = std::move(act)](HeadlessWindow& window) {
            act(window);
            m_loop.RunPending();
        });
    }
    // Calls the window's key method through the member pointer, then runs what that press posted.
    void Press(HeadlessWindow& window, void (HeadlessWindow::*key)())
    {
        (window.*key)();
        m_loop.RunPending();
    }
    // Looks up a control by tag and kind on one page of the tab view; null when the page does not
    // exist.
    static HeadlessControl* OnTab(HeadlessWindow& window, int tab, int tag, ControlKind kind)
    {
        auto* page = window.Control(CDlgZiraConfig::kTabView)->TabPage(tab);
        return page != nullptr ? static_cast<HeadlessControl*>(page->FindChild(tag, kind)) : nullptr;
    }

    std::filesystem::path m_folder = test::TempDir("app-dialogs");
    LDrawServices m_draw{m_folder.string()};
    // Two zeroed system records back m_sys, where the dialogs store their settings.
    std::array<std::uint8_t, prm::kSysRecordSize> m_record{};
    std::array<std::uint8_t, prm::kSys2RecordSize> m_record2{};
    CSysPrmRW m_sys{m_record.data(), m_record2.data()};
    FakeLibraries m_libraries;
    FakeSystem m_system;
};

// ---- NB-70S slots ----

TEST_F(AppDialogsTest, SlotPopupsShowTheCodesAndAValidChoiceIsStored)
{
    // Slot 8 holds 9, which is no known code.
    std::array<std::uint8_t, kZiraNB70SSlotCount> slots{kZiraSlotAnalogIn, kZiraSlotDigitalIn, kZiraSlotAnalogOut, kZiraSlotDigitalOut,
                                                  kZiraSlotEmpty, kZiraSlotEmpty, kZiraSlotEmpty, kZiraSlotEmpty, 9, kZiraSlotEmpty};
    CDlgZiraNB70 dialog(slots, nullptr);
    Drive([&](HeadlessWindow& window) {
        // Slot 0's pop-up has 4 entries and the rest have 5. On the others, entries 1 to 4 are
        // analog in, digital in, analog out and digital out. Slot 8's unknown code selects entry
        // 0, as the empty slots do.
        const int expected[] = {0, 2, 3, 4, 0, 0, 0, 0, 0, 0};
        for (int n = 0; n < kZiraNB70SSlotCount; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(dialog.SlotPopup(n).GetSelection(), expected[n]);
            EXPECT_EQ(dialog.SlotPopup(n).GetCount(), n == 0 ? 4 : 5);
        }
        EXPECT_EQ(dialog.SlotLabel(9).GetControl()->GetText(), "Slot 10");
        // out, out, in, in
        for (const auto& [slot, entry] : {std::pair{0, 2}, {1, 3}, {2, 1}, {3, 2}}) {
            // Slot 0's list is one lower than the others: its entry 2 and slot 1's entry 3 are
            // both analog out.
            static_cast<HeadlessControl*>(dialog.SlotPopup(slot).GetControl())->UserSelectIndex(entry);
        }
        Press(window, &HeadlessWindow::UserPressReturn);
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    // Slot 8's unknown code is stored as empty once OK is pressed.
    EXPECT_EQ(slots, (std::array<std::uint8_t, kZiraNB70SSlotCount>{kZiraSlotAnalogOut, kZiraSlotAnalogOut, kZiraSlotAnalogIn,
                                                                 kZiraSlotDigitalIn, kZiraSlotEmpty, kZiraSlotEmpty, kZiraSlotEmpty,
                                                                 kZiraSlotEmpty, kZiraSlotEmpty, kZiraSlotEmpty}));
}

TEST_F(AppDialogsTest, AnInvalidChoiceShowsTheErrorKeepsTheDialogOpenAndStoresNothing)
{
    std::array<std::uint8_t, kZiraNB70SSlotCount> slots{kZiraSlotAnalogIn, kZiraSlotEmpty, kZiraSlotEmpty, kZiraSlotEmpty, kZiraSlotEmpty,
                                                  kZiraSlotEmpty, kZiraSlotEmpty, kZiraSlotEmpty, kZiraSlotEmpty, kZiraSlotEmpty};
    const auto before = slots;
    CDlgZiraNB70 dialog(slots, nullptr);
    Drive([&](HeadlessWindow& window) {
        // Slot 0 stays analog in while slot 1 becomes analog out, so the pair does not match.
        static_cast<HeadlessControl*>(dialog.SlotPopup(1).GetControl())->UserSelectIndex(3); // analog out
        Press(window, &HeadlessWindow::UserPressReturn);
        // Return shows the error but does not close the dialog; Escape then cancels it.
        EXPECT_TRUE(window.IsVisible());
        EXPECT_FALSE(window.IsClosed());
        Press(window, &HeadlessWindow::UserPressEscape);
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    ASSERT_EQ(m_windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_windows.MessageBoxes()[0].title, "Error");
    EXPECT_NE(m_windows.MessageBoxes()[0].informative.find("slot1 and slot2 must match"), std::string::npos);
    EXPECT_EQ(slots, before);
}

TEST_F(AppDialogsTest, SlotRowsAndButtonsEachHaveTheirOwnPlaceInsideTheDialog)
{
    std::array<std::uint8_t, kZiraNB70SSlotCount> slots{};
    CDlgZiraNB70 dialog(slots, nullptr);
    Drive([&](HeadlessWindow& window) {
        const platform::IntRect frame = window.GetFrame();
        const auto& controls = window.Controls();
        // 2 + 2 × 10 = 22 controls for the ten slots.
        ASSERT_EQ(controls.size(), 2u + 2u * kZiraNB70SSlotCount); // OK, Cancel, a label and a pop-up per slot
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const platform::IntRect a = controls[i]->Rect();
            SCOPED_TRACE(controls[i]->GetText() + " at " + std::to_string(a.x) + "," + std::to_string(a.y));
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.Right(), frame.width);
            EXPECT_LE(a.Bottom(), frame.height);
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const platform::IntRect b = controls[j]->Rect();
                // Two rectangles are apart when one lies wholly to the left of, right of, above or
                // below the other; edges that touch still count as apart.
                const bool apart = a.Right() <= b.x || b.Right() <= a.x || a.Bottom() <= b.y || b.Bottom() <= a.y;
                EXPECT_TRUE(apart) << "overlaps " << controls[j]->GetText() << " at " << b.x << "," << b.y;
            }
        }
        // Each label sits on its pop-up's row, the rows in slot order.
        for (int n = 0; n < kZiraNB70SSlotCount; ++n) {
            // A label must lie within its pop-up's height, and each pop-up must start at or below
            // the bottom of the one before.
            SCOPED_TRACE(n);
            const auto label = static_cast<HeadlessControl*>(dialog.SlotLabel(n).GetControl())->Rect();
            const auto popup = static_cast<HeadlessControl*>(dialog.SlotPopup(n).GetControl())->Rect();
            EXPECT_GE(label.y, popup.y);
            EXPECT_LE(label.Bottom(), popup.Bottom());
            if (n > 0) {
                EXPECT_GE(popup.y, static_cast<HeadlessControl*>(dialog.SlotPopup(n - 1).GetControl())->Rect().Bottom());
            }
        }
        Press(window, &HeadlessWindow::UserPressEscape);
    });
    EXPECT_EQ(dialog.DoModal(), 2);
}

// ---- ZIRA configuration ----

TEST_F(AppDialogsTest, FohSplitOnPortASetsTheSplitParameterAndModelCodeFour)
{
    Drive([&](HeadlessWindow& window) {
        HeadlessControl* model = OnTab(window, 0, CDlgZiraConfigTab::kModel, ControlKind::kPopUpButton);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->ItemCount(), 10);
        // The pop-up on tab 1 has one entry fewer than the one on tab 0, which has the split
        // entry.
        EXPECT_EQ(OnTab(window, 1, CDlgZiraConfigTab::kModel, ControlKind::kPopUpButton)->ItemCount(), 9);
        EXPECT_EQ(model->SelectedIndex(), 1); // the default NB-62
        model->UserSelectIndex(CDlgZiraConfigTab::kSplitEntry);
        Press(window, &HeadlessWindow::UserPressReturn);
    });
    // Choosing the split sets the split parameter to 1 and stores model code 4 for port 0.
    EXPECT_EQ(RunZiraConfigDialog(nullptr), 1);
    EXPECT_EQ(m_sys.Get(CDlgZiraConfigTabA::kSplitAddress), 1);
    EXPECT_EQ(GetZiraInfo(0).GetModelCode(), 4); // the split stores a console

    Drive([&](HeadlessWindow& window) {
        HeadlessControl* model = OnTab(window, 0, CDlgZiraConfigTab::kModel, ControlKind::kPopUpButton);
        // On reopening, the dialog shows the split entry again from the stored records.
        EXPECT_EQ(model->SelectedIndex(), CDlgZiraConfigTab::kSplitEntry);
        model->UserSelectIndex(2);
        Press(window, &HeadlessWindow::UserPressReturn);
    });
    EXPECT_EQ(RunZiraConfigDialog(nullptr), 1);
    // Another model clears the split and stores that model's own code.
    EXPECT_EQ(m_sys.Get(CDlgZiraConfigTabA::kSplitAddress), 0);
    EXPECT_EQ(GetZiraInfo(0).GetModelCode(), kZiraCodeNB26);
}

TEST_F(AppDialogsTest, TheSlotsButtonAndTheCountsFollowTheModelAndCancelKeepsTheRecord)
{
    // A snapshot of port 1's block, to show that Cancel leaves every byte as it was.
    const SZiraPortBlock before = GetZiraInfo(1).Block();
    Drive([&](HeadlessWindow& window) {
        // The nested slot dialog runs through the same driver, so it is told apart by its title
        // and closed with Return.
        if (window.GetTitle() == "NB-70S Slot Modules") {
            Press(window, &HeadlessWindow::UserPressReturn);
            return;
        }
        HeadlessControl* model = OnTab(window, 1, CDlgZiraConfigTab::kModel, ControlKind::kPopUpButton);
        HeadlessControl* slots = OnTab(window, 1, CDlgZiraConfigTab::kSlots, ControlKind::kButton);
        HeadlessControl* inputs = OnTab(window, 1, CDlgZiraConfigTab::kInputs, ControlKind::kLabel);
        ASSERT_NE(slots, nullptr);
        ASSERT_NE(inputs, nullptr);
        // The slots button stays off until the NB-70S entry is chosen.
        EXPECT_FALSE(slots->IsEnabled());
        model->UserSelectIndex(CDlgZiraConfigTab::kNB70SEntry);
        m_loop.RunPending();
        EXPECT_TRUE(slots->IsEnabled());
        EXPECT_EQ(inputs->GetText(), "32"); // the default modules: eight analog inputs
        window.Control(CDlgZiraConfig::kTabView)->UserSelectTab(1);
        slots->UserClick();
        m_loop.RunPending();
        // Clicking the button starts a second modal run inside the first.
        EXPECT_EQ(m_windows.ModalRuns(), 2);
        model->UserSelectIndex(0);
        m_loop.RunPending();
        EXPECT_FALSE(slots->IsEnabled());
        // Model 0 turns the button off again and shows an input count of "0".
        EXPECT_EQ(inputs->GetText(), "0");
        Press(window, &HeadlessWindow::UserPressEscape);
    });
    EXPECT_EQ(RunZiraConfigDialog(nullptr), 2);
    EXPECT_EQ(std::memcmp(&GetZiraInfo(1).Block(), &before, sizeof before), 0);
}

// ---- about ----

TEST_F(AppDialogsTest, TheAboutTextEndsWithTheVersion)
{
    std::string text;
    Drive([&](HeadlessWindow& window) {
        text = window.Control(CDlgAbout::kText)->GetText();
        Press(window, &HeadlessWindow::UserPressReturn);
    });
    EXPECT_EQ(RunAboutDialog(nullptr), 1);
    ASSERT_GE(text.size(), 6u);
    // The text ends in "1.500", and "Version 1.500" is its last 13 characters.
    EXPECT_EQ(text.substr(text.size() - 5), "1.500");
    EXPECT_EQ(text.rfind("Version 1.500"), text.size() - 13);
}

// ---- system setup ----

TEST_F(AppDialogsTest, DelayUnitsMapToTheirCells)
{
    // Values 0, 3 and 2 map to cells 0, 1 and 2. Values 4 to 7 map to the frame cell, 3, and -1
    // maps to cell 4. Values 1 and 9 have no cell.
    struct SCase {
        std::int32_t value;
        std::int32_t choice;
    };
    const SCase cases[] = {{0, 0}, {3, 1}, {2, 2}, {4, 3}, {7, 3}, {-1, 4}, {1, -1}, {9, -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CDlgSystemSetup::ChoiceOfValue(c.value), c.choice);
    }
    // The frame cell's value is the frame-rate index plus 4: index 2 gives 6. With no frame rate
    // chosen it gives 4, and cell 4 with none chosen gives -1.
    EXPECT_EQ(CDlgSystemSetup::ValueOfChoice(3, 2), 6);
    EXPECT_EQ(CDlgSystemSetup::ValueOfChoice(3, -1), 4);
    EXPECT_EQ(CDlgSystemSetup::ValueOfChoice(4, -1), -1);
}

TEST_F(AppDialogsTest, TheFrameCellWithAnEmptyPopupSelects24fpsAndStores4)
{
    FakePreferences prefs;
    // Value 0 is not a frame value, so the frame-rate pop-up opens off and with nothing selected.
    prefs.values[10] = 0;
    Drive([&](HeadlessWindow& window) {
        HeadlessControl* popup = window.Control(CDlgSystemSetup::kFrameRate);
        EXPECT_FALSE(popup->IsEnabled());
        EXPECT_EQ(popup->SelectedIndex(), -1);
        EXPECT_EQ(popup->ItemCount(), 4);
        window.Control(CDlgSystemSetup::kDelayUnit)->UserSelectCell(CDlgSystemSetup::kFrameChoice);
        m_loop.RunPending();
        EXPECT_TRUE(popup->IsEnabled());
        // Choosing the frame cell turns the pop-up on at its first entry.
        EXPECT_EQ(popup->SelectedIndex(), 0);
        window.Control(CDlgSystemSetup::kMuteDirOut)->UserClick();
        Press(window, &HeadlessWindow::UserPressReturn);
    });
    EXPECT_EQ(RunSystemSetupDialog(prefs, nullptr), 1);
    // Index 0 + 4 gives 4. The mute click turns index 12 from 0 to 1, and the whole block is
    // applied once.
    EXPECT_EQ(prefs.values[10], 4);
    EXPECT_EQ(prefs.values[12], 1);
    EXPECT_EQ(prefs.applies, 1);
}

TEST_F(AppDialogsTest, ANoteUnitShowsNoCellAndOkWithoutAChoiceSetsMsec)
{
    FakePreferences prefs;
    prefs.values[10] = 1;
    Drive([&](HeadlessWindow& window) {
        // Value 1 has no cell, so none is selected.
        EXPECT_EQ(window.Control(CDlgSystemSetup::kDelayUnit)->SelectedCellTag(), -1);
        Press(window, &HeadlessWindow::UserPressReturn);
    });
    EXPECT_EQ(RunSystemSetupDialog(prefs, nullptr), 1);
    // OK with no cell chosen stores 0.
    EXPECT_EQ(prefs.values[10], 0);
    EXPECT_EQ(prefs.applies, 1);
}

TEST_F(AppDialogsTest, AFrameRateOpensOnItsEntry)
{
    FakePreferences prefs;
    prefs.values[10] = 6;
    Drive([&](HeadlessWindow& window) {
        EXPECT_EQ(window.Control(CDlgSystemSetup::kDelayUnit)->SelectedCellTag(), 3);
        // Value 6 opens on the frame cell at index 2, and choosing index 3 stores 7.
        EXPECT_EQ(window.Control(CDlgSystemSetup::kFrameRate)->SelectedIndex(), 2);
        window.Control(CDlgSystemSetup::kFrameRate)->UserSelectIndex(3);
        Press(window, &HeadlessWindow::UserPressReturn);
    });
    EXPECT_EQ(RunSystemSetupDialog(prefs, nullptr), 1);
    EXPECT_EQ(prefs.values[10], 7);
}

// ---- initialise ----

TEST_F(AppDialogsTest, InitialiseWithNoSectionDoesNothingAndStaysOpen)
{
    Drive([&](HeadlessWindow& window) {
        // Only the first section is chosen at the start, so this click leaves no section chosen.
        window.Control(CDlgInitialize::kFirstSection)->UserClick(); // mixer off
        Press(window, &HeadlessWindow::UserPressReturn);
        EXPECT_FALSE(window.IsClosed());
        Press(window, &HeadlessWindow::UserPressEscape);
    });
    EXPECT_EQ(RunInitializeDialog(nullptr), 2);
    // With nothing chosen, Return asks nothing and runs nothing.
    EXPECT_TRUE(m_windows.MessageBoxes().empty());
    EXPECT_TRUE(m_system.runs.empty());
}

TEST_F(AppDialogsTest, LockedLibrariesAskCautionAndTheAnswerDecides)
{
    // Library 5 is reported as locked.
    m_libraries.lockedLibrary = 5;
    struct SCase {
        int answer;
        std::vector<std::string> runs;
    };
    const SCase cases[] = {{2, {}}, {7, {"9"}}, {6, {"9 locked"}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer);
        m_system.runs.clear();
        // The first answer, 1, goes to the "Initialize" question; the second goes to "Caution".
        // Answer 2 runs nothing, 7 runs without locked data and 6 runs with them.
        m_windows.QueueMessageBoxAnswer(1);
        m_windows.QueueMessageBoxAnswer(c.answer);
        Drive([&](HeadlessWindow& window) {
            // The choices persist between cases, so the box is clicked only while it is off, so
            // the section is not turned off again.
            if (!window.Control(CDlgInitialize::kFirstSection + 3)->GetValue()) {
                window.Control(CDlgInitialize::kFirstSection + 3)->UserClick();
            }
            Press(window, &HeadlessWindow::UserPressReturn);
        });
        const std::size_t boxes = m_windows.MessageBoxes().size();
        EXPECT_EQ(RunInitializeDialog(nullptr), 1);
        ASSERT_EQ(m_windows.MessageBoxes().size(), boxes + 2);
        EXPECT_EQ(m_windows.MessageBoxes()[boxes].title, "Initialize");
        EXPECT_EQ(m_windows.MessageBoxes()[boxes + 1].title, "Caution");
        // The first section plus the section at kFirstSection + 3 make the mask 1 | 8 = 9.
        EXPECT_EQ(m_system.runs, c.runs);
    }
    // The choices are kept for the next run.
    EXPECT_EQ(CDlgInitialize::Choices(), (std::array<std::int32_t, 4>{1, 0, 0, 1}));
}

TEST_F(AppDialogsTest, TheLockedDataQuestionNamesTheKinds)
{
    // 0 and 0x20 ask nothing, 1 names SCENE, 0x40 names LIBRARY and 3 names both.
    EXPECT_EQ(CDlgInitialize::LockedDataQuestion(0), "");
    EXPECT_EQ(CDlgInitialize::LockedDataQuestion(0x20), "");
    EXPECT_EQ(CDlgInitialize::LockedDataQuestion(1),
              "Locked data exist in SCENE.\t\nDo you want to initialize locked data?\t");
    EXPECT_EQ(CDlgInitialize::LockedDataQuestion(0x40),
              "Locked data exist in LIBRARY.\t\nDo you want to initialize locked data?\t");
    EXPECT_EQ(CDlgInitialize::LockedDataQuestion(3),
              "Locked data exist in SCENE and LIBRARY.\t\nDo you want to initialize locked data?\t");
}

TEST_F(AppDialogsTest, LockedScenesAreNotAskedAboutWhenScenesAreNotChosen)
{
    // Library 0 is locked, but only the first section is chosen.
    m_libraries.lockedLibrary = 0;
    m_windows.QueueMessageBoxAnswer(1);
    Drive([&](HeadlessWindow& window) { Press(window, &HeadlessWindow::UserPressReturn); });
    EXPECT_EQ(RunInitializeDialog(nullptr), 1);
    // Only the "Initialize" question appears and there is no caution, so the run is "1" without
    // locked data.
    ASSERT_EQ(m_windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_system.runs, (std::vector<std::string>{"1"}));
}

} // namespace
