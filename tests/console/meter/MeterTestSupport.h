#pragma once

// The world of the metering tests: the default system settings, a selected
// channel server on CH 1, a built meter manager on its own hand-driven
// service with a fake millisecond clock, and a sender that records what
// would go to the console.

#include "console/lcd/CLCDPaneWinClose.h"
#include "console/meter/CLevelMeterListener.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/meter/CLevelMeterSender.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CTargetChServer.h"
#include "tests/console/params/SysPrmTestSupport.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace test {

inline std::uint32_t g_meterClockMs = 0;
inline std::uint32_t MeterClock() { return g_meterClockMs; }

struct SRecordedMeterSender : CLevelMeterSender {
    struct SSent {
        std::int32_t address;
        std::vector<std::uint8_t> data;
        bool wait;
    };
    bool SendMeterPUT1(std::int32_t address, std::span<const std::uint8_t> data, bool wait) override
    {
        sent.push_back({address, {data.begin(), data.end()}, wait});
        return true;
    }
    std::vector<SSent> sent;
};

// A pane's listener that counts the level changes it hears.
class CMeterProbe : public CLevelMeterListenerU {
public:
    explicit CMeterProbe(std::int32_t slot = kUnbound) { SetMeterIndex(slot); }
    void OnLevelChanged() override
    {
        ++changes;
        if (onChange) onChange();
    }
    int changes = 0;
    std::function<void()> onChange;
};

class CMeterFixture : public CSysFixture {
public:
    CMeterFixture()
    {
        g_meterClockMs = 1000;
        SetCurrentPrmRW(&scene);
        SetSysPrmRW(&sys);
        (void)selected.Set(CTargetCh::kCh, 0);
        SetHMISelectionServers(&selected, nullptr);
        manager.SetSender(&sender);
        manager.Build();
    }
    ~CMeterFixture()
    {
        manager.DeleteAll();
        SetHMISelectionServers(nullptr, nullptr);
        SetSysPrmRW(nullptr);
    }
    CMeterFixture(const CMeterFixture&) = delete;
    CMeterFixture& operator=(const CMeterFixture&) = delete;

    // n manager ticks, 30 ms apart.
    void MeterTicks(int n)
    {
        for (int i = 0; i < n; ++i) {
            g_meterClockMs += 30;
            meterService.Tick(3);
        }
    }
    // A system setting written and its listeners told.
    void SetSys(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(SetPrmWithFlags(sys, address, value, 8));
        service.Tick(1);
    }
    CLevelMeter& Meter(std::int32_t slot) { return *manager.GetMeter(slot); }
    // The last request sent (empty when none).
    std::vector<std::uint8_t> LastRequest() const
    {
        for (auto it = sender.sent.rbegin(); it != sender.sent.rend(); ++it) {
            if (it->address == CLevelMeterManager::kRequestAddress) return it->data;
        }
        return {};
    }

    CManualService meterService;
    CTargetChServer selected;
    SRecordedMeterSender sender;
    CLevelMeterManager manager{&meterService, &MeterClock};
};

} // namespace test
