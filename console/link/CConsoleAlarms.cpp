/*
 * Finds the alarm with the given code in the table and shows it: a negative kind as a ZIRA error
 * indication, any other kind as a message window.
 */
#include "console/link/CConsoleAlarms.h"

void CConsoleAlarms::ShowConsoleAlarm(std::int32_t code)
{
    for (const SConsoleAlarm& alarm : ConsoleAlarmTable()) {
        if (alarm.code != code) continue;
        if (alarm.kind < 0) {
            m_views.ShowZiraErrorIndication(alarm.window, alarm.form);
        } else {
            m_views.PostMessageWindowRequest(alarm.kind, alarm.text, alarm.second, WindowId(static_cast<EWindow>(alarm.window)));
        }
        return;
    }
}
