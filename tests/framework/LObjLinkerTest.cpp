/*
 * LObjLinker puts the link fields inside each object. LObjAnchor keeps the head, the tail and a
 * cursor that First and Next move along. These tests show how members and anchors unlink each
 * other on destruction, including when the cursor stands on the member that dies. They also cover
 * Join moving a member between lists, Init with and without keeping members, a constinit static
 * anchor, one object in two lists told apart by a tag type, and first-in-first-out PopFront. The
 * shared ListWalkBehaviour suite also runs on LObjAnchor through SLObjFamily.
 */
#include "framework/LObjLinker.h"

#include "tests/support/ListWalkBehaviour.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Item carries its own links by deriving from LObjLinker<Item>. As the Join test shows, it sits in
// at most one list of this kind.
struct Item : LObjLinker<Item> {
    explicit Item(int v) : value(v) {}
    int value;
};

struct OtherTag {};
// The tag gives Both a second, separate set of links, so it can sit in a plain list and a tagged
// list at once.
struct Both : LObjLinker<Both>, LObjLinker<Both, OtherTag> {
    int value = 0;
};

std::vector<int> Walk(LObjAnchor<Item>& list)
{
    std::vector<int> seen;
    // Walk restarts the anchor's own cursor with First, so it moves any position set earlier.
    for (Item* p = list.First(); p != nullptr; p = list.Next()) {
        seen.push_back(p->value);
    }
    return seen;
}

// The safe-walk table, by the cursor (First/Next).
struct SLObjFamily : test::SCursorWalk {
    using Item = ::Item;
    using List = LObjAnchor<Item>;
    // These three functions expose the anchor's head, tail and per-item successor under the names
    // the shared walk suite calls.
    static Item* Head(const List& list) { return list.Top(); }
    static Item* Tail(const List& list) { return list.End(); }
    static Item* Next(const Item& item) { return item.LinkedNext(); }
};

TEST(LObjLinkerTest, InsertHeadIntoEmptyListSetsLast)
{
    Item a(1), b(2);
    LObjAnchor<Item> list;
    // Inserting at the head of an empty list must also set the tail, or Append would have nothing
    // to link after.
    list.InsertHead(&a);
    EXPECT_EQ(list.End(), &a);
    list.Append(&b);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2}));
    list.UnlinkAll();
}

TEST(LObjLinkerTest, JoinMovesAMemberBetweenLists)
{
    Item a(1), b(2);
    LObjAnchor<Item> first;
    LObjAnchor<Item> second;
    first.Join(&a);
    first.Join(&b);
    // Joining a second list takes the member out of the first one.
    second.Join(&a);
    EXPECT_EQ(Walk(first), (std::vector<int>{2}));
    EXPECT_EQ(Walk(second), (std::vector<int>{1}));
    EXPECT_EQ(a.LinkedList(), &second);
}

TEST(LObjLinkerTest, AJoinedMemberLeavesItsListWhenItDies)
{
    Item a(1), c(3);
    LObjAnchor<Item> list;
    list.Join(&a);
    {
        Item b(2);
        list.Join(&b);
        list.Join(&c);
        (void)list.First(); // cursor now on b
    }
    EXPECT_EQ(list.Next(), &c);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3}));
}

TEST(LObjLinkerTest, ADyingListLeavesItsMembersUnlinked)
{
    Item a(1);
    {
        LObjAnchor<Item> list;
        list.Join(&a);
    }
    // The anchor's destruction clears each member's list pointer, so a can join another list
    // afterwards.
    EXPECT_EQ(a.LinkedList(), nullptr);
    LObjAnchor<Item> other;
    other.Join(&a);
    EXPECT_EQ(Walk(other), (std::vector<int>{1}));
}

TEST(LObjLinkerTest, InitWithKeepKeepsMembersWithoutKeepForgetsThem)
{
    Item a(1), b(2);
    LObjAnchor<Item> list(true);
    list.Append(&a);
    list.Append(&b);
    (void)list.First();
    // Init(true) keeps the members but resets the cursor, and Init(false) drops all members.
    list.Init(true);
    EXPECT_EQ(list.Next(), nullptr); // the cursor was reset
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2}));
    list.Init(false);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(LObjLinkerTest, AStaticListIsUsableBeforeDynamicInitialisation)
{
    // constinit forces constant initialisation, so the static anchor is ready before any dynamic
    // initialisation runs. It outlives a, so a is removed before the test returns.
    static constinit LObjAnchor<Item> global;
    Item a(1);
    global.Join(&a);
    EXPECT_EQ(global.Count(), 1);
    global.Remove(&a);
}

TEST(LObjLinkerTest, AnObjectCanBeInTwoListsOfDifferentKinds)
{
    Both x;
    LObjAnchor<Both> plain;
    LObjAnchor<Both, OtherTag> tagged;
    plain.Join(&x);
    tagged.Join(&x);
    EXPECT_TRUE(plain.Contains(&x));
    EXPECT_TRUE(tagged.Contains(&x));
    plain.Remove(&x);
    EXPECT_FALSE(plain.Contains(&x));
    EXPECT_TRUE(tagged.Contains(&x));
}

TEST(LObjLinkerTest, PopFrontTakesInFirstInFirstOutOrder)
{
    Item a(1), b(2);
    LObjAnchor<Item> list;
    list.Append(&a);
    list.Append(&b);
    EXPECT_EQ(list.PopFront(), &a);
    EXPECT_EQ(list.PopFront(), &b);
    EXPECT_EQ(list.PopFront(), nullptr);
    // Once the last member is popped, the tail is cleared as well.
    EXPECT_EQ(list.End(), nullptr);
}

} // namespace

namespace test {
// Runs the shared typed ListWalkBehaviour suite on LObjAnchor, using SLObjFamily for access.
INSTANTIATE_TYPED_TEST_SUITE_P(LObjAnchor, ListWalkBehaviour, SLObjFamily);
} // namespace test
