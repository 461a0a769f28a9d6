/*
 * Tests that a CUITargetChCrsSync subclass keeps a cursor group's focus on the strip the
 * CTargetChServer has selected, and maps points and the focused cursor back to strips. The fixture
 * opens a window holding four cursor panes with ids 1-4. Each pane sits inside one 16 px column of
 * CChRow, so item n pairs with cursor id n+1. Each test builds the sync over that window and the
 * fixture's server, then drives either the server or the focus and checks the other side.
 */
#include "console/lcd/CUITargetChCrsSync.h"

#include "console/hmi/CHMICrsGroup.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using test::CCrsPane;
using test::CTestWindow;

// Four items in a row, 16 px wide, showing CH 1-4.
class CChRow : public CUITargetChCrsSync {
public:
    using CUITargetChCrsSync::CUITargetChCrsSync;
    int GetItemCount() const override { return 4; }
    // Item 1, for example, covers x 16..32 (right exclusive), and four items end at x 64.
    SRect16 GetItemRect(int item) const override
    {
        const auto left = static_cast<std::int16_t>(item * 16);
        return {left, 0, static_cast<std::int16_t>(left + 16), 16};
    }
    CTargetCh GetItemTarget(int item) const override { return CTargetCh(CTargetCh::kCh, item); }
};

class CrsSyncTest : public test::CUITest {
protected:
    CTestWindow* Open()
    {
        CHMILayoutBuilder b;
        b.Add<CTestWindow>('w', 600, SRect16{0, 0, 64, 32}).Children();
        for (std::int16_t n = 0; n < 4; ++n) {
            // Each pane is inset 2 px in its column: n = 2 gives {34, 2, 46, 12}, which lies
            // inside item 2's rect {32, 0, 48, 16}.
            const auto left = static_cast<std::int16_t>(n * 16 + 2);
            b.Add<CCrsPane>(static_cast<std::int16_t>(n + 1), SRect16{left, 2, static_cast<std::int16_t>(left + 12), 12});
        }
        b.End().End();
        layout = std::make_unique<CHMILayout>(b.Take());
        auto* window = static_cast<CTestWindow*>(OpenWindow(layout.get(), nullptr));
        // One service tick runs after opening, before any test looks at the focus.
        service.Ticks(1);
        return window;
    }
    // The static_cast to CHMICrsGroup depends on CTestWindow deriving from it.
    static CHMICursor* Focused(CHMIWindow* window) { return static_cast<CHMICrsGroup*>(window)->GetFocused(); }
    static CHMICursor* Crs(CHMIWindow* window, int id) { return static_cast<CHMICrsGroup*>(window)->FindCursorById(id); }

    std::unique_ptr<CHMILayout> layout;
    CTargetChServer server;
};

TEST_F(CrsSyncTest, TheCursorFollowsTheServersStrip)
{
    CTestWindow* w = Open();
    ASSERT_NE(w, nullptr);
    CChRow sync(&server, w);
    ASSERT_EQ(Focused(w), Crs(w, 1));
    // Strip kCh 2 is item 2, whose pane has id 3.
    ASSERT_TRUE(server.Set(CTargetCh::kCh, 2));
    EXPECT_EQ(Focused(w), Crs(w, 3));
    // A strip no item shows leaves the focus alone.
    ASSERT_TRUE(server.Set(CTargetCh::kAux, 0));
    EXPECT_EQ(Focused(w), Crs(w, 3));
    // x = 20 falls in item 1's span 16..32.
    EXPECT_EQ(sync.GetTargetAt({20, 5}), CTargetCh(CTargetCh::kCh, 1));
    // x = 70 is past the last item's right edge at 64, so no target is found and the kind reads
    // -1.
    EXPECT_EQ(sync.GetTargetAt({70, 5}).GetKind(), -1);
}

TEST_F(CrsSyncTest, TheStripUnderTheCursorCanBeSelected)
{
    CTestWindow* w = Open();
    ASSERT_NE(w, nullptr);
    CChRow sync(&server, w);
    // Focusing cursor 4 and selecting should make the server's strip item 3, with the focus left
    // where it was.
    static_cast<CHMICrsGroup*>(w)->SetFocus(Crs(w, 4));
    sync.SelectUnderCursor();
    EXPECT_TRUE(server.Equals(CTargetCh::kCh, 3));
    EXPECT_EQ(Focused(w), Crs(w, 4));
}

} // namespace
