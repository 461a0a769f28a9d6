/*
 * Holds the console's alarms by code. Message and error windows carry their texts and window ids;
 * ZIRA error indications use the window field for the port (0 A, 1 B) and give the indication
 * form.
 */
#include "console/link/CConsoleAlarms.h"

namespace {

constexpr int kMessage = 0;
constexpr int kError = 2;
// Negative so that ShowConsoleAlarm's kind < 0 test picks the indication.
constexpr int kIndication = -1;

constexpr SConsoleAlarm kAlarms[] = {
    {1, kMessage, "Internal battery is low.", nullptr, CConsoleAlarms::kBattery, 0},
    {2, kError, "The internal FAN has stopped.", nullptr, CConsoleAlarms::kFan, 0},
    {3, kError, "ZIRA A Error.", "Fan Stop.", CConsoleAlarms::kFanStop, 0},
    {4, kError, "ZIRA A Error.", "Temp High.", CConsoleAlarms::kTemperature, 0},
    {5, kIndication, nullptr, nullptr, 0, 1},
    {6, kIndication, nullptr, nullptr, 0, 2},
    {7, kError, "ZIRA B Error.", "Fan Stop.", CConsoleAlarms::kFanStop, 0},
    {8, kError, "ZIRA B Error.", "Temp High.", CConsoleAlarms::kTemperature, 0},
    {9, kIndication, nullptr, nullptr, 1, 1},
    {10, kIndication, nullptr, nullptr, 1, 2},
    {11, kError, "Media is full.", nullptr, CConsoleAlarms::kMediaFull, 0},
};
// Catches a row lost or added by mistake; codes run 1 to 11 in order, as ConsoleAlarmTable
// promises.
static_assert(std::size(kAlarms) == 11);

} // namespace

std::span<const SConsoleAlarm> ConsoleAlarmTable() noexcept { return kAlarms; }
