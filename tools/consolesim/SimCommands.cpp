/*
 * Turns a console simulator's text commands into SimCommand values and runs them. SplitWords
 * breaks a line into words, ParseSimCommand picks a parser by the first word, checks argument
 * counts and ranges, and on failure returns nothing with a message in `error`. RunSimCommand then
 * passes the command to the matching SimulatedConsole call. All numeric arguments go through
 * Number.
 */
#include "tools/consolesim/SimCommands.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace consolesim {

namespace {

constexpr int kMostValueBytes = 4;

// Reads a whole word as a 32-bit integer, with the base chosen by strtoll: "0x10" gives 16, "010"
// gives 8, and "12a" fails because `end` stops at 'a'.
std::optional<std::int32_t> Number(const std::string& word)
{
    if (word.empty()) return std::nullopt;
    // Cleared first so that a stale ERANGE left by an earlier call cannot reject this word.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Every word after the first as numbers; none when one is not a number.
std::optional<std::vector<std::int32_t>> Arguments(
    std::span<const std::string> words, std::size_t count, std::string& error)
{
    // Checks the count against `count` plus the command word; callers pass a non-empty span, since
    // words[0] names the command in the message. For example, "scene" alone gives "scene: 1
    // argument expected".
    if (words.size() != count + 1) {
        error = words[0] + ": " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + " expected";
        return std::nullopt;
    }
    std::vector<std::int32_t> numbers;
    for (const std::string& word : words.subspan(1)) {
        const std::optional<std::int32_t> n = Number(word);
        if (!n) {
            error = words[0] + ": not a number: " + word;
            return std::nullopt;
        }
        numbers.push_back(*n);
    }
    return numbers;
}

// Each word after "meters" may hold several comma-separated SLOT:LEVEL pairs, so "1:-20,2:0" adds
// (1,-20) and (2,0).
std::optional<SimCommand> ParseMeters(std::span<const std::string> words, std::string& error)
{
    SimCommand command;
    command.kind = SimCommand::Kind::Meters;
    for (const std::string& word : words.subspan(1)) {
        std::size_t at = 0;
        // `<=` lets the text after the last comma be read. When no comma is left, `comma` is the
        // word's size and `at` moves past it, which ends the loop.
        while (at <= word.size()) {
            const std::size_t comma = std::min(word.find(',', at), word.size());
            const std::string pair = word.substr(at, comma - at);
            at = comma + 1;
            // Empty pairs from doubled or trailing commas, as in "1:5,", are skipped rather than
            // rejected.
            if (pair.empty()) continue;
            const std::size_t colon = pair.find(':');
            const std::optional<std::int32_t> slot =
                colon == std::string::npos ? std::nullopt : Number(pair.substr(0, colon));
            const std::optional<std::int32_t> level =
                colon == std::string::npos ? std::nullopt : Number(pair.substr(colon + 1));
            if (!slot || !level) {
                error = "meters: SLOT:LEVEL expected, not " + pair;
                return std::nullopt;
            }
            command.meters.emplace_back(*slot, *level);
        }
    }
    // A command with no pairs, such as "meters" or "meters ,", is an error.
    if (command.meters.empty()) {
        error = "meters: SLOT:LEVEL expected";
        return std::nullopt;
    }
    return command;
}

} // namespace

// Runs of spaces, tabs, CR and LF count as one separator. A blank line gives no words, which
// ParseSimCommand reports as "no command".
std::vector<std::string> SplitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r\n", start), line.size());
        words.emplace_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

std::optional<SimCommand> ParseSimCommand(std::span<const std::string> words, std::string& error)
{
    if (words.empty()) {
        error = "no command";
        return std::nullopt;
    }
    const std::string& name = words[0];
    if (name == "meters") return ParseMeters(words, error);
    if (name == "value") {
        const auto n = Arguments(words, 3, error);
        if (!n) return std::nullopt;
        // BYTES must lie between 1 and kMostValueBytes.
        if ((*n)[2] < 1 || (*n)[2] > kMostValueBytes) {
            error = "value: BYTES is 1 to 4";
            return std::nullopt;
        }
        SimCommand command;
        command.address = (*n)[0];
        command.number = (*n)[1];
        command.bytes = (*n)[2];
        return command;
    }
    if (name == "scene" || name == "alarm") {
        const auto n = Arguments(words, 1, error);
        if (!n) return std::nullopt;
        SimCommand command;
        command.kind = name == "scene" ? SimCommand::Kind::Scene : SimCommand::Kind::Alarm;
        command.number = (*n)[0];
        return command;
    }
    if (name == "unit") {
        const auto n = Arguments(words, 3, error);
        if (!n) return std::nullopt;
        // The ranges are checked before the narrowing casts below, so no value can wrap when it is
        // stored as a byte.
        if ((*n)[0] < 0 || (*n)[0] > 1 || (*n)[1] < 0 || (*n)[1] > 0x3F || (*n)[2] < 0 || (*n)[2] > 127) {
            error = "unit: PORT is 0 or 1, MODEL 0 to 63, NUMBER 0 to 127";
            return std::nullopt;
        }
        SimCommand command;
        command.kind = SimCommand::Kind::Unit;
        command.unit = {static_cast<std::uint8_t>((*n)[0]), static_cast<std::uint8_t>((*n)[1]),
                        static_cast<std::uint8_t>((*n)[2])};
        return command;
    }
    error = "unknown command: " + name;
    return std::nullopt;
}

// Each kind maps to exactly one SimulatedConsole call, made with the fields that its parser filled
// in.
void RunSimCommand(SimulatedConsole& console, const SimCommand& command)
{
    switch (command.kind) {
    case SimCommand::Kind::Value: console.SendValue(command.address, command.number, command.bytes); break;
    case SimCommand::Kind::Scene: console.SendSceneNumber(command.number); break;
    case SimCommand::Kind::Meters: console.SendMeters(command.meters); break;
    case SimCommand::Kind::Alarm: console.SendAlarm(command.number); break;
    case SimCommand::Kind::Unit: console.AddUnit(command.unit); break;
    }
}

} // namespace consolesim
