#pragma once

// Effect delays that follow the console tempo: with sync on, a delay's time is
// the length of its note value at the tempo; with it off, the note shown is
// the one nearest to the free time. The time in microseconds, the time in
// milliseconds and the note are kept consistent.

#include "console/params/CPrmChecker.h"

#include <cstdint>
#include <span>

class CPrmRW;

// One delay of an effect type: its algorithm elements.
struct SFxDelayEntry {
    int sync; // follows the tempo when exactly 1
    int ms;   // -1: none (the KL-99 model)
    int us;
    int note;
    int range; // KL-99 only: time x2 switch, else -1
    int ratio; // KL-99 only: time ratio 100 to 160, else -1
};

[[nodiscard]] std::span<const SFxDelayEntry> FxDelayEntries(int type) noexcept;
// Note lengths in ticks of 96 per quarter note, for note indexes 1 to 20.
[[nodiscard]] std::span<const int> FxNoteTicks() noexcept;

// Microseconds of a note index (1 to 20) at a tempo in tenths of a BPM; 0
// for index 0, an index above 20 or a tempo that is not positive.
[[nodiscard]] std::int32_t NoteTime(int note, int tempo) noexcept;
// The note index nearest to a time; 0 for a time of 0.
[[nodiscard]] int NoteFromTime(std::int32_t time, int tempo) noexcept;
[[nodiscard]] constexpr std::int32_t MillisecondsFromMicroseconds(std::int32_t us) noexcept
{
    return (us / 100 + 5) / 10;
}
[[nodiscard]] constexpr std::int32_t MicrosecondsFromMilliseconds(std::int32_t ms) noexcept { return ms * 1000; }
[[nodiscard]] constexpr std::int32_t MicrosecondsFromTenthMs(std::int32_t t) noexcept { return t * 100; }
// The longest time of a KL-99 delay: 1.5 s, or 3 s with time x2, scaled by the ratio.
[[nodiscard]] std::int32_t KL99TimeLimit(CPrmRW& store, int unit, const SFxDelayEntry& entry);

// Scene checker 6.
class CPrmCheckerFxDelay : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeImage(prm::MixSceneSpan image) override;

    // Every synced delay of a unit to the tempo.
    static void ApplyTempo(CPrmFlagRW& store, int unit, int tempo);

private:
    [[nodiscard]] bool CheckElement(int unit, int n, std::int32_t value);
    [[nodiscard]] bool CheckKL99(int unit, const SFxDelayEntry& e, int n, std::int32_t value);
};
