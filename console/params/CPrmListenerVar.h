#pragma once

// Listeners bound to a plain variable instead of a parameter. The variable
// notifier anchors them by the variable's location; a write through a
// listener stores the value and marks the location changed only when the
// value differs, so listeners of the variable re-read on the next flush.

#include "console/params/CPrmListener.h"

#include <cstdint>

// The part that does not depend on the variable's type: binding, the
// notifier anchor, marking the location changed.
class CPrmListenerVarBase : public CPrmListener {
public:
    explicit CPrmListenerVarBase(CHMIPane* pane = nullptr) noexcept;

    // Binds the variable (none: unbound).
    void BindVariable(void* variable);
    [[nodiscard]] void* GetVariable() const noexcept { return m_variable; }
    // The variable's anchor of the variable notifier.
    void AttachToNotifier(CPrmNotifier* notifier) override;
    // The store that holds nothing.
    [[nodiscard]] CPrmRW& GetStore() override;
    // Marks the variable's location changed.
    void MarkChanged();

    // Marks a variable's location changed in the variable notifier.
    static void MarkVariableChanged(const void* variable);

private:
    void* m_variable = nullptr;
};

// A listener on a variable of type T.
template <class T>
class CPrmListenerVar : public CPrmListenerVarBase {
public:
    using CPrmListenerVarBase::CPrmListenerVarBase;

    // The variable's value (0 without one).
    [[nodiscard]] std::int32_t Read() override
    {
        const auto* v = static_cast<const T*>(GetVariable());
        return v != nullptr ? static_cast<std::int32_t>(*v) : 0;
    }
    // Stores and marks only when the value differs; answers the value given.
    std::int32_t Write(std::int32_t value) override
    {
        auto* v = static_cast<T*>(GetVariable());
        if (v != nullptr && static_cast<std::int32_t>(*v) != value) {
            *v = static_cast<T>(value);
            MarkChanged();
        }
        return value;
    }
};
