#pragma once

#include <cstdint>
#include <memory>

// Growable array of object references. Whether the array owns its items is
// a flag: DeleteAt and DeleteAll delete owned items; the destructor frees
// only the array, never the items.
class LObjArrayBase {
public:
    static constexpr int32_t kInitialCapacity = 8;

    LObjArrayBase();
    LObjArrayBase(const LObjArrayBase&) = delete;
    LObjArrayBase& operator=(const LObjArrayBase&) = delete;
    virtual ~LObjArrayBase();

    // Deletes the item at the index and removes it; false when there is none.
    virtual bool DeleteAt(int32_t index) = 0;
    virtual void OnAdded(void* item);

    // Grows to the next multiple of 8 above n unless the capacity is above n.
    void Reserve(int32_t n);
    bool Push(void* item);
    [[nodiscard]] void* At(int32_t index) const noexcept;
    bool RemoveAt(int32_t index);
    bool Remove(const void* item);
    [[nodiscard]] int32_t IndexOf(const void* item) const noexcept;
    void DeleteAll();
    // Takes the other's items, count and ownership; the other is left empty,
    // owning nothing (never two arrays owning the same items).
    void MoveFrom(LObjArrayBase& other);

    [[nodiscard]] int32_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] int32_t GetCapacity() const noexcept { return m_capacity; }
    [[nodiscard]] bool OwnsItems() const noexcept { return m_ownsItems; }
    void SetOwnsItems(bool owns) noexcept { m_ownsItems = owns; }

private:
    std::unique_ptr<void*[]> m_items;
    int32_t m_capacity = kInitialCapacity;
    int32_t m_count = 0;
    bool m_ownsItems = false;
};

template <class T>
class LObjArray : public LObjArrayBase {
public:
    bool DeleteAt(int32_t index) override
    {
        T* item = At(index);
        if (index < 0 || index >= GetCount()) {
            return false;
        }
        (void)RemoveAt(index);
        if (OwnsItems()) {
            std::unique_ptr<T> owned(item);
        }
        return true;
    }

    bool Push(T* item) { return LObjArrayBase::Push(item); }
    [[nodiscard]] T* At(int32_t index) const noexcept { return static_cast<T*>(LObjArrayBase::At(index)); }
    bool Remove(const T* item) { return LObjArrayBase::Remove(item); }
};
