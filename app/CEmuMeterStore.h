#pragma once

// The meter input of the console's level-meter manager, minimal until the
// metering exists: the last word the console sent for each of the 423 meter
// slots and the request-due flag. It is the one state that the MIDI input
// thread (which delivers words) and the main thread (which resets and reads)
// share, so every slot is a lock-free atomic.

#include "app/EmuConsoleServices.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

// Slots first..last (inclusive) are meters of one kind.
struct SMeterKindRange {
    std::int16_t first;
    std::int16_t last;
    std::int32_t kindMask;
};

// Slot 0 holds no meter; every other slot's kind.
[[nodiscard]] std::span<const SMeterKindRange> MeterKindRanges();
[[nodiscard]] std::int32_t MeterKindMask(std::int32_t slot);

class CEmuMeterStore : public CEmuMeterServices {
public:
    CEmuMeterStore() noexcept = default;

    // Main thread: every slot whose kind shares a bit with the mask forgets its word.
    void ResetMeters(std::int32_t mask) override;
    // MIDI input thread: stores the word in its slot; false (nothing stored)
    // for a slot outside 0..422.
    bool DeliverMeterWord(std::int32_t word) override;
    void MarkRequestDue() override { m_requestDue.store(true, std::memory_order_release); }

    // The last word delivered to the slot since its reset; none when nothing came.
    [[nodiscard]] std::optional<std::int32_t> GetWord(std::int32_t slot) const;
    // Answers whether the request was due, and clears it.
    [[nodiscard]] bool TakeRequestDue() { return m_requestDue.exchange(false, std::memory_order_acq_rel); }

private:
    static constexpr std::uint64_t kReceived = std::uint64_t{1} << 32;

    std::array<std::atomic<std::uint64_t>, kSlotCount> m_slots{};
    std::atomic<bool> m_requestDue{false};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
};
