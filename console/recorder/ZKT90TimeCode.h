#pragma once

// Time arithmetic of the HR-90 recorders. A recorder counts its position in
// units of 48 samples, so that a whole day fits in 32 bits at every sampling
// frequency; the console shows it as hours:minutes:seconds:frames at 24, 25,
// 29.97 or 30 frames per second, with or without drop frames. The
// transports carry their positions as packed BCD times.

#include <cstdint>

// Hours, minutes, seconds and frames, signed so that they can carry.
struct STimeFields {
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    std::int32_t frames = 0;

    friend bool operator==(const STimeFields&, const STimeFields&) = default;
};

// Carries frames (at rate), seconds and minutes into the next field and
// wraps the hours into one day; true when the day wrapped.
bool NormaliseTime(STimeFields& time, int rate) noexcept;
// The same, then the drop-frame rule: frames 0 and 1 of every minute but the
// tenth do not exist; backward steps to the last frame of the minute before,
// forward to frame 2.
bool NormaliseTimeDF(STimeFields& time, int rate, bool dropFrame, bool backward) noexcept;

// Packed BCD time: hours in byte 0 (the lowest), then minutes, seconds and
// frames, two decimal digits per byte.
[[nodiscard]] std::uint32_t EncodeBcdTime(const STimeFields& time) noexcept;
[[nodiscard]] STimeFields DecodeBcdTime(std::uint32_t bcd) noexcept;

// The MIDI time-code kinds that drive a running transport: 0 24 fps, 1 25,
// 2 30 drop frame, 3 30.
namespace mtc {
inline constexpr int kKindCount = 4;
inline constexpr int kDropFrameKind = 2;
// Frame length in microseconds and frames per second; kinds outside 0-3 read as 3.
[[nodiscard]] std::int64_t FrameLengthUs(int kind) noexcept;
[[nodiscard]] int FramesPerSecond(int kind) noexcept;
} // namespace mtc

// The calculator between a recorder's position units and its time code.
class CZKT90TimeCode {
public:
    // Sampling-frequency kinds (a unit's setup parameter 4).
    enum ERate : std::int32_t { kRate48k = 0, kRate96k = 1, kRate44k1 = 2 };
    // Frame kinds: 0 30, 1 29.97, 2 25, 3 24, 4 30 drop frame, 5 29.97 drop
    // frame, 6 25, 7 24.
    static constexpr int kFrameKindCount = 8;

    // The unit's frame kind from its frame-rate setting (setup parameter 7).
    [[nodiscard]] static int FrameKindOfSetting(std::int32_t setting) noexcept;

    void Init(int frameKind, int rateKind, const STimeFields& time) noexcept;
    // Init with the kinds of recorder unit `unit`, read from the current
    // recorder store (kinds 0 outside units 0-3).
    void SetupForUnit(int unit, const STimeFields& time) noexcept;
    // The unit's kinds, then the position (reduced into one day).
    void SetupAtPosition(int unit, std::uint32_t units) noexcept;

    // Normalises the time, sets frames and position from it; answers the
    // normalised time.
    STimeFields SetTime(STimeFields time) noexcept;
    // Frames and time from the position.
    void SetPosition() noexcept;
    // Frames reduced into one day, then time and position; answers the frames.
    std::uint32_t SetFrames(std::int64_t frames) noexcept;

    [[nodiscard]] std::uint32_t TimeToFrames() const noexcept;
    [[nodiscard]] std::uint32_t FramesToUnits() const noexcept;
    [[nodiscard]] std::uint32_t UnitsToFrames() const noexcept;
    void FramesToTime() noexcept;
    [[nodiscard]] std::uint32_t ToBcd() const noexcept;

    [[nodiscard]] std::uint32_t Position() const noexcept { return m_position; }
    void SetPositionUnits(std::uint32_t units) noexcept { m_position = units; }
    [[nodiscard]] std::uint32_t Frames() const noexcept { return m_frames; }
    [[nodiscard]] std::uint32_t FramesPerDay() const noexcept { return m_framesPerDay; }
    [[nodiscard]] std::uint32_t UnitsPerDay() const noexcept { return m_unitsPerDay; }
    [[nodiscard]] STimeFields Time() const noexcept { return {m_hours, m_minutes, m_seconds, m_framesOfSecond}; }

private:
    void SetKinds(int frameKind, int rateKind) noexcept;
    void SetUnitKinds(int unit) noexcept;
    [[nodiscard]] bool IsDropFrame() const noexcept { return m_frameKind == 4 || m_frameKind == 5; }
    [[nodiscard]] int WholeRate() const noexcept;

    std::uint32_t m_position = 0;
    std::uint32_t m_unitsPerDay = 0;
    std::uint32_t m_frames = 0;
    std::uint32_t m_framesPerDay = 0;
    std::int32_t m_hours = 0;
    std::int32_t m_minutes = 0;
    std::int32_t m_seconds = 0;
    std::int32_t m_framesOfSecond = 0;
    std::int32_t m_rateKind = 0;
    std::int32_t m_frameKind = 0;
};
