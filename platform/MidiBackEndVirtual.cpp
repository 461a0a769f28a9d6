#include "platform/MidiBackEndVirtual.h"

#include <algorithm>
#include <utility>

namespace platform {

MidiBackEndVirtual::~MidiBackEndVirtual()
{
    // A sender still waiting is released: its bytes were taken.
    std::deque<std::function<void()>> held;
    {
        std::lock_guard lock(m_mutex);
        held.swap(m_held);
    }
    for (auto& completion : held) {
        if (completion) {
            completion();
        }
    }
}

MidiRef MidiBackEndVirtual::NewObject(Object object)
{
    const MidiRef ref = m_nextRef++;
    m_objects.emplace(ref, std::move(object));
    return ref;
}

const MidiBackEndVirtual::Object* MidiBackEndVirtual::Find(MidiRef ref, Kind kind) const
{
    auto it = m_objects.find(ref);
    return it != m_objects.end() && it->second.kind == kind ? &it->second : nullptr;
}

MidiBackEndVirtual::Object* MidiBackEndVirtual::Find(MidiRef ref, Kind kind)
{
    auto it = m_objects.find(ref);
    return it != m_objects.end() && it->second.kind == kind ? &it->second : nullptr;
}

MidiRef MidiBackEndVirtual::AddEndpoint(Kind kind, const EndpointDesc& desc)
{
    MidiRef ref = 0;
    {
        std::lock_guard lock(m_mutex);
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
                entity.device = NewObject(std::move(device));
            }
            endpoint.entity = NewObject(std::move(entity));
        }
        ref = NewObject(std::move(endpoint));
        (kind == Kind::kSource ? m_sources : m_destinations).push_back(ref);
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
        std::lock_guard dispatch(m_dispatch);
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(endpoint);
        if (it == m_objects.end() || (it->second.kind != Kind::kSource && it->second.kind != Kind::kDestination)) {
            return false;
        }
        std::erase(m_sources, endpoint);
        std::erase(m_destinations, endpoint);
        // Like a real system, connections to a vanished source are dropped.
        for (auto& [ref, object] : m_objects) {
            std::erase(object.sources, endpoint);
            if (object.loop == endpoint) {
                object.loop = 0;
            }
        }
        const MidiRef entity = it->second.entity;
        m_objects.erase(it);
        if (Object* e = Find(entity, Kind::kEntity)) {
            m_objects.erase(e->device);
            m_objects.erase(entity);
        }
    }
    NotifySetupChanged();
    return true;
}

void MidiBackEndVirtual::NotifySetupChanged()
{
    std::vector<MidiClientSink*> sinks;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [ref, object] : m_objects) {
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
        std::lock_guard lock(m_mutex);
        if (Find(source, Kind::kSource) == nullptr) {
            return false;
        }
    }
    Deliver(source, packetList);
    return true;
}

void MidiBackEndVirtual::Deliver(MidiRef source, std::span<const std::uint8_t> packetList)
{
    std::lock_guard dispatch(m_dispatch);
    std::vector<MidiReadSink*> sinks;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [ref, object] : m_objects) {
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
    std::lock_guard lock(m_mutex);
    std::vector<SentPacket> sent;
    auto it = m_sent.find(destination);
    if (it != m_sent.end()) {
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
    std::lock_guard lock(m_mutex);
    if (Object* d = Find(destination, Kind::kDestination)) {
        d->loop = source;
    }
}

void MidiBackEndVirtual::SetReceiver(MidiRef destination, DestinationReceiver receiver)
{
    std::lock_guard lock(m_mutex);
    if (Object* d = Find(destination, Kind::kDestination)) {
        d->receiver = receiver ? std::make_shared<DestinationReceiver>(std::move(receiver)) : nullptr;
    }
}

std::shared_ptr<MidiBackEndVirtual::DestinationReceiver> MidiBackEndVirtual::ReceiverOf(MidiRef destination)
{
    const Object* d = Find(destination, Kind::kDestination);
    return d != nullptr ? d->receiver : nullptr;
}

void MidiBackEndVirtual::SetFailSends(bool fail)
{
    std::lock_guard lock(m_mutex);
    m_failSends = fail;
}

void MidiBackEndVirtual::SetHoldSysEx(bool hold)
{
    std::lock_guard lock(m_mutex);
    m_hold = hold;
}

std::size_t MidiBackEndVirtual::HeldSysExCount()
{
    std::lock_guard lock(m_mutex);
    return m_held.size();
}

bool MidiBackEndVirtual::CompleteHeld()
{
    std::function<void()> completion;
    {
        std::lock_guard lock(m_mutex);
        if (m_held.empty()) {
            return false;
        }
        completion = std::move(m_held.front());
        m_held.pop_front();
    }
    if (completion) {
        completion();
    }
    return true;
}

void MidiBackEndVirtual::WaitHeld()
{
    std::unique_lock lock(m_mutex);
    m_heldChanged.wait(lock, [this] { return !m_held.empty(); });
}

bool MidiBackEndVirtual::IsConnected(MidiRef port, MidiRef source)
{
    std::lock_guard lock(m_mutex);
    const Object* p = Find(port, Kind::kInPort);
    return p != nullptr && std::find(p->sources.begin(), p->sources.end(), source) != p->sources.end();
}

MidiStatus MidiBackEndVirtual::CreateClient(std::string_view name, MidiClientSink* sink, MidiRef& client)
{
    std::lock_guard lock(m_mutex);
    Object object;
    object.kind = Kind::kClient;
    object.name = std::string(name);
    object.clientSink = sink;
    client = NewObject(std::move(object));
    return MidiStatus::kOk;
}

void MidiBackEndVirtual::DisposeClient(MidiRef client)
{
    std::vector<MidiRef> ports;
    {
        std::lock_guard lock(m_mutex);
        if (Find(client, Kind::kClient) == nullptr) {
            return;
        }
        for (auto& [ref, object] : m_objects) {
            if ((object.kind == Kind::kInPort || object.kind == Kind::kOutPort) && object.client == client) {
                ports.push_back(ref);
            }
        }
    }
    for (MidiRef port : ports) {
        DisposePort(port);
    }
    std::lock_guard lock(m_mutex);
    m_objects.erase(client);
}

std::int32_t MidiBackEndVirtual::CountSources()
{
    std::lock_guard lock(m_mutex);
    m_snapSources = m_sources;
    return static_cast<std::int32_t>(m_snapSources.size());
}

MidiRef MidiBackEndVirtual::GetSource(std::int32_t index)
{
    std::lock_guard lock(m_mutex);
    return index >= 0 && static_cast<std::size_t>(index) < m_snapSources.size() ? m_snapSources[static_cast<std::size_t>(index)] : 0;
}

std::int32_t MidiBackEndVirtual::CountDestinations()
{
    std::lock_guard lock(m_mutex);
    m_snapDestinations = m_destinations;
    return static_cast<std::int32_t>(m_snapDestinations.size());
}

MidiRef MidiBackEndVirtual::GetDestination(std::int32_t index)
{
    std::lock_guard lock(m_mutex);
    return index >= 0 && static_cast<std::size_t>(index) < m_snapDestinations.size()
               ? m_snapDestinations[static_cast<std::size_t>(index)]
               : 0;
}

MidiRef MidiBackEndVirtual::GetEntity(MidiRef endpoint)
{
    std::lock_guard lock(m_mutex);
    const Object* e = Find(endpoint, Kind::kSource);
    if (e == nullptr) {
        e = Find(endpoint, Kind::kDestination);
    }
    return e != nullptr ? e->entity : 0;
}

MidiRef MidiBackEndVirtual::GetDevice(MidiRef entity)
{
    std::lock_guard lock(m_mutex);
    const Object* e = Find(entity, Kind::kEntity);
    return e != nullptr ? e->device : 0;
}

bool MidiBackEndVirtual::GetUniqueId(MidiRef object, std::int32_t& id)
{
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(object);
    if (it == m_objects.end()) {
        return false;
    }
    id = it->second.uniqueId;
    return true;
}

bool MidiBackEndVirtual::GetString(MidiRef object, MidiProperty property, std::string& value)
{
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(object);
    if (it == m_objects.end()) {
        return false;
    }
    const std::string& text = property == MidiProperty::kName ? it->second.name : it->second.model;
    if (text.empty()) {
        return false;
    }
    value = text;
    return true;
}

MidiStatus MidiBackEndVirtual::CreateInputPort(MidiRef client, std::string_view name, MidiReadSink* sink, MidiRef& port)
{
    std::lock_guard lock(m_mutex);
    port = 0;
    if (Find(client, Kind::kClient) == nullptr) {
        return MidiStatus::kNoClient;
    }
    Object object;
    object.kind = Kind::kInPort;
    object.name = std::string(name);
    object.client = client;
    object.readSink = sink;
    port = NewObject(std::move(object));
    return MidiStatus::kOk;
}

MidiStatus MidiBackEndVirtual::CreateOutputPort(MidiRef client, std::string_view name, MidiRef& port)
{
    std::lock_guard lock(m_mutex);
    port = 0;
    if (Find(client, Kind::kClient) == nullptr) {
        return MidiStatus::kNoClient;
    }
    Object object;
    object.kind = Kind::kOutPort;
    object.name = std::string(name);
    object.client = client;
    port = NewObject(std::move(object));
    return MidiStatus::kOk;
}

void MidiBackEndVirtual::DisposePort(MidiRef port)
{
    std::lock_guard dispatch(m_dispatch);
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(port);
    if (it != m_objects.end() && (it->second.kind == Kind::kInPort || it->second.kind == Kind::kOutPort)) {
        m_objects.erase(it);
    }
}

MidiStatus MidiBackEndVirtual::ConnectSource(MidiRef port, MidiRef source)
{
    std::lock_guard lock(m_mutex);
    Object* p = Find(port, Kind::kInPort);
    if (p == nullptr) {
        return MidiStatus::kNoPort;
    }
    if (Find(source, Kind::kSource) == nullptr) {
        return MidiStatus::kNoEndpoint;
    }
    if (std::find(p->sources.begin(), p->sources.end(), source) == p->sources.end()) {
        p->sources.push_back(source);
    }
    return MidiStatus::kOk;
}

MidiStatus MidiBackEndVirtual::DisconnectSource(MidiRef port, MidiRef source)
{
    std::lock_guard dispatch(m_dispatch);
    std::lock_guard lock(m_mutex);
    Object* p = Find(port, Kind::kInPort);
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
    m_sent[destination].push_back(SentPacket{time, {bytes.begin(), bytes.end()}, confirmed, m_sendCount});
}

MidiStatus MidiBackEndVirtual::Send(MidiRef port, MidiRef destination, std::span<const std::uint8_t> packetList)
{
    MidiRef loop = 0;
    std::shared_ptr<DestinationReceiver> receiver;
    {
        std::lock_guard lock(m_mutex);
        if (Find(port, Kind::kOutPort) == nullptr) {
            return MidiStatus::kNoPort;
        }
        const Object* d = Find(destination, Kind::kDestination);
        if (d == nullptr) {
            return MidiStatus::kNoEndpoint;
        }
        if (m_failSends) {
            return MidiStatus::kSendFailed;
        }
        MidiPacketListReader reader(packetList);
        MidiPacketView packet;
        while (reader.Next(packet)) {
        }
        if (reader.Damaged()) {
            return MidiStatus::kBadArgument;
        }
        ++m_sendCount;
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
        std::lock_guard lock(m_mutex);
        const Object* d = Find(request.destination, Kind::kDestination);
        if (d == nullptr) {
            return MidiStatus::kNoEndpoint;
        }
        if (request.data.empty()) {
            return MidiStatus::kBadArgument;
        }
        if (m_failSends) {
            return MidiStatus::kSendFailed;
        }
        ++m_sendCount;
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
        std::lock_guard lock(m_mutex);
        if (m_hold) {
            m_held.push_back(std::move(request.completion));
            m_heldChanged.notify_all();
            return MidiStatus::kOk;
        }
    }
    if (request.completion) {
        request.completion();
    }
    return MidiStatus::kOk;
}

} // namespace platform
