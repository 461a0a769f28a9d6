/*
 * Supplies the console's clock from the host: the current time as epoch seconds, and a local
 * calendar breakdown copied field by field from std::tm.
 */
#include "app/bridge/EmuBridge.h"

#include <ctime>

// The console's clock reads the host's time.

void EmuTimeNow(std::int64_t& seconds) { seconds = static_cast<std::int64_t>(std::time(nullptr)); }

bool EmuLocalTime(std::int64_t seconds, SEmuLocalTime& fields)
{
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // The reentrant form writes into this local struct; on failure, every field is left untouched.
    if (localtime_r(&t, &local) == nullptr) return false;
    fields.seconds = local.tm_sec;
    fields.minutes = local.tm_min;
    fields.hours = local.tm_hour;
    fields.dayOfMonth = local.tm_mday;
    fields.month = local.tm_mon;
    fields.yearsSince1900 = local.tm_year;
    fields.weekday = local.tm_wday;
    fields.dayOfYear = local.tm_yday;
    fields.daylightSaving = local.tm_isdst;
    return true;
}
