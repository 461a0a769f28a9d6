/*
 * Converts between a recorder's position in 48-sample units, a frame count within one day and
 * hours:minutes:seconds:frames fields, and packs those fields as BCD. The calculator keeps all
 * three forms in its members. Init, SetupForUnit and SetupAtPosition set the kinds first, because
 * the frames and units per day, the drop-frame test and the factor table's row and column all come
 * from the frame and rate kinds. From there, SetTime goes fields to frames to units, SetPosition
 * goes units to frames to fields, and SetFrames goes frames to fields and units.
 */
#include "console/recorder/ZKT90TimeCode.h"

#include "console/params/CPrmRW.h"
#include "console/surface/CPrmListenerZKT90.h"

#include <array>

namespace {

constexpr int kRateKindCount = 3;
// These are the unit's setup parameters 4 and 7 without the unit bits; SetUnitKinds ORs in unit <<
// 28.
constexpr prm::Address kUnitRateKind = 0x02000004;
constexpr prm::Address kUnitFrameSetting = 0x02000007;

// A factor num / den that gives twice the converted value.
struct SFactor {
    std::int64_t num;
    std::int64_t den;
};
using FactorRow = std::array<SFactor, kRateKindCount>;

// Rows by frame-rate group (24, 25, 29.97, 30 fps), columns by sampling
// kind (48 kHz, 96 kHz, 44.1 kHz): one position unit is 48 samples.
constexpr std::array<FactorRow, 4> kFramesToUnits = {{
    {{{250, 3}, {500, 3}, {1225, 16}}},
    {{{80, 1}, {160, 1}, {147, 2}}},
    {{{1001, 15}, {2002, 15}, {49049, 800}}},
    {{{200, 3}, {400, 3}, {245, 4}}},
}};
// These are the reciprocals of the rows above, also doubled. At 25 fps and 48 kHz a frame is 1920
// samples, which is 40 units, so frames to units uses 80/1 and units to frames uses 1/20, twice
// 1/40.
constexpr std::array<FactorRow, 4> kUnitsToFrames = {{
    {{{6, 125}, {3, 125}, {64, 1225}}},
    {{{1, 20}, {1, 40}, {8, 147}}},
    {{{60, 1001}, {30, 1001}, {3200, 49049}}},
    {{{3, 50}, {3, 100}, {16, 245}}},
}};
// These are the units in 86,400 seconds: 86,400 × 48000 / 48 = 86,400,000; at 96 kHz it is twice
// that; at 44.1 kHz, 86,400 × 918.75 = 79,380,000.
constexpr std::array<std::uint32_t, kRateKindCount> kUnitsPerDay = {86'400'000, 172'800'000, 79'380'000};

enum ERateGroup : int { k24, k25, k2997, k30 };

// Kinds 3 and 7 are 24, 2 and 6 are 25, 1 and 5 are 29.97. Kinds 0 and 4, and any kind outside
// 0-7, fall into the 30 group.
[[nodiscard]] int RateGroup(int frameKind) noexcept
{
    switch (frameKind) {
    case 3:
    case 7:
        return k24;
    case 2:
    case 6:
        return k25;
    case 1:
    case 5:
        return k2997;
    default:
        return k30;
    }
}

// Twice the value, halved with the dropped bit rounding up.
[[nodiscard]] std::uint32_t Convert(std::int64_t value, SFactor f) noexcept
{
    // The product is taken in 64 bits to stay in range. For example, one frame at 24 fps and 48
    // kHz with {250, 3} gives twice = 83, then 41 + 1 = 42 units, so 41.67 rounds up.
    const std::int64_t twice = value * f.num / f.den;
    return static_cast<std::uint32_t>(twice / 2 + (twice & 1));
}

// Floor division and its remainder, so that negative fields borrow.
void Carry(std::int32_t& low, std::int32_t& high, std::int32_t base) noexcept
{
    // For example, low = -1 and base = 30 give r = 29 and q = -1: one is borrowed from the field
    // above.
    std::int32_t q = low / base;
    std::int32_t r = low % base;
    if (r < 0) {
        r += base;
        --q;
    }
    low = r;
    high += q;
}

[[nodiscard]] std::uint32_t ToBcdByte(std::int32_t v) noexcept
{
    // Negative values pack as 00, and values of 100 or more keep their last two digits, so 123
    // packs as 0x23.
    const auto u = static_cast<std::uint32_t>(v < 0 ? 0 : v % 100);
    return (u / 10) << 4 | (u % 10);
}

[[nodiscard]] std::int32_t FromBcdByte(std::uint32_t b) noexcept
{
    // Nibbles are not checked for decimal digits, so 0x1A reads as 20.
    return static_cast<std::int32_t>((b >> 4 & 0x0F) * 10 + (b & 0x0F));
}

} // namespace

bool NormaliseTime(STimeFields& time, int rate) noexcept
{
    // Each carry runs from low field to high, so a borrow in frames can cascade up into the hours.
    Carry(time.frames, time.seconds, rate);
    Carry(time.seconds, time.minutes, 60);
    Carry(time.minutes, time.hours, 60);
    // The wrap is tested before the hours are reduced; the whole days in `days` are dropped.
    const bool wrapped = time.hours < 0 || time.hours >= 24;
    std::int32_t days = 0;
    Carry(time.hours, days, 24);
    return wrapped;
}

bool NormaliseTimeDF(STimeFields& time, int rate, bool dropFrame, bool backward) noexcept
{
    bool wrapped = NormaliseTime(time, rate);
    // The rule is tested on the normalised fields, so a carry into a new minute is caught too.
    if (dropFrame && time.frames <= 1 && time.minutes % 10 != 0 && time.seconds == 0) {
        if (backward) {
            // For example, 00:05:00;01 backward sets frames 29 and seconds -1, and normalising
            // gives 00:04:59;29.
            time.frames = rate - 1;
            time.seconds = -1;
            wrapped = NormaliseTime(time, rate) || wrapped;
        } else {
            time.frames = 2;
        }
    }
    return wrapped;
}

std::uint32_t EncodeBcdTime(const STimeFields& time) noexcept
{
    return ToBcdByte(time.hours) | ToBcdByte(time.minutes) << 8 | ToBcdByte(time.seconds) << 16 |
           ToBcdByte(time.frames) << 24;
}

STimeFields DecodeBcdTime(std::uint32_t bcd) noexcept
{
    return {FromBcdByte(bcd & 0xFF), FromBcdByte(bcd >> 8 & 0xFF), FromBcdByte(bcd >> 16 & 0xFF),
            FromBcdByte(bcd >> 24 & 0xFF)};
}

namespace mtc {

std::int64_t FrameLengthUs(int kind) noexcept
{
    // Lengths are rounded up to whole microseconds: 1,000,000 / 24 becomes 41667 and 1,000,000 /
    // 30 becomes 33334. Drop-frame kind 2 shares the 30 fps length.
    static constexpr std::array<std::int64_t, kKindCount> kLength = {41667, 40000, 33334, 33334};
    return kind >= 0 && kind < kKindCount ? kLength[static_cast<std::size_t>(kind)] : kLength[3];
}

int FramesPerSecond(int kind) noexcept
{
    static constexpr std::array<int, kKindCount> kRate = {24, 25, 30, 30};
    return kind >= 0 && kind < kKindCount ? kRate[static_cast<std::size_t>(kind)] : kRate[3];
}

} // namespace mtc

int CZKT90TimeCode::FrameKindOfSetting(std::int32_t setting) noexcept
{
    switch (setting) {
    case 1:
        return 5;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

void CZKT90TimeCode::SetKinds(int frameKind, int rateKind) noexcept
{
    m_frameKind = frameKind;
    // A rate kind outside 0-2 falls back to 48 kHz, so the table column and kUnitsPerDay index
    // stay valid.
    m_rateKind = rateKind >= 0 && rateKind < kRateKindCount ? rateKind : kRate48k;
    m_unitsPerDay = kUnitsPerDay[static_cast<std::size_t>(m_rateKind)];
    switch (RateGroup(frameKind)) {
    case k24:
        m_framesPerDay = 2'073'600;
        break;
    case k25:
        m_framesPerDay = 2'160'000;
        break;
    default:
        // 24 × 86,400 = 2,073,600 and 25 × 86,400 = 2,160,000. The 30 and 29.97 groups count 30
        // per second, giving 2,592,000. Drop frame removes 108 frames per hour (2 in each of 54
        // minutes): 2,592,000 − 24 × 108 = 2,589,408.
        m_framesPerDay = IsDropFrame() ? 2'589'408 : 2'592'000;
        break;
    }
}

void CZKT90TimeCode::SetUnitKinds(int unit) noexcept
{
    // For a unit outside 0-3 the store is never read; the kinds become 0 and 48 kHz.
    if (unit < 0 || unit > 3) {
        SetKinds(0, kRate48k);
        return;
    }
    CPrmRW& store = GetZKT90PrmRW();
    const prm::Address base = static_cast<prm::Address>(unit) << 28;
    SetKinds(FrameKindOfSetting(store.Get(base | kUnitFrameSetting)), store.Get(base | kUnitRateKind));
}

int CZKT90TimeCode::WholeRate() const noexcept
{
    switch (RateGroup(m_frameKind)) {
    case k24:
        return 24;
    case k25:
        return 25;
    default:
        return 30;
    }
}

void CZKT90TimeCode::Init(int frameKind, int rateKind, const STimeFields& time) noexcept
{
    SetKinds(frameKind, rateKind);
    (void)SetTime(time);
}

void CZKT90TimeCode::SetupForUnit(int unit, const STimeFields& time) noexcept
{
    SetUnitKinds(unit);
    (void)SetTime(time);
}

void CZKT90TimeCode::SetupAtPosition(int unit, std::uint32_t units) noexcept
{
    SetUnitKinds(unit);
    // m_unitsPerDay is nonzero here, because SetUnitKinds always runs SetKinds first.
    m_position = units % m_unitsPerDay;
    SetPosition();
}

STimeFields CZKT90TimeCode::SetTime(STimeFields time) noexcept
{
    (void)NormaliseTime(time, WholeRate());
    // Here only the forward step to frame 2 is applied; a backward step needs NormaliseTimeDF
    // before the call.
    if (IsDropFrame() && time.frames <= 1 && time.seconds == 0 && time.minutes % 10 != 0) {
        time.frames = 2;
    }
    m_hours = time.hours;
    m_minutes = time.minutes;
    m_seconds = time.seconds;
    m_framesOfSecond = time.frames;
    // Frames come first, and the position is then derived from them, so both reflect the
    // normalised fields.
    m_frames = TimeToFrames();
    m_position = FramesToUnits();
    return time;
}

void CZKT90TimeCode::SetPosition() noexcept
{
    m_frames = UnitsToFrames();
    FramesToTime();
}

std::uint32_t CZKT90TimeCode::SetFrames(std::int64_t frames) noexcept
{
    const auto perDay = static_cast<std::int64_t>(m_framesPerDay);
    // Before any kinds are set, m_framesPerDay is 0 and the result is frame 0. A negative count
    // wraps back, so -1 becomes the last frame of the day.
    std::int64_t f = perDay > 0 ? frames % perDay : 0;
    if (f < 0) {
        f += perDay;
    }
    m_frames = static_cast<std::uint32_t>(f);
    FramesToTime();
    m_position = FramesToUnits();
    return m_frames;
}

std::uint32_t CZKT90TimeCode::TimeToFrames() const noexcept
{
    const std::int64_t s = std::int64_t{m_hours} * 3600 + std::int64_t{m_minutes} * 60 + m_seconds;
    if (IsDropFrame()) {
        // For example, 00:01:00;02 gives 1800 + 2 − 2 × (1 − 0) = 1800, the frame right after
        // 00:00:59;29.
        return static_cast<std::uint32_t>(s * 30 + m_framesOfSecond - 2 * (m_minutes - m_minutes / 10) -
                                          108 * std::int64_t{m_hours});
    }
    return static_cast<std::uint32_t>(s * WholeRate() + m_framesOfSecond);
}

std::uint32_t CZKT90TimeCode::FramesToUnits() const noexcept
{
    const FactorRow& row = kFramesToUnits[static_cast<std::size_t>(RateGroup(m_frameKind))];
    return Convert(m_frames, row[static_cast<std::size_t>(m_rateKind)]);
}

std::uint32_t CZKT90TimeCode::UnitsToFrames() const noexcept
{
    const FactorRow& row = kUnitsToFrames[static_cast<std::size_t>(RateGroup(m_frameKind))];
    return Convert(m_position, row[static_cast<std::size_t>(m_rateKind)]);
}

void CZKT90TimeCode::FramesToTime() noexcept
{
    const auto f = static_cast<std::int64_t>(m_frames);
    if (IsDropFrame()) {
        // There are 108,000 − 108 frames per drop-frame hour and 18,000 − 18 per ten minutes.
        constexpr std::int64_t kPerHour = 107'892;
        constexpr std::int64_t kPerTenMinutes = 17'982;
        m_hours = static_cast<std::int32_t>(f / kPerHour % 24);
        const std::int64_t r = f % kPerHour;
        std::int64_t minutes = 10 * (r / kPerTenMinutes);
        std::int64_t n = r % kPerTenMinutes;
        // The first minute of each ten has 1800 frames and the others 1798. Subtracting 1798
        // shifts n by 2 so that frames 0 and 1 are skipped: n = 1800 becomes minute 1, frame 2,
        // and n = 3597 becomes 01:59;29.
        while (n >= 1800) {
            n -= 1798;
            ++minutes;
        }
        m_minutes = static_cast<std::int32_t>(minutes);
        m_seconds = static_cast<std::int32_t>(n / 30);
        m_framesOfSecond = static_cast<std::int32_t>(n % 30);
        return;
    }
    // Non-drop 29.97 uses the whole rate of 30, like the 30 group.
    const std::int64_t rate = WholeRate();
    m_framesOfSecond = static_cast<std::int32_t>(f % rate);
    m_seconds = static_cast<std::int32_t>(f / rate % 60);
    m_minutes = static_cast<std::int32_t>(f / (rate * 60) % 60);
    m_hours = static_cast<std::int32_t>(f / (rate * 3600) % 24);
}

std::uint32_t CZKT90TimeCode::ToBcd() const noexcept { return EncodeBcdTime(Time()); }
