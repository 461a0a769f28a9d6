#include "framework/LMidiPort.h"

#include "framework/LMidiClient.h"
#include "framework/LMidiObject.h"

LMidiPort::LMidiPort(const char* name) : mName(name != nullptr ? name : "Port") {}

LMidiPort::~LMidiPort()
{
    DisposePort();
    (void)Detach();
}

void LMidiPort::DisposePort()
{
    if (mPortRef != 0 && mBackEnd != nullptr) {
        mBackEnd->DisposePort(mPortRef);
    }
    mPortRef = 0;
}

bool LMidiPort::Open(LMidiDevice* device)
{
    (void)Close();
    return Attach(device);
}

bool LMidiPort::Close() { return Detach(); }

LMidiClient* LMidiPort::GetClient() { return LMidiClient::GetCurrent(); }

platform::MidiStatus LMidiPort::CreatePort(LMidiClient&, platform::MidiRef& port)
{
    port = 0;
    return platform::MidiStatus::kNoPort;
}

platform::MidiRef LMidiPort::GetPortRef()
{
    if (mPortRef == 0) {
        LMidiClient* client = GetClient();
        if (client != nullptr && CreatePort(*client, mPortRef) == platform::MidiStatus::kOk) {
            mBackEnd = &client->GetBackEnd();
        } else {
            mPortRef = 0;
        }
    }
    return mPortRef;
}

platform::MidiRef LMidiPort::DeviceEndpoint() const
{
    const LMidiDevice* device = GetDevice();
    return device != nullptr ? device->GetEndpoint() : 0;
}

LMidiPortInput::LMidiPortInput(const char* name) : LMidiPort(name), LMidiParser(kSysExMaximum) {}

LMidiPortInput::~LMidiPortInput()
{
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
    if (port == 0 || source == 0 || GetBackEnd()->ConnectSource(port, source) != platform::MidiStatus::kOk) {
        return false;
    }
    mSource = source;
    return true;
}

void LMidiPortInput::Disconnect()
{
    if (mSource != 0 && GetBackEnd() != nullptr) {
        (void)GetBackEnd()->DisconnectSource(GetPortRef(), mSource);
    }
    mSource = 0;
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
    if (endpoint == mSource) {
        return;
    }
    Disconnect();
    // Half a message from the vanished source must not join the new one.
    ResetState();
    (void)Connect(endpoint);
}

LMidiPortOutput::LMidiPortOutput(const char* name, uint32_t bufferSize)
    : LMidiPort(name), LMidiSenderToDevice(static_cast<LMidiPort&>(*this), bufferSize), mSender(&NullMidiSender())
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
    SetDestination(DeviceEndpoint());
    mSender = static_cast<LMidiSenderToDevice*>(this);
    return true;
}

bool LMidiPortOutput::Close()
{
    // Held notes end while the destination is still there.
    ResetAllChannels();
    mSender = &NullMidiSender();
    SetDestination(0);
    return LMidiPort::Close();
}

void LMidiPortOutput::OnDeviceUpdated() { SetDestination(DeviceEndpoint()); }
