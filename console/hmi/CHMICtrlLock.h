#pragma once

// The edit lock a control asks before it changes its value. The default
// lock has no state and never vetoes; the surface control's locks read the
// current user's rights.

class CDataStream;

class CHMICtrlLock {
public:
    CHMICtrlLock() = default;
    CHMICtrlLock(const CHMICtrlLock&) = delete;
    CHMICtrlLock& operator=(const CHMICtrlLock&) = delete;
    virtual ~CHMICtrlLock() = default;

    // A lock made by a stream command reads its own fields here.
    virtual void ReadFromStream(CDataStream& /*stream*/) {}
    [[nodiscard]] virtual bool IsLocked() { return false; }
    // The refusal action (a message, for instance).
    virtual void OnLocked() {}

    // True (after the refusal action) when the lock vetoes the edit.
    bool CheckAndReport()
    {
        if (!IsLocked()) {
            return false;
        }
        OnLocked();
        return true;
    }
};
