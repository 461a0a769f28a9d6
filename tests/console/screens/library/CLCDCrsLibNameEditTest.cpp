/*
 * Tests the name-edit and store popups that a library list opens from its user row keys, plus the
 * key table and the list's column header. The fixture opens a "CH LIBRARY" popup holding a
 * CTestLibList over the channel library, which starts with "Vocal" in entry 5 and a locked "Kept"
 * in entry 6. Tests drive it through Press, which rebuilds the function keys, presses one and
 * ticks once. They then read the front window's name field through Field. The messenger records
 * confirms, errors and results while still closing openers, so a finished edit returns the list to
 * the front.
 */
#include "console/screens/library/CLCDCrsLibNameEdit.h"

#include "LibListTestSupport.h"
#include "console/screens/library/CLCDFKeyLibList.h"
#include "console/screens/library/LibListLayout.h"

#include "tests/console/lcd/LCDTestSupport.h"
#include "tests/console/library/LibKindTestSupport.h"

#include "console/lcd/CLCDWindowPopup.h"
#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"

#include <gtest/gtest.h>

namespace {

using namespace test;

// User value that the store test sets to 1 before pressing OK, after which the store asks for a
// confirm instead of writing at once.
constexpr prm::Address kConfirmStore = 0x18000013;
// Function-key positions, matching the table in the first test: 2 NAME EDIT, 4 STORE, 5 CLEAR, 6
// LOCK. Position 7 reads CLOSE on the list, OK in the name-edit popup and STORE in the store
// popup.
constexpr int kNameEditKey = 2;
constexpr int kStoreKey = 4;
constexpr int kClearKey = 5;
constexpr int kLockKey = 6;
constexpr int kOKKey = 7;

// Records the messages and still closes the windows it is asked to.
class CClosingMessenger : public CRecordingMessenger {
public:
    // Both bases run, so the test sees the recorded close and the opener window also really
    // closes.
    void CloseOpener(CHMIWindow* opener) override
    {
        CRecordingMessenger::CloseOpener(opener);
        CLibMessenger::CloseOpener(opener);
    }
};

class LibNameWindowTest : public CLibKindFixture {
protected:
    // The user store and messenger are registered before FillChannelLibrary, which writes the
    // rights into users and stores and locks entries. The list opens last, over the filled
    // library.
    LibNameWindowTest()
    {
        SetUsrPrmRW(&users);
        SetLibMessenger(&messages);
        FillChannelLibrary(users, Channels(), listener);
        OpenList(Channels());
    }
    // Every layer is closed while the messenger is still set. The system lock is reset so a test
    // that locked it does not leak into the next one.
    ~LibNameWindowTest() override
    {
        (void)lcd.Group().CloseLayerRange(-1, -1);
        SetLibMessenger(nullptr);
        SetUsrPrmRW(nullptr);
        SetLibSystemLock(false);
    }

    void OpenList(CLibManager& manager)
    {
        // The popup is the parent. Children adds the list pane and the user row key layout inside
        // it, and the two End calls close the children and the popup.
        CHMILayoutBuilder b;
        // A library popup, docked on its layer.
        b.Add<CLCDWindowPopup2>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, std::int16_t{300}, "CH LIBRARY",
             static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        // A 300 by 200 list pane with no recall filter, acting on the given manager.
        b.Add<CTestLibList>(std::int16_t{0}, std::int16_t{0}, std::int16_t{300}, std::int16_t{200}, std::uint8_t{10},
            static_cast<CLibRecallFilter*>(nullptr), &manager, std::int16_t{0}, std::int16_t{0});
        b.Include(&GetLibListLayouts().UserRowKeys());
        b.End().End();
        // The layout lives in the fixture, so the stream built from it outlives this call.
        layout.Assign(b.Take());
        listWindow = OpenWindowFromStream(&layout);
        ASSERT_NE(listWindow, nullptr);
        // The list is the popup's first child.
        list = dynamic_cast<CTestLibList*>(listWindow->GetChildren().Head());
        ASSERT_NE(list, nullptr);
    }
    // User rows follow the preset rows, so user entry n is row PresetCount()+n. With the channel
    // library's 17 presets, entry 5 is row 22.
    void SelectUserRow(int n) { ASSERT_TRUE(list->GetScrollList().Select(list->Core()->PresetCount() + n)); }
    bool Press(int key)
    {
        // Rebuilding first makes the keys match the current selection and front window. The tick
        // after the press lets the screen settle before the caller checks it.
        lcd.FKeys().Rebuild();
        const bool done = lcd.FKeys().PressKey(key);
        lcd.Ticks(1);
        return done;
    }
    // The field's text replaced by typing.
    void Retype(const std::string& text)
    {
        ASSERT_NE(Field(), nullptr);
        // The old text is cleared first, and each typed character must be accepted or the test
        // stops.
        Field()->ClearAll();
        for (const char c : text) {
            ASSERT_TRUE(Field()->TypeChar(c));
        }
    }
    [[nodiscard]] CHMIWindow* Front() { return lcd.Group().GetFront(); }
    // Looks only in the front window, so this is null while the list itself is in front.
    [[nodiscard]] CLCDCrsLibNameEdit* Field() { return dynamic_cast<CLCDCrsLibNameEdit*>(FindNameEditPane(Front())); }
    CLibManagerServer& Channels() { return *managers.Get(lib::kLibCh); }
    [[nodiscard]] std::string RowName(int n) { return list->Core()->RowName(list->Core()->PresetCount() + n); }

    CFakeUserStore users;
    CClosingMessenger messages;
    CLibManagers managers{lib.store, &LibPresetIndex};
    // Counts changes on the channel library; FillChannelLibrary resets the count to 0 after its
    // own stores.
    CCountingListener listener{*managers.Get(lib::kLibCh)};
    SLCDWorld lcd;
    CHMILayout layout;
    CHMIWindow* listWindow = nullptr;
    CTestLibList* list = nullptr;
};

TEST_F(LibNameWindowTest, TheUserRowKeysStandWhereTheirTableSays)
{
    const std::pair<int, const char*> keys[] = {
        {1, "PREVIEW"}, {2, "NAME\rEDIT"}, {3, "RECALL"}, {4, "STORE"}, {5, "CLEAR"}, {6, "LOCK"}, {7, "CLOSE"}};
    for (const auto& [position, label] : keys) {
        SCOPED_TRACE(label);
        EXPECT_EQ(lcd.KeyLabel(position), label);
    }
    // In buffer 0 the key at index 3 is latched and the one at index 4 is not.
    EXPECT_TRUE(lcd.FKeys().GetBuffer(0).At(3)->IsLatched());
    EXPECT_FALSE(lcd.FKeys().GetBuffer(0).At(4)->IsLatched());
    auto* lock = dynamic_cast<CLCDFKeyLibList*>(lcd.FKeys().GetBuffer(0).At(kLockKey));
    ASSERT_NE(lock, nullptr);
    // Row 6 holds the locked "Kept", so the lock key reports state 1.
    SelectUserRow(6);
    EXPECT_EQ(lock->GetState(), 1);
}

// The popup opens on CLCDWindowPopupX's layer with the list as its opener. Its field is
// CLibData::kNameLength long and holds the row's name, padded with spaces: "Vocal" plus seven
// blanks.
TEST_F(LibNameWindowTest, NameEditOpensOverTheRowWithItsLabelAndTheListsTitle)
{
    SelectUserRow(5);
    ASSERT_TRUE(Press(kNameEditKey));
    CHMIWindow* window = Front();
    ASSERT_NE(window, listWindow);
    EXPECT_STREQ(window->GetTitle(), "NAME EDIT");
    EXPECT_EQ(window->GetLayer(), CLCDWindowPopupX::kLayer);
    EXPECT_EQ(window->GetOpener(), listWindow);
    ASSERT_NE(Field(), nullptr);
    EXPECT_EQ(Field()->GetLength(), CLibData::kNameLength);
    EXPECT_EQ(std::string(Field()->GetBuffer()), "Vocal       ");
    EXPECT_EQ(lcd.KeyLabel(kOKKey), "OK");
    EXPECT_EQ(lcd.KeyLabel(0), "INSERT");
    EXPECT_EQ(lcd.KeyLabel(6), "CANCEL");
    lcd.Ticks(5);
    // The title and the label are drawn in pen 34 right of the field's frame.
    auto* texts = Field()->GetParent()->GetParent();
    const SPoint16 at = texts->GetAbsOrigin();
    auto pen34 = [&](int top) {
        for (int y = top; y < top + 16; ++y) {
            for (int x = 66; x < 160; ++x) {
                if (lcd.PixelIs(at.x + x, at.y + y, 34)) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(pen34(0));
    EXPECT_TRUE(pen34(20));
}

// OK on the unchanged name closes the popup with no change counted. Retyping "Drums" and pressing
// OK counts exactly one change and renames the row.
TEST_F(LibNameWindowTest, RenamingToTheSameNameRunsNoCommand)
{
    SelectUserRow(5);
    ASSERT_TRUE(Press(kNameEditKey));
    ASSERT_TRUE(Press(kOKKey));
    EXPECT_EQ(Front(), listWindow);
    EXPECT_EQ(listener.changed, 0);

    ASSERT_TRUE(Press(kNameEditKey));
    Retype("Drums");
    ASSERT_TRUE(Press(kOKKey));
    EXPECT_EQ(Front(), listWindow);
    EXPECT_EQ(listener.changed, 1);
    EXPECT_EQ(RowName(5), "Drums");
}

TEST_F(LibNameWindowTest, TheFieldReadsTheNameAgainWhenItsEntryChanges)
{
    SelectUserRow(5);
    ASSERT_TRUE(Press(kNameEditKey));
    // A store into entry 8 leaves the field alone, while a rename of entry 5, the one being
    // edited, rewrites its buffer.
    ASSERT_EQ(Channels().Store(8, lib::kTargetCh, 0, "Other"), 1);
    EXPECT_EQ(std::string(Field()->GetBuffer()), "Vocal       ");
    ASSERT_EQ(Channels().Rename(5, "Lead"), 1);
    EXPECT_EQ(std::string(Field()->GetBuffer()), "Lead        ");
}

// Entry 7 is empty. STORE opens a "LIBRARY STORE" popup with a store name field, and with the
// confirm value set, OK only asks "Store to Library U007?". The entry is written only after the
// answer and a tick, and the popup closes with it.
TEST_F(LibNameWindowTest, StoreOpensLibraryStoreAndStoresUnderTheEditedName)
{
    SelectUserRow(7);
    ASSERT_TRUE(Press(kStoreKey));
    CHMIWindow* window = Front();
    ASSERT_NE(window, listWindow);
    EXPECT_STREQ(window->GetTitle(), "LIBRARY STORE");
    ASSERT_NE(dynamic_cast<CLCDCrsLibStoreNameEdit*>(Field()), nullptr);
    EXPECT_EQ(lcd.KeyLabel(kOKKey), "STORE");
    Retype("Bass");
    users.values[kConfirmStore] = 1;
    ASSERT_TRUE(Press(kOKKey));
    ASSERT_EQ(messages.confirms.size(), 1u);
    EXPECT_EQ(messages.confirms[0].text, "Store to Library U007?");
    EXPECT_EQ(messages.confirms[0].button, "STORE");
    EXPECT_FALSE(Channels().GetData().Exists(7));
    messages.AnswerOK();
    lcd.Ticks(1);
    EXPECT_EQ(RowName(7), "Bass");
    EXPECT_EQ(Front(), listWindow);
}

TEST_F(LibNameWindowTest, AFailingStoreKeepsTheStoreWindowOpen)
{
    SelectUserRow(7);
    ASSERT_TRUE(Press(kStoreKey));
    CHMIWindow* window = Front();
    // With the system lock set, the store fails and the store popup stays in the group.
    SetLibSystemLock(true);
    ASSERT_TRUE(Press(kOKKey));
    // The caution stands in front of the window, which stays.
    EXPECT_TRUE(lcd.Group().Contains(window));
    EXPECT_FALSE(Channels().GetData().Exists(7));
}

// Storing over entry 5 offers its current name in the field.
TEST_F(LibNameWindowTest, AStoreFieldStartsWithTheOfferedNameOrBlanks)
{
    SelectUserRow(5);
    ASSERT_TRUE(Press(kStoreKey));
    EXPECT_EQ(std::string(Field()->GetBuffer()), "Vocal       ");
}

TEST_F(LibNameWindowTest, AStoreFieldWithNoNameOfferedStartsBlank)
{
    // Exactly one window, the channel list, is closed before the ZKT09 list opens. Row 5 is
    // selected directly because that library's rows start at its user entries, with no preset rows
    // before them.
    ASSERT_EQ(lcd.Group().CloseLayerRange(-1, -1), 1);
    OpenList(*managers.Get(lib::kLibZKT09));
    ASSERT_TRUE(list->GetScrollList().Select(5));
    ASSERT_TRUE(Press(kStoreKey));
    ASSERT_NE(dynamic_cast<CLCDCrsLibStoreNameEdit*>(Field()), nullptr);
    EXPECT_EQ(std::string(Field()->GetBuffer()), std::string(CLibData::kNameLength, ' '));
}

TEST_F(LibNameWindowTest, TheEditKeysDoNothingOnAPresetRowAndALockedEntryOpensNoWindow)
{
    // Row 3 is a preset row. None of the edit keys opens a window, asks, reports or changes
    // anything there.
    ASSERT_TRUE(list->GetScrollList().Select(3));
    for (const int key : {kNameEditKey, kStoreKey, kClearKey, kLockKey}) {
        SCOPED_TRACE(key);
        (void)Press(key);
        EXPECT_EQ(Front(), listWindow);
    }
    EXPECT_TRUE(messages.confirms.empty());
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_EQ(listener.changed, 0);

    SelectUserRow(6);
    // Store on the locked entry 6 reports "The data is locked." and opens nothing. NAME EDIT on
    // the empty entry 9 opens nothing either.
    ASSERT_TRUE(Press(kStoreKey));
    EXPECT_EQ(messages.errors, std::vector<std::string>{"The data is locked."});
    EXPECT_EQ(Front(), listWindow);
    // An empty entry has no name to edit.
    SelectUserRow(9);
    ASSERT_TRUE(Press(kNameEditKey));
    EXPECT_EQ(Front(), listWindow);
}

TEST_F(LibNameWindowTest, ARecallClosesTheListWindowOnlyWhenItSucceeds)
{
    constexpr int kRecallKey = 3;
    SelectUserRow(5);
    // A locked recall reports kResultSystemLocked and leaves the list open. Unlocked, the recall
    // closes the list after a tick.
    SetLibSystemLock(true);
    ASSERT_TRUE(Press(kRecallKey));
    EXPECT_EQ(messages.results, std::vector<int>{lib::kResultSystemLocked});
    EXPECT_TRUE(lcd.Group().Contains(listWindow));
    SetLibSystemLock(false);
    ASSERT_TRUE(Press(kRecallKey));
    lcd.Ticks(1);
    EXPECT_FALSE(lcd.Group().Contains(listWindow));
}

TEST_F(LibNameWindowTest, ALateAnswerLeavesAWindowThatHasClosedAlone)
{
    // Every window is closed first. A plain CLibMessenger asked to close the already closed list
    // then leaves the group empty.
    CLibMessenger boxes;
    ASSERT_EQ(lcd.Group().CloseLayerRange(-1, -1), 1);
    boxes.CloseOpener(listWindow);
    EXPECT_EQ(lcd.Group().CountWindows(), 0);
}

TEST(LibListLayoutTest, TheStoreValueCommandWritesItsVariable)
{
    std::int32_t variable = 0;
    CHMILayoutBuilder b;
    // Building the stream runs each StoreValueCmd. The first writes 0x1234567 into variable, and
    // the second has a null variable. The command-only layout yields a null stream.
    b.Add<StoreValueCmd>(&variable, 0x1234567).Add<StoreValueCmd>(static_cast<std::int32_t*>(nullptr), 5).End();
    CHMILayout layout(b.Take());
    EXPECT_EQ(BuildStream(&layout), nullptr);
    EXPECT_EQ(variable, 0x1234567);
}

} // namespace

namespace {

using LibListHeaderTest = test::CLCDWidgetTest;

TEST_F(LibListHeaderTest, TheColumnHeaderNamesItsThreeColumnsInPen34)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
        b.Add<CHMIPaneScript>(std::int16_t{0}, std::int16_t{0}, GetLibListLayouts().HeaderScript());
    }),
        nullptr);
    Ticks(3);
    // Reports whether any pixel in rows 12 to 27 between left and right is in pen 34. The three
    // true bands are the three column names, and the false bands are the gaps around them.
    auto pen34 = [&](int left, int right) {
        for (int y = 12; y < 28; ++y) {
            for (int x = left; x < right; ++x) {
                if (At(x, y, 34)) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_FALSE(pen34(0, 14));
    EXPECT_TRUE(pen34(14, 40));
    EXPECT_FALSE(pen34(45, 66));
    EXPECT_TRUE(pen34(66, 100));
    EXPECT_FALSE(pen34(110, 231));
    EXPECT_TRUE(pen34(231, 280));
}

} // namespace
