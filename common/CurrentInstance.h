#pragma once

// The one current instance of a class: the object that code without a
// pointer of its own reaches through `T::Get()` (the main frame, the HMI
// task, a screen family). The instance holds one `CurrentInstance<T>` as a
// base or a member: it becomes current when that is made and stops being
// current when that goes, so no caller ever sees an instance that has been
// destroyed. When a second instance is made while the first lives (tests do
// this), the newer one is current; destroying the older one then leaves the
// newer one in place.
//
// `LiveCurrentInstances()` counts the instances that are current at the
// moment, over every class, so that a test can check that an owner took all
// of its instances down with it.

#include <atomic>
#include <cstddef>

namespace common {

namespace detail {
inline std::atomic<std::size_t> g_liveCurrentInstances{0};
} // namespace detail

[[nodiscard]] inline std::size_t LiveCurrentInstances() noexcept
{
    return detail::g_liveCurrentInstances.load(std::memory_order_relaxed);
}

template <class T>
class CurrentInstance {
public:
    explicit CurrentInstance(T* instance) noexcept : m_instance(instance)
    {
        if (s_current == nullptr) detail::g_liveCurrentInstances.fetch_add(1, std::memory_order_relaxed);
        s_current = instance;
    }

    ~CurrentInstance()
    {
        if (s_current != m_instance) return;
        s_current = nullptr;
        detail::g_liveCurrentInstances.fetch_sub(1, std::memory_order_relaxed);
    }

    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

    // The current instance, or null while none lives.
    [[nodiscard]] static T* Get() noexcept { return s_current; }

private:
    T* m_instance;
    static inline T* s_current = nullptr;
};

} // namespace common
