// kq52-console-sim: plays a KQ-52 for the application over the console
// socket (KQ_CONSOLE_SOCKET). It connects, answers the identity request and
// every GET1 from its memory, keeps what the application sends, and ends
// when the application closes the connection.
//
//   kq52-console-sim SOCKET [--device N] [--revision N] [--silent]
//                           [--garbage SEED] [--alarm CODE]

#include "tools/consolesim/SimulatedConsole.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int Connect(const char* path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || std::strlen(path) >= sizeof(address.sun_path)) return -1;
    std::memcpy(address.sun_path, path, std::strlen(path) + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: kq52-console-sim SOCKET [--device N] [--revision N] [--silent] "
                         "[--garbage SEED] [--alarm CODE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    consolesim::SimSettings settings;
    int alarm = -1;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--device" && hasValue) {
            settings.device = static_cast<std::uint8_t>(std::strtol(argv[++i], nullptr, 0) & 0x7F);
        } else if (option == "--revision" && hasValue) {
            settings.revision = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (option == "--silent") {
            settings.silent = true;
        } else if (option == "--garbage" && hasValue) {
            settings.garbage = true;
            settings.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (option == "--alarm" && hasValue) {
            alarm = static_cast<int>(std::strtol(argv[++i], nullptr, 0));
        } else {
            return Usage();
        }
    }
    const int fd = Connect(argv[1]);
    if (fd < 0) {
        std::fprintf(stderr, "kq52-console-sim: cannot connect to %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    consolesim::SimulatedConsole console([fd](std::span<const std::uint8_t> bytes) { WriteAll(fd, bytes); }, settings);
    if (alarm >= 0) console.SendAlarm(alarm);
    std::uint8_t buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        console.Receive({buffer, static_cast<std::size_t>(n)});
        (void)console.TakeReceived();  // nobody reads the record here
    }
    ::close(fd);
    return 0;
}
