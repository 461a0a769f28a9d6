#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

// Base of reference-counted objects: the count is 1 after construction and
// releasing the last reference deletes the object.
class LRetainCount {
public:
    LRetainCount() = default;
    LRetainCount(const LRetainCount&) = delete;
    LRetainCount& operator=(const LRetainCount&) = delete;

    void Retain() noexcept { m_retainCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept
    {
        if (m_retainCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }
    [[nodiscard]] int32_t GetRetainCount() const noexcept { return m_retainCount.load(std::memory_order_relaxed); }

protected:
    virtual ~LRetainCount() = default;

private:
    std::atomic<int32_t> m_retainCount{1};
};

// Holds one reference of a counted object: the owner of every counted object
// the framework makes, so no reference is left to manual Release calls.
template <class T>
class LRetained {
public:
    LRetained() = default;
    // Takes over the creation reference of a new object.
    static LRetained Adopt(T* object) noexcept
    {
        LRetained r;
        r.m_object = object;
        return r;
    }
    // Takes a further reference.
    static LRetained Share(T* object) noexcept
    {
        if (object != nullptr) {
            object->Retain();
        }
        return Adopt(object);
    }
    LRetained(const LRetained& other) noexcept : m_object(other.m_object)
    {
        if (m_object != nullptr) {
            m_object->Retain();
        }
    }
    LRetained(LRetained&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    LRetained& operator=(LRetained other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~LRetained() { Reset(); }

    void Reset() noexcept
    {
        if (T* object = std::exchange(m_object, nullptr)) {
            object->Release();
        }
    }
    [[nodiscard]] T* Get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

template <class T, class... Args>
[[nodiscard]] LRetained<T> MakeRetained(Args&&... args)
{
    return LRetained<T>::Adopt(new T(std::forward<Args>(args)...));
}
