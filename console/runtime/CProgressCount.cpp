/*
 * Updates nested progress counters: a setter or a holder's step call changes one counter, then
 * Propagate rewrites each ancestor's total and position from the child below it.
 */
#include "console/runtime/CProgressCount.h"

void CProgressCount::SetCount(std::int32_t n)
{
    m_count = n;
    m_total = n;
    // Position restarts at the current step, so any child's share is dropped until that child
    // propagates again.
    m_position = m_step;
    Propagate();
}

void CProgressCount::SetPosition(std::int32_t v)
{
    m_step = v;
    m_position = v;
    m_total = m_count;
    Propagate();
}

void CProgressCount::Propagate()
{
    const CProgressCount* child = this;
    for (CProgressCount* a = m_parent; a != nullptr; a = a->m_parent) {
        if (a->m_count <= 0 || child->m_total <= 0) {
            return;
        }
        // Example: a parent of count 4 at step 1 under a child of total 10 at position 3 gets
        // total 40 and position 13.
        a->m_total = a->m_count * child->m_total;
        a->m_position = a->m_step * child->m_total + child->m_position;
        child = a;
    }
}

CCmdHolder::~CCmdHolder() { EndSteps(); }

void CCmdHolder::BeginSteps(std::int32_t n)
{
    m_steps = std::make_unique<CProgressCount>(m_parent);
    m_steps->m_count = n;
    m_steps->m_total = n;
    m_steps->m_step = 0;
    m_steps->m_position = 0;
    m_steps->Propagate();
}

void CCmdHolder::Step()
{
    if (m_steps == nullptr) {
        return;
    }
    ++m_steps->m_step;
    m_steps->m_position = m_steps->m_step;
    m_steps->m_total = m_steps->m_count;
    m_steps->Propagate();
}

void CCmdHolder::EndSteps()
{
    if (m_steps == nullptr) {
        return;
    }
    m_steps->m_step = m_steps->m_count;
    m_steps->m_position = m_steps->m_count;
    m_steps->m_total = m_steps->m_count;
    m_steps->Propagate();
    // The counter is dropped only after the parent has seen it complete.
    m_steps.reset();
}
