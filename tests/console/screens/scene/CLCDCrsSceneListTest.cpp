/*
 * Builds a root pane with one scene list of 13 visible rows as its only child, using the shared
 * scene fixture. It then checks two things. First, that copying a scene to the list's clipboard
 * reports the read's result and leaves the clipboard alone when nothing is copied. Second, that
 * the list's scroll model and the manager's cursor follow each other both ways, and that the first
 * visible row is saved to the scroll memory when the pane tree is destroyed.
 */
#include "console/screens/scene/CLCDCrsSceneList.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "tests/console/screens/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CLCDCrsSceneListTest : public test::CSceneFixture {
protected:
    CLCDCrsSceneListTest()
    {
        CHMILayoutBuilder b;
        // Children() opens the root's child level, so the list becomes the root's first child,
        // which the constructor later takes with Head().
        b.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{500}, std::int16_t{300}).Children();
        b.Add<CLCDCrsSceneListBase>(std::int16_t{3}, std::int16_t{36}, std::int16_t{466}, std::int16_t{260},
                                    std::uint8_t{13});
        b.End().End();
        b.BuildInto(layout);
        root.reset(BuildStream(&layout));
        // list stays null if the stream builds no root or its first child is not a scene list;
        // each test asserts it before use.
        list = root != nullptr ? dynamic_cast<CLCDCrsSceneListBase*>(root->GetChildren().Head()) : nullptr;
    }

    CHMILayout layout;
    std::unique_ptr<CHMIPane> root;
    CLCDCrsSceneListBase* list = nullptr;
};

TEST_F(CLCDCrsSceneListTest, ACopyWhoseReadFailsLeavesTheClipboardAsItWas)
{
    ASSERT_NE(list, nullptr);
    StoreScene(3, "Three");
    StoreScene(4, "Four");
    std::vector<std::uint8_t> three;
    ASSERT_EQ(scenes.GetRawEntry(3, three), 1);
    EXPECT_EQ(list->CopyToClipboard(3), 1);
    ASSERT_TRUE(list->HasClipboard());
    EXPECT_EQ(*list->GetClipboard(), three);
    // An unreadable scene: the read's result, the clipboard unchanged.
    data.unreadable = 4;
    // The fixture's data returns no raw bytes for scene 4, and the copy passes that failure on as
    // -3.
    EXPECT_EQ(list->CopyToClipboard(4), -3);
    EXPECT_EQ(*list->GetClipboard(), three);
    // An empty scene copies nothing and reports nothing.
    EXPECT_EQ(list->CopyToClipboard(9), 0);
    EXPECT_EQ(*list->GetClipboard(), three);
}

TEST_F(CLCDCrsSceneListTest, TheListFollowsTheCursorSceneAndWritesTheScrollMemoryWhenItGoes)
{
    ASSERT_NE(list, nullptr);
    // The scroll model counts every scene entry, stored or not, and its visible rows are the 13
    // passed to the builder.
    EXPECT_EQ(list->GetScrollList().GetCount(), scene::kSceneEntryCount);
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 13);
    // A cursor change in the manager moves the list's selection, and the Select below moves the
    // cursor back the other way.
    ASSERT_TRUE(scenes.SetCursor(120, false));
    EXPECT_EQ(list->GetScrollList().GetSelected(), 120);
    ASSERT_TRUE(list->GetScrollList().Select(121));
    EXPECT_EQ(scenes.GetCursor(), 121);
    ASSERT_TRUE(list->GetScrollList().SetFirst(115));
    // The scroll memory is read only after the pane tree is destroyed, which is when the list
    // writes its first row (115) into it.
    root.reset();
    EXPECT_EQ(scene::GetListScrollMemory(), 115);
}

} // namespace
