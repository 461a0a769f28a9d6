/*
 * Keeps tempo-synced effect delays consistent. Check hands a tempo write to ApplyTempo for all
 * four units and an algorithm-element write to CheckElement. CheckElement finds the element among
 * the unit type's delay entries and updates the linked time, millisecond and note elements. KL-99
 * entries, which have no millisecond element, go to CheckKL99, which also caps the time.
 * BeforeImage resyncs an incoming image to that image's own tempo.
 */
#include "console/params/CPrmCheckerFxDelay.h"

#include "console/params/CSceneRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmNumbers.h"

#include <algorithm>

namespace {

using namespace prm;

constexpr int kUnits = 4;
constexpr int kNotes = 20;
constexpr int kTicksPerQuarter = 96;
// Note time in µs is ticks × 600000000 / (tempo × 96); a quarter note (96 ticks) at tempo 1200
// (120.0 BPM) gives 500000 µs.
constexpr std::int64_t kMicrosecondsPerMinuteTenths = 600000000; // 60 s in µs, tempo in tenths
constexpr std::int32_t kKL99ShortCap = 1500000;
constexpr std::int32_t kKL99LongCap = 3000000;

constexpr Address Tempo() noexcept { return MakeAddress(kBlockTempo, 0, 0, 0); }
constexpr Address Elem(int u, int n) noexcept { return MakeAddress(kBlockFx, u, n, kUnitAlgo); }

// Sync is on only for exactly 1; any other value counts as off.
bool Synced(CPrmRW& store, int u, const SFxDelayEntry& e) { return store.Get(Elem(u, e.sync)) == 1; }

std::int32_t KL99Cap(CPrmRW& store, int u, const SFxDelayEntry& e)
{
    return store.Get(Elem(u, e.range)) == 0 ? kKL99ShortCap : kKL99LongCap;
}

// The product is taken in 64 bits before the division, which truncates; only the result is
// narrowed to 32 bits.
std::int32_t Scaled(std::int64_t value, std::int64_t mul, std::int64_t div)
{
    return static_cast<std::int32_t>(value * mul / div);
}

void SyncEntry(CPrmFlagRW& store, int u, int tempo, const SFxDelayEntry& e)
{
    if (!Synced(store, u, e)) {
        return;
    }
    std::int32_t t = NoteTime(store.Get(Elem(u, e.note)), tempo);
    // A KL-99 entry has no millisecond element and its time is capped by the range and ratio.
    if (e.ms < 0) {
        t = std::min(t, KL99TimeLimit(store, u, e));
        (void)SetPrmWithFlags(store, Elem(u, e.us), t, kFollowUpFlags);
        return;
    }
    (void)SetPrmWithFlags(store, Elem(u, e.us), t, kFollowUpFlags);
    (void)SetPrmWithFlags(store, Elem(u, e.ms), MillisecondsFromMicroseconds(t), kFollowUpFlags);
}

} // namespace

std::int32_t NoteTime(int note, int tempo) noexcept
{
    // Guards the table lookup, which is valid for notes 1 to 20 only.
    if (note <= 0 || note > kNotes || tempo <= 0) {
        return 0;
    }
    const std::int64_t ticks = FxNoteTicks()[static_cast<std::size_t>(note - 1)];
    return static_cast<std::int32_t>(ticks * kMicrosecondsPerMinuteTenths /
                                     (static_cast<std::int64_t>(tempo) * kTicksPerQuarter));
}

// Returns the first note whose midpoint to the next note's time lies above `time`. At tempo 1200,
// note 1 is 20833 µs and note 2 is 31250 µs, so the first boundary is 26041 and 25000 gives 1.
// Times past the last boundary give 20.
int NoteFromTime(std::int32_t time, int tempo) noexcept
{
    if (time == 0) {
        return 0;
    }
    for (int i = 1; i < kNotes; ++i) {
        const std::int32_t a = NoteTime(i, tempo);
        const std::int32_t boundary = a + (NoteTime(i + 1, tempo) - a) / 2;
        if (time < boundary) {
            return i;
        }
    }
    return kNotes;
}

std::int32_t KL99TimeLimit(CPrmRW& store, int unit, const SFxDelayEntry& entry)
{
    // Cap × ratio / 100: time x2 with ratio 160 gives 3000000 × 160 / 100 = 4800000.
    return Scaled(KL99Cap(store, unit, entry), store.Get(Elem(unit, entry.ratio)), 100);
}

void CPrmCheckerFxDelay::ApplyTempo(CPrmFlagRW& store, int unit, int tempo)
{
    for (const SFxDelayEntry& e : FxDelayEntries(store.Get(MakeAddress(kBlockFx, unit, 0, kUnitType)))) {
        SyncEntry(store, unit, tempo, e);
    }
}

bool CPrmCheckerFxDelay::Check(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    // The new tempo is passed as `value` because the store still holds the old one during Check.
    if (block == kBlockTempo && ParamOf(address) == 0) {
        for (int u = 0; u < kUnits; ++u) {
            ApplyTempo(GetStore(), u, value);
        }
        return true;
    }
    if (block == kBlockFx && ParamOf(address) == kUnitAlgo) {
        return CheckElement(IndexOf(address), SubIndexOf(address), value);
    }
    return true;
}

bool CPrmCheckerFxDelay::CheckElement(int u, int n, std::int32_t value)
{
    CPrmFlagRW& store = GetStore();
    const int tempo = store.Get(Tempo());
    for (const SFxDelayEntry& e : FxDelayEntries(store.Get(MakeAddress(kBlockFx, u, 0, kUnitType)))) {
        if (e.ms < 0) {
            // Any of the four elements of a KL-99 entry goes to CheckKL99; other elements skip to
            // the next entry.
            if (n == e.us || n == e.note || n == e.range || n == e.ratio) {
                return CheckKL99(u, e, n, value);
            }
            continue;
        }
        // A time write always sets the milliseconds; the note is recomputed only when sync is off,
        // since a synced note leads the time.
        if (n == e.us) {
            if (!Synced(store, u, e)) {
                (void)SetPrmWithFlags(store, Elem(u, e.note), NoteFromTime(value, tempo), kFollowUpFlags);
            }
            (void)SetPrmWithFlags(store, Elem(u, e.ms), MillisecondsFromMicroseconds(value), kFollowUpFlags);
            return true;
        }
        // A note write changes the time only when synced; unsynced, the note is stored on its own.
        if (n == e.note) {
            if (Synced(store, u, e)) {
                const std::int32_t t = NoteTime(value, tempo);
                (void)SetPrmWithFlags(store, Elem(u, e.us), t, kFollowUpFlags);
                (void)SetPrmWithFlags(store, Elem(u, e.ms), MillisecondsFromMicroseconds(t), kFollowUpFlags);
            }
            return true;
        }
    }
    // An element that is no entry's time or note, the sync element among them, is accepted with
    // nothing else written.
    return true;
}

bool CPrmCheckerFxDelay::CheckKL99(int u, const SFxDelayEntry& e, int n, std::int32_t value)
{
    CPrmFlagRW& store = GetStore();
    const int tempo = store.Get(Tempo());
    const std::int32_t time = store.Get(Elem(u, e.us));
    const std::int32_t ratio = store.Get(Elem(u, e.ratio));
    // Time x2 doubles or halves the current time and caps it at the new range's limit at the
    // current ratio: 1000000 at ratio 100 switched on gives min(2000000, 3000000) = 2000000.
    if (n == e.range) {
        const bool longer = value != 0;
        const std::int32_t cap = longer ? kKL99LongCap : kKL99ShortCap;
        const std::int32_t t = std::min(longer ? Scaled(time, 2, 1) : time / 2, Scaled(cap, ratio, 100));
        (void)SetPrmWithFlags(store, Elem(u, e.us), t, kPrmFlagForward);
        (void)SetPrmWithFlags(store, Elem(u, e.note), NoteFromTime(t, tempo), kFollowUpFlags);
        return true;
    }
    // The capped time is written here and the raw write rejected by returning false.
    if (n == e.us) {
        const std::int32_t t = std::min(value, KL99TimeLimit(store, u, e));
        if (!Synced(store, u, e)) {
            (void)SetPrmWithFlags(store, Elem(u, e.note), NoteFromTime(t, tempo), kFollowUpFlags);
        }
        (void)SetPrmWithFlags(store, Elem(u, e.us), t, kFollowUpFlags);
        return false;
    }
    // A ratio change rescales the time in proportion: 1200000 going from ratio 100 to 150 becomes
    // 1800000, under the short cap of 1500000 × 150 / 100 = 2250000.
    if (n == e.ratio) {
        const std::int32_t cap = KL99Cap(store, u, e);
        // An image not yet checked may hold a ratio of 0: the time is then
        // only capped, not scaled.
        const std::int32_t scaled = ratio > 0 ? Scaled(time, value, ratio) : time;
        const std::int32_t t = std::min(scaled, Scaled(cap, value, 100));
        (void)SetPrmWithFlags(store, Elem(u, e.us), t, kPrmFlagForward);
        (void)SetPrmWithFlags(store, Elem(u, e.note), NoteFromTime(t, tempo), kFollowUpFlags);
        return true;
    }
    // Only the note element is left; when synced, it sets the time from the note, capped at the
    // current limit.
    if (Synced(store, u, e)) {
        const std::int32_t t = std::min(NoteTime(value, tempo), KL99TimeLimit(store, u, e));
        (void)SetPrmWithFlags(store, Elem(u, e.us), t, kFollowUpFlags);
    }
    return true;
}

bool CPrmCheckerFxDelay::BeforeImage(MixSceneSpan image)
{
    CSceneRW incoming(image, nullptr);
    // The image's own tempo is used, not the console's current one.
    const int tempo = incoming.Get(Tempo());
    for (int u = 0; u < kUnits; ++u) {
        ApplyTempo(incoming, u, tempo);
    }
    return true;
}
