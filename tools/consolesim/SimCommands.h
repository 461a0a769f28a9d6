#pragma once

// The console simulator program's own messages, as it takes them from its
// command line and, a line each, from its standard input:
//
//   value ADDRESS NUMBER BYTES   NUMBER as BYTES 7-bit bytes (1-4) at a packed address
//   scene NUMBER                 the current scene number
//   meters SLOT:LEVEL ...        meter data (pairs also separated by commas)
//   alarm CODE                   an alarm
//   unit PORT MODEL NUMBER       a unit behind ZIRA port PORT (0 A, 1 B) of the model code joins the
//                                port's units, and the unit list of that port and model is sent
//
// Numbers are decimal, or hexadecimal with 0x.

#include "tools/consolesim/SimulatedConsole.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace consolesim {

struct SimCommand {
    enum class Kind { Value, Scene, Meters, Alarm, Unit };
    Kind kind = Kind::Value;
    std::int32_t address = 0; // Value: the packed address
    std::int32_t number = 0;  // Value, Scene, Alarm
    int bytes = 0;            // Value
    SimUnit unit;             // Unit
    std::vector<std::pair<std::int32_t, std::int32_t>> meters;
};

// The blank-separated words of a line.
[[nodiscard]] std::vector<std::string> SplitWords(std::string_view line);

// The command the words make; none, with the reason in error, when they make none.
[[nodiscard]] std::optional<SimCommand> ParseSimCommand(std::span<const std::string> words, std::string& error);

void RunSimCommand(SimulatedConsole& console, const SimCommand& command);

} // namespace consolesim
