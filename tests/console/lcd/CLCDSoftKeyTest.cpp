/*
 * Tests LCD soft keys: label drawing, the blank default key, toggle and select keys bound to a
 * control, the tab underline pane, key listeners, a window-switch callback and a table-driven key
 * set. Open builds a window covering the screen area, filled with the records a lambda writes, so
 * soft-key records register their keys when the window opens. Live rebuilds the key buffer and
 * then fetches one key from buffer 0. Drawing tests render a key into a 78x48 test port and look
 * for rows that hold a given pen.
 */
#include "console/lcd/CLCDFKeyCmdr.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "tests/console/lcd/DrawTestSupport.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include "console/lcd/LCDFKeyTables.h"

#include <gtest/gtest.h>

#include <array>

#include <type_traits>

namespace {

constexpr const SHMIDrawScript* kNoScript = nullptr;
// The label pen, and the pen a key uses to show that it is on.
constexpr int kLabelPen = 15;
constexpr int kOnPen = 72;

class SoftKeyTest : public test::CLCDTest {
protected:
    // Opens a screen-area LCD window holding what `fill` writes.
    template <class Fill>
    CHMIWindow* Open(CHMILayout& layout, Fill&& fill, CHMIWindow* opener = nullptr)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindow>(std::int16_t{1}, std::int16_t{46}, std::int16_t{720}, std::int16_t{381}, nullptr, kNoScript)
            .Children();
        fill(b);
        b.End().End();
        b.BuildInto(layout);
        return OpenWindow(&layout, opener);
    }
    // The rows of the key image where the label colour appears.
    static std::vector<int> InkedRows(const test::CLCDTestPort& key, int pen)
    {
        std::vector<int> rows;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 78; ++x) {
                if (key.Is(x, y, pen)) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }
    CHMIFKeyCmdr* Live(int key)
    {
        // Rebuilding first makes keys from a window just opened, or changed by a control, visible
        // to the lookup.
        FKeys().Rebuild();
        return FKeys().GetBuffer(0).At(key);
    }

    CHMILayout layout;
};

TEST_F(SoftKeyTest, LabelLinesStandAt18Or10And27)
{
    const struct {
        const char* label;
        int top;
        int bottom;
    } cases[] = {{"HOME", 18, 18 + 14}, {"LINK to\rMAIN L/R", 10, 27 + 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::CLCDTestPort key(78, 48);
        CLCDFKeyCmdr commander(c.label, nullptr, 0);
        commander.Draw(key.port, {0, 0, 78, 48});
        const std::vector<int> rows = InkedRows(key, kLabelPen);
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows.front(), c.top);
        EXPECT_LT(rows.back(), c.bottom);
        if (c.top == 10) {
            // The two lines leave the rows between them blank.
            for (int y : rows) {
                // Rows 24 to 26 stay blank between the two lines.
                EXPECT_TRUE(y < 24 || y >= 27) << y;
            }
        }
    }
}

TEST_F(SoftKeyTest, BlankKeyIsTheDefaultAndDrawsNoLabel)
{
    // No window assigns key 3, so it holds the blank default.
    CHMIFKeyCmdr* blank = Live(3);
    ASSERT_NE(dynamic_cast<CLCDFKeyCmdrNop*>(blank), nullptr);
    test::CLCDTestPort key(78, 48);
    blank->SetLabel("X");
    // The blank key draws its face but ignores the label it was given.
    blank->Draw(key.port, {0, 0, 78, 48});
    EXPECT_TRUE(InkedRows(key, kLabelPen).empty());
    EXPECT_FALSE(key.Untouched(39, 24));
    // The key objects are shared with the rest of the test run, so the label is put back.
    blank->SetLabel("");
}

TEST_F(SoftKeyTest, ToggleKeySwitchesBetweenTheEndsAndShowsItsState)
{
    ASSERT_NE(Open(layout,
                   [](CHMILayoutBuilder& b) {
                       // Key 1 is bound to a char control with the range 0 to 1 and the label
                       // "ON".
                       b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{1},
                                                             std::type_identity<CHMICtrlChar>{}, "ON",
                                                             static_cast<std::int8_t*>(nullptr), std::int8_t{0},
                                                             std::int8_t{1});
                   }),
              nullptr);
    auto* toggle = dynamic_cast<CLCDFKeyCmdrCtrl*>(Live(1));
    ASSERT_NE(toggle, nullptr);
    std::int32_t upper = 1;
    toggle->GetControl()->SetValue(upper);
    EXPECT_TRUE(toggle->IsOn());
    test::CLCDTestPort key(78, 48);
    toggle->Draw(key.port, {0, 0, 78, 48});
    EXPECT_FALSE(InkedRows(key, kOnPen).empty());
    // A change of the control asks for the keys again.
    EXPECT_TRUE(FKeys().IsRebuildPending());
    ASSERT_EQ(Live(1), toggle);
    EXPECT_TRUE(FKeys().PressKey(1));
    EXPECT_EQ(toggle->GetControl()->GetValueIndex(), 0);
    EXPECT_FALSE(toggle->IsOn());
    ASSERT_EQ(Live(1), toggle);
    // Each press flips the control between the two ends of its range: 1 to 0, then 0 to 1.
    EXPECT_TRUE(FKeys().PressKey(1));
    EXPECT_EQ(toggle->GetControl()->GetValueIndex(), 1);
}

TEST_F(SoftKeyTest, SelectKeySetsItsValue)
{
    ASSERT_NE(Open(layout,
                   [](CHMILayoutBuilder& b) {
                       // Key 0 selects value 2 of a 0..3 char control and counts as on only while
                       // the control holds that value.
                       b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrlSel>>(std::uint8_t{0},
                                                                std::type_identity<CHMICtrlChar>{}, "B",
                                                                std::uint8_t{2}, static_cast<std::int8_t*>(nullptr),
                                                                std::int8_t{0}, std::int8_t{3});
                   }),
              nullptr);
    auto* select = dynamic_cast<CLCDFKeyCmdrCtrlSel*>(Live(0));
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(select->IsOn());
    EXPECT_TRUE(FKeys().PressKey(0));
    EXPECT_EQ(select->GetControl()->GetValueIndex(), 2);
    EXPECT_TRUE(select->IsOn());
}

TEST_F(SoftKeyTest, UnderlineStandsAboveTheCurrentTab)
{
    CHMIWindow* window = Open(layout, [](CHMILayoutBuilder& b) {
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersB>>(std::uint8_t{0}, "A", std::int32_t{0})
            .Add<AddLCDFKeyCmd<CLCDFKeyTabOthersB>>(std::uint8_t{1}, "B", std::int32_t{0})
            .Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentB>>(std::uint8_t{2}, "C")
            .Add<CLCDPaneTabCurLine>(std::int16_t{0}, std::int16_t{0});
    });
    ASSERT_NE(window, nullptr);
    auto* line = dynamic_cast<CLCDPaneTabCurLine*>(window->GetChildren().Head());
    ASSERT_NE(line, nullptr);
    // The underline stays hidden until a rebuild has found the current tab.
    EXPECT_FALSE(line->IsLineShown());
    FKeys().Rebuild();
    ASSERT_TRUE(line->IsLineShown());
    // The current tab is key 2. Its line runs from x 165 to 243, 78 pixels wide like a key, on row
    // 426. The window's left edge at x 1 makes the relative left 164.
    EXPECT_EQ(line->GetAbsRect(), (SRect16{165, 426, 243, 427}));
    EXPECT_EQ(line->GetRect().left, 164);
}

TEST_F(SoftKeyTest, UnderlineWithATabNumberInItsRecordStandsThere)
{
    CHMIWindow* window = Open(layout, [](CHMILayoutBuilder& b) {
        b.Add<CLCDPaneTabCurLineG>(std::int16_t{1}, std::int16_t{0});
    });
    ASSERT_NE(window, nullptr);
    auto* line = dynamic_cast<CLCDPaneTabCurLine*>(window->GetChildren().Head());
    ASSERT_NE(line, nullptr);
    // The stream builds without reading properties; the open reads them.
    line->ReadProperties(*std::make_unique<CHMIPaneStream>(nullptr));
    EXPECT_TRUE(line->IsLineShown());
    EXPECT_EQ(line->GetAbsRect().left, 9);
}

// Counts what it is told about its key.
class CCountingFKeyListener : public CHMIFKeyListener {
public:
    using CHMIFKeyListener::CHMIFKeyListener;
    int told = 0;
    void OnFKeyChanged(int /*key*/) override { ++told; }
};

TEST_F(SoftKeyTest, RefreshSlotTellsTheListenersOfItsKeyOnly)
{
    // Two listeners share key 4 and a third watches key 5.
    CCountingFKeyListener first(FKeys(), 4);
    CCountingFKeyListener second(FKeys(), 4);
    CCountingFKeyListener other(FKeys(), 5);
    first.RefreshSlot();
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
    EXPECT_EQ(other.told, 0);
    // A listener made without a key buffer is told nothing when it refreshes.
    CCountingFKeyListener alone;
    alone.RefreshSlot();
    EXPECT_EQ(alone.told, 0);
}

TEST_F(SoftKeyTest, SwitchWindowOpensTheNextWithTheClosedWindowsOpener)
{
    CHMILayout openerLayout;
    CHMILayout next;
    CHMIWindow* opener = Open(openerLayout, [](CHMILayoutBuilder&) {});
    ASSERT_NE(opener, nullptr);
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindow>(std::int16_t{10}, std::int16_t{60}, std::int16_t{100}, std::int16_t{100}, "NEXT", kNoScript)
            .End();
        b.BuildInto(next);
    }
    // The next window's layout is registered so that the key record can refer to it by a 32-bit
    // word.
    const auto nextWord = static_cast<std::int32_t>(GetHMIRefRegistry().Add(&next));
    CHMIWindow* first = Open(
        layout,
        [nextWord](CHMILayoutBuilder& b) {
            b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{5}, "NEXT", &SwitchWindowFKeyCallback, nextWord);
        },
        opener);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Live(5), nullptr);
    EXPECT_TRUE(FKeys().PressKey(5));
    // The switch happens on later ticks; the new front window takes over the opener of the window
    // it closed.
    Ticks(2);
    CHMIWindow* front = Group().GetFront();
    ASSERT_NE(front, nullptr);
    EXPECT_STREQ(front->GetTitle(), "NEXT");
    EXPECT_EQ(front->GetOpener(), opener);
    // The callback reports failure when it is given no key.
    EXPECT_FALSE(SwitchWindowFKeyCallback(nextWord, nullptr));
}

// The name-edit window's soft keys come from their table; CANCEL closes it.
TEST_F(SoftKeyTest, TheNameEditTableFillsItsFiveKeys)
{
    // The table's records are written straight into the window, and its empty slots give empty
    // labels.
    CHMIWindow* window = Open(layout, [](CHMILayoutBuilder& b) { WriteFKeyRecords(b, NameEditFKeyTable()); });
    ASSERT_NE(window, nullptr);
    const std::array<const char*, 8> labels{"INSERT", "A/a", "NUM", "DELETE", "", "", "CANCEL", ""};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(KeyLabel(k), labels[static_cast<std::size_t>(k)]);
    }
    // Key 6 is CANCEL, and after the ticks no window is left in front.
    EXPECT_TRUE(FKeys().PressKey(6));
    Ticks(2);
    EXPECT_EQ(Group().GetFront(), nullptr);
}

} // namespace
