/*
 * Checks the console simulator's command words end to end: a line is split into words, parsed into
 * a command and run on a simulated console whose send callback records each message. The fixture's
 * Run drives that path for one line and returns the messages in the order they left, while the
 * error test stops after parsing and compares the parser's error text word for word.
 */
#include "tools/consolesim/SimCommands.h"

#include <gtest/gtest.h>

namespace {

using consolesim::Bytes;
using consolesim::SimCommand;

// The console's messages as they leave it.
class SimCommandsTest : public testing::Test {
protected:
    // A line that fails to parse is reported as a test failure carrying the parser's error, and
    // Run then returns no messages.
    std::vector<Bytes> Run(std::string_view line)
    {
        std::vector<Bytes> sent;
        consolesim::SimulatedConsole console(
            [&](std::span<const std::uint8_t> b) { sent.emplace_back(b.begin(), b.end()); });
        std::string error;
        const std::vector<std::string> words = consolesim::SplitWords(line);
        const std::optional<SimCommand> command = consolesim::ParseSimCommand(words, error);
        EXPECT_TRUE(command.has_value()) << error;
        if (command) consolesim::RunSimCommand(console, *command);
        return sent;
    }
};

// Each line must send exactly one message; the expected vector holds a single entry.
TEST_F(SimCommandsTest, EachCommandSendsItsDataSet)
{
    const struct {
        const char* line;
        Bytes message;
    } cases[] = {
        // A 2-byte value at 04 03 00 14: 300 = 02 2C.
        {"value 0x04030014 300 2",
            {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x04, 0x03, 0x00, 0x14, 0x02, 0x2C, 0x37, 0xF7}},
        {"  scene   12 ", {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x22, 0x00, 0x00, 0x08, 0x00, 0x0C, 0x4A, 0xF7}},
        {"alarm 3", {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x0F, 0x7F, 0x7F, 0x00, 0x03, 0x70, 0xF7}},
        // Slot 422 at level 1023, slot 25 at level 2: slot >> 4, slot & 15 << 3 | level >> 7, level & 127.
        {"meters 422:1023,25:2",
            {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x10, 0x10, 0x01, 0x00, 0x1A, 0x37, 0x7F, 0x01, 0x48, 0x02, 0x44,
                0xF7}},
        {"meters 422:1023 25:2",
            {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x10, 0x10, 0x01, 0x00, 0x1A, 0x37, 0x7F, 0x01, 0x48, 0x02, 0x44,
                0xF7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), std::vector<Bytes>{c.message});
    }
}

// Parsing must fail and leave exactly the given text in the error string.
TEST_F(SimCommandsTest, WordsThatMakeNoCommandSayWhy)
{
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"", "no command"},
        {"volume 3", "unknown command: volume"},
        {"scene", "scene: 1 argument expected"},
        {"scene 1 2", "scene: 1 argument expected"},
        {"scene twelve", "scene: not a number: twelve"},
        {"value 0x04030014 3", "value: 3 arguments expected"},
        {"value 0x04030014 3 5", "value: BYTES is 1 to 4"},
        {"value 0x04030014 3 0", "value: BYTES is 1 to 4"},
        {"alarm 99999999999", "alarm: not a number: 99999999999"},
        {"meters", "meters: SLOT:LEVEL expected"},
        {"meters 422", "meters: SLOT:LEVEL expected, not 422"},
        {"meters 422:x", "meters: SLOT:LEVEL expected, not 422:x"},
        {"unit 0 3", "unit: 3 arguments expected"},
        {"unit 2 3 4", "unit: PORT is 0 or 1, MODEL 0 to 63, NUMBER 0 to 127"},
        {"unit 0 64 4", "unit: PORT is 0 or 1, MODEL 0 to 63, NUMBER 0 to 127"},
        {"unit 1 2 128", "unit: PORT is 0 or 1, MODEL 0 to 63, NUMBER 0 to 127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const std::vector<std::string> words = consolesim::SplitWords(c.line);
        EXPECT_FALSE(consolesim::ParseSimCommand(words, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

// A unit of any model on either port: the list of its port and model goes out
// with every unit of that port and model, and only those.
TEST_F(SimCommandsTest, AUnitJoinsItsPortsListOfItsModel)
{
    std::vector<Bytes> sent;
    consolesim::SimSettings settings;
    // A unit set up before the console is built, on the second port.
    settings.unitsB = {7};
    consolesim::SimulatedConsole console([&](std::span<const std::uint8_t> b) { sent.emplace_back(b.begin(), b.end()); },
                                         settings);
    const auto listed = [&](int kind) {
        // The list of the kind: its address 30 KIND 00 00 behind the header bytes.
        for (const Bytes& m : sent) {
            // The size check keeps the indexing inside short messages.
            if (m.size() > 10 && m[7] == 0x30 && m[8] == kind) return true;
        }
        return false;
    };
    std::string error;
    // The first two lines add two units of port 0 model 3; the last adds port 1 model 2.
    for (const char* line : {"unit 0 3 4", "unit 0 3 6", "unit 1 2 9"}) {
        const auto command = consolesim::ParseSimCommand(consolesim::SplitWords(line), error);
        ASSERT_TRUE(command.has_value()) << error;
        consolesim::RunSimCommand(console, *command);
    }
    // Port 0 model 3 is looked for as kind 03, port 1 model 2 as kind 42.
    EXPECT_TRUE(listed(0x03));
    EXPECT_TRUE(listed(0x42));
    // The three commands each add one entry in order, so the last command is index 2.
    ASSERT_EQ(console.Settings().units.size(), 3u);
    EXPECT_EQ(console.Settings().units[2].port, 1);
    EXPECT_EQ(console.Settings().units[2].model, 2);
    EXPECT_EQ(console.Settings().units[2].number, 9);
}

} // namespace
