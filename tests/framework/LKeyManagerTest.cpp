#include "framework/LKeyManager.h"

#include "framework/LCrsGroup.h"
#include "framework/LPaneRoot.h"
#include "WindowTestSupport.h"

#include <string>
#include <vector>

namespace {

class RecordingKeys : public LKeyHandler {
public:
    RecordingKeys(LPaneRoot* root, std::vector<std::string>& log, std::string name, bool handles)
        : LKeyHandler(root), mLog(log), mName(std::move(name)), mHandles(handles)
    {
    }
    bool OnKeyDown(int32_t& code) override
    {
        mLog.push_back(mName + " down " + std::to_string(code));
        return mHandles;
    }
    bool OnKeyUp(int32_t& code) override
    {
        mLog.push_back(mName + " up " + std::to_string(code));
        return mHandles;
    }

private:
    std::vector<std::string>& mLog;
    std::string mName;
    bool mHandles;
};

class KeyManagerTest : public test::WindowFixture {
protected:
    KeyManagerTest() { mKeys.SetFocus(&mRoot); }

    LPaneRoot mRoot{nullptr, {0, 0, 32, 16}};
    std::vector<std::string> mLog;
    RecordingKeys mHandler{&mRoot, mLog, "h", true};
};

TEST_F(KeyManagerTest, HeldKeyRepeatsAfter400msThenEvery70ms)
{
    mKeys.KeyDown(1121);
    EXPECT_EQ(mLog, (std::vector<std::string>{"h down 1121"}));
    AdvanceMs(390);
    EXPECT_EQ(mLog.size(), 1u);
    AdvanceMs(10);
    ASSERT_EQ(mLog.size(), 2u);
    EXPECT_EQ(mLog[1], "h down " + std::to_string(1121 | 0x10000));
    AdvanceMs(60);
    EXPECT_EQ(mLog.size(), 2u);
    AdvanceMs(10);
    EXPECT_EQ(mLog.size(), 3u);
    AdvanceMs(70);
    EXPECT_EQ(mLog.size(), 4u);
    mKeys.KeyUp(1121);
    AdvanceMs(500);
    EXPECT_EQ(mLog.size(), 5u);
    EXPECT_EQ(mLog.back(), "h up 1121");
    EXPECT_EQ(mKeys.GetRepeatingCode(), -1);
}

TEST_F(KeyManagerTest, AnotherKeyDownStopsTheRepeatAndOtherKeyUpsDoNot)
{
    mKeys.KeyDown(1121);
    AdvanceMs(300);
    mKeys.KeyDown(1122);  // restarts the wait, for the new key only
    AdvanceMs(390);
    EXPECT_EQ(mLog, (std::vector<std::string>{"h down 1121", "h down 1122"}));
    mKeys.KeyUp(1121);  // not the repeating key
    AdvanceMs(10);
    EXPECT_EQ(mLog.back(), "h down " + std::to_string(1122 | 0x10000));
}

TEST_F(KeyManagerTest, ModifierNotificationsStopAHeldKeysRepeat)
{
    mKeys.KeyDown(1121);
    mKeys.KeyDown(264);
    mKeys.KeyUp(264);
    AdvanceMs(1000);
    EXPECT_EQ(mLog, (std::vector<std::string>{"h down 1121", "h down 264", "h up 264"}));
}

TEST_F(KeyManagerTest, WithoutTargetNothingIsSentOrRepeated)
{
    mKeys.ClearFocus(&mRoot);
    mKeys.KeyDown(1121);
    AdvanceMs(1000);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(mKeys.GetRepeatingCode(), -1);
}

TEST_F(KeyManagerTest, TargetGoneDuringWaitStopsTheRepeat)
{
    mKeys.KeyDown(1121);
    mKeys.ClearFocus(&mRoot);
    AdvanceMs(400);
    EXPECT_EQ(mKeys.GetRepeatingCode(), -1);
    EXPECT_EQ(mLog.size(), 1u);
}

TEST_F(KeyManagerTest, ModifierQueriesReadTheCurrentEvent)
{
    EXPECT_FALSE(mKeys.IsShiftDown());
    mWindows.SetModifierFlags(1u << 17);
    EXPECT_TRUE(mKeys.IsShiftDown());
    EXPECT_FALSE(mKeys.IsControlDown());
    mWindows.SetModifierFlags(1u << 18);
    EXPECT_TRUE(mKeys.IsControlDown());
}

TEST(LKeyTableTest, TableRowsAndEnd)
{
    const auto table = FrameworkKeyTable();
    ASSERT_EQ(table.size(), 23u);
    EXPECT_EQ(table[0].virtualKey, 0x10u);
    EXPECT_EQ(table[0].keyCode, 264);
    EXPECT_EQ(table[9].virtualKey, 0x2Eu);
    EXPECT_EQ(table[9].keyCode, 260);
    EXPECT_EQ(table[21].virtualKey, 0x7Bu);
    EXPECT_EQ(table[21].keyCode, 779);
    EXPECT_EQ(table[22].virtualKey, 0u);
    EXPECT_EQ(table[22].word, 0xFFFF);
    EXPECT_EQ(table[22].keyCode, 0xFFFF);
}

// ---- dispatch in the root ----

class TestCursor : public LCursor {
public:
    TestCursor(LCrsGroup* group, LRect rect, std::vector<std::string>* log = nullptr)
        : LCursor(group), mRect(rect), mLog(log)
    {
    }
    LRect GetCursorRect() const override { return mRect; }
    bool CanSelect() const override { return selectable; }
    void OnFocusChanged(bool focused) override { changes.push_back(focused); }
    bool OnKeyDown(int32_t& code) override
    {
        if (mLog) mLog->push_back("cursor down " + std::to_string(code));
        return false;
    }

    bool selectable = true;
    std::vector<bool> changes;

private:
    LRect mRect;
    std::vector<std::string>* mLog;
};

TEST_F(KeyManagerTest, RootAsksTheCursorThenItsGroupThenTheHandlers)
{
    LCrsGroup group(&mRoot);
    TestCursor first(&group, LRect::FromSize(0, 0, 20, 20), &mLog);
    TestCursor second(&group, LRect::FromSize(40, 0, 20, 20), &mLog);
    ASSERT_TRUE(group.SetCurrent(&first));
    mRoot.SetCurrentGroup(&group);

    int32_t right = 3;
    EXPECT_TRUE(mRoot.KeyDown(right));  // the group moves right and takes it
    EXPECT_EQ(group.GetCurrent(), &second);
    EXPECT_EQ(mLog, (std::vector<std::string>{"cursor down 3"}));

    mLog.clear();
    int32_t letter = 1121;
    EXPECT_TRUE(mRoot.KeyDown(letter));
    EXPECT_EQ(mLog, (std::vector<std::string>{"cursor down 1121", "h down 1121"}));

    int32_t none = -1;
    EXPECT_FALSE(mRoot.KeyDown(none));
}

TEST_F(KeyManagerTest, GroupGoneClearsTheRootsCurrentGroup)
{
    {
        LCrsGroup group(&mRoot);
        mRoot.SetCurrentGroup(&group);
        EXPECT_EQ(mRoot.CursorGroups().Count(), 1);
    }
    EXPECT_EQ(mRoot.GetCurrentGroup(), nullptr);
    EXPECT_EQ(mRoot.CursorGroups().Count(), 0);
}

TEST(LCrsGroupTest, NearestCursorWeighsTheCrossDirectionTenTimes)
{
    LCrsGroup group(nullptr);
    TestCursor origin(&group, LRect::FromSize(0, 0, 20, 20));
    TestCursor below(&group, LRect::FromSize(10, 50, 20, 20));
    TestCursor beside(&group, LRect::FromSize(40, 0, 20, 20));
    EXPECT_EQ(group.FindRight(&origin), &beside);
    EXPECT_EQ(group.FindDown(&origin), &below);
    EXPECT_EQ(group.FindLeft(&origin), nullptr);
    EXPECT_EQ(group.FindUp(&origin), nullptr);
    beside.selectable = false;
    EXPECT_EQ(group.FindRight(&origin), &below);
}

TEST(LCrsGroupTest, ArrowCodesMoveAndOthersAreLeft)
{
    LCrsGroup group(nullptr);
    TestCursor a(&group, LRect::FromSize(0, 0, 20, 20));
    TestCursor b(&group, LRect::FromSize(40, 0, 20, 20));
    ASSERT_TRUE(group.SetCurrent(&a));
    EXPECT_EQ(a.changes, (std::vector<bool>{true}));
    int32_t repeatedRight = 3 | 0x10000;
    EXPECT_TRUE(group.OnKeyDown(repeatedRight));
    EXPECT_EQ(group.GetCurrent(), &b);
    EXPECT_EQ(a.changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(b.changes, (std::vector<bool>{true}));
    int32_t returnKey = 262;
    EXPECT_FALSE(group.OnKeyDown(returnKey));
    int32_t four = 4;
    EXPECT_FALSE(group.OnKeyDown(four));
    b.selectable = false;
    a.selectable = false;
    EXPECT_FALSE(group.SetCurrent(&a));
    EXPECT_EQ(group.GetCurrent(), &b);
}

} // namespace
