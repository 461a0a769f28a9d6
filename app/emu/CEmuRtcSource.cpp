/*
 * Answers the console clock from the host through the emulator bridge: seconds and the local-time
 * fields come from the bridge's time calls, and milliseconds come from the millisecond clock.
 */
#include "app/emu/CEmuRtcSource.h"

#include "app/bridge/EmuBridge.h"
#include "framework/LPeriodicalService.h"

std::int64_t CEmuRtcSource::GetSeconds()
{
    std::int64_t seconds = 0;
    EmuTimeNow(seconds);
    return seconds;
}

std::int32_t CEmuRtcSource::GetMilliseconds() { return static_cast<std::int32_t>(MillisecondClock()); }

bool CEmuRtcSource::GetLocalTime(std::int64_t seconds, SUIRtcLocalTime& fields)
{
    SEmuLocalTime local;
    // When the bridge cannot convert the time, false is returned and the caller's fields are left
    // untouched.
    if (!EmuLocalTime(seconds, local)) {
        return false;
    }
    fields.seconds = local.seconds;
    fields.minutes = local.minutes;
    fields.hours = local.hours;
    fields.dayOfMonth = local.dayOfMonth;
    fields.month = local.month;
    fields.yearsSince1900 = local.yearsSince1900;
    return true;
}
