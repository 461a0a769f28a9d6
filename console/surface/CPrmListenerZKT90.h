#pragma once

// The HR-90 recorders' parameters as the console's listeners see them: one
// store holds the parameters of every unit (unit u at u << 28), with its own
// notifier. The HR-90 information manager installs both; until it does, the
// listeners read the store that holds nothing and are never told.

#include "console/params/CPrmListener.h"

#include <cstdint>

class CPrmNotifier;
class CPrmRW;

// The every-unit HR-90 store (the store that holds nothing while none is set).
[[nodiscard]] CPrmRW& GetZKT90PrmRW() noexcept;
[[nodiscard]] CPrmNotifier* GetZKT90PrmNotifier() noexcept;
// The store of writes that come from outside (the current store while none is set).
[[nodiscard]] CPrmRW& GetZKT90RemotePrmRW() noexcept;
// Null clears any of them.
void SetZKT90PrmStore(CPrmRW* store, CPrmNotifier* notifier, CPrmRW* remote = nullptr) noexcept;

// A listener on an HR-90 parameter, told by the HR-90 notifier.
class CPrmListenerZKT90 : public CPrmListener {
public:
    CPrmListenerZKT90() noexcept;
    [[nodiscard]] CPrmRW& GetStore() override;
};

// The HR-90 information manager's unit switch.
class CZKT90PrmInfoManager {
public:
    static constexpr prm::Address kUnitOn = 0x0C000000;

    // Unit u's unit-on parameter reads 1 in the current store.
    [[nodiscard]] static bool IsUnitOnline(int unit);
    // Writes unit u's unit-on parameter (1 on, 0 off) through the remote
    // store unless it already says so; a unit set off has its off-line
    // handling run.
    static void SetUnitOnline(int unit, bool on);
};

// The off-line handling of an HR-90 unit; installed by the HR-90 manager
// (nothing is done while none is).
using ZKT90OfflineHandler = void (*)(int unit);
void SetZKT90OfflineHandler(ZKT90OfflineHandler handler) noexcept;
