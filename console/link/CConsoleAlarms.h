#pragma once

// The console's alarms (PUT1 0F 7F 7F 00 while online): each opens a
// message window of its kind with its texts under the alarm's window id,
// or shows a ZIRA port's error indication on the sub display.

#include "console/hmi/CHMIUniWindow.h"

#include <array>
#include <cstdint>
#include <span>

// Where alarms go: the console's message window and the sub display.
class CConsoleAlarmViews {
public:
    virtual ~CConsoleAlarmViews() = default;
    // kind 0 "MESSAGE" ... 3 "CONFIRMATION"; second may be none.
    virtual void PostMessageWindowRequest(std::int32_t kind, const char* text, const char* second,
                                          std::int16_t windowId) = 0;
    // port 0 A, 1 B; form 1 or 2.
    virtual void ShowZiraErrorIndication(std::int32_t port, std::int32_t form) = 0;
};

struct SConsoleAlarm {
    std::int32_t code;
    std::int32_t kind;     // message window kind; -1: the ZIRA error indication
    const char* text;      // or none
    const char* second;    // or none
    std::int32_t window;   // which of the alarm window ids; the port for an indication
    std::int32_t form;     // indication form
};

// The alarms by code, in code order.
[[nodiscard]] std::span<const SConsoleAlarm> ConsoleAlarmTable() noexcept;

class CConsoleAlarms {
public:
    enum EWindow : std::int32_t { kBattery, kFan, kFanStop, kTemperature, kMediaFull, kWindowCount };

    // Takes the five window ids from the global counter.
    explicit CConsoleAlarms(CConsoleAlarmViews& views) noexcept : m_views(views) {}

    // Unknown codes are ignored.
    void ShowConsoleAlarm(std::int32_t code);
    [[nodiscard]] std::int16_t WindowId(EWindow window) const noexcept { return m_ids[window].GetId(); }

private:
    CConsoleAlarmViews& m_views;
    std::array<CSysGlobalWinID, kWindowCount> m_ids;
};
