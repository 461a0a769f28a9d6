#pragma once

// Listeners of KP-9 parameters: they hang on the KP-9 notifier and read and
// write through the current KP-9 store, so that every edit reaches the unit.

#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerName.h"

class CPrmListenerZKT09 : public CPrmListener {
public:
    CPrmListenerZKT09() noexcept;
    explicit CPrmListenerZKT09(CPrmListener* handler) noexcept;
    explicit CPrmListenerZKT09(CHMIPane* pane) noexcept;
    [[nodiscard]] CPrmRW& GetStore() override;
};

class CPrmListenerZKT09Sub : public CPrmListenerSub {
public:
    explicit CPrmListenerZKT09Sub(CPrmListener* handler) noexcept;
    [[nodiscard]] CPrmRW& GetStore() override;
};

class CPrmListenerZKT09NameBase : public CPrmListenerName {
public:
    CPrmListenerZKT09NameBase(int length, CHMIPane* pane);
    [[nodiscard]] CPrmRW& GetStore() override;
    // The cached characters, terminated, trailing blanks removed (the first
    // kept); out holds the length plus one.
    void GetName(char* out) const;
};

// The unit name: 8 characters.
class CPrmListenerZKT09Name : public CPrmListenerZKT09NameBase {
public:
    explicit CPrmListenerZKT09Name(CHMIPane* pane = nullptr);
};

// A group name: 6 characters.
class CPrmListenerZKT09GrpName : public CPrmListenerZKT09NameBase {
public:
    explicit CPrmListenerZKT09GrpName(CHMIPane* pane = nullptr);
};
