/*
 * Binds ports to devices. Open leaves any earlier device and attaches the new one. Then the input
 * kind connects the device endpoint as its source, and the output kind aims its sender at it.
 * GetPortRef makes the back-end port on first use and records the back end with it.
 * OnDeviceUpdated follows a new endpoint of the same device.
 */
#include "framework/LMidiPort.h"

#include "framework/LMidiClient.h"
#include "framework/LMidiObject.h"

LMidiPort::LMidiPort(const char* name) : m_name(name != nullptr ? name : "Port") {}

LMidiPort::~LMidiPort()
{
    DisposePort();
    (void)Detach();
}

void LMidiPort::DisposePort()
{
    // Without a back end the ref is just dropped.
    if (m_portRef != 0 && m_backEnd != nullptr) {
        m_backEnd->DisposePort(m_portRef);
    }
    m_portRef = 0;
}

bool LMidiPort::Open(LMidiDevice* device)
{
    (void)Close();
    return Attach(device);
}

bool LMidiPort::Close() { return Detach(); }

// A derived port may override this to use another client.
LMidiClient* LMidiPort::GetClient() { return LMidiClient::GetCurrent(); }

platform::MidiStatus LMidiPort::CreatePort(LMidiClient&, platform::MidiRef& port)
{
    port = 0;
    return platform::MidiStatus::kNoPort;
}

platform::MidiRef LMidiPort::GetPortRef()
{
    if (m_portRef == 0) {
        LMidiClient* client = GetClient();
        // The back end is recorded only on success. On failure the ref is 0 again, so the next
        // call tries again.
        if (client != nullptr && CreatePort(*client, m_portRef) == platform::MidiStatus::kOk) {
            m_backEnd = &client->GetBackEnd();
        } else {
            m_portRef = 0;
        }
    }
    return m_portRef;
}

platform::MidiRef LMidiPort::DeviceEndpoint() const
{
    const LMidiDevice* device = GetDevice();
    return device != nullptr ? device->GetEndpoint() : 0;
}

LMidiPortInput::LMidiPortInput(const char* name) : LMidiPort(name), LMidiParser(kSysExMaximum) {}

LMidiPortInput::~LMidiPortInput()
{
    // The disconnect and disposal run here while the parser part is alive. The base destructor's
    // DisposePort then finds 0.
    Disconnect();
    DisposePort();
}

platform::MidiStatus LMidiPortInput::CreatePort(LMidiClient& client, platform::MidiRef& port)
{
    return client.GetBackEnd().CreateInputPort(client.GetClientRef(), GetName().View(), this, port);
}

void LMidiPortInput::OnMidiRead(std::span<const uint8_t> packetList, platform::MidiRef)
{
    Parse(packetList);
}

bool LMidiPortInput::Connect(platform::MidiRef source)
{
    const platform::MidiRef port = GetPortRef();
    // A failed connect leaves m_source unchanged.
    if (port == 0 || source == 0 || GetBackEnd()->ConnectSource(port, source) != platform::MidiStatus::kOk) {
        return false;
    }
    m_source = source;
    return true;
}

void LMidiPortInput::Disconnect()
{
    if (m_source != 0 && GetBackEnd() != nullptr) {
        (void)GetBackEnd()->DisconnectSource(GetPortRef(), m_source);
    }
    m_source = 0;
}

bool LMidiPortInput::Open(LMidiDevice* device)
{
    if (!LMidiPort::Open(device)) {
        return false;
    }
    // A new source starts with a clean parser.
    ResetState();
    return Connect(DeviceEndpoint());
}

bool LMidiPortInput::Close()
{
    Disconnect();
    return LMidiPort::Close();
}

void LMidiPortInput::OnDeviceUpdated()
{
    const platform::MidiRef endpoint = DeviceEndpoint();
    // A vanished device gives endpoint 0. The port disconnects, Connect(0) fails, and it stays
    // without a source until the device returns.
    if (endpoint == m_source) {
        return;
    }
    Disconnect();
    // Half a message from the vanished source must not join the new one.
    ResetState();
    (void)Connect(endpoint);
}

LMidiPortOutput::LMidiPortOutput(const char* name, uint32_t bufferSize)
    : LMidiPort(name), LMidiSenderToDevice(static_cast<LMidiPort&>(*this), bufferSize), m_sender(&NullMidiSender())
{
}

LMidiPortOutput::~LMidiPortOutput() { DisposePort(); }

platform::MidiStatus LMidiPortOutput::CreatePort(LMidiClient& client, platform::MidiRef& port)
{
    return client.GetBackEnd().CreateOutputPort(client.GetClientRef(), GetName().View(), port);
}

bool LMidiPortOutput::Open(LMidiDevice* device)
{
    if (!LMidiPort::Open(device)) {
        return false;
    }
    // The destination is set before GetSender switches from the null sender.
    SetDestination(DeviceEndpoint());
    m_sender = static_cast<LMidiSenderToDevice*>(this);
    return true;
}

bool LMidiPortOutput::Close()
{
    // Held notes end while the destination is still there.
    ResetAllChannels();
    m_sender = &NullMidiSender();
    SetDestination(0);
    return LMidiPort::Close();
}

// A vanished device sets destination 0.
void LMidiPortOutput::OnDeviceUpdated() { SetDestination(DeviceEndpoint()); }
