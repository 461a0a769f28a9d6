#pragma once

// The console software's real-time tasks, kept as objects so that the
// console code has its familiar shape. Nothing is scheduled: packets posted
// to a task run at once (see TaskMsgBase.h), cyclic handlers are never fired
// and the console tick comes from the desktop's 10 ms timer.

#include "console/runtime/CObjList.h"
#include "console/runtime/TaskMsgBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CRtmTask;

// Handler of one event-flag bit, called with (owner, argument).
using RtmFlagHandler = void (*)(CRtmTask* owner, std::intptr_t argument);

// One row of an event-flag table; a row with mask 0 ends a table.
struct SRtmFlagRow {
    std::uint32_t mask = 0;
    RtmFlagHandler handler = nullptr;
    std::intptr_t argument = 0;
};

class CRtmEvFlag {
public:
    // rows: zero-terminated; each row goes to the entry of its mask's lowest
    // set bit, and that bit becomes handled.
    CRtmEvFlag(CRtmTask* owner, const SRtmFlagRow* rows) noexcept;
    CRtmEvFlag(const CRtmEvFlag&) = delete;
    CRtmEvFlag& operator=(const CRtmEvFlag&) = delete;
    virtual ~CRtmEvFlag() = default;

    // Calls the entry's handler when it has one.
    virtual void CallHandler(int entry);

    bool SetFlag(std::uint32_t bits) noexcept;
    [[nodiscard]] bool HasId() const noexcept { return m_id >= 0; }
    [[nodiscard]] std::uint32_t GetHandledBits() const noexcept { return m_handled; }
    [[nodiscard]] std::uint32_t GetPendingBits() const noexcept { return m_pending; }
    [[nodiscard]] const SRtmFlagRow& GetEntry(int bit) const noexcept { return m_entries[static_cast<std::size_t>(bit & 31)]; }
    [[nodiscard]] CRtmTask* GetOwner() const noexcept { return m_owner; }
    // Takes the pending bits that have handlers and calls them, lowest first.
    void DispatchPending();

private:
    CRtmTask* m_owner;
    std::int32_t m_id = -1;
    std::uint32_t m_handled = 0;
    std::uint32_t m_pending = 0;
    std::array<SRtmFlagRow, 32> m_entries{};
};

class CRtmCyclic {
public:
    static constexpr std::int32_t kKindEvFlag = 2;

    CRtmCyclic() noexcept = default;
    CRtmCyclic(const CRtmCyclic&) = delete;
    CRtmCyclic& operator=(const CRtmCyclic&) = delete;
    virtual ~CRtmCyclic() = default;
    virtual void Fire() {}

    [[nodiscard]] std::int32_t GetCycle() const noexcept { return m_cycle; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }

protected:
    std::int32_t m_cycle = -1;
    std::int32_t m_kind = kKindEvFlag;
};

// A cyclic handler that sets bits of an event flag.
class CRtmCyclicEvFlag : public CRtmCyclic {
public:
    CRtmCyclicEvFlag(CRtmEvFlag* flag, std::uint32_t bits) noexcept : m_flag(flag), m_bits(bits) {}

    // Stores the cycle; true when it is not negative.
    bool Start(std::int32_t cycle) noexcept;
    void Fire() override;

    [[nodiscard]] std::uint32_t GetBits() const noexcept { return m_bits; }

private:
    CRtmEvFlag* m_flag;
    std::uint32_t m_bits;
};

// A task's mailbox: a ring of packets that DrainMail runs in order.
class CRtmTaskMsgBox {
public:
    static constexpr std::uint32_t kMailBit = 2;
    static constexpr std::int32_t kWordsPerMessage = 7;
    using Message = std::function<std::int32_t()>;

    CRtmTaskMsgBox(CRtmTask* owner, CRtmEvFlag* flag) noexcept : m_owner(owner), m_flag(flag) {}
    CRtmTaskMsgBox(const CRtmTaskMsgBox&) = delete;
    CRtmTaskMsgBox& operator=(const CRtmTaskMsgBox&) = delete;

    // Room for count messages; 0 leaves the mailbox without a ring.
    void AllocRing(std::int32_t count);
    // Queues a message and raises the mail bit; false when the ring is
    // missing or full (one slot stays free to tell full from empty).
    bool Put(Message message);
    // Runs every queued message in order.
    void DrainMail();

    [[nodiscard]] std::int32_t GetRingCount() const noexcept { return static_cast<std::int32_t>(m_ring.size()); }
    [[nodiscard]] bool IsBusy() const noexcept { return m_busy; }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_read == m_write; }

private:
    CRtmTask* m_owner;
    CRtmEvFlag* m_flag;
    std::vector<Message> m_ring;
    std::size_t m_write = 0;
    std::size_t m_read = 0;
    bool m_busy = false;
};

class CRtmTask : public CObjLinker<CRtmTask> {
public:
    // Joins the list of all tasks; rows are the task's event-flag table.
    CRtmTask(std::int32_t number, const SRtmFlagRow* rows, std::int32_t ringCount);
    CRtmTask(const CRtmTask&) = delete;
    CRtmTask& operator=(const CRtmTask&) = delete;
    virtual ~CRtmTask();

    // Stores the owner and runs Init, Begin, Run and End in turn.
    virtual void Start(void* owner);
    // Allocates the mailbox ring; derived tasks build their objects first.
    virtual void Init();
    virtual void Begin() {}
    // One pass of the task loop: the pending event bits are dispatched.
    // (The firmware loops here for ever; emulated, a pass returns.)
    virtual void Run();
    virtual void End() {}

    [[nodiscard]] std::int32_t GetNumber() const noexcept { return m_number; }
    [[nodiscard]] void* GetOwner() const noexcept { return m_owner; }
    [[nodiscard]] CRtmEvFlag& GetEvFlag() noexcept { return m_flag; }
    [[nodiscard]] CRtmTaskMsgBox& GetMsgBox() noexcept { return m_mailbox; }
    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    [[nodiscard]] std::int32_t GetRingCount() const noexcept { return m_ringCount; }

    // Mail-bit handler of the event-flag tables: drains the owner's mailbox.
    static void DrainMailHandler(CRtmTask* owner, std::intptr_t argument);

private:
    std::int32_t m_number;
    void* m_owner = nullptr;
    CRtmEvFlag m_flag;
    CRtmTaskMsgBox m_mailbox;
    std::int32_t m_id = -1;
    std::int32_t m_ringCount;
};

// Every task that exists, in construction order.
[[nodiscard]] CObjAnchor<CRtmTask>& GetRtmTaskList() noexcept;

// The task with that number, or null when none has been built.
[[nodiscard]] CRtmTask* FindRtmTask(std::int32_t number) noexcept;

// Marks of the sections the firmware protects; they exclude nothing, since
// all console code runs on one thread.
struct SRtmGuard {
    std::int32_t flag = 0;
};
void EnterCriticalGuard(std::uint8_t& flag) noexcept;
void LeaveCriticalGuard(std::uint8_t& flag) noexcept;
void EnterCriticalGuard(SRtmGuard& guard) noexcept;
void LeaveCriticalGuard(SRtmGuard& guard) noexcept;

// The console side's millisecond clock: time of day in ms, wrapping at 32 bits.
[[nodiscard]] std::uint32_t GetTickMs() noexcept;
