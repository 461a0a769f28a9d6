/*
 * Tests LibListCore without a screen: row numbering and labels, confirmation texts, which edits a
 * preset row ignores, rights and lock errors, the store, rename and lock commands, and previews.
 * CChannelList fixes the target to channel index 0. The fixture fills the channel library with
 * "Vocal" in entry 5 and a locked "Kept" in entry 6 through a recording messenger.
 */
#include "LibListTestSupport.h"
#include "tests/console/library/LibKindTestSupport.h"

#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"
#include "console/screens/library/LibListCore.h"

namespace {

using namespace test;

// A list acting on channel 1.
class CChannelList : public lib::LibListCore {
public:
    using LibListCore::LibListCore;
    [[nodiscard]] int GetTargetKind() const override { return lib::kTargetCh; }
    [[nodiscard]] int GetTargetIndex() const override { return 0; }
};

class LibListCoreTest : public CLibKindFixture {
public:
    LibListCoreTest()
    {
        SetUsrPrmRW(&users);
        SetLibMessenger(&messages);
        FillChannelLibrary(users, Channels(), listener);
    }
    ~LibListCoreTest() override
    {
        SetLibMessenger(nullptr);
        SetUsrPrmRW(nullptr);
        SetLibSystemLock(false);
    }

    CLibManagerServer& Channels() { return *managers.Get(lib::kLibCh); }
    // User entry n follows the preset rows. With 17 presets, entry 5 is row 22.
    int UserRow(int n) const { return list.PresetCount() + n; }

    CFakeUserStore users;
    CRecordingMessenger messages;
    CLibManagers managers{lib.store, &LibPresetIndex};
    CChannelList list{*managers.Get(lib::kLibCh), nullptr};
    CCountingListener listener{*managers.Get(lib::kLibCh)};
};

TEST_F(LibListCoreTest, PresetRowsComeFirstThenTheUserEntries)
{
    // 17 presets plus 200 user entries give 217 rows, labelled P000 to P016 and then U000 to U199.
    // An empty entry reads "No Data". The ZKT09 library has 50 rows and no presets, and its name
    // label uses two digits: "U05 NAME".
    EXPECT_EQ(list.PresetCount(), 17);
    EXPECT_EQ(list.RowCount(), 217);
    EXPECT_EQ(list.RowLabel(0), "P000");
    EXPECT_EQ(list.RowLabel(16), "P016");
    EXPECT_EQ(list.RowLabel(17), "U000");
    EXPECT_EQ(list.RowLabel(216), "U199");
    EXPECT_EQ(list.NameLabel(UserRow(5)), "U005 NAME");
    EXPECT_EQ(list.RowName(UserRow(5)), "Vocal");
    EXPECT_EQ(list.RowName(UserRow(7)), "No Data");
    CChannelList kp9(*managers.Get(lib::kLibZKT09), nullptr);
    EXPECT_EQ(kp9.RowCount(), 50);
    EXPECT_EQ(kp9.RowLabel(49), "U049");
    EXPECT_EQ(kp9.NameLabel(5), "U05 NAME");
}

TEST_F(LibListCoreTest, ConfirmationsNameTheRow)
{
    // With this user value set to 1, recall asks first. The confirm names the row, and answering
    // OK reports result 1 and closes the opener once.
    users.values[0x18000113] = 1;
    ASSERT_TRUE(list.SetCurrent(3));
    list.RecallCurrent(std::nullopt, nullptr);
    ASSERT_EQ(messages.confirms.size(), 1u);
    EXPECT_EQ(messages.confirms[0].text, "Recall from Library P003?");
    EXPECT_EQ(messages.confirms[0].button, "RECALL");
    messages.AnswerOK();
    EXPECT_EQ(messages.results, std::vector<int>{1});
    EXPECT_EQ(messages.openersClosed, 1);

    ASSERT_TRUE(list.SetCurrent(UserRow(5)));
    // Clear also asks, naming the user row, and the entry is gone only after the answer.
    list.ClearCurrent();
    ASSERT_EQ(messages.confirms.size(), 2u);
    EXPECT_EQ(messages.confirms[1].text, "Clear Library U005?");
    EXPECT_EQ(messages.confirms[1].button, "CLEAR");
    messages.AnswerOK();
    EXPECT_FALSE(Channels().GetData().Exists(5));
}

TEST_F(LibListCoreTest, EditsDoNothingOnAPresetRow)
{
    // Row 2 is a preset. Clear, lock, store and rename do nothing on it, and StoreCheck is false.
    ASSERT_TRUE(list.SetCurrent(2));
    list.ClearCurrent();
    list.ToggleLockCurrent();
    list.OpenStoreCurrent(nullptr);
    list.RenameCurrent("Other");
    list.StoreCurrent("Other", nullptr);
    EXPECT_TRUE(messages.confirms.empty());
    EXPECT_TRUE(messages.storeWindows.empty());
    EXPECT_EQ(listener.changed, 0);
    EXPECT_FALSE(list.StoreCheck());
}

TEST_F(LibListCoreTest, ALockedEntryRefusesStoreAndTheRightsRefuse)
{
    ASSERT_TRUE(list.SetCurrent(UserRow(6)));
    // The locked entry 6 gives the locked error and opens no store window. The empty entry 7 opens
    // one for its row. With both rights off, the store and recall each give the same caution, two
    // in all.
    list.OpenStoreCurrent(nullptr);
    EXPECT_EQ(messages.errors, std::vector<std::string>{"The data is locked."});
    EXPECT_TRUE(messages.storeWindows.empty());
    ASSERT_TRUE(list.SetCurrent(UserRow(7)));
    list.OpenStoreCurrent(nullptr);
    EXPECT_EQ(messages.storeWindows, std::vector<int>{UserRow(7)});
    users.values[lib::kLibEditRight] = 0;
    users.values[lib::kLibRecallRight] = 0;
    list.OpenStoreCurrent(nullptr);
    ASSERT_TRUE(list.SetCurrent(UserRow(5)));
    list.RecallCurrent(std::nullopt, nullptr);
    EXPECT_EQ(messages.cautions, std::vector<std::string>(2, "This operation is not allowed."));
}

TEST_F(LibListCoreTest, StoreRenameAndLockRunTheirCommands)
{
    ASSERT_TRUE(list.SetCurrent(UserRow(8)));
    // A store writes the name and closes the opener once.
    list.StoreCurrent("Bass", nullptr);
    EXPECT_EQ(list.RowName(UserRow(8)), "Bass");
    EXPECT_EQ(messages.openersClosed, 1);
    const int changes = listener.changed;
    // "Bass" padded with blanks counts as the same name, so no change is made.
    list.RenameCurrent("Bass    ");
    EXPECT_EQ(listener.changed, changes);
    list.RenameCurrent("Drums");
    EXPECT_EQ(list.RowName(UserRow(8)), "Drums");
    list.ToggleLockCurrent();
    EXPECT_TRUE(list.IsCurrentLocked());
    list.ToggleLockCurrent();
    EXPECT_FALSE(list.IsCurrentLocked());
}

TEST_F(LibListCoreTest, AFailingRecallShowsItsCautionAndKeepsTheWindow)
{
    ASSERT_TRUE(list.SetCurrent(UserRow(5)));
    SetLibSystemLock(true);
    list.RecallCurrent(std::nullopt, nullptr);
    EXPECT_EQ(messages.results, std::vector<int>{lib::kResultSystemLocked});
    EXPECT_EQ(messages.openersClosed, 0);
}

TEST_F(LibListCoreTest, AMoveClosesThePreviewThisListOpened)
{
    // The preview applies entry 5 to the channel, replacing -123. Moving to another row ends the
    // preview and puts -123 back.
    Put(Ch(0, 8), -123);
    ASSERT_TRUE(list.SetCurrent(UserRow(5)));
    list.PreviewCurrent(std::nullopt);
    ASSERT_TRUE(list.IsPreviewing());
    EXPECT_NE(Get(Ch(0, 8)), -123);
    ASSERT_TRUE(list.SetCurrent(UserRow(6)));
    EXPECT_FALSE(list.IsPreviewing());
    EXPECT_EQ(Get(Ch(0, 8)), -123);
}

} // namespace
