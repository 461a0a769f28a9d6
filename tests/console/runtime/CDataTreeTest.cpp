/*
 * Tests for a tree of text nodes built from tables of little-endian 32-bit words. A node reads its
 * text reference first. A node with elements then reads factory references until a zero, and each
 * factory makes a child that reads its own part of the table. A string list reads text references
 * until a zero. References count from 1 into the shared text and factory arrays, and a factory
 * that answers null adds no child.
 */
#include "console/runtime/CDataTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Little-endian words, as the compiled-in tables hold them.
std::vector<std::uint8_t> Words(std::initializer_list<std::uint32_t> words)
{
    // Each word is written low byte first, 4 bytes to a word.
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
        }
    }
    return bytes;
}

// Text reference 1 names "MENU", 2 "SCENE", and so on.
const char* const kTexts[] = {"MENU", "SCENE", "LIBRARY", "METER"};

// A menu entry whose item is its own text.
class Entry : public CDataTree {
public:
    // Records the argument it was given and answers its own text, so the tests can see what
    // reaches the child.
    void* CreateItem(std::intptr_t argument) override
    {
        created = argument;
        return const_cast<char*>(GetText());
    }
    std::intptr_t created = 0;
};

std::unique_ptr<CDataTree> MakeEntry()
{
    return std::make_unique<Entry>();
}
std::unique_ptr<CDataTree> MakeStrings()
{
    return std::make_unique<CDataTreeWithStrings>();
}
std::unique_ptr<CDataTree> MakeNothing()
{
    return nullptr;
}

// Factory reference 1 makes an Entry, 2 a string list, and 3 yields nothing.
const DataTreeFactory kFactories[] = {&MakeEntry, &MakeStrings, &MakeNothing};
const SDataTreeRefs kRefs{kTexts, kFactories};

TEST(CDataTreeTest, BuildsElementsFromATable)
{
    // root "MENU": an entry "SCENE", a string list "LIBRARY" with "METER",
    // a factory that answers nothing, an entry "METER"; end.
    const auto table = Words({1, 1, 2, 2, 3, 4, 0, 3, 1, 4, 0});
    // The table reads as: text 1 for the root; factory 1 with text 2; factory 2 with text 3, then
    // string 4 and 0; factory 3, which adds nothing; factory 1 with text 4; and 0 to end the root.
    // That gives three children.
    CDataTreeWithElements root;
    ASSERT_TRUE(root.BuildFromTable(table.data(), &kRefs));
    EXPECT_STREQ(root.GetText(), "MENU");
    ASSERT_EQ(root.GetChildCount(), 3);
    EXPECT_STREQ(root.GetChildText(0), "SCENE");
    EXPECT_STREQ(root.GetChildText(1), "LIBRARY");
    EXPECT_STREQ(root.GetChildText(2), "METER");
    EXPECT_EQ(root.GetChild(1)->GetChildCount(), 1);
    EXPECT_STREQ(root.GetChild(1)->GetChildText(0), "METER");
    EXPECT_EQ(root.GetChild(1)->GetParent(), &root);
    EXPECT_EQ(root.GetChildText(3), nullptr);
}

TEST(CDataTreeTest, GetChildOutsideTheChildrenAnswersNull)
{
    CDataTree root("root");
    root.AddChild(std::make_unique<CDataTree>("a"));
    root.AddChild(std::make_unique<CDataTree>("b"));
    EXPECT_EQ(root.GetChild(2), nullptr);
    EXPECT_EQ(root.GetChild(-1), nullptr);
    EXPECT_STREQ(root.GetChild(1)->GetText(), "b");
}

TEST(CDataTreeTest, DestroyingAChildLowersTheParentsCount)
{
    CDataTree root("root");
    CDataTree* a = root.AddChild(std::make_unique<CDataTree>("a"));
    root.AddChild(std::make_unique<CDataTree>("b"));
    // Deleting a child removes it from its parent, so the parent's count drops and the other child
    // moves up to index 0.
    delete a; // owned by root until now; leaving is the child's job
    EXPECT_EQ(root.GetChildCount(), 1);
    EXPECT_STREQ(root.GetChildText(0), "b");
}

TEST(CDataTreeTest, CreateChildItemAsksTheChild)
{
    const auto table = Words({1, 1, 2, 0});
    CDataTreeWithElements root;
    ASSERT_TRUE(root.BuildFromTable(table.data(), &kRefs));
    // The child is asked with the same argument, 77. An index past the children answers null.
    EXPECT_STREQ(static_cast<const char*>(root.CreateChildItem(0, 77)), "SCENE");
    EXPECT_EQ(static_cast<Entry*>(root.GetChild(0))->created, 77);
    EXPECT_EQ(root.CreateChildItem(5, 0), nullptr);
    // A node with elements makes no item of its own, and by default it maps indexes onto
    // themselves.
    EXPECT_EQ(root.CreateItem(0), nullptr);
    EXPECT_EQ(root.MapIndex(3), 3);
    EXPECT_EQ(root.UnmapIndex(3), 3);
}

TEST(CDataTreeTest, StringListReadsTextsUntilZero)
{
    // Text 1, then strings 2, 3 and 4, then 0: the reading stops after 5 words, at byte 20, and
    // the last word is left unread.
    const auto table = Words({1, 2, 3, 4, 0, 0xDEAD});
    CDataTreeWithStrings node;
    CDataStreamTable stream(table.data(), static_cast<std::uint32_t>(table.size()));
    node.SetRefs(&kRefs);
    ASSERT_TRUE(node.ReadFromStream(stream, nullptr));
    EXPECT_EQ(node.GetChildCount(), 3);
    EXPECT_STREQ(node.GetChildText(2), "METER");
    EXPECT_EQ(stream.GetPosition(), 20u);
}

TEST(CDataTreeTest, TruncatedTableFailsCleanly)
{
    // After the string list's text the table runs out, so the read fails with -1. The entry and
    // the unfinished list were already added, and both stay.
    const auto table = Words({1, 1, 2, 2}); // the string list has no end
    CDataTreeWithElements root;
    CDataStreamTable stream(table.data(), static_cast<std::uint32_t>(table.size()));
    root.SetRefs(&kRefs);
    EXPECT_FALSE(root.ReadFromStream(stream, nullptr));
    EXPECT_EQ(stream.GetResult(), -1);
    EXPECT_EQ(root.GetChildCount(), 2); // what was read stays, owned
}

TEST(CDataTreeTest, UnknownElementReferenceFailsCleanly)
{
    // Factory reference 99 has no factory, so the build fails and no child is added.
    const auto table = Words({1, 99, 0});
    CDataTreeWithElements root;
    EXPECT_FALSE(root.BuildFromTable(table.data(), &kRefs));
    EXPECT_EQ(root.GetChildCount(), 0);
}

TEST(CDataTreeTest, UnknownTextReferenceReadsAsNoText)
{
    // Reference 42 is past the four texts, so the node has no text but keeps the reference. A
    // plain node reads only its text word.
    const auto table = Words({42});
    CDataTree node;
    EXPECT_TRUE(node.BuildFromTable(table.data(), &kRefs));
    EXPECT_EQ(node.GetText(), nullptr);
    EXPECT_EQ(node.GetTextRef(), 42u);
}

} // namespace
