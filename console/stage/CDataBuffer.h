#pragma once

// A fixed-capacity array of records that keeps its elements packed: remove
// and insert shift the elements after the index, and a free place holds the
// element type's cleared value (zero bytes unless the type names another).

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

template <class T>
struct SDataBufferCleared {
    static T Value() noexcept
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        std::memset(static_cast<void*>(&value), 0, sizeof value);
        return value;
    }
};

template <class T>
class CDataBuffer {
public:
    explicit CDataBuffer(std::int32_t capacity)
        : m_capacity(capacity > 0 ? capacity : 0),
          m_block(std::make_unique<T[]>(static_cast<std::size_t>(m_capacity))), m_data(m_block.get())
    {
        CDataBuffer::ClearAll();
    }
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;
    virtual ~CDataBuffer() = default;

    [[nodiscard]] std::int32_t Capacity() const noexcept { return m_capacity; }
    [[nodiscard]] T* Data() noexcept { return m_data; }
    [[nodiscard]] const T* Data() const noexcept { return m_data; }

    virtual void ClearAll()
    {
        for (std::int32_t i = 0; i < m_capacity; ++i) {
            (void)Clear(i);
        }
    }
    // Null when i is outside the buffer.
    [[nodiscard]] virtual T* At(std::int32_t i) noexcept { return Inside(i) ? &m_data[i] : nullptr; }
    [[nodiscard]] const T* At(std::int32_t i) const noexcept { return Inside(i) ? &m_data[i] : nullptr; }
    virtual bool Set(std::int32_t i, const T& value)
    {
        if (!Inside(i)) {
            return false;
        }
        m_data[i] = value;
        return true;
    }
    virtual bool Clear(std::int32_t i) { return Set(i, SDataBufferCleared<T>::Value()); }
    // Elements after i move down by one; the last is cleared.
    virtual bool Remove(std::int32_t i)
    {
        if (!Inside(i)) {
            return false;
        }
        for (std::int32_t k = i; k + 1 < m_capacity; ++k) {
            m_data[k] = m_data[k + 1];
        }
        return Clear(m_capacity - 1);
    }
    // Elements from i move up by one, the last is dropped; element i is the value.
    virtual bool Insert(std::int32_t i, const T& value)
    {
        if (!Inside(i)) {
            return false;
        }
        for (std::int32_t k = m_capacity - 1; k > i; --k) {
            m_data[k] = m_data[k - 1];
        }
        m_data[i] = value;
        return true;
    }

private:
    [[nodiscard]] bool Inside(std::int32_t i) const noexcept { return i >= 0 && i < m_capacity; }

    std::int32_t m_capacity;
    std::unique_ptr<T[]> m_block;
    T* m_data;
};
