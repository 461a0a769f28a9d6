/*
 * Tests the intrusive list: members derive from CObjLinker and carry their own links, while
 * CObjAnchor holds head, tail and a cursor walked by First and Next or by ForEach. The cases check
 * order after Append and InsertHead, emptying on the last removal, a false answer for a
 * non-member, and nested walks that survive a removal. They also check Init with and without
 * keeping members, constant initialisation, and tagged links for one object in two lists. The
 * shared walk suite runs over both walk styles.
 */
#include "console/runtime/CObjList.h"

#include "tests/support/ListWalkBehaviour.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item : CObjLinker<Item> {
    explicit Item(int v) : value(v) {}
    int value;
};

// Reads the list through its own cursor, so it moves the anchor's cursor as a side effect.
std::vector<int> Walk(CObjAnchor<Item>& list)
{
    std::vector<int> seen;
    for (Item* it = list.First(); it != nullptr; it = list.Next()) {
        seen.push_back(it->value);
    }
    return seen;
}

// The safe-walk table, by the cursor (First/Next) and by ForEach.
struct SCursorFamily : test::SCursorWalk {
    using Item = ::Item;
    using List = CObjAnchor<Item>;
    // The shared suite reads links straight from anchor and member, apart from the walk it tests.
    static Item* Head(const List& list) { return list.Head(); }
    static Item* Tail(const List& list) { return list.Tail(); }
    static Item* Next(const Item& item) { return item.GetNextLinked(); }
};
// Keeps the cursor family's accessors and swaps only the walk for ForEach.
struct SForEachFamily : SCursorFamily {
    template <class Fn>
    static void Walk(List& list, Fn visit)
    {
        list.ForEach(visit);
    }
};
using CObjListFamilies = testing::Types<SCursorFamily, SForEachFamily>;

TEST(CObjListTest, AppendAndInsertHeadKeepOrder)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), c(3);
    list.Append(&b);
    list.Append(&c);
    list.InsertHead(&a);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Head(), &a);
    EXPECT_EQ(list.Tail(), &c);
}

TEST(CObjListTest, InsertHeadIntoEmptyListSetsTail)
{
    CObjAnchor<Item> list;
    Item a(1);
    list.InsertHead(&a);
    EXPECT_EQ(list.Head(), &a);
    EXPECT_EQ(list.Tail(), &a);
}

TEST(CObjListTest, RemovingOnlyMemberEmptiesEverything)
{
    CObjAnchor<Item> list;
    Item a(1);
    list.Append(&a);
    ASSERT_EQ(list.First(), &a);
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    EXPECT_EQ(list.Cursor(), nullptr);
}

TEST(CObjListTest, RemovingAStrangerAnswersFalseAndChangesNothing)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), stranger(9);
    list.Append(&a);
    list.Append(&b);
    EXPECT_FALSE(list.Remove(&stranger));
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.Tail(), &b);
}

TEST(CObjListTest, NestedWalksEachSurviveRemovals)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), c(3);
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    std::vector<int> outer, inner;
    list.ForEach([&](Item& it) {
        outer.push_back(it.value);
        if (it.value == 1) {
            list.ForEach([&](Item& in) {
                inner.push_back(in.value);
                // Both walks stand on a when b goes, and each moves on to c, so neither sees b.
                if (in.value == 1) {
                    (void)list.Remove(&b); // next of both walks
                }
            });
        }
    });
    EXPECT_EQ(outer, (std::vector<int>{1, 3}));
    EXPECT_EQ(inner, (std::vector<int>{1, 3}));
}

TEST(CObjListTest, InitWithKeepKeepsEarlierMembers)
{
    CObjAnchor<Item> list;
    Item a(1);
    list.Append(&a);
    list.Init(true);
    EXPECT_EQ(Walk(list), (std::vector<int>{1}));
    list.Init(false);
    EXPECT_EQ(list.Count(), 0);
}

// A global anchor is constant-initialised, so members may join it from any
// dynamic initialiser without being lost.
constinit CObjAnchor<Item> g_earlyList;

TEST(CObjListTest, AnchorIsConstantInitialisable)
{
    Item a(1);
    g_earlyList.Append(&a);
    EXPECT_EQ(g_earlyList.Count(), 1);
    // Removed before a leaves scope, or the global anchor would keep a link to a dead object.
    EXPECT_TRUE(g_earlyList.Remove(&a));
}

struct TagA {};
struct TagB {};
// One link per tag, so each anchor type follows only its own links and the two orders can differ.
struct Multi : CObjLinker<Multi, TagA>, CObjLinker<Multi, TagB> {
    explicit Multi(int v) : value(v) {}
    int value;
};

TEST(CObjListTest, OneMemberInTwoListsKeepsTwoLinks)
{
    CObjAnchor<Multi, TagA> listA;
    CObjAnchor<Multi, TagB> listB;
    Multi x(1), y(2);
    listA.Append(&x);
    listA.Append(&y);
    listB.Append(&y);
    listB.Append(&x);
    EXPECT_EQ(listA.Head(), &x);
    EXPECT_EQ(listA.At(1), &y);
    EXPECT_EQ(listB.Head(), &y);
    EXPECT_EQ(listB.At(1), &x);
    // At counts from the head and answers nullptr past the end.
    EXPECT_EQ(listB.At(2), nullptr);
}

} // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(CObjList, ListWalkBehaviour, CObjListFamilies);
} // namespace test
