// NB-70M LOAD/SAVE used as a person reaches it: SYSTEM, F2, the port's
// tab, F5 "NB-70M CONFIG", then F4 "LOAD/SAVE", all through the bridge,
// over a drive folder of the test's own.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/disk/CDiskFile.h"
#include "console/disk/CDriveInfo.h"
#include "console/runtime/CRtmTaskKinds.h"
#include "console/files/CDataZKT70Cfg.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/runtime/CDataStreamBuffer.h"
#include "console/screens/disk/DiskPanes.h"
#include "console/screens/mergeunit/ZKT70LoadSave.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/stage/CZiraInfoPrms.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/app/DiskHostDecorator.h"
#include "tests/app/DriveSystemFixture.h"
#include "tests/app/EmuSystemTestSupport.h"
#include "tests/app/FileListTestSupport.h"
#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Host key code that opens the selected folder row in EnterOpensASubfolderListingItsFiles.
constexpr std::int32_t kEnterKey = 262;
// Soft keys are counted from 0 at the left, so SoftKey(3) is the fourth key, F4 in the tests'
// wording, and gives 0x0303.
constexpr std::int32_t SoftKey(int n) { return 0x0300 + n; }
// Model index that OpenLoadSave gives a port so that its tab shows the NB-70M row that F5 needs;
// the port-tab tests use the same 7 for that row.
constexpr std::int32_t kMergeUnit = 7;
// User parameter that WithoutTheRightLoadIsRefused sets to 0 to withdraw the right, then restores
// to the value it read first.
constexpr prm::Address kSystemRight = 0x1800000c;

// Address of one value of a merged channel's patch in a unit. The tests use param 0 and 1, the two
// values per channel that Carried compares.
prm::Address MergePrm(int unit, int channel, int param)
{
    return zkt70::Address(unit, zkt70::kBlockMergePatch, channel, 0, param);
}
// Address of a unit's split/merged option in its self-info block. Carried puts it last.
prm::Address SplitPrm(int unit) { return zkt70::Address(unit, zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged); }

// A medium with room for a few bytes only: a write beyond them fails as a
// full medium does, and a whole-file write that does not fit leaves
// everything as it was. Removals of files are counted.
class CNearlyFullDrive : public test::CDriveDecorator {
public:
    // Bytes the medium accepts in total over all Write calls.
    // AReplaceThatFailsMidwayLeavesTheOldFileWhole asserts that the saved file is larger than
    // this.
    static constexpr std::int32_t kRoom = 16;
    // Error code that both write paths return when the data does not fit.
    static constexpr std::int32_t kMediaFull = -13;
    using CDriveDecorator::CDriveDecorator;
    // Passes on as much as still fits and uses up that room. With 16 bytes left, a 20-byte write
    // passes 16 bytes to the inner drive and returns its result, and the next write returns
    // kMediaFull.
    std::int32_t Write(std::int32_t h, const void* b, std::int32_t n) override
    {
        const std::int32_t fits = std::min(n, m_room);
        m_room -= fits;
        // The check comes after the subtraction, so a drive with no room left, or a zero-length
        // request, returns the error without reaching the inner drive.
        if (fits == 0) return kMediaFull;
        return m_inner.Write(h, b, fits);
    }
    // All or nothing: a file larger than the remaining room is refused before the inner drive is
    // touched, so the existing file stays as it was. A write that goes through does not use up the
    // room.
    std::int32_t WriteAtomically(const char* p, const void* b, std::int64_t n, bool r) override
    {
        return n > m_room ? kMediaFull : m_inner.WriteAtomically(p, b, n, r);
    }
    // Counted so a test can check that a failed replace removed no file.
    std::int32_t Remove(const char* p) override
    {
        ++removals;
        return m_inner.Remove(p);
    }
    int removals = 0;

private:
    // Shared by every Write on this decorator and never refilled.
    std::int32_t m_room = kRoom;
};

// Each test starts from the NB-70M folder path set in PrepareDrive. TearDown resets every NB-70M
// unit, so values written or loaded by one test do not reach the next.
class ZKT70LoadSaveTest : public test::DriveSystemTest {
protected:
    // The LCD redraws one window a tick and takes the soft keys of the
    // front window after the last: enough ticks for the deepest stack here.
    static constexpr int kRedrawTicks = 12;

    // Presses wait kRedrawTicks so that every stacked window is redrawn before the test reads the
    // front window or its soft keys. The result of setting the folder path is ignored.
    void PrepareDrive() override
    {
        m_pressTicks = kRedrawTicks;
        (void)ZKT70Folder().SetPath(zkt70_file::kFolder, false, 0);
    }
    void TearDown() override
    {
        // Resets units changed through Write or by a load before the base fixture tears down.
        for (int unit = 0; unit < zkt70::kUnitCount; ++unit) GetCurZKT70PrmRW().ResetUnit(unit);
        DriveSystemTest::TearDown();
    }

    void SoftKeyPress(int n) { Press(SoftKey(n)); }
    // The folder on disk that the screen lists; its PATH pane reads \OXA\NB-70M.
    fs::path Folder() const { return m_drive / "OXA" / "NB-70M"; }

    // SYSTEM F2, the port's tab with its NB-70M row, F5, then F4.
    void OpenLoadSave(int port)
    {
        // Closes windows down to SYSTEM so each call starts the key sequence from the same screen.
        // The loop also stops when no window is left.
        while (Front() != m_systemScreen && Front() != nullptr) {
            (void)Front()->RequestClose();
            Ticks(2);
        }
        // Makes the port's unit an NB-70M and announces the change; three ticks let the tab
        // rebuild its row so that F5 offers the configuration.
        GetZiraInfo(port).SetUnitModel(kMergeUnit);
        GetZiraInfo(port).NotifyChanged();
        Ticks(3);
        // F2 on SYSTEM, then the port's tab (F2 for A, F3 for B), then F5 on the NB-70M row.
        SoftKeyPress(1);
        SoftKeyPress(1 + port);
        SoftKeyPress(4);
        // A failed ASSERT here ends only this helper, so the calling test goes on after it with
        // the failure recorded.
        ASSERT_EQ(FrontTitle(), "NB-70M CONFIGURATION");
        m_config = Front();
        ASSERT_EQ(KeyLabel(3), "LOAD/\rSAVE");
        SoftKeyPress(3);
        ASSERT_EQ(FrontTitle(), "NB-70M LOAD/SAVE");
        // The load/save window must have the configuration window as its opener, so that CLOSE
        // leads back to it.
        ASSERT_EQ(Front()->GetOpener(), m_config);
    }
    CLCDCrsFileList* List() { return CZKT70CrsFileList::GetCurrent(); }
    std::vector<std::string> Rows() { return test::ListedNames(List()); }
    bool SelectRow(const std::string& name) { return test::SelectListed(List(), name); }
    // Null when the front window has no name editor; Save and the name-edit test assert against
    // this.
    CLCDCrsDosNameEdit* SaveName() { return dynamic_cast<CLCDCrsDosNameEdit*>(FindNameEditPane(Front())); }
    // NB-70M SAVE under a name (none: the preset), then its SAVE key.
    void Save(const char* name)
    {
        // F2 on LOAD/SAVE opens the save window, and F8 (SoftKey 7) is its SAVE key. Three ticks
        // let the save finish before the caller checks.
        SoftKeyPress(1);
        ASSERT_EQ(FrontTitle(), "NB-70M SAVE");
        ASSERT_NE(SaveName(), nullptr);
        // With null the name preset by the save window is kept, for example NB70M00 in an empty
        // folder.
        if (name != nullptr) SaveName()->SetText(name);
        SoftKeyPress(7);
        Ticks(3);
    }
    // Copies the unit's whole stored image for byte-by-byte before and after comparisons.
    static std::vector<std::uint8_t> Image(int unit)
    {
        const SZKT70Image* image = GetCurZKT70PrmRW().GetUnitImage(unit);
        return {image->begin(), image->end()};
    }
    static void Write(prm::Address address, std::int32_t value)
    {
        // SetClamped returns false when it rejects the address or value, and that fails the
        // calling test.
        ASSERT_TRUE(GetCurZKT70PrmRW().SetClamped(address, value));
    }
    static std::vector<std::uint8_t> Bytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        // Reads the file in binary mode; a file that cannot be opened gives an empty vector.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The configuration a file holds, read as a load reads it.
    static zkt70_file::SConfigImage ReadConfig(const fs::path& file)
    {
        std::vector<std::uint8_t> bytes = Bytes(file);
        zkt70_file::SConfigImage config{};
        CDataStreamBuffer stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        CDataReadZKT70Cfg reader(stream, config);
        // A nonzero result from the reader fails the test, but the config is still returned as far
        // as it was filled.
        EXPECT_EQ(reader.Execute(), 0) << file;
        return config;
    }
    // The merge patch and the option of a unit as a file carries them.
    static std::vector<std::int32_t> Carried(int unit)
    {
        std::vector<std::int32_t> values;
        for (int i = 0; i < zkt70::kMergedChannels; ++i) {
            values.push_back(GetCurZKT70PrmRW().Get(MergePrm(unit, i, 0)));
            values.push_back(GetCurZKT70PrmRW().Get(MergePrm(unit, i, 1)));
        }
        values.push_back(GetCurZKT70PrmRW().Get(SplitPrm(unit)));
        return values;
    }
    static std::vector<std::int32_t> Carried(const zkt70_file::SConfigImage& config)
    {
        std::vector<std::int32_t> values;
        for (std::size_t i = 0; i < 2 * zkt70::kMergedChannels; ++i) {
            // File bytes are read as signed 8-bit values, so a stored byte 0xFF compares equal to
            // a parameter value of -1.
            values.push_back(static_cast<std::int8_t>(config[zkt70cfg::kMergePatch + i]));
        }
        // The option is taken from byte 20 of the unit record, matching SplitPrm on the unit side.
        values.push_back(static_cast<std::int8_t>(config[zkt70cfg::kUnitRecord + 20]));
        return values;
    }

    // The NB-70M CONFIGURATION window recorded by OpenLoadSave, where CLOSE must lead back.
    CHMIWindow* m_config = nullptr;
};

TEST_F(ZKT70LoadSaveTest, F4OpensTheFolderOfConfigurationFilesMadeWhenMissing)
{
    ASSERT_FALSE(fs::exists(Folder()));
    OpenLoadSave(1);
    // Opening LOAD/SAVE creates the folder that was missing.
    EXPECT_TRUE(fs::is_directory(Folder()));
    EXPECT_EQ(Front()->GetRect().bottom - Front()->GetRect().top, 341 + 1);
    const auto* path = dynamic_cast<CLCDPaneDiskPath*>(Front()->FindById(CLCDPaneDiskPath::kId));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetText(), "PATH:\\OXA\\NB-70M");
    // Labels of F1 to F8: \r splits a label onto two lines, and F6 and F7 are blank.
    const char* labels[] = {"LOAD", "SAVE", "MAKE\rFOLDER", "NAME\rEDIT", "DELETE", "", "", "CLOSE"};
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(KeyLabel(n), labels[n]) << n;
    }
    // CLOSE returns to the configuration window. The files below are created afterwards, and F4
    // reopens the list so that it reads them.
    SoftKeyPress(7);
    EXPECT_EQ(Front(), m_config);

    fs::create_directories(Folder() / "LIVE");
    WriteText((Folder() / "a.nb7cfg").string(), "x");
    WriteText((Folder() / "B.NB7CFG").string(), "x");
    WriteText((Folder() / "C.TXT").string(), "x");
    WriteText((Folder() / "D.Q5PJ").string(), "x");
    SoftKeyPress(3);
    std::vector<std::string> rows = Rows();
    std::sort(rows.begin(), rows.end());
    // The list holds the parent row, folders, and files with the configuration extension in either
    // case; C.TXT and D.Q5PJ are left out and names keep their case. The rows are sorted first
    // because the list order is not what is checked.
    EXPECT_EQ(rows, (std::vector<std::string>{"..", "B.NB7CFG", "LIVE", "a.nb7cfg"}));
}

TEST_F(ZKT70LoadSaveTest, LoadAsksOnlyForAPlainFile)
{
    fs::create_directories(Folder() / "LIVE");
    WriteText((Folder() / "A.NB7CFG").string(), "x");
    OpenLoadSave(0);
    CHMIWindow* screen = Front();
    // LOAD on the parent row or on a folder opens nothing over the list.
    for (const char* row : {"..", "LIVE"}) {
        ASSERT_TRUE(SelectRow(row)) << row;
        SoftKeyPress(0);
        EXPECT_EQ(Front(), screen) << row;
    }
    ASSERT_TRUE(SelectRow("A.NB7CFG"));
    SoftKeyPress(0);
    EXPECT_EQ(FrontTitle(), "CONFIRMATION");
    EXPECT_EQ(FrontText(1), "Are you sure you want to load selected NB-70M setups?");
    EXPECT_EQ(KeyLabel(7), "LOAD");
    // CANCEL returns to the list without loading.
    SoftKeyPress(6); // CANCEL
    EXPECT_EQ(Front(), screen);
}

TEST_F(ZKT70LoadSaveTest, AFileSavedFromPortBLoadsOntoPortAAlone)
{
    // Port B gets the pair (2, 3) on channel 5 and split option 1 before it is saved.
    Write(MergePrm(1, 5, 0), 2);
    Write(MergePrm(1, 5, 1), 3);
    Write(SplitPrm(1), 1);
    OpenLoadSave(1);
    Save(nullptr);
    ASSERT_EQ(FrontTitle(), "NB-70M LOAD/SAVE");
    ASSERT_TRUE(fs::exists(Folder() / "NB70M00.NB7CFG"));

    const std::vector<std::uint8_t> unitB = Image(1);
    // Expected image of A: its own image with only the saved values moved in. Channel 5 takes
    // offsets 10 and 11 of the merge patch (two bytes per channel, 5 × 2 = 10), and the option is
    // byte 20 of the self-info block.
    std::vector<std::uint8_t> expected = Image(0);
    expected[zkt70::kMergePatchAt + 10] = 2;
    expected[zkt70::kMergePatchAt + 11] = 3;
    expected[zkt70::kSelfInfoAt + 20] = 1;
    OpenLoadSave(0);
    ASSERT_TRUE(SelectRow("NB70M00.NB7CFG"));
    SoftKeyPress(0);
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    // F8 on CONFIRMATION is LOAD.
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_EQ(Image(0), expected);
    // Loading onto port A leaves unit B unchanged.
    EXPECT_EQ(Image(1), unitB);
    EXPECT_EQ(FrontTitle(), "NB-70M LOAD/SAVE");
}

TEST_F(ZKT70LoadSaveTest, WithoutTheUsbMemoryLoadAndSaveSayItIsNotFound)
{
    WriteText((Folder() / "A.NB7CFG").string(), "x");
    OpenLoadSave(0);
    CHMIWindow* screen = Front();
    ASSERT_TRUE(SelectRow("A.NB7CFG"));
    CDiskTask* task = GetDiskTask();
    ASSERT_NE(task, nullptr);
    // With the drive unmounted, both LOAD and SAVE stop at an ERROR popup opened by the list
    // window. The drive is mounted again at the end.
    task->SetDriveMounted(false);
    for (const int key : {0, 1}) { // LOAD, SAVE
        SCOPED_TRACE(key);
        SoftKeyPress(key);
        EXPECT_EQ(FrontTitle(), "ERROR");
        EXPECT_EQ(FrontText(1), "The USB Memory is not found.");
        EXPECT_EQ(Front()->GetOpener(), screen);
        // F8 closes the ERROR popup and returns to the list.
        SoftKeyPress(7);
        EXPECT_EQ(Front(), screen);
    }
    task->SetDriveMounted(true);
}

TEST_F(ZKT70LoadSaveTest, AFileOfAnotherKindLoadsNothing)
{
    WriteText((Folder() / "BAD.NB7CFG").string(), "not a configuration file");
    OpenLoadSave(0);
    const std::vector<std::uint8_t> before = Image(0);
    ASSERT_TRUE(SelectRow("BAD.NB7CFG"));
    SoftKeyPress(0);
    // F8 confirms the load. The file is not a configuration, so ERROR shows and A's image stays
    // byte for byte.
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_EQ(FrontTitle(), "ERROR");
    EXPECT_EQ(Image(0), before);
}

TEST_F(ZKT70LoadSaveTest, SavePresetsTheFirstFreeName)
{
    const struct {
        std::vector<const char*> present;
        const char* preset;
    } cases[] = {
        {{}, "NB70M00"},
        {{"NB70M00.NB7CFG"}, "NB70M01"},
        {{"NB70M00.NB7CFG", "NB70M01.NB7CFG", "NB70M03.NB7CFG"}, "NB70M02"},
    };
    // The preset is the lowest free two-digit number: with 00, 01 and 03 present it is 02, not 04.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        // Each case starts without the folder, and OpenLoadSave creates it again.
        fs::remove_all(Folder());
        for (const char* name : c.present) WriteText((Folder() / name).string(), "x");
        OpenLoadSave(0);
        SoftKeyPress(1);
        ASSERT_EQ(FrontTitle(), "NB-70M SAVE");
        ASSERT_NE(SaveName(), nullptr);
        EXPECT_EQ(SaveName()->GetTrimmedText(), c.preset);
        // CANCEL leaves the save window without writing.
        SoftKeyPress(6); // CANCEL
    }
}

TEST_F(ZKT70LoadSaveTest, ANameIsSavedWithoutItsTrailingBlanks)
{
    OpenLoadSave(0);
    Save("LIVE");
    // The file name is the edited text without trailing blanks before the extension, and the list
    // shows the new file.
    EXPECT_TRUE(fs::exists(Folder() / "LIVE.NB7CFG"));
    const std::vector<std::string> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "LIVE.NB7CFG"), rows.end());
}

TEST_F(ZKT70LoadSaveTest, SavingOverAFileAsksAndReplacesItWithTheCurrentConfiguration)
{
    OpenLoadSave(0);
    Save(nullptr);
    const fs::path file = Folder() / "NB70M00.NB7CFG";
    const std::vector<std::uint8_t> old = Bytes(file);
    // Channel 9 and the split option of A change after the first save, so the replaced file must
    // differ from the old one.
    Write(MergePrm(0, 9, 0), 4);
    Write(MergePrm(0, 9, 1), 17);
    Write(SplitPrm(0), 1);
    Ticks(3);

    Save("NB70M00");
    ASSERT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(1), "NB70M00.NB7CFG already exists.");
    EXPECT_EQ(FrontText(2), "Do you want to replace it?");
    EXPECT_EQ(KeyLabel(7), "REPLACE");
    // Until REPLACE is pressed, the file on disk is untouched.
    EXPECT_EQ(Bytes(file), old);
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_EQ(FrontTitle(), "NB-70M LOAD/SAVE");
    // After REPLACE the file carries the current merge patch and option, read back the way a load
    // reads it.
    EXPECT_EQ(Carried(ReadConfig(file)), Carried(0));
    // The replace adds no second row.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "NB70M00.NB7CFG"}));
    const CFileInfo* entry = List()->FindEntry("NB70M00.NB7CFG");
    ASSERT_NE(entry, nullptr);
    // The list entry's size follows the new file size.
    EXPECT_EQ(entry->GetSize(), fs::file_size(file));
}

TEST_F(ZKT70LoadSaveTest, AReplaceThatFailsMidwayLeavesTheOldFileWhole)
{
    OpenLoadSave(0);
    Save(nullptr);
    const fs::path file = Folder() / "NB70M00.NB7CFG";
    const std::vector<std::uint8_t> old = Bytes(file);
    // The file must exceed the room, so the new contents cannot fit.
    ASSERT_GT(old.size(), static_cast<std::size_t>(CNearlyFullDrive::kRoom));
    // Changes a value so that the new contents differ from the old.
    Write(MergePrm(0, 0, 1), 30);
    Save("NB70M00");
    ASSERT_EQ(FrontTitle(), "CAUTION");

    CDiskHost& drive = DiskHost();
    // The full drive is in place only for the REPLACE press; the real drive is restored before the
    // test reads the file itself.
    CNearlyFullDrive full(drive);
    SetDiskHost(&full);
    SoftKeyPress(7); // REPLACE
    Ticks(3);
    SetDiskHost(&drive);
    EXPECT_EQ(FrontTitle(), "ERROR");
    // The error text is the one for a full medium. The old bytes are kept and no file was removed.
    EXPECT_EQ(FrontText(1), FileSystemErrorText(kFsMediaFull));
    EXPECT_EQ(Bytes(file), old);
    EXPECT_EQ(full.removals, 0);
}

TEST_F(ZKT70LoadSaveTest, MakeFolderNameEditAndDeleteWorkInTheFolder)
{
    WriteText((Folder() / "OLD.NB7CFG").string(), "x");
    WriteText((Folder() / "GONE.NB7CFG").string(), "x");
    OpenLoadSave(0);
    CHMIWindow* screen = Front();

    // F3 opens MAKE FOLDER, and F8 accepts its preset name, Folder00.
    SoftKeyPress(2);
    ASSERT_EQ(FrontTitle(), "MAKE FOLDER");
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_TRUE(fs::is_directory(Folder() / "Folder00"));

    ASSERT_TRUE(SelectRow("OLD.NB7CFG"));
    // F4 NAME EDIT opens with the name shown without its extension, and F8 renames the file,
    // keeping the extension.
    SoftKeyPress(3);
    ASSERT_EQ(FrontTitle(), "NAME EDIT");
    ASSERT_NE(SaveName(), nullptr);
    EXPECT_EQ(SaveName()->GetTrimmedText(), "OLD");
    SaveName()->SetText("NEW");
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_TRUE(fs::exists(Folder() / "NEW.NB7CFG"));
    EXPECT_FALSE(fs::exists(Folder() / "OLD.NB7CFG"));

    ASSERT_TRUE(SelectRow("GONE.NB7CFG"));
    // F5 DELETE asks first, and F8 confirms. Afterwards the list is in front again without the
    // file.
    SoftKeyPress(4);
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_FALSE(fs::exists(Folder() / "GONE.NB7CFG"));
    EXPECT_EQ(Front(), screen);
    std::vector<std::string> rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"..", "Folder00", "NEW.NB7CFG"}));
}

TEST_F(ZKT70LoadSaveTest, WithoutTheRightLoadIsRefused)
{
    // The file holds 11 for channel 2's second value. The unit is then set to 12 so that a load
    // would visibly change it.
    Write(MergePrm(1, 2, 1), 11);
    OpenLoadSave(1);
    Save(nullptr);
    Write(MergePrm(1, 2, 1), 12);
    const std::vector<std::uint8_t> before = Image(1);
    const std::int32_t right = GetUsrPrmRW().Get(kSystemRight);
    // With the right at 0, LOAD shows CAUTION, and after F8 the image still holds 12.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSystemRight, 0));
    ASSERT_TRUE(SelectRow("NB70M00.NB7CFG"));
    SoftKeyPress(0);
    EXPECT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(1), "This operation is not allowed.");
    SoftKeyPress(7);
    Ticks(3);
    EXPECT_EQ(Image(1), before);
    // Restores the right read at the start.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSystemRight, right));
}

TEST_F(ZKT70LoadSaveTest, TheWindowClosesWhenItsUnitIsNoLongerAnNB70M)
{
    OpenLoadSave(1);
    // After port B's unit changes to model 3, neither the load/save window nor the configuration
    // window is in front.
    GetZiraInfo(1).SetUnitModel(3);
    GetZiraInfo(1).NotifyChanged();
    Ticks(3);
    EXPECT_NE(FrontTitle(), "NB-70M LOAD/SAVE");
    EXPECT_NE(FrontTitle(), "NB-70M CONFIGURATION");
}

TEST_F(ZKT70LoadSaveTest, EnterOpensASubfolderListingItsFiles)
{
    WriteText((Folder() / "LIVE" / "X.NB7CFG").string(), "x");
    OpenLoadSave(0);
    ASSERT_TRUE(SelectRow("LIVE"));
    // Enter on a folder row lists that folder, with the parent row first.
    Press(kEnterKey);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "X.NB7CFG"}));
}

} // namespace
