// kq52-console-sim: plays a KQ-52 for the application over the console
// socket (KQ_CONSOLE_SOCKET). It connects, answers the identity request and
// every GET1 from its memory, keeps what the application sends, sends the
// messages given on its command line once connected and, with --stdin, the
// commands read from its standard input a line each, and ends when the
// application closes the connection.

#include "platform/MidiSocketEndpoint.h"
#include "tools/consolesim/SimCommands.h"
#include "tools/consolesim/SimulatedConsole.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// The help text: Usage writes it to standard error after an error, and --help writes it to
// standard output.
constexpr const char* kUsage =
    "usage: kq52-console-sim SOCKET [--device N] [--revision N] [--silent] [--garbage SEED]\n"
    "                        [--alarm CODE] [--value ADDRESS NUMBER BYTES] [--scene NUMBER]\n"
    "                        [--meters SLOT:LEVEL[,SLOT:LEVEL...]] [--unit PORT MODEL NUMBER] [--stdin]\n"
    "       kq52-console-sim --help\n"
    "\n"
    "Connects to the application's console socket (KQ_CONSOLE_SOCKET=DIR: DIR/console.sock)\n"
    "and plays the console until the application closes the connection.\n"
    "\n"
    "  --device N       the device byte of the identity reply and of every message (16)\n"
    "  --revision N     the revision of the identity reply (0, the one the application accepts)\n"
    "  --silent         answers nothing\n"
    "  --garbage SEED   seeded random bytes before every answer\n"
    "  --alarm CODE     sends an alarm once connected\n"
    "  --value ADDRESS NUMBER BYTES\n"
    "                   sends NUMBER as BYTES 7-bit bytes (1-4) at a packed address once connected\n"
    "  --scene NUMBER   sends the current scene number once connected\n"
    "  --meters SLOT:LEVEL[,SLOT:LEVEL...]\n"
    "                   sends meter data once connected\n"
    "  --unit PORT MODEL NUMBER\n"
    "                   a unit of the model code behind ZIRA port PORT (0 A, 1 B); its port's list\n"
    "                   of that model is sent once connected\n"
    "  --stdin          then reads commands from standard input, one a line:\n"
    "                     value ADDRESS NUMBER BYTES | scene NUMBER | meters SLOT:LEVEL ... | alarm CODE\n"
    "                     | unit PORT MODEL NUMBER\n"
    "\n"
    "Numbers are decimal, or hexadecimal with 0x (addresses as 0x04030014).\n";

// Filled by ParseOptions from the command line. socket points into argv rather than holding a copy
// of the path.
struct Options {
    const char* socket = nullptr;
    consolesim::SimSettings settings;
    // These run through RunSimCommand in the order given on the command line, before Serve reads
    // anything.
    std::vector<consolesim::SimCommand> commands; // sent once connected
    bool readStdin = false;
};

// Answers a connected stream socket on the Unix path, or -1.
int Connect(const char* path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero byte, copied just below, must both fit in sun_path, so the
    // longest usable path is sizeof(sun_path) - 1 characters.
    if (fd < 0 || std::strlen(path) >= sizeof(address.sun_path)) return -1;
    std::memcpy(address.sun_path, path, std::strlen(path) + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Returns 2 so that ParseOptions can hand it straight back as the exit code for a usage error.
int Usage(const char* error)
{
    if (error != nullptr) std::fprintf(stderr, "kq52-console-sim: %s\n", error);
    std::fputs(kUsage, stderr);
    return 2;
}

// The options; answers an exit code when the program is to end at once.
std::optional<int> ParseOptions(int argc, char** argv, Options& options)
{
    // The words of a message option: its command name and the n arguments after it.
    auto command = [&](int& i, const char* name, int n, std::string& error) {
        // This is true when fewer than n words follow argv[i]; for example, "--value 0x04030014 5"
        // as the last three words gives i + 3 == argc and is refused.
        if (i + n >= argc) {
            error = std::string(argv[i]) + ": " + std::to_string(n) + " argument(s) expected";
            return false;
        }
        // The words begin with the command name, so ParseSimCommand sees the same form as a line
        // read from standard input; "--alarm" becomes "alarm" through c_str() + 2.
        std::vector<std::string> words{name};
        for (int k = 1; k <= n; ++k) words.emplace_back(argv[i + k]);
        // i moves past the arguments even when parsing fails, and the loop's ++i then lands on the
        // next option.
        i += n;
        const std::optional<consolesim::SimCommand> parsed = consolesim::ParseSimCommand(words, error);
        if (parsed) options.commands.push_back(*parsed);
        return parsed.has_value();
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that needs a value but is the last word fails its branch below and ends in the
        // unknown-option error.
        const bool hasValue = i + 1 < argc;
        std::string error;
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (option == "--device" && hasValue) {
            // strtol with base 0 reads decimal, 0x hexadecimal or leading-0 octal, and text that
            // is not a number reads as 0. The mask keeps 7 bits, so 0x90 becomes 0x10.
            options.settings.device = static_cast<std::uint8_t>(std::strtol(argv[++i], nullptr, 0) & 0x7F);
        } else if (option == "--revision" && hasValue) {
            options.settings.revision = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (option == "--silent") {
            options.settings.silent = true;
        } else if (option == "--garbage" && hasValue) {
            options.settings.garbage = true;
            options.settings.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (option == "--stdin") {
            options.readStdin = true;
        } else if (option == "--alarm" || option == "--scene" || option == "--meters") {
            if (!command(i, option.c_str() + 2, 1, error)) return Usage(error.c_str());
        } else if (option == "--value") {
            if (!command(i, "value", 3, error)) return Usage(error.c_str());
        } else if (option == "--unit") {
            if (!command(i, "unit", 3, error)) return Usage(error.c_str());
        } else if (option.rfind("-", 0) != 0 && options.socket == nullptr) {
            options.socket = argv[i];
        } else {
            return Usage(("unknown option or missing value: " + option).c_str());
        }
    }
    if (options.socket == nullptr) return Usage("no socket given");
    return std::nullopt;
}

// One line of standard input: a command, or a complaint on standard error.
void RunLine(consolesim::SimulatedConsole& console, const std::string& line)
{
    // Blank lines are ignored without a message.
    const std::vector<std::string> words = consolesim::SplitWords(line);
    if (words.empty()) return;
    std::string error;
    // A bad line is reported but does not stop the program.
    if (const std::optional<consolesim::SimCommand> command = consolesim::ParseSimCommand(words, error)) {
        consolesim::RunSimCommand(console, *command);
    } else {
        std::fprintf(stderr, "kq52-console-sim: %s\n", error.c_str());
    }
}

// Reads what is there on standard input; false at its end.
bool ReadStdin(consolesim::SimulatedConsole& console, std::string& pending)
{
    char buffer[512];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof(buffer));
    // An interrupted read keeps standard input in use. Any other error stops reading it, as its
    // end does, but leaves pending unrun.
    if (n < 0) return errno == EINTR;
    if (n == 0) {
        // A last line with no newline is still run here; if nothing is pending, RunLine does
        // nothing.
        RunLine(console, pending);
        pending.clear();
        return false;
    }
    pending.append(buffer, static_cast<std::size_t>(n));
    // Runs each complete line in order and keeps a partial tail for the next read; for example,
    // "scene 3\nval" runs "scene 3" and keeps "val".
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        RunLine(console, pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return true;
}

// Serves the connection until the application closes it.
void Serve(int fd, consolesim::SimulatedConsole& console, bool readStdin)
{
    std::string pending;
    std::uint8_t buffer[512];
    for (;;) {
        // The array is rebuilt on each pass. Once readStdin is false, poll watches only the
        // socket.
        pollfd fds[2] = {{fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // A timeout of -1 makes poll wait with no limit. Any poll failure other than EINTR ends
        // serving.
        if (::poll(fds, readStdin ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Standard input is handled before the socket on the same wakeup, and its result switches
        // it off at its end.
        if (readStdin && (fds[1].revents & (POLLIN | POLLHUP)) != 0) readStdin = ReadStdin(console, pending);
        // POLLHUP and POLLERR are included so that the read below sees the close or the error and
        // the loop ends.
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 bytes means the application closed the connection; a read error also ends
        // serving.
        if (n <= 0) return;
        // Any answer goes out through the console's send callback on this thread, before the next
        // poll.
        console.Receive({buffer, static_cast<std::size_t>(n)});
        (void)console.TakeReceived(); // nobody reads the record here
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // ParseOptions gives an exit code only for --help (0) or a usage error (2).
    if (const std::optional<int> code = ParseOptions(argc, argv, options)) return *code;
    const int fd = Connect(options.socket);
    if (fd < 0) {
        std::fprintf(stderr, "kq52-console-sim: cannot connect to %s: %s\n", options.socket, std::strerror(errno));
        return 1;
    }
    // The callback captures the descriptor by value and writes each answer straight to the socket,
    // discarding the result of SendAllToSocket.
    consolesim::SimulatedConsole console(
        [fd](std::span<const std::uint8_t> bytes) { (void)platform::SendAllToSocket(fd, bytes); }, options.settings);
    // Messages from the command line go out at once, before any message from the application is
    // read.
    for (const consolesim::SimCommand& command : options.commands) consolesim::RunSimCommand(console, command);
    Serve(fd, console, options.readStdin);
    ::close(fd);
    return 0;
}
