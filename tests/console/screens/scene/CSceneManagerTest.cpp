/*
 * Drives the scene manager through the scene fixture and checks each operation's outcome in both
 * the library and the doubles. Covered are the modified-mark rules, store and recall with their
 * confirmations, refusals and messages, and how delete and insert renumber the current scene. Undo
 * is checked offline and online, along with cursor bounds, info edits, the store record and the
 * KP9 memory link. A recording listener counts list and modified notifications and logs each
 * current-scene number. It can also call a hook so that a test sees the state at the moment the
 * current scene changes.
 */
#include "SceneTestSupport.h"

#include "console/params/CSysPrmRW.h"

namespace {

using namespace test;

// Parameter indices given to Ch: writes to kSolo leave the modified mark alone, while writes to
// kLevel set it.
constexpr int kLevel = 8;
constexpr int kSolo = 7;

class CRecordingSceneListener : public CTargetSceneListener {
public:
    using CTargetSceneListener::CTargetSceneListener;
    void OnSceneListChanged() override { ++listChanged; }
    void OnSceneModified() override { ++modified; }
    // The number is logged before the hook runs, so a hook already finds it in current.
    void OnCurrentSceneChanged(int number) override
    {
        current.push_back(number);
        if (onCurrent) {
            onCurrent(number);
        }
    }
    int listChanged = 0;
    int modified = 0;
    std::vector<int> current;
    // Empty unless a test sets it; checked before each call.
    std::function<void(int)> onCurrent;
};

class SceneManagerTest : public CSceneFixture {
public:
    // An ASSERT inside a void helper ends only the helper, not the calling test.
    void SetSys(prm::Address a, std::int32_t v) { ASSERT_TRUE(sysStore->SetClamped(a, v)); }
    // A copy of the live parameter image, taken so a later state can be compared with it.
    std::vector<std::uint8_t> Live() { return std::vector<std::uint8_t>(Image().begin(), Image().end()); }
    void MakeCurrent(int n) { scenes.PostSetCurrentScene(n, false, true); }

    // Bound to the fixture's manager, whose notifications it records.
    CRecordingSceneListener listener{&scenes};
};

TEST_F(SceneManagerTest, SoloAndTalkbackLeaveTheMarkAndTheFirstFaderWriteSetsItOnce)
{
    Put(Ch(0, kSolo), 1);
    Put(0x05000004, 1);
    EXPECT_FALSE(scenes.IsModified());
    // The first level write is the first one in this test that sets the mark.
    Put(Ch(0, kLevel), -200);
    EXPECT_TRUE(scenes.IsModified());
    Put(Ch(0, kLevel), -300);
    // Two level writes give one notification: once the mark is set, the second write does not
    // notify again.
    EXPECT_EQ(listener.modified, 1);
}

TEST_F(SceneManagerTest, MonitorParameterZeroMarksOnlyWhileTheMonitorLevelLockIsSet)
{
    // Whether this first address is excluded depends on the lock: excluded at 0, marking at 1.
    SetSys(scene::kMonitorLevelLock, 0);
    EXPECT_TRUE(scene::IsExcludedFromModifiedMark(0x09000000));
    SetSys(scene::kMonitorLevelLock, 1);
    EXPECT_FALSE(scene::IsExcludedFromModifiedMark(0x09000000));
    // These addresses stay excluded with the lock at 1.
    for (const prm::Address a : {0x09000001u, 0x0900000Du, 0x0168000Eu, 0x07030007u, 0x0B020004u}) {
        EXPECT_TRUE(scene::IsExcludedFromModifiedMark(a)) << std::hex << a;
    }
    EXPECT_FALSE(scene::IsExcludedFromModifiedMark(0x09000004));
    // The fade marks with no address: forced.
    scenes.ModifiedHook().MarkSceneModified(prm::kNoAddress);
    EXPECT_TRUE(scenes.IsModified());
}

TEST_F(SceneManagerTest, AStoreMakesTheSceneCurrentBeforeTheEntryIsWrittenAndKeepsTheCursor)
{
    // The cursor is set away from the stored entry so the test can show that the store leaves it
    // at 9.
    ASSERT_TRUE(scenes.SetCursor(9, true));
    Put(Ch(1, kLevel), -100);
    std::vector<bool> existedWhenCurrent;
    // The hook samples whether entry 5 exists when the current scene changes; a first sample of
    // false shows that the scene became current before its entry was written.
    listener.onCurrent = [&](int) { existedWhenCurrent.push_back(data.Exists(5)); };
    scenes.RequestStore(5, "Verse", {}, nullptr);
    ASSERT_FALSE(existedWhenCurrent.empty());
    EXPECT_FALSE(existedWhenCurrent.front());
    EXPECT_EQ(listener.current.front(), 5);
    EXPECT_TRUE(data.Exists(5));
    EXPECT_EQ(scenes.GetCurrentNumber(), 5);
    EXPECT_FALSE(scenes.IsModified());
    EXPECT_EQ(scenes.GetCursor(), 9);
    EXPECT_EQ(sender.numbers, std::vector<int>{5});
    // Names are kept as 16 characters, padded with spaces.
    EXPECT_EQ(CurrentName(), "Verse           ");
    EXPECT_EQ(messages.results, std::vector<int>{1});
    // A successful store reports result 1 and closes the message chain once.
    EXPECT_EQ(messages.chainsClosed, 1);
}

TEST_F(SceneManagerTest, WithConfirmStoreOnTheStoreAsksFirst)
{
    users.values[scene::kConfirmStore] = 1;
    scenes.RequestStore(5, "Verse", {}, nullptr);
    ASSERT_EQ(messages.confirms.size(), 1u);
    EXPECT_EQ(messages.confirms[0].text, "Store to SCENE #005?");
    EXPECT_EQ(messages.confirms[0].button, "STORE");
    EXPECT_FALSE(data.Exists(5));
    // The entry is written only after the confirmation is answered.
    messages.AnswerOK();
    EXPECT_TRUE(data.Exists(5));
}

TEST_F(SceneManagerTest, AFailedStoreLeavesTheCurrentSceneAsItWas)
{
    StoreScene(2, "Two");
    Put(Ch(1, kLevel), -100);
    ASSERT_TRUE(scenes.IsModified());
    sender.numbers.clear();
    lib.entries.failWrites = true;
    scenes.RequestStore(5, "Verse", {}, nullptr);
    EXPECT_FALSE(data.Exists(5));
    EXPECT_EQ(scenes.GetCurrentNumber(), 2);
    EXPECT_TRUE(scenes.IsModified());
    EXPECT_EQ(CurrentName(), "Two             ");
    // The failed store sends the new number 5 and then the old current number 2 again.
    EXPECT_EQ(sender.numbers, (std::vector<int>{5, 2}));
    EXPECT_EQ(messages.results, std::vector<int>{lib::kResultWriteError});
    // A failed store leaves the chain open.
    EXPECT_EQ(messages.chainsClosed, 0);
}

TEST_F(SceneManagerTest, RefusalsShowTheirTexts)
{
    StoreScene(5);
    // The locked scene refuses store, clear and open-store, each with the locked text.
    ASSERT_EQ(scenes.Lock(5, true), 1);
    scenes.RequestStore(5, "x", {}, nullptr);
    (void)scenes.RequestClear(5, false);
    scenes.OpenStore(5, nullptr);
    EXPECT_EQ(messages.errors, std::vector<std::string>(3, scene::kDataLocked));
    // With both rights removed, the store to 6 and the recall of 5 each show the caution; the
    // recall is refused for the right, not for the lock.
    users.values[scene::kStoreRight] = 0;
    users.values[scene::kRecallRight] = 0;
    scenes.RequestStore(6, "x", {}, nullptr);
    EXPECT_FALSE(scenes.RequestRecall(5, nullptr, false, true));
    EXPECT_EQ(messages.cautions, std::vector<std::string>(2, "This operation is not allowed."));
    EXPECT_FALSE(data.Exists(6));
    // A locked scene can be recalled; an empty one does nothing and shows nothing.
    users.values[scene::kRecallRight] = 1;
    EXPECT_TRUE(scenes.RequestRecall(5, nullptr, false, true));
    // Scene 7 is empty, so the recall returns false with no caution added.
    EXPECT_FALSE(scenes.RequestRecall(7, nullptr, false, true));
    EXPECT_EQ(messages.cautions.size(), 2u);
}

TEST_F(SceneManagerTest, RecallAsksForConfirmationAndThenTheLcrQuestion)
{
    StoreScene(5);
    std::array<std::uint8_t, scene::kInfoSize> info{};
    ASSERT_TRUE(data.GetInfo(5, info));
    // Setting bit 7 of info byte 0 while the LCR system setting is 0 makes the recall ask the
    // second, LCR question.
    info[0] |= 0x80;
    ASSERT_TRUE(data.SetInfo(5, info));
    SetSys(scene::kLcrSetting, 0);
    MakeCurrent(-1);
    users.values[scene::kConfirmRecall] = 1;
    EXPECT_FALSE(scenes.RequestRecall(5, nullptr, false, true));
    ASSERT_EQ(messages.confirms.size(), 1u);
    EXPECT_EQ(messages.confirms[0].text, "Recall from SCENE #005?");
    EXPECT_EQ(messages.confirms[0].button, "RECALL");
    messages.AnswerOK();
    ASSERT_EQ(messages.confirms.size(), 2u);
    EXPECT_EQ(messages.confirms[1].text, "The Scene is stored with different LCR System settings.");
    EXPECT_EQ(messages.confirms[1].question, "Are you sure you want to RECALL?");
    EXPECT_EQ(messages.confirms[1].button, "RECALL");
    // Between the two confirmations nothing has been recalled yet; only the last OK makes scene 5
    // current and moves the cursor to it.
    EXPECT_EQ(scenes.GetCurrentNumber(), -1);
    messages.AnswerOK();
    EXPECT_EQ(scenes.GetCurrentNumber(), 5);
    EXPECT_EQ(scenes.GetCursor(), 5);
    EXPECT_EQ(messages.openersClosed, 1);
}

TEST_F(SceneManagerTest, ClearAndUndoAskWithTheirTexts)
{
    StoreScene(5);
    (void)scenes.RequestClear(5, false);
    ASSERT_EQ(messages.confirms.size(), 1u);
    EXPECT_EQ(messages.confirms[0].text, "Are you sure you want to clear SCENE #005?");
    EXPECT_EQ(messages.confirms[0].button, "CLEAR");
    messages.AnswerOK();
    EXPECT_FALSE(data.Exists(5));

    StoreScene(5);
    ASSERT_TRUE(scenes.RequestRecall(5, nullptr, true, false));
    scenes.RequestUndo(false);
    ASSERT_EQ(messages.confirms.size(), 2u);
    EXPECT_EQ(messages.confirms[1].text, "Undo last RECALL?");
    EXPECT_EQ(messages.confirms[1].button, "UNDO");
}

TEST_F(SceneManagerTest, DeletesAndInsertsMoveTheCurrentNumber)
{
    // Each case is one delete or insert at an entry, with the current number expected afterwards.
    struct SCase {
        int current;
        int command; // 3 delete, 7 insert
        int at;
        int expected;
    };
    // Traces: current 7 with 3 deleted shifts down to 6; deleting 7 itself leaves no current scene
    // (-1); deleting 9 leaves 7. Inserting at 7 pushes it to 8, inserting at 9 leaves 7, and
    // inserting at 10 with 299 current pushes the last of the 300 entries out, giving -1.
    const SCase cases[] = {{7, 3, 3, 6}, {7, 3, 7, -1}, {7, 3, 9, 7}, {7, 7, 7, 8}, {7, 7, 9, 7}, {299, 7, 10, -1}};
    std::vector<std::uint8_t> form;
    StoreScene(0);
    // The raw bytes of a stored scene, used as the payload of each insert.
    ASSERT_EQ(scenes.GetRawEntry(0, form), 1);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.command << " " << c.at);
        // Each case starts from an empty memory and stores only the entry it deletes or inserts
        // at.
        ASSERT_TRUE(scenes.ClearAllNow(true));
        StoreScene(c.at);
        MakeCurrent(c.current);
        if (c.command == 3) {
            ASSERT_EQ(scenes.Delete(c.at), 1);
        } else {
            ASSERT_EQ(scenes.Insert(c.at, form.data(), form.size()), 1);
        }
        EXPECT_EQ(scenes.GetCurrentNumber(), c.expected);
    }
}

TEST_F(SceneManagerTest, ARecallWithNoCurrentSceneLeavesNoUndoOffline)
{
    StoreScene(4);
    MakeCurrent(-1);
    ASSERT_TRUE(scenes.RequestRecall(4, nullptr, true, false));
    // With no current scene before the recall, there is nothing to undo to, so no undo is flagged.
    EXPECT_EQ(GetSysPrmRW().Get(scene::kUndoAvailable), 0);
    const auto live = Live();
    // The offline undo leaves the live mix unchanged and scene 4 current.
    scenes.RequestUndo(true);
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(scenes.GetCurrentNumber(), 4);
}

TEST_F(SceneManagerTest, UndoTwiceGivesBackTheStateBeforeTheFirstUndo)
{
    Put(Ch(3, kLevel), -100);
    StoreScene(1, "One");
    Put(Ch(3, kLevel), -500);
    StoreScene(2, "Two");
    // Scene 2 is current with level -500 when scene 1 (-100) is recalled, so the undo has a state
    // to return to.
    ASSERT_TRUE(scenes.RequestRecall(1, nullptr, true, false));
    EXPECT_EQ(GetSysPrmRW().Get(scene::kUndoAvailable), 1);
    EXPECT_EQ(Get(Ch(3, kLevel)), -100);
    const auto afterRecall = Live();

    ASSERT_TRUE(scenes.PerformUndo());
    EXPECT_EQ(Get(Ch(3, kLevel)), -500);
    EXPECT_EQ(scenes.GetCurrentNumber(), 2);
    EXPECT_EQ(CurrentName(), "Two             ");

    // A second undo undoes the first: the live image and current scene are those right after the
    // recall.
    ASSERT_TRUE(scenes.PerformUndo());
    EXPECT_EQ(Live(), afterRecall);
    EXPECT_EQ(scenes.GetCurrentNumber(), 1);
    EXPECT_EQ(CurrentName(), "One             ");
}

TEST_F(SceneManagerTest, OnlineARecallGoesToTheConsoleAndUndoWithoutDataAsksTheConsole)
{
    StoreScene(3);
    SetOnline(true);
    ASSERT_TRUE(scenes.RequestRecall(3, nullptr, true, false));
    // Online, the recall is sent as a control to the console rather than only applied locally.
    EXPECT_EQ(sender.controls, (std::vector<std::pair<int, int>>{{0, 3}}));
    MakeCurrent(-1);
    ASSERT_TRUE(scenes.RequestRecall(3, nullptr, true, false));
    sender.controls.clear();
    // The last recall started with no current scene, so there is no local undo data; the undo
    // returns false and asks the console with a control instead.
    EXPECT_FALSE(scenes.PerformUndo());
    EXPECT_EQ(sender.controls, (std::vector<std::pair<int, int>>{{64, -1}}));
}

TEST_F(SceneManagerTest, CursorStepsStayInsideTheMemoryAndStopUnderTheSystemLock)
{
    // 300 is past the last entry; 299 is the last valid cursor, so CursorNext stays there.
    EXPECT_FALSE(scenes.SetCursor(300, false));
    ASSERT_TRUE(scenes.SetCursor(299, false));
    scenes.CursorNext();
    EXPECT_EQ(scenes.GetCursor(), 299);
    scenes.CursorPrev();
    EXPECT_EQ(scenes.GetCursor(), 298);
    SetLibSystemLock(true);
    scenes.CursorPrev();
    EXPECT_EQ(scenes.GetCursor(), 298);
    // Of the cursor calls only two change the cursor, and the listener saw two list changes.
    EXPECT_EQ(listener.listChanged, 2);
}

TEST_F(SceneManagerTest, AnInfoChangeKeepsTheStoredLcrFlagAndIsSentToTheConsole)
{
    StoreScene(5);
    std::array<std::uint8_t, scene::kInfoSize> info{};
    ASSERT_TRUE(data.GetInfo(5, info));
    const std::uint8_t lcr = info[0] & 0x80;
    std::array<std::uint8_t, scene::kInfoSize> changed{};
    // The edit flips the LCR bit against the stored one; the check below shows the stored flag
    // survives while the other bits and byte 2 are taken.
    changed[0] = static_cast<std::uint8_t>(0x01 | (lcr ^ 0x80));
    changed[2] = 30;
    EXPECT_EQ(scenes.SetInfo(5, changed, lib::kOriginLocal), 1);
    ASSERT_TRUE(data.GetInfo(5, info));
    EXPECT_EQ(info[0], 0x01 | lcr);
    EXPECT_EQ(info[2], 30);
    EXPECT_EQ(sender.infos, std::vector<int>{5});
    // An empty entry and an out-of-range entry give distinct results.
    EXPECT_EQ(scenes.SetInfo(6, changed, lib::kOriginLocal), lib::kResultNotExist);
    EXPECT_EQ(scenes.SetInfo(300, changed, lib::kOriginLocal), lib::kResultRangeOver);
}

TEST_F(SceneManagerTest, RecheckComparesTheLiveMixWithTheCurrentEntryIgnoringSolo)
{
    StoreScene(5);
    Put(Ch(2, kSolo), 1);
    // A forced mark followed by a recheck clears it, because the only difference from entry 5 is a
    // solo, which the comparison ignores.
    scenes.MarkModified(prm::kNoAddress, true);
    EXPECT_FALSE(scenes.RecheckModified());
    EXPECT_FALSE(scenes.IsModified());
    Put(Ch(2, kLevel), -400);
    EXPECT_TRUE(scenes.RecheckModified());
    EXPECT_TRUE(scenes.IsModified());
    MakeCurrent(8);
    // Scene 8 was never stored, so there is no entry to compare and the recheck reports false.
    EXPECT_FALSE(scenes.RecheckModified());
}

TEST_F(SceneManagerTest, TheStoreRecordCarriesTheInfoOfTheSceneInUseAndTheKP9Option)
{
    std::array<std::uint8_t, CLibData::kSceneExtraSize> block{};
    block[CLibData::kSceneInfoOffset] = 0x01;
    block[CLibData::kSceneInfoOffset + 2] = 25;
    // Storing scene 3 with info 0x01 and 25 makes it the scene in use whose info the record
    // copies.
    ASSERT_EQ(scenes.Store(3, 0, 0, reinterpret_cast<const char*>(block.data())), 1);
    // The name is cut to 16 characters, and the KP9 option {true, 4} adds to the info bytes.
    const auto record = scenes.BuildStoreRecord("A very long scene name", {true, 4});
    EXPECT_EQ(std::string(record.begin(), record.begin() + 16), "A very long scen");
    // Bit 0x04 is set along with the in-use scene's 0x01, the option's memory number sits in the
    // next byte, and byte 2 keeps 25.
    EXPECT_EQ(record[CLibData::kSceneInfoOffset] & 0x05, 0x05);
    EXPECT_EQ(record[CLibData::kSceneInfoOffset + 1], 4);
    EXPECT_EQ(record[CLibData::kSceneInfoOffset + 2], 25);
}

} // namespace

namespace {

using namespace test;

class CRecordingKP9 : public CSceneKP9Memories {
public:
    void RecallMemory(int memory) override { recalled.push_back(memory); }
    void StoreMemory(int memory, const char* name) override { stored.emplace_back(memory, name); }
    std::vector<int> recalled;
    std::vector<std::pair<int, std::string>> stored;
};

class SceneKP9Test : public CSceneFixture {
public:
    // Installs the recording memories globally for each test and removes them in the destructor,
    // so no later test sees them.
    SceneKP9Test() { SetSceneKP9Memories(&kp9); }
    ~SceneKP9Test() override { SetSceneKP9Memories(nullptr); }
    CRecordingKP9 kp9;
};

TEST_F(SceneKP9Test, KP9MemoriesFollowAScenesStoreAndRecallWhenLinked)
{
    scenes.RequestStore(4, "Linked", {true, 3}, nullptr);
    ASSERT_EQ(kp9.stored.size(), 1u);
    // KP9 memory number 3 is stored as memory 2, one less, with the padded scene name.
    EXPECT_EQ(kp9.stored[0].first, 2);
    EXPECT_EQ(kp9.stored[0].second, "Linked          ");
    ASSERT_TRUE(scenes.RequestRecall(4, nullptr, true, false));
    EXPECT_EQ(kp9.recalled, std::vector<int>{2});
    // Memory 0: the link stores and recalls nothing.
    scenes.RequestStore(5, "Plain", {true, 0}, nullptr);
    ASSERT_TRUE(scenes.RequestRecall(5, nullptr, true, false));
    EXPECT_EQ(kp9.stored.size(), 1u);
    EXPECT_EQ(kp9.recalled.size(), 1u);
}

} // namespace
