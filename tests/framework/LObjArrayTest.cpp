/*
 * LObjArray holds item pointers. These tests cover capacity growth, range-checked access and
 * removal, and ownership. Only an array marked as owning deletes its items, either on DeleteAll or
 * when MoveFrom replaces them, and ownership travels with the moved items. Item raises a shared
 * counter in its destructor, so every test can count exactly which items were deleted.
 */
#include "framework/LObjArray.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    explicit Item(int& deleted) : m_deleted(deleted) {}
    ~Item() { ++m_deleted; }
    int& m_deleted;
};

TEST(LObjArrayTest, ReserveKeepsTheCapacityAboveN)
{
    struct Case {
        int32_t n;
        int32_t capacity;
    };
    // Capacity is the next multiple of 8 strictly above n. For example, 7 gives 8, but 8 gives 16
    // and 16 gives 24.
    const Case cases[] = {{0, 8}, {7, 8}, {8, 16}, {9, 16}, {15, 16}, {16, 24}, {17, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        LObjArray<Item> array;
        array.Reserve(c.n);
        EXPECT_EQ(array.GetCapacity(), c.capacity);
    }
}

TEST(LObjArrayTest, PushingKeepsItemsAcrossGrowth)
{
    int deleted = 0;
    Item x(deleted);
    LObjArray<Item> a;
    for (int i = 0; i < 9; ++i) {
        // Null pointers are stored like any others. The ninth push grows the capacity from 8 to 16
        // and keeps every position.
        a.Push(i == 8 ? &x : nullptr);
    }
    EXPECT_EQ(a.GetCount(), 9);
    EXPECT_EQ(a.GetCapacity(), 16);
    EXPECT_EQ(a.At(8), &x);
    EXPECT_EQ(a.At(0), nullptr);
}

TEST(LObjArrayTest, AtAndRemoveOutsideTheRangeFail)
{
    int deleted = 0;
    Item x(deleted), y(deleted), z(deleted);
    LObjArray<Item> a;
    a.Push(&x);
    a.Push(&y);
    a.Push(&z);
    // Index -1 and index count both answer nullptr or false. Remove by pointer shifts later items
    // down, so z moves to index 1, and it fails once the pointer is gone.
    EXPECT_EQ(a.At(-1), nullptr);
    EXPECT_EQ(a.At(3), nullptr);
    EXPECT_FALSE(a.RemoveAt(3));
    EXPECT_TRUE(a.Remove(&y));
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.At(1), &z);
    EXPECT_FALSE(a.Remove(&y));
    EXPECT_FALSE(a.DeleteAt(5));
}

TEST(LObjArrayTest, DeleteAllDeletesOwnedItemsOnly)
{
    int deleted = 0;
    LObjArray<Item> owning;
    owning.SetOwnsItems(true);
    owning.Push(new Item(deleted));
    owning.Push(new Item(deleted));
    owning.DeleteAll();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(owning.GetCount(), 0);

    Item kept(deleted);
    LObjArray<Item> borrowing;
    borrowing.Push(&kept);
    // An array that does not own its items only forgets them on DeleteAll, so kept is not deleted.
    borrowing.DeleteAll();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(borrowing.GetCount(), 0);
}

TEST(LObjArrayTest, MoveFromLeavesTheSourceEmptyAndOwningNothing)
{
    int deleted = 0;
    LObjArray<Item> source;
    source.SetOwnsItems(true);
    source.Push(new Item(deleted));
    source.Push(new Item(deleted));
    LObjArray<Item> target;
    target.SetOwnsItems(true);
    target.Push(new Item(deleted));
    // MoveFrom first deletes the target's own owned item. It then takes the source's pointers and
    // ownership and leaves the source empty and not owning, so no item is deleted twice.
    target.MoveFrom(source);
    EXPECT_EQ(deleted, 1); // the target's own item went
    EXPECT_EQ(target.GetCount(), 2);
    EXPECT_TRUE(target.OwnsItems());
    EXPECT_EQ(source.GetCount(), 0);
    EXPECT_FALSE(source.OwnsItems());
    source.DeleteAll(); // nothing left to delete twice
    target.DeleteAll();
    EXPECT_EQ(deleted, 3);
}

} // namespace
