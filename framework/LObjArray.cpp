#include "framework/LObjArray.h"

#include <algorithm>

LObjArrayBase::LObjArrayBase() : mItems(std::make_unique<void*[]>(kInitialCapacity)) {}

LObjArrayBase::~LObjArrayBase() = default;

void LObjArrayBase::OnAdded(void*) {}

void LObjArrayBase::Reserve(int32_t n)
{
    // The capacity always stays above the count asked for.
    if (mCapacity > n) {
        return;
    }
    const int32_t capacity = (n / 8 + 1) * 8;
    auto items = std::make_unique<void*[]>(static_cast<size_t>(capacity));
    std::copy_n(mItems.get(), mCount, items.get());
    mItems = std::move(items);
    mCapacity = capacity;
}

bool LObjArrayBase::Push(void* item)
{
    Reserve(mCount + 1);
    mItems[static_cast<size_t>(mCount)] = item;
    ++mCount;
    OnAdded(item);
    return true;
}

void* LObjArrayBase::At(int32_t index) const noexcept
{
    return index >= 0 && index < mCount ? mItems[static_cast<size_t>(index)] : nullptr;
}

bool LObjArrayBase::RemoveAt(int32_t index)
{
    if (index < 0 || index >= mCount) {
        return false;
    }
    std::copy(mItems.get() + index + 1, mItems.get() + mCount, mItems.get() + index);
    --mCount;
    return true;
}

int32_t LObjArrayBase::IndexOf(const void* item) const noexcept
{
    for (int32_t i = 0; i < mCount; ++i) {
        if (mItems[static_cast<size_t>(i)] == item) {
            return i;
        }
    }
    return -1;
}

bool LObjArrayBase::Remove(const void* item)
{
    return RemoveAt(IndexOf(item));
}

void LObjArrayBase::DeleteAll()
{
    while (DeleteAt(0)) {
    }
    mCount = 0;
}

void LObjArrayBase::MoveFrom(LObjArrayBase& other)
{
    if (&other == this) {
        return;
    }
    if (mOwnsItems) {
        DeleteAll();
    }
    mCount = 0;
    Reserve(other.mCount);
    std::copy_n(other.mItems.get(), other.mCount, mItems.get());
    mCount = other.mCount;
    mOwnsItems = other.mOwnsItems;
    other.mCount = 0;
    other.mOwnsItems = false;
}
