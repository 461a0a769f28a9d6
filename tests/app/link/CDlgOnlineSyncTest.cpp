/*
 * Tests the online synchronise dialog and the sync progress dialog. Drive scripts user actions
 * that run while a dialog is modal. The tests check that OK copies the controls back into the
 * options the dialog was built from, and that cancel leaves them unchanged. They also check that
 * the progress dialog builds its label and counts steps within its range.
 */
#include "app/link/CDlgOnlineSync.h"

#include "app/link/COnlineManager.h"
#include "framework/LDrawServices.h"
#include "tests/framework/DrawTestSupport.h"
#include "tests/framework/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

class DlgOnlineSyncTest : public test::WindowFixture {
protected:
    // Runs the script on the modal window, then the loop's pending work, so the handlers queued by
    // the simulated input finish before DoModal returns.
    void Drive(std::function<void(platform::HeadlessWindow&)> act)
    {
        m_windows.SetModalDriver([this, act = std::move(act)](platform::HeadlessWindow& window) {
            act(window);
            m_loop.RunPending();
        });
    }

    std::filesystem::path m_folder = test::TempDir("sync-dialogs");
    LDrawServices m_draw{m_folder.string()};
};

} // namespace

TEST_F(DlgOnlineSyncTest, TheSynchroniseDialogShowsTheOptionsAndOkTakesTheChoices)
{
    SOnlineSyncOptions options;
    options.speed = 2;
    double speedMaximum = -1;
    // By default the dialog shows direction cell 0 with both content boxes on. The speed control
    // shows the 2 set above and tops out at 3.
    Drive([&](platform::HeadlessWindow& window) {
        EXPECT_EQ(window.Control(CDlgSynchronize::kDirection)->SelectedCellTag(), 0);
        EXPECT_EQ(window.Control(CDlgSynchronize::kScenes)->GetValue(), 1);
        EXPECT_EQ(window.Control(CDlgSynchronize::kLibraries)->GetValue(), 1);
        EXPECT_EQ(window.Control(CDlgSynchronize::kSpeed)->GetValue(), 2);
        speedMaximum = window.Control(CDlgSynchronize::kSpeed)->Maximum();
        window.Control(CDlgSynchronize::kDirection)->UserSelectCell(1);
        window.Control(CDlgSynchronize::kLibraries)->UserClick();
        window.UserPressReturn();
    });
    CDlgSynchronize dialog(options);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(speedMaximum, 3);
    EXPECT_EQ(options.direction, 1);
    EXPECT_EQ(options.scenes, 1);
    EXPECT_EQ(options.libraries, 0);
    EXPECT_EQ(options.speed, 2);
}

TEST_F(DlgOnlineSyncTest, CancelKeepsTheOptions)
{
    SOnlineSyncOptions options;
    Drive([](platform::HeadlessWindow& window) {
        window.Control(CDlgSynchronize::kScenes)->UserClick();
        window.UserPressEscape();
    });
    CDlgSynchronize dialog(options);
    // The scenes box was clicked before escape, yet the options keep their default.
    EXPECT_NE(dialog.DoModal(), 1);
    EXPECT_EQ(options.scenes, 1);
}

TEST_F(DlgOnlineSyncTest, TheProgressDialogLabelsAndCountsForItsState)
{
    COnlineSyncState state;
    CDlgSyncProgress progress(state);
    // With true the label gets " Library" appended, so "Scene" becomes "Scene Library". With false
    // the text is used as given.
    progress.SetLabel("Scene", true);
    EXPECT_EQ(progress.Label(), "Scene Library");
    progress.SetLabel("Writing...", false);
    EXPECT_EQ(progress.Label(), "Writing...");
    progress.SetRange(0, 2151);
    // Two advances from the start of a 0 to 2151 range leave the position at 2 and the maximum
    // unchanged.
    progress.Advance();
    progress.Advance();
    EXPECT_EQ(progress.Position(), 2);
    EXPECT_EQ(progress.Maximum(), 2151);
}
