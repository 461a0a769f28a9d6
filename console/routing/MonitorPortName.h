#pragma once

// The output-patch sources that carry no channel yet have a name of their
// own: the monitor ports and the talkback/oscillator feed. The recorders'
// track names and the KP-9 source names both show them.

// "MAIN M", "MON L", "MON R", "TB/OSC"; null for every other code.
[[nodiscard]] const char* GetMonitorPortName(int code) noexcept;
