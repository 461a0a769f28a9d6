/*
 * Implements one meter slot's level handling. SetLevel clamps each received level and only ever
 * raises the shown bar, latching the peak and the over mark as it does. Tick runs once per manager
 * tick: after the settle ticks it applies the received word, ages the over and peak timers against
 * the hold time, snapshots the shown level, flags the panes when anything changed, and then decays
 * the bar. ClearPeak, DropPeak and Reset mark the meter dirty, so the next Tick notifies.
 */
#include "console/meter/CLevelMeter.h"

#include <algorithm>

CLevelMeter::CLevelMeter(const SLevelMeterSettings& settings, std::int32_t index) noexcept
    : m_settings(settings), m_index(index)
{
}

// The subtraction is done in int, so a shown level below the step stops at 0 instead of wrapping;
// for example 1500 - 2048 gives 0.
void CLevelMeter::Decay() { m_shown = static_cast<std::uint16_t>(std::max(0, m_shown - m_decayStep)); }

std::uint16_t CLevelMeter::StoreLevel(std::int32_t value) noexcept
{
    m_level = static_cast<std::uint16_t>(std::clamp<std::int32_t>(value, 0, kFullScale));
    return m_level;
}

void CLevelMeter::SetLevel(std::int32_t value)
{
    const std::uint16_t v = StoreLevel(value);
    // A level not above the bar is ignored, so the bar falls only through Decay; an inactive meter
    // still stores the level.
    if (!m_active || v <= m_shown) {
        return;
    }
    ShowDirectly(v);
    if (IsPeakHoldOn() && v > m_peak) {
        m_peak = v;
        m_peakTimer = 0;
    }
    // Only the rising edge restarts the over timer, so a level that stays over does not extend the
    // hold.
    if (!m_over && IsOver()) {
        m_over = true;
        m_overTimer = 0;
        m_dirty = true;
    }
}

void CLevelMeter::Reset()
{
    m_over = false;
    m_peakTimer = -1;
    m_overTimer = -1;
    const std::uint16_t floor = GetFloorLevel();
    // The floor is 0, or full scale for gain-reduction meters, so those start at full scale.
    m_shown = m_level = m_peak = m_snapshot = m_notified = floor;
    m_raw.store(floor, std::memory_order_relaxed);
    m_settleTicks = kSettleTicks;
    m_dirty = true;
}

void CLevelMeter::Tick(std::uint32_t nowMs)
{
    if (m_settleTicks == 0) {
        ApplyReceived();
    } else {
        --m_settleTicks;
    }
    bool changed = m_dirty;
    m_dirty = false;
    // The clock wraps; the unsigned difference stays right across the wrap.
    const auto elapsed = static_cast<std::int32_t>(nowMs - m_lastTickMs);
    m_lastTickMs = nowMs;
    const std::int32_t hold = m_settings.holdMs;
    if (m_overTimer >= 0) {
        m_overTimer += elapsed;
        // With a hold of 0 the timer is pinned at 0, so the mark stays lit until ClearPeak.
        if (hold == 0) {
            m_overTimer = 0;
        } else if (m_overTimer >= hold) {
            m_over = false;
            m_overTimer = -1;
            changed = true;
        }
    }
    bool peakExpired = false;
    if (m_peakTimer >= 0) {
        m_peakTimer += elapsed;
        if (hold == 0) {
            m_peakTimer = 0;
        } else if (m_peakTimer >= hold) {
            m_peak = 0;
            m_peakTimer = -1;
            peakExpired = true;
        }
    }
    m_snapshot = m_shown;
    if (peakExpired || changed || m_snapshot != m_notified) {
        m_notified = m_snapshot;
        m_panesPending = true;
    }
    Decay();
}

bool CLevelMeter::ClearPeak()
{
    const bool changed = m_over || m_peak != 0 || m_peakTimer >= 0;
    m_over = false;
    m_overTimer = -1;
    m_peak = 0;
    m_peakTimer = -1;
    if (changed) {
        m_dirty = true;
    }
    return changed;
}

void CLevelMeter::DropPeak()
{
    m_peak = 0;
    m_peakTimer = -1;
    m_dirty = true;
}

// ---- kinds ----------------------------------------------------------------

CLevelMeterMaster::CLevelMeterMaster(const SLevelMeterSettings& settings, std::int32_t index)
    : CLevelMeterMainMon(settings, index)
{
    (void)m_mode.BindAddress(kModeAddress);
}

bool CLevelMeterMaster::IsOver() const
{
    const std::int32_t mode = m_mode.GetCache();
    // Modes 1 and 2 add the fixed threshold on top of the usual over test, using the cached system
    // parameter.
    return CLevelMeterMainMon::IsOver() || ((mode == 1 || mode == 2) && GetLevelValue() >= kScaleOver);
}

void CLevelMeterGR::SetLevel(std::int32_t value)
{
    const std::uint16_t v = StoreLevel(value);
    if (IsActive()) {
        // No peak or over handling here: every level, lower or higher, replaces the bar at once.
        ShowDirectly(v);
    }
}
