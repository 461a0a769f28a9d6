// USB MEMORY and LOAD/SAVE used as a person uses them: the SYSTEM key, then
// F6 or F3, the soft keys and the list keys, all through the bridge, over a
// drive folder of the test's own.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/disk/CDiskCmd.h"
#include "console/disk/CDiskFile.h"
#include "console/disk/CDriveInfo.h"
#include "console/library/CLibManager.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/disk/CLCDCrsFileList.h"
#include "console/screens/disk/DiskNameEdit.h"
#include "console/screens/disk/DiskPanes.h"
#include "console/screens/disk/DiskScreens.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/app/DiskHostDecorator.h"
#include "tests/app/DriveSystemFixture.h"
#include "tests/app/EmuSystemTestSupport.h"
#include "tests/app/FileListTestSupport.h"
#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::CDriveDecorator;

// The key code that opens the selected folder row, or goes up one level on the ".." row.
constexpr std::int32_t kEnterKey = 262;
// Alone, this key moves the selection down one row. With Shift held, the paging test expects it to
// jump five rows in an eleven-row window.
constexpr std::int32_t kRowDown = 0x0001;
// Soft key n as the panel sends it.
constexpr std::int32_t SoftKey(int n) { return 0x0300 + n; }

// The speed-test file is gone whenever it is opened for reading.
class CVanishingTestFile : public CDriveDecorator {
public:
    using CDriveDecorator::CDriveDecorator;
    // Just before a read-mode open of the speed-test file, the file is removed from the inner
    // drive, so the open that follows finds nothing. Every other path and every write open passes
    // straight through unchanged.
    std::int32_t Open(const char* path, EDiskOpenMode mode) override
    {
        // strstr matches the name anywhere in the path, so the file is caught in whatever folder
        // the speed test writes it.
        if (mode == EDiskOpenMode::kRead && std::strstr(path, "_SPEEDTEST.DAT") != nullptr) {
            (void)m_inner.Remove(path);
        }
        // The open is still forwarded after the removal, so the caller gets the inner drive's own
        // missing-file failure. The vanishing-file test expects that failure to show as the
        // kFsNoEntry text.
        return m_inner.Open(path, mode);
    }
};

// No folder can be made (-1: "Not enough memory.").
class CNoNewFolders : public CDriveDecorator {
public:
    using CDriveDecorator::CDriveDecorator;
    // Every path fails without reaching the inner drive. The make-folder failure test expects the
    // failure to show as the kFsNotEnoughMemory text and no folder to appear.
    std::int32_t MakeFolder(const char* /*path*/) override { return -1; }
};

// Fixture for the USB MEMORY tests. The helpers below read the file list of whichever window is in
// front, so they follow the popups as they open and close.
class UsbMemoryScreenTest : public test::DriveSystemTest {
protected:
    // Builds the drive every test starts from: two files and one empty folder at the root. It also
    // puts the USB MEMORY folder back at the root and the LOAD/SAVE folder back on the project
    // folder. This matters because the screen reopens on the folder it showed last.
    void PrepareDrive() override
    {
        // LIVE sorts after A.TXT and B.DAT, which gives the root listing "A.TXT", "B.DAT", "LIVE"
        // that many tests compare against.
        fs::create_directories(m_drive / "LIVE");
        WriteText((m_drive / "A.TXT").string(), "alpha");
        WriteText((m_drive / "B.DAT").string(), "bravo!");
        UsbMemoryFolder().ResetToRoot(0);
        (void)ProjectFolder().SetPath(disk_screens::kProjectFolder, false, 0);
    }

    // The computer's Shift key held down or let go; the next key takes it.
    void SetShift(bool on) { m_windows.SetModifierFlags(on ? std::uint32_t{platform::kModifierShift} : 0u); }
    // Null when the front window holds no file list, for example while an error box or a
    // confirmation is in front.
    CLCDCrsFileList* List() { return FindFileList(Front()); }
    // Names in list order, so one comparison checks both which rows exist and their order.
    std::vector<std::string> Rows() { return test::ListedNames(List()); }
    // Returns false when no row has that name, so ASSERT_TRUE stops a test before it presses keys
    // on the wrong row.
    bool SelectRow(const std::string& name) { return test::SelectListed(List(), name); }
    // Gives "" when there is no list or no selected entry, so a test can compare the result
    // without a null check.
    std::string Selected()
    {
        const CFileInfo* entry = List() != nullptr ? List()->GetSelectedEntry() : nullptr;
        return entry != nullptr ? entry->GetName() : "";
    }
    // The soft key n of the front window's row (answers the front popup).
    void SoftKeyPress(int n) { Press(SoftKey(n)); }
    // Soft key n is F(n+1): F6 on the SYSTEM screen is soft key 5, and F8 (CLOSE) is soft key 7
    // throughout.
    void OpenUsbMemory() { Press(SoftKey(5)); }
};

TEST_F(UsbMemoryScreenTest, F6OpensUsbMemoryInFrontOfSystemWithTheDriveListed)
{
    ASSERT_NE(m_systemScreen, nullptr);
    ASSERT_STREQ(m_systemScreen->GetTitle(), "SYSTEM");
    // USB MEMORY opens as a popup in front of SYSTEM, and SYSTEM is recorded as its opener.
    OpenUsbMemory();
    CHMIWindow* popup = Front();
    ASSERT_NE(popup, m_systemScreen);
    EXPECT_EQ(FrontTitle(), "USB MEMORY");
    EXPECT_NE(dynamic_cast<CLCDWindowPopup*>(popup), nullptr);
    EXPECT_EQ(popup->GetLayer(), 640);
    // Placed automatically: 381 high, standing on the soft-key row.
    EXPECT_EQ(popup->GetRect().bottom, 427);
    // The top is the bottom minus one minus the height: 427 - 1 - 381 = 45.
    EXPECT_EQ(popup->GetRect().top, 427 - 1 - 381);
    EXPECT_EQ(popup->GetOpener(), m_systemScreen);
    // The three root entries come from PrepareDrive, listed by name.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A.TXT", "B.DAT", "LIVE"}));

    const auto* path = dynamic_cast<CLCDPaneDiskPath*>(popup->FindById(CLCDPaneDiskPath::kId));
    ASSERT_NE(path, nullptr);
    // The path pane shows "PATH:" followed by the folder counted from the drive root, which is a
    // single backslash at the root.
    EXPECT_EQ(path->GetText(), "PATH:\\");
    const auto* drive = dynamic_cast<CLCDPaneDriveInfo*>(popup->FindById(CLCDPaneDriveInfo::kId));
    ASSERT_NE(drive, nullptr);
    EXPECT_FALSE(drive->Texts()[1].empty()); // the volume size

    // The eight soft-key labels, F1 to F8 in order. Two-word labels carry a \r between the words.
    const char* labels[] = {"FORMAT", "MAKE\rFOLDER", "NAME\rEDIT", "COPY", "PASTE", "DELETE", "SPEED\rTEST", "CLOSE"};
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(KeyLabel(n), labels[n]) << n;
    }
    // CLOSE removes the popup, and SYSTEM is in front again.
    SoftKeyPress(7);
    EXPECT_EQ(Front(), m_systemScreen);
}

// The list's bytes on the LCD.
std::vector<std::uint8_t> LcdBytes(CEmuConsoleSystem& system, const SRect16& rect)
{
    // Rows are read one at a time because each row starts where PixelAddress says. Rows are not
    // assumed to lie next to each other when the rectangle is narrower than the screen.
    std::vector<std::uint8_t> bytes;
    // The bottom edge is exclusive. A rectangle 8 rows high and 10 pixels wide gives 8 × 10 ×
    // sizeof(SColorARGB) bytes.
    for (int y = rect.top; y < rect.bottom; ++y) {
        const std::uint8_t* row = system.GetLcdDevice().PixelAddress(rect.left, y);
        bytes.insert(bytes.end(), row, row + static_cast<std::size_t>(rect.Width()) * sizeof(SColorARGB));
    }
    return bytes;
}

// The list draws once per redraw (its focus highlight is part of its rows):
// a redraw of the list leaves the pixels a redraw of the whole window
// leaves, and a change of its highlight state alone still redraws it.
TEST_F(UsbMemoryScreenTest, TheListRedrawsAsTheWholeWindowDrawsIt)
{
    OpenUsbMemory();
    CLCDCrsFileList* list = List();
    CHMIWindow* popup = Front();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list, GetActiveFocusedCursor());
    const SRect16 area = list->GetAbsRect();
    // Only the list is asked to redraw, and one step of the window group draws it. The bytes saved
    // from that are then compared with a full draw of the popup.
    list->RequestRedraw();
    GetCurrentWindowGroup()->RedrawStep();
    const std::vector<std::uint8_t> redrawn = LcdBytes(*m_system, area);
    // Marks the whole popup dirty and draws it all. The list's area must come out byte for byte
    // the same as after the list-only redraw.
    popup->AddDirty(popup->GetAbsRect());
    popup->DrawInGroup();
    EXPECT_TRUE(redrawn == LcdBytes(*m_system, area));

    // The first row, where the focus shows, scrambled and drawn again by the highlight alone.
    const SRect16 row{area.left, area.top, area.right, static_cast<std::int16_t>(area.top + 8)};
    const std::vector<std::uint8_t> shown = LcdBytes(*m_system, row);
    CLCDGraphDevice& lcd = m_system->GetLcdDevice();
    // Overwrites every byte of those pixel rows, so only a real redraw can bring back the saved
    // bytes.
    for (int y = row.top; y < row.bottom; ++y) std::memset(lcd.PixelAddress(row.left, y), 0x5A, row.Width() * 4u);
    // Only a change of highlight state is signalled; nothing is marked dirty by hand.
    list->OnStateChanged();
    EXPECT_TRUE(shown == LcdBytes(*m_system, row));
}

TEST_F(UsbMemoryScreenTest, EnterOpensAFolderAndItsParentRowComesBack)
{
    OpenUsbMemory();
    // SONG.WAV is written after the screen opened. It can show only because entering the folder
    // reads the folder afresh.
    WriteText((m_drive / "LIVE" / "SONG.WAV").string(), "wave");
    ASSERT_TRUE(SelectRow("LIVE"));
    Press(kEnterKey);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "SONG.WAV"}));
    // The ".." row comes first and carries the parent-folder icon, not the ordinary folder icon.
    EXPECT_EQ(List()->GetEntryAt(0)->GetEntryIcon(), CFileInfo::EIcon::kParentFolder);
    const auto* path = dynamic_cast<CLCDPaneDiskPath*>(Front()->FindById(CLCDPaneDiskPath::kId));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetText(), "PATH:\\LIVE");

    // Enter on ".." goes back up to the root. The root rows and the path pane both return.
    ASSERT_TRUE(SelectRow(".."));
    Press(kEnterKey);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A.TXT", "B.DAT", "LIVE"}));
    EXPECT_EQ(path->GetText(), "PATH:\\");
}

// Closes the screen while it shows LIVE. On reopening, the list shows LIVE's contents (only "..",
// because LIVE is empty here), not the root.
TEST_F(UsbMemoryScreenTest, TheScreenReopensOnTheFolderItShowedLast)
{
    OpenUsbMemory();
    ASSERT_TRUE(SelectRow("LIVE"));
    Press(kEnterKey);
    SoftKeyPress(7);
    ASSERT_EQ(Front(), m_systemScreen);
    OpenUsbMemory();
    EXPECT_EQ(Rows(), (std::vector<std::string>{".."}));
}

TEST_F(UsbMemoryScreenTest, CopyOnAFolderRowIsAnError)
{
    OpenUsbMemory();
    ASSERT_TRUE(SelectRow("LIVE"));
    // COPY works only on files. A folder row gets an ERROR box naming the row.
    SoftKeyPress(3);
    EXPECT_EQ(FrontTitle(), "ERROR");
    EXPECT_EQ(FrontText(1), "LIVE is directry.");
    // F8 closes the error box so the folder can be entered next.
    SoftKeyPress(7);
    ASSERT_TRUE(SelectRow("LIVE"));
    Press(kEnterKey);
    ASSERT_TRUE(SelectRow(".."));
    // The ".." row is refused the same way as any folder row.
    SoftKeyPress(3);
    EXPECT_EQ(FrontText(1), ".. is directry.");
}

TEST_F(UsbMemoryScreenTest, CopyThenPasteInAnotherFolderAddsTheFileThere)
{
    OpenUsbMemory();
    CHMIWindow* screen = Front();
    SoftKeyPress(4); // nothing copied yet: PASTE opens nothing
    EXPECT_EQ(Front(), screen);

    ASSERT_TRUE(SelectRow("B.DAT"));
    // COPY asks for confirmation first. F8 confirms, and the screen is in front again with the
    // file held for pasting.
    SoftKeyPress(3);
    EXPECT_EQ(FrontTitle(), "CONFIRMATION");
    EXPECT_EQ(FrontText(1), "Are you sure you want to copy B.DAT?");
    SoftKeyPress(7);
    ASSERT_EQ(Front(), screen);

    ASSERT_TRUE(SelectRow("LIVE"));
    Press(kEnterKey);
    // In LIVE, PASTE asks about the file held since the COPY in the root.
    SoftKeyPress(4);
    EXPECT_EQ(FrontText(1), "Are you sure you want to paste B.DAT?");
    SoftKeyPress(7);
    // A few ticks let the confirmed paste run before the drive is read.
    Ticks(3);
    EXPECT_EQ(ReadText((m_drive / "LIVE" / "B.DAT").string()), "bravo!");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "B.DAT"}));
    // After the paste, the new row is selected.
    EXPECT_EQ(Selected(), "B.DAT");

    SoftKeyPress(4); // the clipboard stays
    EXPECT_EQ(FrontText(1), "Are you sure you want to paste B.DAT?");
}

TEST_F(UsbMemoryScreenTest, DeleteAsksFirstAndTheParentRowIsNeverDeleted)
{
    OpenUsbMemory();
    CHMIWindow* screen = Front();
    ASSERT_TRUE(SelectRow("A.TXT"));
    // DELETE asks first. Only F8 on the confirmation removes the file.
    SoftKeyPress(5);
    EXPECT_EQ(FrontText(1), "Are you sure you want to delete A.TXT?");
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_FALSE(fs::exists(m_drive / "A.TXT"));
    // The deleted file's row leaves the list; the other rows keep their order.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B.DAT", "LIVE"}));

    ASSERT_TRUE(SelectRow("LIVE"));
    Press(kEnterKey);
    ASSERT_TRUE(SelectRow(".."));
    // DELETE on the ".." row opens no confirmation, and the screen stays in front.
    SoftKeyPress(5);
    EXPECT_EQ(Front(), screen);
}

TEST_F(UsbMemoryScreenTest, FormatAsksThenRemovesOnlyTheConsolesOwnAndListsTheRest)
{
    // A folder the format must remove, under the same OXA folder the format builds again.
    fs::create_directories(m_drive / "OXA" / "OLD");
    OpenUsbMemory();
    SoftKeyPress(0);
    EXPECT_EQ(FrontTitle(), "CONFIRMATION");
    EXPECT_EQ(FrontText(1), "Are you sure you want to format?");
    // On this confirmation, F8 is labelled FORMAT instead of CLOSE.
    EXPECT_EQ(KeyLabel(7), "FORMAT");
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_EQ(FrontTitle(), "FORMAT");
    EXPECT_EQ(FrontText(1), "Completed.");
    // F8 closes the "Completed." box, and USB MEMORY is back in front with a fresh list.
    SoftKeyPress(7);
    EXPECT_EQ(FrontTitle(), "USB MEMORY");
    // The files from PrepareDrive survive the format, and OXA joins the rows.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A.TXT", "B.DAT", "LIVE", "OXA"}));
    EXPECT_FALSE(fs::exists(m_drive / "OXA" / "OLD"));
    // The format leaves the project folder path in place, the same folder that LOAD/SAVE lists.
    EXPECT_TRUE(fs::is_directory(m_drive / "OXA" / "KQ-52" / "PROJ"));
}

TEST_F(UsbMemoryScreenTest, FormatOfADriveThatHoldsTheHomeFolderIsRefusedAndKeepsEveryFile)
{
    // The drive is the folder above a scratch home folder; it even looks
    // like a drive the console has used.
    const fs::path home = m_drive / "home" / "me";
    // The scratch home folder lies under the drive, holding one file to check afterwards.
    WriteText((home / "letter.txt").string(), "mine");
    fs::create_directories(m_drive / "OXA");
    // HOME is saved so it can be restored, or unset if it was not set before.
    const char* saved = std::getenv("HOME");
    const std::string savedHome = saved != nullptr ? saved : "";
    ::setenv("HOME", home.c_str(), 1);
    std::vector<fs::path> before;
    // Every path under the drive is recorded before the format is tried.
    for (const auto& entry : fs::recursive_directory_iterator(m_drive)) before.push_back(entry.path());

    OpenUsbMemory();
    SoftKeyPress(0);
    SoftKeyPress(7);
    Ticks(3);
    // HOME is restored before the checks, so a failed EXPECT does not leave it pointing at the
    // scratch folder.
    if (saved != nullptr) {
        ::setenv("HOME", savedHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    EXPECT_EQ(FrontTitle(), "ERROR");
    EXPECT_EQ(FrontText(1), "Access is rejected.");
    // Each path recorded before must still exist; the refusal removes nothing at all.
    for (const fs::path& path : before) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(ReadText((home / "letter.txt").string()), "mine");
}

TEST_F(UsbMemoryScreenTest, SpeedTestShowsItsResultAndShiftF7OnlyRefreshes)
{
    OpenUsbMemory();
    CHMIWindow* screen = Front();
    // C.TXT is written after the list was read, so it shows only after a refresh.
    WriteText((m_drive / "C.TXT").string(), "late");
    SetShift(true);
    // With Shift held, F7 refreshes the list without running the speed test, and no RESULT box
    // opens.
    SoftKeyPress(6);
    // Shift is let go before the next key, so the plain F7 below runs the test.
    SetShift(false);
    Ticks(3);
    EXPECT_EQ(Front(), screen);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A.TXT", "B.DAT", "C.TXT", "LIVE"}));

    SoftKeyPress(6);
    Ticks(3);
    EXPECT_EQ(FrontTitle(), "RESULT");
    EXPECT_EQ(FrontText(1), "Playing speed:   OK ( 375MB/sec)");
    EXPECT_EQ(FrontText(2), "Recording speed: OK (1125MB/sec)");
    // The speed-test file is removed again once the result is shown.
    EXPECT_FALSE(fs::exists(m_drive / "_SPEEDTEST.DAT"));
}

// A read pass that fails reports its failure, never a RESULT of "OK".
TEST_F(UsbMemoryScreenTest, ASpeedTestWhoseFileVanishesShowsTheError)
{
    OpenUsbMemory();
    CDiskHost& drive = DiskHost();
    CVanishingTestFile vanishing(drive);
    // The decorator stands in for the drive only while the speed test runs.
    SetDiskHost(&vanishing);
    SoftKeyPress(6);
    Ticks(3);
    // The real drive is put back before the checks, so nothing keeps using the local decorator
    // after the test ends.
    SetDiskHost(&drive);
    EXPECT_EQ(FrontTitle(), "ERROR");
    EXPECT_EQ(FrontText(1), FileSystemErrorText(kFsNoEntry));
    // Even when the read pass fails, the test file does not stay on the drive.
    EXPECT_FALSE(fs::exists(m_drive / "_SPEEDTEST.DAT"));
}

TEST_F(UsbMemoryScreenTest, ShiftPagingMovesHalfThePageAndStopsAtTheEnd)
{
    // Twenty files plus the three root entries make 23 rows, more than two windows of 11.
    for (int i = 0; i < 20; ++i) {
        WriteText((m_drive / ("F" + std::to_string(10 + i) + ".DAT")).string(), "x");
    }
    OpenUsbMemory();
    CLCDCrsFileList* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetScrollList().GetVisibleRows(), 11);
    ASSERT_EQ(list->GetScrollList().GetSelected(), 0);
    SetShift(true);
    // A Shift row-down moves half the page: 11 visible rows give a move of 5, from row 0 to row 5.
    Press(kRowDown);
    EXPECT_EQ(list->GetScrollList().GetSelected(), 5);
    SetShift(false);
    // Without Shift, the move is one row, from 5 to 6.
    Press(kRowDown);
    EXPECT_EQ(list->GetScrollList().GetSelected(), 6);
    const std::int32_t last = list->GetScrollList().GetCount() - 1;
    ASSERT_TRUE(list->GetScrollList().Select(last));
    SetShift(true);
    // At the last row (22), a Shift row-down stays put instead of wrapping.
    Press(kRowDown);
    EXPECT_EQ(list->GetScrollList().GetSelected(), last);
}

TEST_F(UsbMemoryScreenTest, DeletingTheLastRowKeepsTheWindowFullAndSelectsTheNewLastRow)
{
    // The drive root holds A.TXT, B.DAT and LIVE; the files added sort after them.
    const struct {
        // Number of Z files written before the screen opens; they sort after the three root
        // entries.
        int added;
        int deleted;       // the row deleted; the selection before the delete
        int firstBefore;   // the first visible row before the delete
        int firstAfter;
        int selectedAfter;
    } cases[] = {
        {11, 13, 3, 2, 12}, // the list's end inside the window: pulled back to stay full
        {3, 5, 0, 0, 4},    // a list shorter than the window stays at its top
        {11, 1, 0, 0, 1},   // a selection below the new count stays
    };
    for (const auto& c : cases) {
        // Shows added × 100 + deleted, for example 1113 for the first case.
        SCOPED_TRACE(c.added * 100 + c.deleted);
        for (int i = 0; i < c.added; ++i) {
            WriteText((m_drive / ("Z" + std::to_string(10 + i) + ".DAT")).string(), "x");
        }
        OpenUsbMemory();
        CLCDCrsFileList* list = List();
        ASSERT_NE(list, nullptr);
        CHMIScrollList& rows = list->GetScrollList();
        ASSERT_EQ(rows.GetVisibleRows(), 11);
        // The three root entries plus the added files.
        ASSERT_EQ(rows.GetCount(), c.added + 3);
        ASSERT_TRUE(rows.Select(c.deleted));
        // Selecting the row scrolls the window, and the first visible row is checked before the
        // delete.
        ASSERT_EQ(rows.GetFirst(), c.firstBefore);
        const std::string name = list->GetEntryAt(c.deleted)->GetName();
        SoftKeyPress(5);
        ASSERT_EQ(FrontText(1), "Are you sure you want to delete " + name + "?");
        SoftKeyPress(7);
        Ticks(3);
        // The name was read from the row before the delete, so the file's absence on the drive can
        // be checked.
        ASSERT_FALSE(fs::exists(m_drive / name));
        EXPECT_EQ(rows.GetCount(), c.added + 2);
        EXPECT_EQ(rows.GetFirst(), c.firstAfter);
        EXPECT_EQ(rows.GetSelected(), c.selectedAfter);
        // Closes USB MEMORY so the next case opens it afresh from SYSTEM and reads its own files.
        SoftKeyPress(7);
        // Clears this case's Z files so the next case starts from three entries. The one already
        // deleted is simply not found: fs::remove returns false and does not throw.
        for (int i = 0; i < c.added; ++i) {
            fs::remove(m_drive / ("Z" + std::to_string(10 + i) + ".DAT"));
        }
    }
}

TEST_F(UsbMemoryScreenTest, AFolderOfFifteenHundredEntriesListsAThousand)
{
    for (int i = 0; i < 1500; ++i) {
        // The temporary ofstream creates each empty file and closes it at the end of the
        // statement.
        std::ofstream(m_drive / "LIVE" / ("E" + std::to_string(i))) << "";
    }
    OpenUsbMemory();
    ASSERT_TRUE(SelectRow("LIVE"));
    Press(kEnterKey);
    // Of the 1500 files in LIVE, the list holds 1000 rows.
    EXPECT_EQ(List()->GetScrollList().GetCount(), 1000);
}

TEST_F(UsbMemoryScreenTest, MakeFolderPresetsTheFirstFreeNumber)
{
    // Folder00 to Folder02 are taken, so the first free number is 03.
    for (const char* name : {"Folder00", "Folder01", "Folder02"}) {
        fs::create_directories(m_drive / name);
    }
    OpenUsbMemory();
    SoftKeyPress(1);
    EXPECT_EQ(FrontTitle(), "MAKE FOLDER");
    auto* editor = CLCDCrsMakeFolderNameEdit::GetCurrent();
    ASSERT_NE(editor, nullptr);
    // The name editor opens already filled in with the first free name.
    EXPECT_EQ(editor->GetTrimmedText(), "Folder03");
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_TRUE(fs::is_directory(m_drive / "Folder03"));
    EXPECT_EQ(FrontTitle(), "USB MEMORY");
    // After the folder is made, the new folder's row is selected.
    EXPECT_EQ(Selected(), "Folder03");
}

TEST_F(UsbMemoryScreenTest, MakeFolderUnderATakenNameStaysOpen)
{
    OpenUsbMemory();
    SoftKeyPress(1);
    auto* editor = CLCDCrsMakeFolderNameEdit::GetCurrent();
    ASSERT_NE(editor, nullptr);
    // A.TXT already exists at the root, so no folder can take that name.
    editor->SetText("A.TXT");
    CHMIWindow* popup = Front();
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_EQ(FrontTitle(), "ERROR");
    SoftKeyPress(7);
    // Closing the error returns to the MAKE FOLDER popup itself, with the same editor and the
    // typed name still in it.
    EXPECT_EQ(Front(), popup);
    ASSERT_EQ(CLCDCrsMakeFolderNameEdit::GetCurrent(), editor);
    EXPECT_EQ(editor->GetTrimmedText(), "A.TXT");
}

TEST_F(UsbMemoryScreenTest, AMakeFolderFailureOtherThanATakenNameClosesThePopup)
{
    OpenUsbMemory();
    CHMIWindow* screen = Front();
    SoftKeyPress(1);
    ASSERT_EQ(FrontTitle(), "MAKE FOLDER");
    CDiskHost& drive = DiskHost();
    CNoNewFolders failing(drive);
    // Every MakeFolder fails while the decorator is in place. It is removed again before the
    // checks.
    SetDiskHost(&failing);
    SoftKeyPress(7);
    Ticks(3);
    SetDiskHost(&drive);
    EXPECT_EQ(FrontTitle(), "ERROR");
    EXPECT_EQ(FrontText(1), FileSystemErrorText(kFsNotEnoughMemory));
    SoftKeyPress(7);
    // Unlike the taken-name case, closing this error goes back to the screen and the editor is
    // gone.
    EXPECT_EQ(Front(), screen);
    EXPECT_EQ(CLCDCrsMakeFolderNameEdit::GetCurrent(), nullptr);
    EXPECT_FALSE(fs::exists(m_drive / "Folder00"));
}

TEST_F(UsbMemoryScreenTest, NameEditRenamesWithTheFullNameAndRefusesSystemFolders)
{
    OpenUsbMemory();
    ASSERT_TRUE(SelectRow("A.TXT"));
    SoftKeyPress(2);
    EXPECT_EQ(FrontTitle(), "NAME EDIT");
    auto* editor = dynamic_cast<CLCDCrsDosNameEdit*>(FindNameEditPane(Front()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetTrimmedText(), "A.TXT");
    // The trailing spaces are dropped and the lower case is kept: the file on the drive becomes
    // "z.txt".
    editor->SetText("z.txt  ");
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_TRUE(fs::exists(m_drive / "z.txt"));
    // The renamed row stays where A.TXT was, even though "z.txt" would sort after B.DAT.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"z.txt", "B.DAT", "LIVE"}));

    fs::create_directories(m_drive / "OXA");
    fs::create_directories(m_drive / "oxa2");
    SetShift(true);
    // Shift+F7 rereads the folder so the two new folders show.
    SoftKeyPress(6); // refresh
    SetShift(false);
    // Upper-case OXA is refused as a system folder; oxa2 is there beside it in the listing.
    ASSERT_TRUE(SelectRow("OXA"));
    SoftKeyPress(2);
    EXPECT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(1), "This is system directory.");
    EXPECT_EQ(FrontText(2), "You can not rename it.");
}

TEST_F(UsbMemoryScreenTest, NameEditLeavesAnUnchangedLongNameAlone)
{
    // A name of 200 characters, far longer than the editor can hold.
    const std::string name = std::string(196, 'L') + ".DAT";
    WriteText((m_drive / name).string(), "long");
    OpenUsbMemory();
    CHMIWindow* screen = Front();
    ASSERT_TRUE(SelectRow(name));
    SoftKeyPress(2);
    auto* editor = dynamic_cast<CLCDCrsDosNameEdit*>(FindNameEditPane(Front()));
    ASSERT_NE(editor, nullptr);
    // The editor shows only the first 20 characters.
    EXPECT_EQ(editor->GetTrimmedText(), name.substr(0, 20));
    // F8 with the shown text unchanged renames nothing: the long name stays, and no file with the
    // 20-character name appears.
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_EQ(Front(), screen);
    EXPECT_EQ(ReadText((m_drive / name).string()), "long");
    EXPECT_FALSE(fs::exists(m_drive / name.substr(0, 20)));
}

TEST_F(UsbMemoryScreenTest, NameEditAndMakeFolderRefuseNamesThatAreNoNameOfTheFolder)
{
    fs::create_directories(m_drive / "a");
    // Each name has a folder separator, a wildcard, a drive prefix, or nothing but blanks or
    // nothing at all, so none names an entry in this folder.
    const char* names[] = {"a\\B.DAT", "x/y", "*", "?", "D:", "D:\\B.DAT", "   ", ""};
    OpenUsbMemory();
    CHMIWindow* screen = Front();
    // The name given to an open editor is refused with the error box, which
    // F8 closes.
    const auto submitRefused = [&](auto* editor, const char* name) {
        editor->SetText(name);
        SoftKeyPress(7);
        Ticks(3);
        EXPECT_EQ(FrontTitle(), "ERROR");
        EXPECT_EQ(FrontText(1), "Parameter is invalid.");
        SoftKeyPress(7);
    };
    for (const char* name : names) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        // B.DAT is selected again each time, so NAME EDIT always starts from the same file.
        ASSERT_TRUE(SelectRow("B.DAT"));
        SoftKeyPress(2);
        auto* editor = dynamic_cast<CLCDCrsDosNameEdit*>(FindNameEditPane(Front()));
        ASSERT_NE(editor, nullptr);
        submitRefused(editor, name);
        ASSERT_EQ(Front(), screen);
        EXPECT_EQ(ReadText((m_drive / "B.DAT").string()), "bravo!");

        // F2 on the screen opens MAKE FOLDER for the same name.
        SoftKeyPress(1);
        auto* folder = CLCDCrsMakeFolderNameEdit::GetCurrent();
        ASSERT_NE(folder, nullptr);
        submitRefused(folder, name);
        ASSERT_EQ(Front(), screen);
    }
    // Collected recursively, so a folder made or a file moved by any of the refused names would
    // show up here.
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(m_drive)) {
        left.push_back(fs::relative(entry.path(), m_drive).string());
    }
    std::sort(left.begin(), left.end());
    // Only the starting entries and the folder "a" are left.
    EXPECT_EQ(left, (std::vector<std::string>{"A.TXT", "B.DAT", "LIVE", "a"}));
}

TEST_F(UsbMemoryScreenTest, AMountClosesAnOpenNameEditWithoutRenaming)
{
    OpenUsbMemory();
    CHMIWindow* screen = Front();
    ASSERT_TRUE(SelectRow("B.DAT"));
    SoftKeyPress(2);
    ASSERT_EQ(FrontTitle(), "NAME EDIT");
    // A mount while NAME EDIT is open must close it; B.DAT keeps its name.
    ASSERT_EQ(MountDrive(), 0);
    Ticks(3);
    EXPECT_EQ(Front(), screen);
    EXPECT_TRUE(fs::exists(m_drive / "B.DAT"));
}

// ---- LOAD/SAVE ---------------------------------------------------------------------------

class LoadSaveScreenTest : public UsbMemoryScreenTest {
protected:
    // F3 on the SYSTEM screen, soft key 2.
    void OpenLoadSave() { Press(SoftKey(2)); }
    // The project folder the format leaves in place. LOAD/SAVE lists this folder.
    fs::path Projects() const { return m_drive / "OXA" / "KQ-52" / "PROJ"; }
};

TEST_F(LoadSaveScreenTest, OpensWithSceneMemoryAloneAndListsProjectsOnly)
{
    fs::create_directories(Projects() / "OLD");
    WriteText((Projects() / "song.q5pj").string(), "p");
    WriteText((Projects() / "PROJ00.Q5P").string(), "p");
    WriteText((Projects() / "OTHER.Q6PJ").string(), "p");
    // Any earlier section selection, here 0x7FFF, is replaced by 4 when the screen opens.
    ProjectSectionSelection() = 0x7FFF;
    OpenLoadSave();
    EXPECT_EQ(FrontTitle(), "LOAD/SAVE");
    EXPECT_EQ(Front()->GetOpener(), m_systemScreen);
    EXPECT_EQ(ProjectSectionSelection(), 4u);
    // Folders and project files are listed. The .q5pj match ignores case, .Q6PJ files are listed
    // too, and the one-letter-short PROJ00.Q5P is left out.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "OLD", "OTHER.Q6PJ", "song.q5pj"}));
    // Soft keys 4 to 6 carry no label on this screen.
    const char* labels[] = {"LOAD", "SAVE", "NAME\rEDIT", "DELETE", "", "", "", "CLOSE"};
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(KeyLabel(n), labels[n]) << n;
    }
    SoftKeyPress(7);
    EXPECT_EQ(Front(), m_systemScreen);
}

TEST_F(LoadSaveScreenTest, LoadNeedsASectionAndAFile)
{
    WriteText((Projects() / "A.Q5PJ").string(), "p");
    OpenLoadSave();
    CHMIWindow* screen = Front();
    ASSERT_TRUE(SelectRow(".."));
    // LOAD on the ".." row opens nothing.
    SoftKeyPress(0);
    EXPECT_EQ(Front(), screen);
    // With no section chosen, LOAD shows a CAUTION instead of the confirmation.
    ProjectSectionSelection() = 0;
    SoftKeyPress(0);
    EXPECT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(1), "No Section/Library selected.");
    SoftKeyPress(7);
    ProjectSectionSelection() = 4;
    ASSERT_TRUE(SelectRow("A.Q5PJ"));
    SoftKeyPress(0);
    EXPECT_EQ(FrontTitle(), "CONFIRMATION");
    EXPECT_EQ(FrontText(1), "Are you sure you want to load project file?");
}

TEST_F(LoadSaveScreenTest, LockedLibraryEntriesAreNamedBeforeTheyAreOverwritten)
{
    WriteText((Projects() / "A.Q5PJ").string(), "p");
    // The library manager for GATE, the same GATE that the section bits below select.
    CLibManager* gate = GetUserLibManager(3);
    ASSERT_NE(gate, nullptr);
    OpenLoadSave();
    ProjectSectionSelection() = 1u << 8 | 1u << 3; // CH and GATE
    ASSERT_TRUE(SelectRow("A.Q5PJ"));
    // Clears any libraries left over from earlier tests, so the locked entry below is the only
    // one.
    ClearAllLibraries(true);
    // A stored form: the 8-byte header and a short body.
    const std::vector<std::uint8_t> form{0, 0xFF, 0, 0, 0x7D, 0xA3, 0x3B, 0x85, 0xFF, 0xFF, 0, 0};
    // The form is stored in entry 1 and locked, which is what the load must warn about.
    ASSERT_EQ(gate->SetRaw(1, form.data(), form.size()), lib::kResultOK);
    ASSERT_EQ(gate->Lock(1, true), lib::kResultOK);
    SoftKeyPress(0);
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    // Confirming the load finds the lock and asks again before overwriting it; that box's F8 is
    // labelled LOAD.
    SoftKeyPress(7);
    EXPECT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(1), "Locked data exist in LIBRARY.");
    EXPECT_EQ(FrontText(2), "Do you want to overwrite locked data?");
    EXPECT_EQ(KeyLabel(7), "LOAD");
    // Clears the libraries again so the locked entry does not reach later tests.
    ClearAllLibraries(true);
}

TEST_F(LoadSaveScreenTest, ALoadWithNothingLockedRunsAfterTheConfirmation)
{
    OpenLoadSave();
    // Saves PROJ00 first, so a real project file exists to load.
    SoftKeyPress(1);
    SoftKeyPress(7); // PROJECT SAVE with PROJ00
    Ticks(3);
    ASSERT_TRUE(fs::exists(Projects() / "PROJ00.Q5PJ"));
    ASSERT_EQ(FrontTitle(), "LOAD/SAVE");
    ASSERT_TRUE(SelectRow("PROJ00.Q5PJ"));
    CHMIWindow* screen = Front();
    SoftKeyPress(0);
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    SoftKeyPress(7);
    // After the confirmed load has run, the LOAD/SAVE screen is in front again.
    Ticks(5);
    EXPECT_EQ(Front(), screen);
}

TEST_F(LoadSaveScreenTest, TheOpenLoadProgressSwallowsScreenPanelAndTransportKeys)
{
    OpenLoadSave();
    CHMIWindow* screen = Front();
    const CDiskScreens* screens = CDiskScreens::Get();
    ASSERT_NE(screens, nullptr);
    // Opened without a command, the window stays until it is cancelled.
    CHMIWindow* progress = OpenCmdProgressWindow(screens->GetLoadProgressLayout(), nullptr, screen);
    ASSERT_NE(progress, nullptr);
    Ticks(2);
    ASSERT_EQ(Front(), progress);
    EXPECT_EQ(FrontTitle(), "LOAD");
    // Key codes come in groups of 128. Keys from groups 2 to 4 and 12 to 14 are taken by the
    // progress window; the rest are passed on.
    const std::vector<int> swallowed{2, 3, 4, 12, 13, 14};
    for (int group = 0; group < 15; ++group) {
        const bool expected = std::find(swallowed.begin(), swallowed.end(), group) != swallowed.end();
        // Two keys from each group: group 3, for example, tests 389 and 484.
        for (const std::int32_t key : {group * 128 + 5, group * 128 + 100}) {
            EXPECT_EQ(progress->OnKeyDown(key), expected) << "group " << group << " key " << key;
        }
    }
    EXPECT_EQ(Front(), progress);
    // Cancelling returns 1, and after a couple of ticks the LOAD/SAVE screen is back in front.
    EXPECT_EQ(CancelCmdProgressWindow(progress), 1);
    Ticks(2);
    EXPECT_EQ(Front(), screen);
}

TEST_F(LoadSaveScreenTest, SavePresetsTheNextFreeNameAndWritesQ5pj)
{
    const struct {
        std::vector<const char*> present;
        const char* select;
        const char* preset;
    } cases[] = {
        {{}, nullptr, "PROJ00"},
        {{"PROJ00.Q5PJ", "PROJ01.Q6PJ"}, nullptr, "PROJ01"},
        {{"PROJ07.Q6PJ"}, "PROJ07.Q6PJ", "PROJ07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        // Each case starts from an empty project folder.
        fs::remove_all(Projects());
        fs::create_directories(Projects());
        for (const char* name : c.present) {
            WriteText((Projects() / name).string(), "p");
        }
        OpenLoadSave();
        ASSERT_TRUE(SelectRow(c.select != nullptr ? c.select : ".."));
        SoftKeyPress(1);
        ASSERT_EQ(FrontTitle(), "PROJECT SAVE");
        auto* editor = dynamic_cast<CLCDCrsDosNameEdit*>(FindNameEditPane(Front()));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetTrimmedText(), c.preset);
        SoftKeyPress(7);
        Ticks(3);
        // The save always writes .Q5PJ, even when the selected file was a .Q6PJ.
        const std::string saved = std::string(c.preset) + ".Q5PJ";
        EXPECT_TRUE(fs::exists(Projects() / saved));
        EXPECT_EQ(FrontTitle(), "LOAD/SAVE");
        // The saved file joins the list; the selection stays where it was.
        const std::vector<std::string> rows = Rows();
        EXPECT_NE(std::find(rows.begin(), rows.end(), saved), rows.end());
        // The selection stays on the row chosen before the save; the saved row is not selected.
        EXPECT_EQ(Selected(), c.select != nullptr ? c.select : "..");
        SoftKeyPress(7);
    }
}

TEST_F(LoadSaveScreenTest, SavingOverAFileAsksBeforeReplacingIt)
{
    const fs::path file = Projects() / "PROJ00.Q5PJ";
    WriteText(file.string(), "old");
    // An old file: its listed date must differ from the saved one's.
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(24 * 400));
    OpenLoadSave();
    ASSERT_TRUE(SelectRow("PROJ00.Q5PJ"));
    const std::uint32_t oldDate = List()->GetSelectedEntry()->GetDate();
    // Three bytes, the "old" text written above.
    ASSERT_EQ(List()->GetSelectedEntry()->GetSize(), 3u);
    SoftKeyPress(1);
    ASSERT_EQ(FrontTitle(), "PROJECT SAVE");
    CHMIWindow* save = Front();
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(1), "PROJ00.Q5PJ already exists.");
    EXPECT_EQ(FrontText(2), "Do you want to replace it?");
    EXPECT_EQ(ReadText((Projects() / "PROJ00.Q5PJ").string()), "old");
    // The CAUTION box belongs to the PROJECT SAVE popup, and the file is untouched until REPLACE
    // is pressed.
    EXPECT_EQ(Front()->GetOpener(), save);
    SoftKeyPress(7); // REPLACE
    Ticks(3);
    EXPECT_NE(ReadText((Projects() / "PROJ00.Q5PJ").string()), "old");
    ASSERT_EQ(FrontTitle(), "LOAD/SAVE");
    // The replaced file's row shows the saved file at once, without a new scan.
    ASSERT_NE(List()->GetCommand(), nullptr);
    // Still two entries, ".." and the replaced file. The row was updated in place, not added again
    // by a rescan.
    EXPECT_EQ(List()->GetCommand()->GetEntryCount(), 2);
    const CFileInfo* entry = List()->FindEntry("PROJ00.Q5PJ");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSize(), fs::file_size(file));
    EXPECT_NE(entry->GetDate(), oldDate);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "PROJ00.Q5PJ"}));
}

TEST_F(LoadSaveScreenTest, NameEditKeepsTheExtension)
{
    WriteText((Projects() / "PROJ03.Q5PJ").string(), "p");
    OpenLoadSave();
    ASSERT_TRUE(SelectRow("PROJ03.Q5PJ"));
    SoftKeyPress(2);
    auto* editor = dynamic_cast<CLCDCrsDosNameEdit*>(FindNameEditPane(Front()));
    ASSERT_NE(editor, nullptr);
    // The editor shows the name without its extension.
    EXPECT_EQ(editor->GetTrimmedText(), "PROJ03");
    editor->SetText("LIVE");
    SoftKeyPress(7);
    Ticks(3);
    // The typed name gets .Q5PJ added back, and the old file is gone.
    EXPECT_TRUE(fs::exists(Projects() / "LIVE.Q5PJ"));
    EXPECT_FALSE(fs::exists(Projects() / "PROJ03.Q5PJ"));
}

} // namespace
