/*
 * Keeps untyped item pointers in a heap block that grows in steps of 8 slots. Removal shifts the
 * later items down and keeps their order. Deleting items is left to the subclass's DeleteAt, which
 * checks the ownership flag.
 */
#include "framework/LObjArray.h"

#include <algorithm>

LObjArrayBase::LObjArrayBase() : m_items(std::make_unique<void*[]>(kInitialCapacity)) {}

LObjArrayBase::~LObjArrayBase() = default;

void LObjArrayBase::OnAdded(void*) {}

void LObjArrayBase::Reserve(int32_t n)
{
    // The capacity always stays above the count asked for.
    if (m_capacity > n) {
        return;
    }
    // The count 8 against a capacity of 8 fails the test above and gives (8 / 8 + 1) * 8 = 16, so
    // the capacity stays strictly above the count after each Push.
    const int32_t capacity = (n / 8 + 1) * 8;
    auto items = std::make_unique<void*[]>(static_cast<size_t>(capacity));
    std::copy_n(m_items.get(), m_count, items.get());
    m_items = std::move(items);
    m_capacity = capacity;
}

bool LObjArrayBase::Push(void* item)
{
    Reserve(m_count + 1);
    m_items[static_cast<size_t>(m_count)] = item;
    ++m_count;
    OnAdded(item);
    return true;
}

void* LObjArrayBase::At(int32_t index) const noexcept
{
    return index >= 0 && index < m_count ? m_items[static_cast<size_t>(index)] : nullptr;
}

bool LObjArrayBase::RemoveAt(int32_t index)
{
    if (index < 0 || index >= m_count) {
        return false;
    }
    // Later items move down one slot; the block never shrinks.
    std::copy(m_items.get() + index + 1, m_items.get() + m_count, m_items.get() + index);
    --m_count;
    return true;
}

int32_t LObjArrayBase::IndexOf(const void* item) const noexcept
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_items[static_cast<size_t>(i)] == item) {
            return i;
        }
    }
    return -1;
}

bool LObjArrayBase::Remove(const void* item)
{
    // An absent item gives -1, which RemoveAt turns down with false.
    return RemoveAt(IndexOf(item));
}

void LObjArrayBase::DeleteAll()
{
    // Each DeleteAt(0) takes the first item, shifting the rest forward, until the array is empty
    // and DeleteAt returns false.
    while (DeleteAt(0)) {
    }
    m_count = 0;
}

void LObjArrayBase::MoveFrom(LObjArrayBase& other)
{
    if (&other == this) {
        return;
    }
    if (m_ownsItems) {
        DeleteAll();
    }
    m_count = 0;
    // Only the pointers are copied; the other keeps its own block, now with a count of zero.
    Reserve(other.m_count);
    std::copy_n(other.m_items.get(), other.m_count, m_items.get());
    m_count = other.m_count;
    m_ownsItems = other.m_ownsItems;
    other.m_count = 0;
    other.m_ownsItems = false;
}
