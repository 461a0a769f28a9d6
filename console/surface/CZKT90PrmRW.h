#pragma once

// The HR-90 recorders' parameters in the form the console's listeners need:
// for each of the four units (unit u at u << 28) the unit-on flag, the
// frame-rate setting and the transport status, with their ranges and
// defaults, one small record per unit. A change marks its address in the
// recorder notifier; nothing is sent anywhere. CZKT90PrmStore builds the
// notifier and the store and installs both while it lives, so the HR-90
// listeners made after it are told.

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"

#include <array>
#include <cstdint>
#include <span>

// One parameter of a unit record: its address without the unit bits.
struct SZKT90PrmRow {
    prm::Address address;
    SPrmDesc desc;
};
// The rows in record order.
[[nodiscard]] std::span<const SZKT90PrmRow> ZKT90PrmRows() noexcept;

class CCurZKT90PrmRW : public CPrmRecordRW {
public:
    static constexpr int kUnitCount = 4;
    static constexpr int kPrmCount = 3;
    static constexpr int kUnitShift = 28;

    // Every unit starts with its defaults.
    explicit CCurZKT90PrmRW(CPrmNotifier* notifier) noexcept;

    // Unit 0-3 and one of the rows' addresses.
    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;

private:
    using SUnitRecord = std::array<std::int8_t, kPrmCount>;
    std::array<SUnitRecord, kUnitCount> m_units{};
    CPrmNotifier* m_notifier;
};

class CZKT90PrmStore {
public:
    // service: where the notifier flushes (the current HMI service for null).
    explicit CZKT90PrmStore(CPeriodicalService* service = nullptr);
    // Takes the store and the notifier out when they are still installed.
    ~CZKT90PrmStore();
    CZKT90PrmStore(const CZKT90PrmStore&) = delete;
    CZKT90PrmStore& operator=(const CZKT90PrmStore&) = delete;

    [[nodiscard]] CCurZKT90PrmRW& Store() noexcept { return m_store; }
    [[nodiscard]] CPrmNotifier32& Notifier() noexcept { return m_notifier; }

private:
    CPrmNotifier32 m_notifier;
    CCurZKT90PrmRW m_store;
};
