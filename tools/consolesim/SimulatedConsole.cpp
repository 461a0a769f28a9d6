#include "tools/consolesim/SimulatedConsole.h"

#include <algorithm>

namespace consolesim {

namespace {

constexpr std::uint8_t kStart = 0xF0;
constexpr std::uint8_t kEnd = 0xF7;
constexpr std::uint8_t kMaker = 0x7D;
constexpr std::uint8_t kConsoleModel = 0x24;
constexpr std::uint8_t kUnitModel = 0x38;
constexpr std::uint8_t kPut = 0x12;
constexpr std::uint8_t kGet = 0x11;
constexpr std::size_t kLongest = 1024;      // a longer message is not one of ours
constexpr std::int32_t kAnswerChunk = 128;  // data bytes per answering data set
constexpr std::int32_t kLongestAnswer = 0x4000;
constexpr std::int32_t kStartAddress = 0x22000000;
constexpr std::int32_t kWriteAddress = 0x22000003;

std::int32_t Word(const std::uint8_t* b) { return b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]; }

} // namespace

SimulatedConsole::SimulatedConsole(Output output, SimSettings settings)
    : m_output(std::move(output)), m_settings(settings), m_random(settings.seed)
{
}

std::uint8_t SimulatedConsole::Checksum(std::span<const std::uint8_t> bytes)
{
    int sum = 0;
    for (const std::uint8_t b : bytes) sum = (sum + b) & 0x7F;
    return static_cast<std::uint8_t>((128 - sum) & 0x7F);
}

std::int32_t SimulatedConsole::Linear(std::int32_t packed)
{
    std::int32_t linear = 0;
    for (int shift = 24; shift >= 0; shift -= 8) linear = linear << 7 | ((packed >> shift) & 0x7F);
    return linear;
}

std::int32_t SimulatedConsole::Packed(std::int32_t linear)
{
    std::int32_t packed = 0;
    for (int group = 3; group >= 0; --group) packed = packed << 8 | ((linear >> (7 * group)) & 0x7F);
    return packed;
}

void SimulatedConsole::Receive(std::span<const std::uint8_t> bytes)
{
    for (const std::uint8_t b : bytes) {
        if (b == kStart) {
            m_pending.assign(1, b);
            m_inMessage = true;
        } else if (!m_inMessage) {
            continue;
        } else if (b == kEnd) {
            m_pending.push_back(b);
            m_inMessage = false;
            OnMessage(m_pending);
        } else if (b >= 0x80 || m_pending.size() >= kLongest) {
            m_inMessage = false;  // broken off: dropped
        } else {
            m_pending.push_back(b);
        }
    }
}

void SimulatedConsole::OnMessage(const Bytes& message)
{
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(message);
    }
    if (m_settings.silent) return;
    const std::span<const std::uint8_t> body(message.data() + 1, message.size() - 2);
    if (body.size() == 4 && body[0] == 0x7E && body[2] == 0x06 && body[3] == 0x01) {
        const std::uint32_t r = m_settings.revision;
        Emit({kStart, 0x7E, m_settings.device, 0x06, 0x02, kMaker, kConsoleModel, 0x02, 0x00, 0x01,
              static_cast<std::uint8_t>(r >> 24 & 0x7F), static_cast<std::uint8_t>(r >> 16 & 0x7F),
              static_cast<std::uint8_t>(r >> 8 & 0x7F), static_cast<std::uint8_t>(r & 0x7F), kEnd});
        return;
    }
    if (body.size() < 11 || body[0] != kMaker || body[1] != m_settings.device || body[2] != 0 || body[3] != 0 ||
        body[4] != kConsoleModel) {
        return;
    }
    const std::int32_t packed = Word(body.data() + 6);
    const std::span<const std::uint8_t> data = body.subspan(10, body.size() - 11);
    if (body[5] == kPut) OnConsolePut1(packed, data);
    if (body[5] == kGet && data.size() == 4) OnConsoleGet1(packed, Linear(Word(data.data())));
}

void SimulatedConsole::OnConsolePut1(std::int32_t packed, std::span<const std::uint8_t> data)
{
    {
        std::lock_guard lock(m_mutex);
        std::int32_t linear = Linear(packed);
        for (const std::uint8_t b : data) m_memory[linear++] = b;
    }
    // The start of a transfer and the end of writing are answered.
    if (packed == kStartAddress && !data.empty()) {
        const std::uint8_t answer = m_settings.startAnswer;
        SendDataSet(kStartAddress, {&answer, 1});
    } else if (packed == kWriteAddress && !data.empty()) {
        SendDataSet(kWriteAddress, data.first(1));
    }
}

void SimulatedConsole::OnConsoleGet1(std::int32_t packed, std::int32_t size)
{
    const std::int32_t total = std::clamp(size, 0, kLongestAnswer);
    std::int32_t linear = Linear(packed);
    for (std::int32_t done = 0; done < total; done += kAnswerChunk) {
        const std::int32_t n = std::min(kAnswerChunk, total - done);
        const Bytes chunk = Read(Packed(linear + done), n);
        SendDataSet(Packed(linear + done), chunk);
    }
}

void SimulatedConsole::Seed(std::int32_t packedAddress, std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    std::int32_t linear = Linear(packedAddress);
    for (const std::uint8_t b : bytes) m_memory[linear++] = static_cast<std::uint8_t>(b & 0x7F);
}

Bytes SimulatedConsole::Read(std::int32_t packedAddress, std::int32_t count) const
{
    std::lock_guard lock(m_mutex);
    Bytes bytes;
    const std::int32_t linear = Linear(packedAddress);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto it = m_memory.find(linear + i);
        bytes.push_back(it == m_memory.end() ? 0 : it->second);
    }
    return bytes;
}

std::vector<Bytes> SimulatedConsole::TakeReceived()
{
    std::lock_guard lock(m_mutex);
    std::vector<Bytes> taken;
    taken.swap(m_received);
    return taken;
}

std::size_t SimulatedConsole::ReceivedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_received.size();
}

std::uint8_t SimulatedConsole::DeviceByte() const
{
    return m_settings.otherDevice >= 0 ? static_cast<std::uint8_t>(m_settings.otherDevice & 0x7F) : m_settings.device;
}

Bytes SimulatedConsole::Frame(std::uint8_t device, std::uint8_t model, std::int32_t packed,
                              std::span<const std::uint8_t> data) const
{
    Bytes m{kStart, kMaker, device, 0x00, 0x00, model, kPut};
    for (int shift = 24; shift >= 0; shift -= 8) m.push_back(static_cast<std::uint8_t>((packed >> shift) & 0x7F));
    for (const std::uint8_t b : data) m.push_back(static_cast<std::uint8_t>(b & 0x7F));
    m.push_back(Checksum({m.data() + 7, m.size() - 7}));
    m.push_back(kEnd);
    return m;
}

void SimulatedConsole::Emit(const Bytes& message)
{
    if (m_settings.garbage) {
        Bytes noise(1 + m_random() % 16);
        for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(m_random());
        noise.push_back(kEnd);  // ends any message the noise began
        m_output(noise);
    }
    m_output(message);
}

void SimulatedConsole::SendDataSet(std::int32_t packedAddress, std::span<const std::uint8_t> data)
{
    Emit(Frame(DeviceByte(), kConsoleModel, packedAddress, data));
}

void SimulatedConsole::SendValue(std::int32_t packedAddress, std::int32_t number, int bytes)
{
    Bytes data;
    for (int i = bytes - 1; i >= 0; --i) data.push_back(static_cast<std::uint8_t>((number >> (7 * i)) & 0x7F));
    SendDataSet(packedAddress, data);
}

void SimulatedConsole::SendSceneNumber(std::int32_t scene) { SendValue(0x22000008, scene, 2); }

void SimulatedConsole::SendAlarm(std::int32_t code) { SendValue(0x0F7F7F00, code, 1); }

void SimulatedConsole::SendMeters(std::span<const std::pair<std::int32_t, std::int32_t>> meters)
{
    Bytes data;
    for (const auto& [slot, level] : meters) {
        data.push_back(static_cast<std::uint8_t>((slot >> 4) & 0x7F));
        data.push_back(static_cast<std::uint8_t>((slot & 0xF) << 3 | ((level >> 7) & 7)));
        data.push_back(static_cast<std::uint8_t>(level & 0x7F));
    }
    SendDataSet(0x10100100, data);
}

void SimulatedConsole::SendRaw(std::span<const std::uint8_t> bytes) { m_output(bytes); }

void SimulatedConsole::SendUnitDataSet(std::uint8_t unit, std::int32_t packedAddress,
                                       std::span<const std::uint8_t> data)
{
    Emit(Frame(unit, kUnitModel, packedAddress, data));
}

} // namespace consolesim
