/*
 * Tests the preferences dialog against a fake console. The dialog should read the console's block
 * once when it opens and show each value in a control found by its tag. On OK it should hand the
 * edited block back through one ApplyPreferences call. ShowPreferencesDialog returns 1 for OK and
 * 2 for cancel.
 */
#include "app/dialogs/CDlgPreferences.h"

#include "framework/LDrawServices.h"
#include "tests/framework/DrawTestSupport.h"
#include "tests/framework/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Holds one preference block. The read and apply counters let the tests check how often the dialog
// calls the console.
struct FakeConsole : CPreferenceConsole {
    void ReadPreferences(SPreferenceBlock& block) override
    {
        block = values;
        ++reads;
    }
    void ApplyPreferences(const SPreferenceBlock& block) override
    {
        values = block;
        ++applies;
    }
    SPreferenceBlock values{1, 0, 1, 0, 1, 0, 1, 1, 0, 1, -1, 1, 0, 1, 2, 1};
    int reads = 0;
    int applies = 0;
};

class DlgPreferencesTest : public test::WindowFixture {
protected:
    // Runs the script on the modal window, then the loop's pending work, so the handlers queued by
    // the simulated input finish before the modal call returns.
    void Drive(std::function<void(platform::HeadlessWindow&)> act)
    {
        m_windows.SetModalDriver([this, act = std::move(act)](platform::HeadlessWindow& window) {
            act(window);
            m_loop.RunPending();
        });
    }

    std::filesystem::path m_folder = test::TempDir("prefs-dialog");
    LDrawServices m_draw{m_folder.string()};
    FakeConsole m_console;
};

TEST_F(DlgPreferencesTest, ControlsShowTheConsoleValuesAndOkAppliesTheChoices)
{
    const SPreferenceBlock before = m_console.values;
    Drive([](platform::HeadlessWindow& window) {
        struct Check {
            int tag;
            double value;
        };
        // Each expected value is the one the fake console's block starts with, so these checks
        // show that the dialog copied the block into its controls.
        const Check checks[] = {{1003, 1}, {1004, 0}, {1005, 1}, {1006, 0}, {1032, 1}, {1033, 0}, {1034, 1}, {1039, 1}};
        for (const Check& c : checks) {
            SCOPED_TRACE(c.tag);
            auto* control = window.Control(c.tag);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->GetValue(), c.value);
        }
        ASSERT_NE(window.Control(1035), nullptr);
        ASSERT_NE(window.Control(1055), nullptr);
        EXPECT_EQ(window.Control(1035)->SelectedCellTag(), 1);
        EXPECT_EQ(window.Control(1055)->SelectedCellTag(), 0);
        // The two clicks flip 1 to 0 and 0 to 1, and the two selections move the groups from cell
        // 1 to 0 and from 0 to 1. The expected block below records these four edits at indexes 0,
        // 1, 7 and 8.
        window.Control(1003)->UserClick();
        window.Control(1004)->UserClick();
        window.Control(1035)->UserSelectCell(0);
        window.Control(1055)->UserSelectCell(1);
        window.UserPressReturn();
    });
    EXPECT_EQ(ShowPreferencesDialog(m_console, nullptr), 1);
    EXPECT_EQ(m_console.applies, 1);
    SPreferenceBlock expected = before;
    expected[0] = 0;
    expected[1] = 1;
    expected[7] = 0;
    expected[8] = 1;
    EXPECT_EQ(m_console.values, expected);
}

TEST_F(DlgPreferencesTest, CancelChangesNothing)
{
    const SPreferenceBlock before = m_console.values;
    Drive([](platform::HeadlessWindow& window) {
        window.Control(1003)->UserClick();
        window.UserPressEscape();
    });
    EXPECT_EQ(ShowPreferencesDialog(m_console, nullptr), 2);
    EXPECT_EQ(m_console.applies, 0);
    EXPECT_EQ(m_console.values, before);
    // Cancel still costs the one read made at opening, but no apply.
    EXPECT_EQ(m_console.reads, 1);
}

} // namespace
