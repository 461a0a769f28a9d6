#pragma once

// Progress of long console operations: counters that nest. A counter has
// its own number of steps (count) and current step; its effective total and
// position include the open child counter below it, so at every level the
// fraction position / total equals (step + fraction of the child) / count.
// Holders work on behalf of a command and count their steps in a counter
// under it, and poll the command's cancel flag.

#include <cstdint>
#include <memory>

class CProgressCount {
public:
    // Position 0, step 0, total -1, count -1.
    explicit CProgressCount(CProgressCount* parent = nullptr) noexcept : m_parent(parent) {}
    CProgressCount(const CProgressCount&) = delete;
    CProgressCount& operator=(const CProgressCount&) = delete;
    virtual ~CProgressCount() = default;

    // count = total = n; position = step; then the ancestors follow.
    void SetCount(std::int32_t n);
    // step = position = v; total = count; then the ancestors follow.
    void SetPosition(std::int32_t v);
    // Each ancestor from the parent upward takes total = count x child total
    // and position = step x child total + child position; the walk stops at
    // an ancestor without steps or a child without a total.
    void Propagate();

    [[nodiscard]] CProgressCount* GetParent() const noexcept { return m_parent; }
    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_position; }
    [[nodiscard]] std::int32_t GetTotal() const noexcept { return m_total; }
    [[nodiscard]] std::int32_t GetStep() const noexcept { return m_step; }
    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }

private:
    friend class CCmdHolder;

    CProgressCount* m_parent;
    std::int32_t m_position = 0;
    std::int32_t m_total = -1;
    std::int32_t m_step = 0;
    std::int32_t m_count = -1;
};

// Works on behalf of a command: counts its steps under the command and
// answers the command's cancel flag.
class CCmdHolder {
public:
    CCmdHolder() noexcept = default;
    CCmdHolder(const CCmdHolder&) = delete;
    CCmdHolder& operator=(const CCmdHolder&) = delete;
    // Ends any open steps.
    virtual ~CCmdHolder();

    // True when the command it works for was asked to cancel.
    [[nodiscard]] virtual bool IsCancelled() const noexcept { return m_cancel != nullptr && *m_cancel != 0; }

    // A new step counter of n steps under the parent (the old one goes).
    void BeginSteps(std::int32_t n);
    // One step further.
    void Step();
    // Completes the step counter and drops it.
    void EndSteps();

    // The command the holder works for and its cancel flag.
    void Attach(CProgressCount* parent, const std::uint8_t* cancel) noexcept
    {
        m_parent = parent;
        m_cancel = cancel;
    }
    [[nodiscard]] CProgressCount* GetParent() const noexcept { return m_parent; }
    [[nodiscard]] const CProgressCount* GetStepCounter() const noexcept { return m_steps.get(); }

private:
    CProgressCount* m_parent = nullptr;
    std::unique_ptr<CProgressCount> m_steps;
    const std::uint8_t* m_cancel = nullptr;
};
