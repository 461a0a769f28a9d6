#include "console/runtime/CObjList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item : CObjLinker<Item> {
    explicit Item(int v) : value(v) {}
    int value;
};

std::vector<int> Walk(CObjAnchor<Item>& list)
{
    std::vector<int> seen;
    for (Item* it = ObjListFirst(list); it != nullptr; it = ObjListNext(list)) {
        seen.push_back(it->value);
    }
    return seen;
}

TEST(CObjListTest, AppendAndInsertHeadKeepOrder)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), c(3);
    ObjListAppend(list, &b);
    ObjListAppend(list, &c);
    ObjListInsertHead(list, &a);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ObjListCount(list), 3);
    EXPECT_EQ(list.Head(), &a);
    EXPECT_EQ(list.Tail(), &c);
}

TEST(CObjListTest, InsertHeadIntoEmptyListSetsTail)
{
    CObjAnchor<Item> list;
    Item a(1);
    ObjListInsertHead(list, &a);
    EXPECT_EQ(list.Head(), &a);
    EXPECT_EQ(list.Tail(), &a);
}

TEST(CObjListTest, RemovingOnlyMemberEmptiesEverything)
{
    CObjAnchor<Item> list;
    Item a(1);
    ObjListAppend(list, &a);
    ASSERT_EQ(ObjListFirst(list), &a);
    EXPECT_TRUE(ObjListRemove(list, &a));
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    EXPECT_EQ(list.Cursor(), nullptr);
}

TEST(CObjListTest, RemovingAStrangerAnswersFalseAndChangesNothing)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), stranger(9);
    ObjListAppend(list, &a);
    ObjListAppend(list, &b);
    EXPECT_FALSE(ObjListRemove(list, &stranger));
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.Tail(), &b);
}

TEST(CObjListTest, RemovingTheTailMakesItsPredecessorTheTail)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), c(3);
    ObjListAppend(list, &a);
    ObjListAppend(list, &b);
    EXPECT_TRUE(ObjListRemove(list, &b));
    EXPECT_EQ(list.Tail(), &a);
    ObjListAppend(list, &c);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3}));
}

TEST(CObjListTest, MemberRemovingItselfDuringWalkDoesNotEndTheWalk)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), c(3);
    ObjListAppend(list, &a);
    ObjListAppend(list, &b);
    ObjListAppend(list, &c);
    std::vector<int> seen;
    list.ForEach([&](Item& it) {
        seen.push_back(it.value);
        if (it.value == 2) {
            (void)ObjListRemove(list, &it);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3}));
}

TEST(CObjListTest, RemovingTheMemberUnderTheCursorIsNeverVisited)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), c(3);
    ObjListAppend(list, &a);
    ObjListAppend(list, &b);
    ObjListAppend(list, &c);
    std::vector<int> seen;
    list.ForEach([&](Item& it) {
        seen.push_back(it.value);
        if (it.value == 1) {
            (void)ObjListRemove(list, &b); // b is the cursor now
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST(CObjListTest, AppendDuringWalkIsVisitedUnlessWalkIsAtTheTail)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), c(3), d(4);
    ObjListAppend(list, &a);
    ObjListAppend(list, &b);
    std::vector<int> seen;
    list.ForEach([&](Item& it) {
        seen.push_back(it.value);
        if (it.value == 1) {
            ObjListAppend(list, &c); // walk not yet at the old tail
        }
        if (it.value == 3) {
            ObjListAppend(list, &d); // walk at the tail: cursor already null
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ObjListCount(list), 4);
}

TEST(CObjListTest, NestedWalksEachSurviveRemovals)
{
    CObjAnchor<Item> list;
    Item a(1), b(2), c(3);
    ObjListAppend(list, &a);
    ObjListAppend(list, &b);
    ObjListAppend(list, &c);
    std::vector<int> outer, inner;
    list.ForEach([&](Item& it) {
        outer.push_back(it.value);
        if (it.value == 1) {
            list.ForEach([&](Item& in) {
                inner.push_back(in.value);
                if (in.value == 1) {
                    (void)ObjListRemove(list, &b); // next of both walks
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
    ObjListAppend(list, &a);
    ObjListInit(list, true);
    EXPECT_EQ(Walk(list), (std::vector<int>{1}));
    ObjListInit(list, false);
    EXPECT_EQ(ObjListCount(list), 0);
}

// A global anchor is constant-initialised, so members may join it from any
// dynamic initialiser without being lost.
constinit CObjAnchor<Item> g_earlyList;

TEST(CObjListTest, AnchorIsConstantInitialisable)
{
    Item a(1);
    ObjListAppend(g_earlyList, &a);
    EXPECT_EQ(ObjListCount(g_earlyList), 1);
    EXPECT_TRUE(ObjListRemove(g_earlyList, &a));
}

struct TagA {};
struct TagB {};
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
    EXPECT_EQ(listB.At(2), nullptr);
}

} // namespace
