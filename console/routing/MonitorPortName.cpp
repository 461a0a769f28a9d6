/*
 * These are the source codes of the MAIN MONO, MONITOR and TALKBACK/OSC entries of the output
 * source list.
 */
#include "console/routing/MonitorPortName.h"

const char* GetMonitorPortName(int code) noexcept
{
    switch (code) {
    case 6:
        return "MAIN M";
    case 21:
        return "MON L";
    case 22:
        return "MON R";
    case 55:
        return "TB/OSC";
    default:
        return nullptr;
    }
}
