/*
 * An input thread feeds 400 rounds of poly pressure words and packed meter data records into the
 * manager while the main thread ticks it, toggles the preference, resets all kinds and rebinds
 * probes. It then checks that every slot's raw and shown level stays within full scale. The atomic
 * stop flag is the only hand-off that ends the main loop.
 */
#include "console/meter/CLevelMeterManager.h"

#include "MeterTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using test::CMeterProbe;

class LevelMeterThreadTest : public testing::Test, public test::CMeterFixture {};

// The input thread writes raw words while the main thread ticks, resets,
// shows and hides meters and switches the preference: the raw word is the
// only shared field and every read of it is a whole level.
TEST_F(LevelMeterThreadTest, InputThreadWritesWhileTheMainThreadTicks)
{
    std::vector<std::unique_ptr<CMeterProbe>> probes;
    // One probe on every fifth slot from 1; the main loop rebinds them one at a time.
    for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; slot += 5) probes.push_back(std::make_unique<CMeterProbe>(slot));
    std::atomic<bool> stop{false};
    std::thread input([&] {
        std::uint8_t records[30];
        for (std::int32_t round = 0; round < 400; ++round) {
            for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; slot += 2) {
                // Packs slot / 128 above bit 16 and slot % 128 into bits 8 to 15, so slot 129 in
                // round 5 gives (1 << 16) | (1 << 8) | 5.
                manager.ApplyPolyPressure(slot / 128 << 16 | (slot % 128) << 8 | (round & 0x7F));
            }
            for (int i = 0; i < 10; ++i) {
                const int slot = 3 + 41 * i;
                records[3 * i] = static_cast<std::uint8_t>(slot >> 4);
                // Each 3-byte record splits slot 3 + 41 i into its high bits (slot >> 4) and its
                // low four bits shifted up by three beside round & 7; for i = 1, slot 44 gives
                // bytes 2 and 96 | (round & 7).
                records[3 * i + 1] = static_cast<std::uint8_t>((slot & 15) << 3 | (round & 7));
                records[3 * i + 2] = static_cast<std::uint8_t>(round & 0x7F);
            }
            (void)manager.ApplyMeterData(CLevelMeterManager::kDataAddress, records, sizeof records);
        }
        // Set only after the last round, so the main loop runs for as long as the input thread
        // does.
        stop = true;
    });
    int round = 0;
    while (!stop) {
        MeterTicks(1);
        manager.SetLevelMeterOn(round % 7 != 0);
        if (round % 5 == 0) manager.ResetKinds(CLevelMeterManager::kAllKinds);
        // Even rounds unbind a probe (-1); odd rounds bind it to 1 + 5 × (round % 80), which is at
        // most 396.
        probes[static_cast<std::size_t>(round) % probes.size()]->SetMeterIndex(round % 2 == 0 ? -1 : 1 + 5 * (round % 80));
        ++round;
    }
    input.join();
    // Three more ticks after the join let pending values reach the shown levels before they are
    // checked.
    MeterTicks(3);
    for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; ++slot) {
        EXPECT_LE(Meter(slot).GetRaw(), CLevelMeter::kFullScale) << slot;
        EXPECT_LE(Meter(slot).GetShown(), CLevelMeter::kFullScale) << slot;
    }
}

} // namespace
