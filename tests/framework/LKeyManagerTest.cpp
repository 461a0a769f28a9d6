/*
 * Tests key handling. The key manager sends downs and ups to the focused root's handlers and
 * repeats a held key after a first wait, then at a shorter period. Another key down, a modifier
 * notification or a lost target stops the repeat. Also checked are the framework key table, the
 * root's dispatch order of cursor, cursor group and handlers, and how a group picks the nearest
 * selectable cursor for arrow codes.
 */
#include "framework/LKeyManager.h"

#include "framework/LCrsGroup.h"
#include "framework/LPaneRoot.h"
#include "WindowTestSupport.h"

#include <string>
#include <vector>

namespace {

class RecordingKeys : public LKeyHandler {
public:
    // Logs each event with its name and code and returns a fixed answer, so tests can see which
    // handlers were asked and in what order.
    RecordingKeys(LPaneRoot* root, std::vector<std::string>& log, std::string name, bool handles)
        : LKeyHandler(root), m_log(log), m_name(std::move(name)), m_handles(handles)
    {
    }
    bool OnKeyDown(int32_t& code) override
    {
        m_log.push_back(m_name + " down " + std::to_string(code));
        return m_handles;
    }
    bool OnKeyUp(int32_t& code) override
    {
        m_log.push_back(m_name + " up " + std::to_string(code));
        return m_handles;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_handles;
};

class KeyManagerTest : public test::WindowFixture {
protected:
    // Focusing the root makes it the target of the manager's key events; ClearFocus takes that
    // away.
    KeyManagerTest() { m_keys.SetFocus(&m_root); }

    LPaneRoot m_root{nullptr, {0, 0, 32, 16}};
    std::vector<std::string> m_log;
    RecordingKeys m_handler{&m_root, m_log, "h", true};
};

TEST_F(KeyManagerTest, HeldKeyRepeatsAfter400msThenEvery70ms)
{
    // The first repeat comes 400 ms after the down, with 0x10000 added to the code. Later repeats
    // follow every 70 ms (470 and 540 ms here), and after KeyUp only the up is sent.
    m_keys.KeyDown(1121);
    EXPECT_EQ(m_log, (std::vector<std::string>{"h down 1121"}));
    AdvanceMs(390);
    EXPECT_EQ(m_log.size(), 1u);
    AdvanceMs(10);
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[1], "h down " + std::to_string(1121 | 0x10000));
    AdvanceMs(60);
    EXPECT_EQ(m_log.size(), 2u);
    AdvanceMs(10);
    EXPECT_EQ(m_log.size(), 3u);
    AdvanceMs(70);
    EXPECT_EQ(m_log.size(), 4u);
    m_keys.KeyUp(1121);
    AdvanceMs(500);
    EXPECT_EQ(m_log.size(), 5u);
    EXPECT_EQ(m_log.back(), "h up 1121");
    EXPECT_EQ(m_keys.GetRepeatingCode(), -1);
}

TEST_F(KeyManagerTest, AnotherKeyDownStopsTheRepeatAndOtherKeyUpsDoNot)
{
    m_keys.KeyDown(1121);
    AdvanceMs(300);
    // The second down ends the first key's repeat; its own first repeat is due at 700 ms, so at
    // 690 ms only the two downs are logged.
    m_keys.KeyDown(1122);  // restarts the wait, for the new key only
    AdvanceMs(390);
    EXPECT_EQ(m_log, (std::vector<std::string>{"h down 1121", "h down 1122"}));
    m_keys.KeyUp(1121);  // not the repeating key
    AdvanceMs(10);
    EXPECT_EQ(m_log.back(), "h down " + std::to_string(1122 | 0x10000));
}

TEST_F(KeyManagerTest, ModifierNotificationsStopAHeldKeysRepeat)
{
    m_keys.KeyDown(1121);
    // Code 264 is passed on to the handler but, as a modifier notification, ends the held key's
    // repeat.
    m_keys.KeyDown(264);
    m_keys.KeyUp(264);
    AdvanceMs(1000);
    EXPECT_EQ(m_log, (std::vector<std::string>{"h down 1121", "h down 264", "h up 264"}));
}

TEST_F(KeyManagerTest, WithoutTargetNothingIsSentOrRepeated)
{
    m_keys.ClearFocus(&m_root);
    m_keys.KeyDown(1121);
    AdvanceMs(1000);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_keys.GetRepeatingCode(), -1);
}

TEST_F(KeyManagerTest, TargetGoneDuringWaitStopsTheRepeat)
{
    m_keys.KeyDown(1121);
    // When the repeat falls due at 400 ms there is no target, so the repeating code is cleared and
    // nothing is sent.
    m_keys.ClearFocus(&m_root);
    AdvanceMs(400);
    EXPECT_EQ(m_keys.GetRepeatingCode(), -1);
    EXPECT_EQ(m_log.size(), 1u);
}

TEST_F(KeyManagerTest, ModifierQueriesReadTheCurrentEvent)
{
    EXPECT_FALSE(m_keys.IsShiftDown());
    // In the current event's modifier flags, bit 17 reads as shift and bit 18 as control.
    m_windows.SetModifierFlags(1u << 17);
    EXPECT_TRUE(m_keys.IsShiftDown());
    EXPECT_FALSE(m_keys.IsControlDown());
    m_windows.SetModifierFlags(1u << 18);
    EXPECT_TRUE(m_keys.IsControlDown());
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
        : LCursor(group), m_rect(rect), m_log(log)
    {
    }
    LRect GetCursorRect() const override { return m_rect; }
    bool CanSelect() const override { return selectable; }
    void OnFocusChanged(bool focused) override { changes.push_back(focused); }
    bool OnKeyDown(int32_t& code) override
    {
        if (m_log) m_log->push_back("cursor down " + std::to_string(code));
        return false;
    }

    bool selectable = true;
    std::vector<bool> changes;

private:
    LRect m_rect;
    std::vector<std::string>* m_log;
};

TEST_F(KeyManagerTest, RootAsksTheCursorThenItsGroupThenTheHandlers)
{
    LCrsGroup group(&m_root);
    TestCursor first(&group, LRect::FromSize(0, 0, 20, 20), &m_log);
    TestCursor second(&group, LRect::FromSize(40, 0, 20, 20), &m_log);
    ASSERT_TRUE(group.SetCurrent(&first));
    m_root.SetCurrentGroup(&group);

    int32_t right = 3;
    // The cursor is asked first and declines; the group then moves to the cursor on the right and
    // takes the key, so the handler never sees it.
    EXPECT_TRUE(m_root.KeyDown(right));  // the group moves right and takes it
    EXPECT_EQ(group.GetCurrent(), &second);
    EXPECT_EQ(m_log, (std::vector<std::string>{"cursor down 3"}));

    m_log.clear();
    int32_t letter = 1121;
    // The cursor declines, the group does not take a non-arrow code, and the handler takes it.
    EXPECT_TRUE(m_root.KeyDown(letter));
    EXPECT_EQ(m_log, (std::vector<std::string>{"cursor down 1121", "h down 1121"}));

    int32_t none = -1;
    // Returns false even though the recording handler accepts every key it is given.
    EXPECT_FALSE(m_root.KeyDown(none));
}

TEST_F(KeyManagerTest, GroupGoneClearsTheRootsCurrentGroup)
{
    {
        LCrsGroup group(&m_root);
        m_root.SetCurrentGroup(&group);
        EXPECT_EQ(m_root.CursorGroups().Count(), 1);
    }
    // Destroying the group removes it from the root's list and clears the root's current group.
    EXPECT_EQ(m_root.GetCurrentGroup(), nullptr);
    EXPECT_EQ(m_root.CursorGroups().Count(), 0);
}

TEST(LCrsGroupTest, NearestCursorWeighsTheCrossDirectionTenTimes)
{
    LCrsGroup group(nullptr);
    TestCursor origin(&group, LRect::FromSize(0, 0, 20, 20));
    TestCursor below(&group, LRect::FromSize(10, 50, 20, 20));
    TestCursor beside(&group, LRect::FromSize(40, 0, 20, 20));
    // The cross direction is weighted ten times, so beside at x 40 wins going right; below is
    // chosen only once beside cannot be selected.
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
    // The repeat bit does not stop the move; the old cursor hears it lost focus and the new one
    // that it gained it.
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
    // An unselectable cursor makes SetCurrent fail, and the current cursor stays as it was.
    EXPECT_FALSE(group.SetCurrent(&a));
    EXPECT_EQ(group.GetCurrent(), &b);
}

} // namespace
