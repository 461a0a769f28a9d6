/*
 * Emulates the real-time task objects on one thread. A task joins a global list when built and
 * owns an event flag, whose bits map to handler rows, and a mailbox ring, whose Put raises the
 * mail bit. Run dispatches the pending bits, and the mail bit's handler drains the ring. Start
 * runs Init, Begin, Run and End once, and Put fails until Init has allocated the ring.
 */
#include "console/runtime/CRtmTask.h"

#include <bit>
#include <chrono>

namespace {

// Constant-initialised, so tasks may join from any initialiser.
constinit CObjAnchor<CRtmTask> g_taskList;

} // namespace

// ---- CRtmEvFlag -----------------------------------------------------------

CRtmEvFlag::CRtmEvFlag(CRtmTask* owner, const SRtmFlagRow* rows) noexcept : m_owner(owner)
{
    // Only a mask's lowest bit is registered, so mask 0x6 fills entry 1 only. A later row with the
    // same lowest bit replaces the earlier one.
    for (const SRtmFlagRow* row = rows; row != nullptr && row->mask != 0; ++row) {
        const int bit = std::countr_zero(row->mask);
        m_entries[static_cast<std::size_t>(bit)] = *row;
        m_handled |= 1u << bit;
    }
}

void CRtmEvFlag::CallHandler(int entry)
{
    if (entry < 0 || entry > 31) {
        return;
    }
    const SRtmFlagRow& row = m_entries[static_cast<std::size_t>(entry)];
    if (row.handler != nullptr) {
        row.handler(m_owner, row.argument);
    }
}

// Only records the bits and always answers true; nothing runs until DispatchPending.
bool CRtmEvFlag::SetFlag(std::uint32_t bits) noexcept
{
    m_pending |= bits;
    return true;
}

void CRtmEvFlag::DispatchPending()
{
    // Due bits are cleared before any handler runs, so a bit that a handler sets again waits for
    // the next dispatch; pending bits without a handler stay pending.
    std::uint32_t due = m_pending & m_handled;
    m_pending &= ~due;
    while (due != 0) {
        const int bit = std::countr_zero(due);
        // Clears the lowest set bit: due 0b0110 visits bit 1, then bit 2.
        due &= due - 1;
        CallHandler(bit);
    }
}

// ---- CRtmCyclicEvFlag -----------------------------------------------------

bool CRtmCyclicEvFlag::Start(std::int32_t cycle) noexcept
{
    m_cycle = cycle;
    return cycle >= 0;
}

void CRtmCyclicEvFlag::Fire()
{
    if (m_flag != nullptr) {
        (void)m_flag->SetFlag(m_bits);
    }
}

// ---- CRtmTaskMsgBox -------------------------------------------------------

void CRtmTaskMsgBox::AllocRing(std::int32_t count)
{
    m_ring.clear();
    if (count > 0) {
        m_ring.resize(static_cast<std::size_t>(count));
    }
    m_read = 0;
    m_write = 0;
}

bool CRtmTaskMsgBox::Put(Message message)
{
    if (m_ring.empty() || !message) {
        return false;
    }
    // One slot always stays empty, so a ring of 4 holds 3 messages before Put fails.
    const std::size_t next = (m_write + 1) % m_ring.size();
    if (next == m_read) {
        return false;
    }
    m_ring[m_write] = std::move(message);
    m_write = next;
    if (m_flag != nullptr) {
        (void)m_flag->SetFlag(kMailBit);
    }
    return true;
}

void CRtmTaskMsgBox::DrainMail()
{
    m_busy = true;
    while (m_read != m_write) {
        // Take the message out first: running it may queue more.
        Message scratch = std::move(m_ring[m_read]);
        m_ring[m_read] = nullptr;
        m_read = (m_read + 1) % m_ring.size();
        if (scratch) {
            (void)scratch();
        }
    }
    m_busy = false;
}

// ---- CRtmTask -------------------------------------------------------------

CRtmTask::CRtmTask(std::int32_t number, const SRtmFlagRow* rows, std::int32_t ringCount)
    : m_number(number), m_flag(this, rows), m_mailbox(this, &m_flag), m_ringCount(ringCount)
{
    g_taskList.Append(this);
}

CRtmTask::~CRtmTask()
{
    (void)g_taskList.Remove(this);
}

void CRtmTask::Start(void* owner)
{
    m_owner = owner;
    Init();
    Begin();
    // Run makes a single dispatch pass and returns, so End follows at once.
    Run();
    End();
}

void CRtmTask::Init()
{
    m_mailbox.AllocRing(m_ringCount);
}

void CRtmTask::Run()
{
    m_flag.DispatchPending();
}

void CRtmTask::DrainMailHandler(CRtmTask* owner, std::intptr_t /*argument*/)
{
    if (owner != nullptr) {
        owner->m_mailbox.DrainMail();
    }
}

CObjAnchor<CRtmTask>& GetRtmTaskList() noexcept
{
    return g_taskList;
}

// ---- packets, guards, clock -----------------------------------------------

std::int32_t RunForTask(CRtmTask* /*task*/, TaskMsgBase& packet)
{
    return packet.Run();
}

bool CanRunInline() noexcept
{
    return true;
}

void EnterCriticalGuard(std::uint8_t& flag) noexcept
{
    flag = 1;
}

void LeaveCriticalGuard(std::uint8_t& flag) noexcept
{
    flag = 0;
}

void EnterCriticalGuard(SRtmGuard& guard) noexcept
{
    guard.flag = 1;
}

void LeaveCriticalGuard(SRtmGuard& guard) noexcept
{
    guard.flag = 0;
}

std::uint32_t GetTickMs() noexcept
{
    using namespace std::chrono;
    const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const auto seconds = static_cast<std::uint64_t>(now / 1000000);
    const auto micros = static_cast<std::uint64_t>(now % 1000000);
    // Milliseconds since the epoch; the cast to 32 bits keeps the low bits, so the value wraps
    // about every 49.7 days.
    return static_cast<std::uint32_t>(seconds * 1000 + micros / 1000);
}

CRtmTask* FindRtmTask(std::int32_t number) noexcept
{
    // Walks the list in construction order, so with duplicate numbers the earliest built task
    // wins.
    for (CRtmTask* task = GetRtmTaskList().Head(); task != nullptr; task = task->GetNextLinked()) {
        if (task->GetNumber() == number) {
            return task;
        }
    }
    return nullptr;
}
