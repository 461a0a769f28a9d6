#pragma once

// The edit lock a control asks before it changes its value. The default
// lock never vetoes; the console's locks read the current user's rights and
// show their refusal.

class CDataStream;

class CHMICtrlLock {
public:
    constexpr CHMICtrlLock() noexcept = default;
    CHMICtrlLock(const CHMICtrlLock&) = delete;
    CHMICtrlLock& operator=(const CHMICtrlLock&) = delete;
    virtual ~CHMICtrlLock() = default;

    // A lock made by a stream command reads its own fields here (none in the base).
    virtual void ReadFromStream(CDataStream& /*stream*/) {}
    [[nodiscard]] virtual bool IsLocked() { return false; }
    // The refusal action (a message, a beep).
    virtual void OnLocked() {}

    // True (after the refusal action) when the edit must not go ahead.
    bool CheckAndReport()
    {
        if (IsLocked()) {
            OnLocked();
            return true;
        }
        return false;
    }
    // True when the edit may go ahead; asks without reporting.
    [[nodiscard]] bool IsEditAllowed() { return !IsLocked(); }
};

// The lock every control starts with: it never vetoes.
[[nodiscard]] CHMICtrlLock& GetOpenCtrlLock() noexcept;
