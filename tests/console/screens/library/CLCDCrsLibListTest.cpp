/*
 * Tests for the library list pane, each built in a test window over the channel library with three
 * list F keys. The fixture installs a fake user store granting edit and recall rights and builds
 * the library managers on a store fixture. Its destructor closes every layer before the store
 * members are destroyed. The tests cover per-tick stepping, the pixels drawn for preset and locked
 * rows, half-page cursor moves, the lock key's state and toggle, and a channel list that follows
 * the selection server.
 */
#include "console/screens/library/CLCDCrsLibList.h"

#include "LibListTestSupport.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/screens/library/CLCDFKeyLibList.h"

#include "tests/console/lcd/LCDTestSupport.h"
#include "tests/console/library/LibTestSupport.h"

#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"

#include <gtest/gtest.h>

namespace {

using test::CTestLibList;

class LibListPaneTest : public test::CLCDWidgetTest {
protected:
    LibListPaneTest()
    {
        // Installs the fake store as the user parameter source and sets both library rights to 1
        // in it.
        SetUsrPrmRW(&users);
        users.values[lib::kLibEditRight] = 1;
        users.values[lib::kLibRecallRight] = 1;
    }
    // The list goes while the library it listens to still exists.
    ~LibListPaneTest() override
    {
        (void)toolkit->lcdGroup.CloseLayerRange(-1, -1);
        // Uninstalls the fake store so that later tests do not read this fixture's members after
        // they are destroyed.
        SetUsrPrmRW(nullptr);
    }

    void Build(std::int16_t first)
    {
        // Passes first as both trailing list arguments; the list must be added first, because it
        // is looked up below as the window's first child.
        ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                      b.Add<CTestLibList>(std::int16_t{0}, std::int16_t{0}, std::int16_t{300}, std::int16_t{200},
                                          std::uint8_t{10}, static_cast<CLibRecallFilter*>(nullptr),
                                          static_cast<CLibManager*>(Channels()), first, first);
                      b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(std::uint8_t{1}, "PREVIEW", &LibListPreviewFKeyCallback, 0,
                                                            std::uint8_t{CLCDFKeyLibList::kShowPreview});
                      b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(std::uint8_t{6}, "LOCK", &LibListLockFKeyCallback, 0,
                                                            std::uint8_t{CLCDFKeyLibList::kShowLocked});
                      // CLEAR is given the raw mode value 4 rather than a named CLCDFKeyLibList
                      // constant.
                      b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(std::uint8_t{5}, "CLEAR", &LibListClearFKeyCallback, 0,
                                                            std::uint8_t{4});
                  }),
                  nullptr);
        list = dynamic_cast<CTestLibList*>(window->GetChildren().Head());
        ASSERT_NE(list, nullptr);
    }
    CLibManager* Channels() { return managers.Get(lib::kLibCh); }

    test::CFakeUserStore users;
    test::SLibStoreFixture lib;
    // Built from lib.store, so lib must be declared before managers.
    CLibManagers managers{lib.store, &LibPresetIndex};
    CTestLibList* list = nullptr;
};

TEST_F(LibListPaneTest, TheListHoldsThePresetsAndTheEntriesAndStepsOncePerTick)
{
    // The list holds 217 rows in all, presets followed by entries.
    Build(0);
    ASSERT_NE(list->Core(), nullptr);
    EXPECT_EQ(list->GetScrollList().GetCount(), 217);
    for (int i = 0; i < 3; ++i) {
        // Steps are queued: the selection stays at 0 until ticks run, and then reaches 3 with the
        // core's current row following.
        EXPECT_TRUE(list->StepValue(-1, 0));
    }
    EXPECT_EQ(list->GetScrollList().GetSelected(), 0);
    Ticks(10);
    EXPECT_EQ(list->GetScrollList().GetSelected(), 3);
    EXPECT_EQ(list->Core()->GetCurrent(), 3);
    // Steps beyond the ends stop at the first row.
    EXPECT_TRUE(list->StepValue(100, 0));
    Ticks(10);
    EXPECT_EQ(list->GetScrollList().GetSelected(), 0);
}

TEST_F(LibListPaneTest, PresetRowsShowThePresetBoxInTheirPen)
{
    Build(0);
    (void)list->GetScrollList().Select(5);
    // With row 5 selected, both checked corners of the preset box, at kStatusX,1 and 53 right and
    // 8 down from it, are in the current-text colour.
    list->Draw();
    EXPECT_TRUE(At(CLCDCrsLibList::kStatusX, 1, kLCDColorCurrentText));
    EXPECT_TRUE(At(CLCDCrsLibList::kStatusX + 53, 1 + 8, kLCDColorCurrentText));
}

} // namespace

namespace {

TEST_F(LibListPaneTest, ALockedUserRowShowsTheLockBoxFurtherRight)
{
    const std::vector<std::uint8_t> form{2, 0xFF, 0, 0, 0x7D, 0xA3, 0x3B, 0x85, 0xFF, 0xFF, 0, 0};
    // Writes the raw form into entry 2 and locks it before the list is built from row 17.
    ASSERT_EQ(Channels()->SetRaw(2, form.data(), form.size()), 1);
    ASSERT_EQ(Channels()->Lock(2, true), 1);
    Build(17);
    list->Draw();
    // Rows are 20 high: the lock box edges at kStatusX+8 and kStatusX+48 are inked on the third
    // row (y 41), and the same point on the next row is not.
    EXPECT_TRUE(At(CLCDCrsLibList::kStatusX + 8, 2 * 20 + 1, lcd_list::kPen));
    EXPECT_TRUE(At(CLCDCrsLibList::kStatusX + 8 + 40, 2 * 20 + 1, lcd_list::kPen));
    EXPECT_FALSE(At(CLCDCrsLibList::kStatusX + 8, 3 * 20 + 1, lcd_list::kPen));
}

} // namespace

namespace {

TEST_F(LibListPaneTest, ShiftedRowKeysMoveByHalfAPage)
{
    Build(0);
    (void)list->GetScrollList().Select(20);
    // With the modifier held, one row-down moves from 20 to 20+half and two row-ups move to
    // 20-half; once the modifier is released, a row-down moves by one.
    const std::int32_t half = list->GetScrollList().GetVisibleRows() / 2;
    keys.modifierHeld = true;
    EXPECT_TRUE(list->OnCursorKey(CLCDCrsLibListBase::kKeyRowDown));
    EXPECT_EQ(list->GetScrollList().GetSelected(), 20 + half);
    EXPECT_TRUE(list->OnCursorKey(CLCDCrsLibListBase::kKeyRowUp));
    EXPECT_TRUE(list->OnCursorKey(CLCDCrsLibListBase::kKeyRowUp));
    EXPECT_EQ(list->GetScrollList().GetSelected(), 20 - half);
    keys.modifierHeld = false;
    EXPECT_TRUE(list->OnCursorKey(CLCDCrsLibListBase::kKeyRowDown));
    EXPECT_EQ(list->GetScrollList().GetSelected(), 20 - half + 1);
}

} // namespace

namespace {

TEST_F(LibListPaneTest, TheLockKeyShowsAndTogglesTheLockOfTheSelectedEntry)
{
    const std::vector<std::uint8_t> form{2, 0xFF, 0, 0, 0x7D, 0xA3, 0x3B, 0x85, 0xFF, 0xFF, 0, 0};
    ASSERT_EQ(Channels()->SetRaw(0, form.data(), form.size()), 1);
    Build(0);
    EXPECT_EQ(KeyLabel(6), "LOCK");
    auto* lock = dynamic_cast<CLCDFKeyLibList*>(FKeys().GetBuffer(0).At(6));
    auto* clear = dynamic_cast<CLCDFKeyLibList*>(FKeys().GetBuffer(0).At(5));
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(clear, nullptr);
    // The CLEAR key starts in state -1.
    EXPECT_EQ(clear->GetState(), -1);
    // A preset row: the key does nothing.
    EXPECT_TRUE(FKeys().PressKey(6));
    EXPECT_FALSE(Channels()->GetData().IsLocked(0));
    (void)list->GetScrollList().Select(list->Core()->PresetCount());
    // The new row renews the keys on the next tick.
    Ticks(1);
    EXPECT_EQ(lock->GetState(), 0);
    EXPECT_TRUE(FKeys().PressKey(6));
    // A press on an entry row toggles its lock and updates the key's state at once, without a
    // tick.
    EXPECT_TRUE(Channels()->GetData().IsLocked(0));
    EXPECT_EQ(lock->GetState(), 1);
    // The changed entry is the current row's: the keys are collected again.
    Ticks(1);
    // After one more tick, the key in slot 1 (PREVIEW) is in state 0.
    EXPECT_EQ(dynamic_cast<CLCDFKeyLibList*>(FKeys().GetBuffer(0).At(1))->GetState(), 0);
}

} // namespace

namespace {

TEST_F(LibListPaneTest, AChannelLibraryListActsOnTheSelectedChannel)
{
    // The channel list reads its target kind and index from this selection server at each call, so
    // changing the server is seen without a tick.
    CTargetChServer selected;
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 4));
    SetHMISelectionServers(&selected, nullptr);
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDCrsChLibList>(std::int16_t{0}, std::int16_t{0}, std::int16_t{300}, std::int16_t{200},
                                          std::uint8_t{10}, static_cast<CLibRecallFilter*>(nullptr),
                                          static_cast<CLibManager*>(Channels()), std::int16_t{0}, std::int16_t{0});
              }),
              nullptr);
    auto* chList = dynamic_cast<CLCDCrsChLibList*>(window->GetChildren().Head());
    ASSERT_NE(chList, nullptr);
    EXPECT_EQ(chList->GetTargetKind(), CTargetCh::kCh);
    EXPECT_EQ(chList->GetTargetIndex(), 4);
    ASSERT_TRUE(selected.Set(CTargetCh::kAux, 2));
    EXPECT_EQ(chList->GetTargetKind(), CTargetCh::kAux);
    EXPECT_EQ(chList->GetTargetIndex(), 2);
    (void)toolkit->lcdGroup.CloseLayerRange(-1, -1);
    SetHMISelectionServers(nullptr, nullptr);
}

} // namespace
