#include "platform/MidiBackEndVirtual.h"

#include <algorithm>
#include <utility>

namespace platform {

MidiBackEndVirtual::~MidiBackEndVirtual()
{
    // A sender still waiting is released: its bytes were taken.
    std::deque<std::function<void()>> held;
    {
        std::lock_guard lock(mMutex);
        held.swap(mHeld);
    }
    for (auto& completion : held) {
        if (completion) {
            completion();
        }
    }
}

MidiRef MidiBackEndVirtual::AddEndpoint(Kind kind, const EndpointDesc& desc)
{
    MidiRef ref = 0;
    {
        std::lock_guard lock(mMutex);
        Object endpoint;
        endpoint.kind = kind;
        endpoint.name = desc.name;
        endpoint.model = desc.model;
        endpoint.uniqueId = desc.uniqueId;
        if (desc.hasEntity) {
            Object entity;
            entity.kind = Kind::kEntity;
            entity.name = desc.entityName;
            entity.model = desc.model;
            if (desc.hasDevice) {
                Object device;
                device.kind = Kind::kDevice;
                device.name = desc.deviceName;
                device.model = desc.model;
                entity.device = mTable.Add(std::move(device));
            }
            endpoint.entity = mTable.Add(std::move(entity));
        }
        ref = mTable.Add(std::move(endpoint));
        mTable.Endpoints(kind).push_back(ref);
    }
    NotifySetupChanged();
    return ref;
}

MidiRef MidiBackEndVirtual::AddSource(const EndpointDesc& desc) { return AddEndpoint(Kind::kSource, desc); }

MidiRef MidiBackEndVirtual::AddDestination(const EndpointDesc& desc) { return AddEndpoint(Kind::kDestination, desc); }

bool MidiBackEndVirtual::RemoveEndpoint(MidiRef endpoint)
{
    {
        // Wait for reads from this source to end before it disappears.
        std::lock_guard dispatch(mDispatch);
        std::lock_guard lock(mMutex);
        const Object* removed = mTable.FindEndpoint(endpoint);
        if (removed == nullptr) {
            return false;
        }
        const MidiRef entity = removed->entity;
        // Like a real system, connections to a vanished source are dropped.
        mTable.EraseEndpoint(endpoint);
        for (auto& [ref, object] : mTable.All()) {
            if (object.loop == endpoint) {
                object.loop = 0;
            }
        }
        if (Object* e = mTable.Find(entity, Kind::kEntity)) {
            mTable.Erase(e->device);
            mTable.Erase(entity);
        }
    }
    NotifySetupChanged();
    return true;
}

void MidiBackEndVirtual::NotifySetupChanged()
{
    std::vector<MidiClientSink*> sinks;
    {
        std::lock_guard lock(mMutex);
        for (auto& [ref, object] : mTable.All()) {
            if (object.kind == Kind::kClient && object.clientSink != nullptr) {
                sinks.push_back(object.clientSink);
            }
        }
    }
    for (MidiClientSink* sink : sinks) {
        sink->OnMidiNotification(kMidiMsgSetupChanged);
    }
}

bool MidiBackEndVirtual::Inject(MidiRef source, std::span<const std::uint8_t> bytes, MidiTimeStamp timeStamp)
{
    std::vector<std::uint8_t> buffer(kMidiPacketListHeaderSize + kMidiPacketHeaderSize + bytes.size());
    MidiPacketListWriter writer(buffer);
    if (!writer.Add(timeStamp, bytes)) {
        return false;
    }
    return InjectList(source, writer.Bytes());
}

bool MidiBackEndVirtual::InjectList(MidiRef source, std::span<const std::uint8_t> packetList)
{
    {
        std::lock_guard lock(mMutex);
        if (mTable.Find(source, Kind::kSource) == nullptr) {
            return false;
        }
    }
    Deliver(source, packetList);
    return true;
}

void MidiBackEndVirtual::Deliver(MidiRef source, std::span<const std::uint8_t> packetList)
{
    std::lock_guard dispatch(mDispatch);
    std::vector<MidiReadSink*> sinks;
    {
        std::lock_guard lock(mMutex);
        for (auto& [ref, object] : mTable.All()) {
            if (object.kind == Kind::kInPort && object.readSink != nullptr
                && std::find(object.sources.begin(), object.sources.end(), source) != object.sources.end()) {
                sinks.push_back(object.readSink);
            }
        }
    }
    for (MidiReadSink* sink : sinks) {
        sink->OnMidiRead(packetList, source);
    }
}

std::vector<MidiBackEndVirtual::SentPacket> MidiBackEndVirtual::TakeSent(MidiRef destination)
{
    std::lock_guard lock(mMutex);
    std::vector<SentPacket> sent;
    auto it = mSent.find(destination);
    if (it != mSent.end()) {
        sent.swap(it->second);
    }
    return sent;
}

std::vector<std::uint8_t> MidiBackEndVirtual::TakeSentBytes(MidiRef destination)
{
    std::vector<std::uint8_t> bytes;
    for (const SentPacket& packet : TakeSent(destination)) {
        bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
    }
    return bytes;
}

void MidiBackEndVirtual::Loop(MidiRef destination, MidiRef source)
{
    std::lock_guard lock(mMutex);
    if (Object* d = mTable.Find(destination, Kind::kDestination)) {
        d->loop = source;
    }
}

void MidiBackEndVirtual::SetReceiver(MidiRef destination, DestinationReceiver receiver)
{
    std::lock_guard lock(mMutex);
    if (Object* d = mTable.Find(destination, Kind::kDestination)) {
        d->receiver = receiver ? std::make_shared<DestinationReceiver>(std::move(receiver)) : nullptr;
    }
}

std::shared_ptr<MidiBackEndVirtual::DestinationReceiver> MidiBackEndVirtual::ReceiverOf(MidiRef destination)
{
    const Object* d = mTable.Find(destination, Kind::kDestination);
    return d != nullptr ? d->receiver : nullptr;
}

void MidiBackEndVirtual::SetFailSends(bool fail)
{
    std::lock_guard lock(mMutex);
    mFailSends = fail;
}

void MidiBackEndVirtual::SetHoldSysEx(bool hold)
{
    std::lock_guard lock(mMutex);
    mHold = hold;
}

std::size_t MidiBackEndVirtual::HeldSysExCount()
{
    std::lock_guard lock(mMutex);
    return mHeld.size();
}

bool MidiBackEndVirtual::CompleteHeld()
{
    std::function<void()> completion;
    {
        std::lock_guard lock(mMutex);
        if (mHeld.empty()) {
            return false;
        }
        completion = std::move(mHeld.front());
        mHeld.pop_front();
    }
    if (completion) {
        completion();
    }
    return true;
}

void MidiBackEndVirtual::WaitHeld()
{
    std::unique_lock lock(mMutex);
    mHeldChanged.wait(lock, [this] { return !mHeld.empty(); });
}

bool MidiBackEndVirtual::IsConnected(MidiRef port, MidiRef source)
{
    std::lock_guard lock(mMutex);
    const Object* p = mTable.Find(port, Kind::kInPort);
    return p != nullptr && std::find(p->sources.begin(), p->sources.end(), source) != p->sources.end();
}

MidiStatus MidiBackEndVirtual::CreateClient(std::string_view name, MidiClientSink* sink, MidiRef& client)
{
    std::lock_guard lock(mMutex);
    Object object;
    object.kind = Kind::kClient;
    object.name = std::string(name);
    object.clientSink = sink;
    client = mTable.Add(std::move(object));
    return MidiStatus::kOk;
}

void MidiBackEndVirtual::DisposeClient(MidiRef client)
{
    std::vector<MidiRef> ports;
    {
        std::lock_guard lock(mMutex);
        if (mTable.Find(client, Kind::kClient) == nullptr) {
            return;
        }
        for (auto& [ref, object] : mTable.All()) {
            if ((object.kind == Kind::kInPort || object.kind == Kind::kOutPort) && object.client == client) {
                ports.push_back(ref);
            }
        }
    }
    for (MidiRef port : ports) {
        DisposePort(port);
    }
    std::lock_guard lock(mMutex);
    mTable.Erase(client);
}

std::int32_t MidiBackEndVirtual::CountSources()
{
    std::lock_guard lock(mMutex);
    return mTable.TakeSnapshot(Kind::kSource);
}

MidiRef MidiBackEndVirtual::GetSource(std::int32_t index)
{
    std::lock_guard lock(mMutex);
    return mTable.SnapshotAt(Kind::kSource, index);
}

std::int32_t MidiBackEndVirtual::CountDestinations()
{
    std::lock_guard lock(mMutex);
    return mTable.TakeSnapshot(Kind::kDestination);
}

MidiRef MidiBackEndVirtual::GetDestination(std::int32_t index)
{
    std::lock_guard lock(mMutex);
    return mTable.SnapshotAt(Kind::kDestination, index);
}

MidiRef MidiBackEndVirtual::GetEntity(MidiRef endpoint)
{
    std::lock_guard lock(mMutex);
    return mTable.EntityOf(endpoint);
}

MidiRef MidiBackEndVirtual::GetDevice(MidiRef entity)
{
    std::lock_guard lock(mMutex);
    return mTable.DeviceOf(entity);
}

bool MidiBackEndVirtual::GetUniqueId(MidiRef object, std::int32_t& id)
{
    std::lock_guard lock(mMutex);
    return mTable.GetUniqueId(object, id);
}

bool MidiBackEndVirtual::GetString(MidiRef object, MidiProperty property, std::string& value)
{
    std::lock_guard lock(mMutex);
    return mTable.GetString(object, property, value);
}

MidiStatus MidiBackEndVirtual::CreateInputPort(MidiRef client, std::string_view name, MidiReadSink* sink, MidiRef& port)
{
    std::lock_guard lock(mMutex);
    port = 0;
    if (mTable.Find(client, Kind::kClient) == nullptr) {
        return MidiStatus::kNoClient;
    }
    Object object;
    object.kind = Kind::kInPort;
    object.name = std::string(name);
    object.client = client;
    object.readSink = sink;
    port = mTable.Add(std::move(object));
    return MidiStatus::kOk;
}

MidiStatus MidiBackEndVirtual::CreateOutputPort(MidiRef client, std::string_view name, MidiRef& port)
{
    std::lock_guard lock(mMutex);
    port = 0;
    if (mTable.Find(client, Kind::kClient) == nullptr) {
        return MidiStatus::kNoClient;
    }
    Object object;
    object.kind = Kind::kOutPort;
    object.name = std::string(name);
    object.client = client;
    port = mTable.Add(std::move(object));
    return MidiStatus::kOk;
}

void MidiBackEndVirtual::DisposePort(MidiRef port)
{
    std::lock_guard dispatch(mDispatch);
    std::lock_guard lock(mMutex);
    const Object* o = mTable.FindAny(port);
    if (o != nullptr && (o->kind == Kind::kInPort || o->kind == Kind::kOutPort)) {
        mTable.Erase(port);
    }
}

MidiStatus MidiBackEndVirtual::ConnectSource(MidiRef port, MidiRef source)
{
    std::lock_guard lock(mMutex);
    Object* p = mTable.Find(port, Kind::kInPort);
    if (p == nullptr) {
        return MidiStatus::kNoPort;
    }
    if (mTable.Find(source, Kind::kSource) == nullptr) {
        return MidiStatus::kNoEndpoint;
    }
    if (std::find(p->sources.begin(), p->sources.end(), source) == p->sources.end()) {
        p->sources.push_back(source);
    }
    return MidiStatus::kOk;
}

MidiStatus MidiBackEndVirtual::DisconnectSource(MidiRef port, MidiRef source)
{
    std::lock_guard dispatch(mDispatch);
    std::lock_guard lock(mMutex);
    Object* p = mTable.Find(port, Kind::kInPort);
    if (p == nullptr) {
        return MidiStatus::kNoPort;
    }
    auto it = std::find(p->sources.begin(), p->sources.end(), source);
    if (it == p->sources.end()) {
        return MidiStatus::kNoEndpoint;
    }
    p->sources.erase(it);
    return MidiStatus::kOk;
}

void MidiBackEndVirtual::Record(MidiRef destination, MidiTimeStamp time, std::span<const std::uint8_t> bytes,
                                bool confirmed)
{
    mSent[destination].push_back(SentPacket{time, {bytes.begin(), bytes.end()}, confirmed, mSendCount});
}

MidiStatus MidiBackEndVirtual::Send(MidiRef port, MidiRef destination, std::span<const std::uint8_t> packetList)
{
    MidiRef loop = 0;
    std::shared_ptr<DestinationReceiver> receiver;
    {
        std::lock_guard lock(mMutex);
        if (mTable.Find(port, Kind::kOutPort) == nullptr) {
            return MidiStatus::kNoPort;
        }
        const Object* d = mTable.Find(destination, Kind::kDestination);
        if (d == nullptr) {
            return MidiStatus::kNoEndpoint;
        }
        if (mFailSends) {
            return MidiStatus::kSendFailed;
        }
        MidiPacketListReader reader(packetList);
        MidiPacketView packet;
        while (reader.Next(packet)) {
        }
        if (reader.Damaged()) {
            return MidiStatus::kBadArgument;
        }
        ++mSendCount;
        MidiPacketListReader again(packetList);
        while (again.Next(packet)) {
            Record(destination, packet.timeStamp, packet.bytes, false);
        }
        loop = d->loop;
        receiver = ReceiverOf(destination);
    }
    if (receiver != nullptr) {
        MidiPacketListReader reader(packetList);
        MidiPacketView packet;
        while (reader.Next(packet)) {
            (*receiver)(packet.bytes);
        }
    }
    if (loop != 0) {
        Deliver(loop, packetList);
    }
    return MidiStatus::kOk;
}

MidiStatus MidiBackEndVirtual::SendSysEx(MidiSysExRequest request)
{
    MidiRef loop = 0;
    std::shared_ptr<DestinationReceiver> receiver;
    {
        std::lock_guard lock(mMutex);
        const Object* d = mTable.Find(request.destination, Kind::kDestination);
        if (d == nullptr) {
            return MidiStatus::kNoEndpoint;
        }
        if (request.data.empty()) {
            return MidiStatus::kBadArgument;
        }
        if (mFailSends) {
            return MidiStatus::kSendFailed;
        }
        ++mSendCount;
        Record(request.destination, 0, request.data, true);
        loop = d->loop;
        receiver = ReceiverOf(request.destination);
    }
    if (receiver != nullptr) {
        (*receiver)(request.data);
    }
    if (loop != 0) {
        std::vector<std::uint8_t> buffer(kMidiPacketListHeaderSize + kMidiPacketHeaderSize + request.data.size());
        MidiPacketListWriter writer(buffer);
        if (writer.Add(0, request.data)) {
            Deliver(loop, writer.Bytes());
        }
    }
    {
        std::lock_guard lock(mMutex);
        if (mHold) {
            mHeld.push_back(std::move(request.completion));
            mHeldChanged.notify_all();
            return MidiStatus::kOk;
        }
    }
    if (request.completion) {
        request.completion();
    }
    return MidiStatus::kOk;
}

} // namespace platform
