#pragma once

// Call packets of the console's emulated real-time tasks. A packet names a
// function (plain, member or any callable) and carries an argument record of
// up to three words. The console queues a packet on a task; here every task
// runs on the main thread, so a packet handed to a task runs at once on the
// caller's thread (RunForTask, RunCallForTask). Packets live on the caller's
// stack.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

class CRtmTask;

// The argument record handed to the packet's function.
struct ViaTaskParam {
    std::intptr_t word[3] = {0, 0, 0};
};

class TaskMsgBase {
public:
    TaskMsgBase() noexcept = default;
    TaskMsgBase(const TaskMsgBase&) = default;
    TaskMsgBase& operator=(const TaskMsgBase&) = default;
    virtual ~TaskMsgBase() = default;
    // Runs the packet and answers the function's answer (0 for none).
    virtual std::int32_t Run() = 0;
};

// A packet with an argument record.
class ViaTaskPacketBase : public TaskMsgBase {
public:
    ViaTaskPacketBase() noexcept = default;
    explicit ViaTaskPacketBase(const ViaTaskParam& param) noexcept : m_param(param) {}

    [[nodiscard]] ViaTaskParam& Param() noexcept { return m_param; }
    [[nodiscard]] const ViaTaskParam& Param() const noexcept { return m_param; }

protected:
    template <class Fn, class... Args>
    static std::int32_t Answer(Fn&& fn, Args&&... args)
    {
        using R = std::invoke_result_t<Fn, Args...>;
        if constexpr (std::is_void_v<R>) {
            std::invoke(std::forward<Fn>(fn), std::forward<Args>(args)...);
            return 0;
        } else {
            return static_cast<std::int32_t>(std::invoke(std::forward<Fn>(fn), std::forward<Args>(args)...));
        }
    }

    ViaTaskParam m_param;
};

// A member function of an object, called with a pointer to the argument
// record. A pointer to a virtual member runs the object's own override.
template <class T, class R = std::int32_t>
class ViaTaskPacket : public ViaTaskPacketBase {
public:
    using Member = R (T::*)(ViaTaskParam*);

    ViaTaskPacket(T* object, Member member, const ViaTaskParam& param = {}) noexcept
        : ViaTaskPacketBase(param), m_object(object), m_member(member)
    {
    }

    std::int32_t Run() override
    {
        if (m_object == nullptr || m_member == nullptr) {
            return 0;
        }
        return Answer(m_member, m_object, &m_param);
    }

private:
    T* m_object;
    Member m_member;
};

// A plain function called with a pointer to the argument record.
class ViaTaskPacketStatic : public ViaTaskPacketBase {
public:
    using Function = std::int32_t (*)(ViaTaskParam*);

    explicit ViaTaskPacketStatic(Function function, const ViaTaskParam& param = {}) noexcept
        : ViaTaskPacketBase(param), m_function(function)
    {
    }

    std::int32_t Run() override { return m_function != nullptr ? m_function(&m_param) : 0; }

private:
    Function m_function;
};

// Any callable taking the argument record (a lambda, usually).
template <class Fn>
class ViaTaskPacketCall : public ViaTaskPacketBase {
public:
    explicit ViaTaskPacketCall(Fn fn, const ViaTaskParam& param = {}) : ViaTaskPacketBase(param), m_fn(std::move(fn)) {}

    std::int32_t Run() override
    {
        if constexpr (std::is_invocable_v<Fn&, ViaTaskParam*>) {
            return Answer(m_fn, &m_param);
        } else {
            return Answer(m_fn);
        }
    }

private:
    Fn m_fn;
};

// Runs the packet at once on the caller's thread and answers its answer; the
// task is not looked at (it may be one that never started, or null).
std::int32_t RunForTask(CRtmTask* task, TaskMsgBase& packet);

// Builds a packet over a callable and runs it at once, as RunForTask does.
template <class Fn>
std::int32_t RunCallForTask(CRtmTask* task, Fn&& fn, const ViaTaskParam& param = {})
{
    ViaTaskPacketCall<std::decay_t<Fn>> packet(std::forward<Fn>(fn), param);
    return RunForTask(task, packet);
}

// Work that would go to the command task may run in the caller's context.
[[nodiscard]] bool CanRunInline() noexcept;
