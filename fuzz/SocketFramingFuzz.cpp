// The console socket as a peer drives it: a connection to the socket
// endpoint, the input's bytes written in pieces of the size byte 0 gives
// (0: 512), the connection closed. What the application's input port then
// parsed from the endpoint's reads must be what one parse of the whole byte
// run gives: the framing may not depend on how the socket cut the stream.
// The endpoint, the MIDI system and the port live for the whole process;
// every input is a new peer.

#include "framework/LMidiClient.h"
#include "framework/LMidiPacket.h"
#include "framework/LMidiPort.h"
#include "framework/LMidiSystem.h"
#include "framework/LVariData.h"
#include "platform/MidiBackEndVirtual.h"
#include "platform/MidiSocketEndpoint.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Messages = std::vector<std::vector<std::uint8_t>>;

// Each system-exclusive body and key pressure (the console's two kinds of
// message) as the handler got it.
class RecordingHandler : public LMidiHandler {
public:
    int32_t OnSysEx(LMidiPacketSysEx& packet) override
    {
        LVariData body;
        (void)packet.CopyBody(body);
        Add({0xF0}, body.GetBuffer(), body.GetLength());
        return 0;
    }
    int32_t OnPolyPressure(const LMidiPacketPAF& packet) override
    {
        const std::uint8_t bytes[] = {packet.GetChannel(), packet.GetKey(), packet.GetPressure()};
        Add({0xA0}, bytes, sizeof(bytes));
        return 0;
    }
    Messages Take()
    {
        const std::lock_guard lock(m_mutex);
        return std::move(m_messages);
    }

private:
    void Add(std::vector<std::uint8_t> message, const std::uint8_t* bytes, std::size_t size)
    {
        if (size != 0) {
            message.insert(message.end(), bytes, bytes + size);
        }
        const std::lock_guard lock(m_mutex);
        m_messages.push_back(std::move(message));
    }

    std::mutex m_mutex;
    Messages m_messages;
};

class ConsoleInput : public LMidiPortInput {
public:
    ConsoleInput() : LMidiPortInput("fuzz in") { SetHandler(&handler, -1); }
    ~ConsoleInput() override { DisposePort(); }
    RecordingHandler handler;
};

template <class Condition>
void WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::abort(); // the endpoint does not follow its peer
        }
        std::this_thread::yield();
    }
}

struct SSocketSide {
    SSocketSide()
    {
        auto virtualBackEnd = std::make_unique<platform::MidiBackEndVirtual>();
        backEnd = virtualBackEnd.get();
        midi = std::make_unique<LMidiSystem>(std::move(virtualBackEnd), nullptr, "fuzz");
        const auto folder = std::filesystem::temp_directory_path() / ("kq-fuzz-socket-" + std::to_string(::getpid()));
        endpoint = std::make_unique<platform::MidiSocketEndpoint>(*backEnd, folder.string());
        if (!endpoint->Start()) {
            std::abort();
        }
        input = std::make_unique<ConsoleInput>();
    }

    // A new peer with the port open on its source.
    int Connect()
    {
        const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string& path = endpoint->SocketPath();
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (peer < 0 || ::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            std::abort();
        }
        WaitFor([this] { return endpoint->HasPeer(); });
        midi->Rescan();
        LMidiDevice* device = midi->GetInDevices().FindByName(platform::MidiSocketEndpoint::kEndpointName);
        if (device == nullptr || !input->Open(device)) {
            std::abort();
        }
        return peer;
    }

    platform::MidiBackEndVirtual* backEnd = nullptr;
    std::unique_ptr<LMidiSystem> midi;
    std::unique_ptr<platform::MidiSocketEndpoint> endpoint;
    std::unique_ptr<ConsoleInput> input;
};

SSocketSide& Side()
{
    // At exit the port goes first, then the endpoint with its reader thread,
    // then the MIDI system.
    static const std::unique_ptr<SSocketSide> side = std::make_unique<SSocketSide>();
    return *side;
}

Messages ParsedWhole(std::span<const std::uint8_t> bytes)
{
    RecordingHandler handler;
    LMidiParser parser(LMidiPortInput::kSysExMaximum);
    parser.SetHandler(&handler, -1);
    parser.ParseBytes(0, bytes);
    return handler.Take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    SSocketSide& side = Side();
    const std::size_t piece = data[0] == 0 ? 512 : data[0];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const int peer = side.Connect();
    // libFuzzer's time-out timer interrupts a send blocked on the full
    // socket (its signal does not restart calls): the piece goes on.
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (!platform::SendAllToSocket(peer, bytes.subspan(at, std::min(piece, bytes.size() - at)))) {
            std::abort(); // the endpoint dropped its peer
        }
    }
    ::close(peer);
    // The endpoint detaches once it has read everything.
    WaitFor([&side] { return !side.endpoint->HasPeer(); });
    (void)side.input->Close();
    if (side.input->handler.Take() != ParsedWhole(bytes)) {
        std::abort(); // the socket's cuts changed the messages
    }
    return 0;
}
