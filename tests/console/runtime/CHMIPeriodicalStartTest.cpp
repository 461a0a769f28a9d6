#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CPeriodicalService.h"

#include <gtest/gtest.h>

namespace {

class Counter : public CHMIPeriodical {
public:
    explicit Counter(CPeriodicalService* service) : CHMIPeriodical(service, true) {}
    void OnPeriodic(std::int32_t /*ticks*/) override { ++calls; }
    int calls = 0;
};

// Periodicals built before the console starts (the LCD device among them)
// set their period and arm while the service does not run yet: they wait
// for the start instead of staying stopped.
TEST(HMIPeriodicalStart, ArmedBeforeTheServiceRunsWaitsForItsStart)
{
    CHMIPeriodicalService service(false, false);
    Counter early(&service);
    early.SetPeriodAndArm(30);
    EXPECT_EQ(early.GetCountdown(), CPeriodicalListener::kNotArmed);
    service.TickAll();
    EXPECT_EQ(early.calls, 0);

    service.SetRunning(true);
    service.ReapplyIntervals();
    EXPECT_EQ(early.GetReload(), 3);
    EXPECT_EQ(early.GetCountdown(), 3);
    for (int i = 0; i < 6; ++i) {
        service.TickAll();
    }
    EXPECT_EQ(early.calls, 2);

    // Once the service runs, a restart counts from the reload again.
    service.TickAll();
    early.Restart();
    EXPECT_EQ(early.GetCountdown(), 3);
}

} // namespace
