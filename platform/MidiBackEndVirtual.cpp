/*
 * An in-memory MIDI system that tests drive by hand: endpoints are added and removed directly,
 * bytes injected into a source reach every input port connected to it, and sends to a destination
 * are recorded, handed to a receiver or looped back into a source. Every object lives in one table
 * guarded by m_mutex. m_dispatch is a second lock held for the whole of a delivery, and removal of
 * sources, ports and connections takes it before m_mutex, so a read sink is never called for
 * something already gone. Sinks, receivers and completions are copied out under m_mutex and called
 * after it is released.
 */
#include "platform/MidiBackEndVirtual.h"

#include <algorithm>
#include <iterator>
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

MidiRef MidiBackEndVirtual::AddEndpoint(Kind kind, const EndpointDesc& desc)
{
    // The endpoint gets an entity only when desc asks for one, and a device only inside that
    // entity; hasDevice without hasEntity adds nothing. All three objects carry the same model
    // string.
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
                entity.device = m_table.Add(std::move(device));
            }
            endpoint.entity = m_table.Add(std::move(entity));
        }
        ref = m_table.Add(std::move(endpoint));
        // Appending keeps endpoints listed in the order they were added.
        m_table.Endpoints(kind).push_back(ref);
    }
    // Called after the lock is released: NotifySetupChanged takes m_mutex itself, and client sinks
    // run outside it.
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
        // Same lock order as Deliver, DisposePort and DisconnectSource (m_dispatch, then m_mutex),
        // so the two locks are always taken in one order.
        std::lock_guard lock(m_mutex);
        const Object* removed = m_table.FindEndpoint(endpoint);
        if (removed == nullptr) {
            return false;
        }
        const MidiRef entity = removed->entity;
        // Like a real system, connections to a vanished source are dropped.
        m_table.EraseEndpoint(endpoint);
        // Any destination looped into this source stops looping; a loop of 0 means none, which
        // Send and SendSysEx check before delivering.
        for (auto& [ref, object] : m_table.All()) {
            if (object.loop == endpoint) {
                object.loop = 0;
            }
        }
        if (Object* e = m_table.Find(entity, Kind::kEntity)) {
            m_table.Erase(e->device);
            m_table.Erase(entity);
        }
    }
    NotifySetupChanged();
    return true;
}

void MidiBackEndVirtual::NotifySetupChanged()
{
    // Only clients created with a non-null sink are told; each gets kMidiMsgSetupChanged once per
    // change.
    std::vector<MidiClientSink*> sinks;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [ref, object] : m_table.All()) {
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
    // Sized for exactly one packet: list header, one packet header and the bytes.
    std::vector<std::uint8_t> buffer(kMidiPacketListHeaderSize + kMidiPacketHeaderSize + bytes.size());
    MidiPacketListWriter writer(buffer);
    if (!writer.Add(timeStamp, bytes)) {
        return false;
    }
    // On success the whole single-packet list goes through InjectList, so an unknown or non-source
    // ref also gives false.
    return InjectList(source, writer.Bytes());
}

bool MidiBackEndVirtual::InjectList(MidiRef source, std::span<const std::uint8_t> packetList)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_table.Find(source, Kind::kSource) == nullptr) {
            return false;
        }
    }
    // Delivered after the table lock is released; Deliver takes m_dispatch and m_mutex in its own
    // order. The list is passed on unchecked.
    Deliver(source, packetList);
    return true;
}

void MidiBackEndVirtual::Deliver(MidiRef source, std::span<const std::uint8_t> packetList)
{
    // Held through the sink calls below, so a removal that also takes m_dispatch waits until every
    // sink has returned.
    std::lock_guard dispatch(m_dispatch);
    std::vector<MidiReadSink*> sinks;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [ref, object] : m_table.All()) {
            // Only input ports with a sink and this source among their connections are called;
            // each gets the same list and the source ref.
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
        // The record is moved out and erased, so a second call returns nothing and the byte count
        // for the limit starts again at zero.
        sent.assign(std::make_move_iterator(it->second.packets.begin()),
                    std::make_move_iterator(it->second.packets.end()));
        m_sent.erase(it);
    }
    return sent;
}

std::vector<std::uint8_t> MidiBackEndVirtual::TakeSentBytes(MidiRef destination)
{
    std::vector<std::uint8_t> bytes;
    // Packets are joined in send order; timestamps and packet boundaries are lost.
    for (const SentPacket& packet : TakeSent(destination)) {
        bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
    }
    return bytes;
}

void MidiBackEndVirtual::Loop(MidiRef destination, MidiRef source)
{
    std::lock_guard lock(m_mutex);
    // An unknown destination is ignored. Afterwards each Send or SendSysEx to it is also delivered
    // as if injected into source.
    if (Object* d = m_table.Find(destination, Kind::kDestination)) {
        d->loop = source;
    }
}

void MidiBackEndVirtual::SetReceiver(MidiRef destination, DestinationReceiver receiver, BacklogProbe backlog)
{
    std::lock_guard lock(m_mutex);
    if (Object* d = m_table.Find(destination, Kind::kDestination)) {
        // Stored as shared pointers so Send can keep a copy and call it outside the lock even if
        // the receiver is replaced meanwhile. An empty function clears it, and Record then records
        // sends again.
        d->receiver = receiver ? std::make_shared<DestinationReceiver>(std::move(receiver)) : nullptr;
        d->backlog = backlog ? std::make_shared<BacklogProbe>(std::move(backlog)) : nullptr;
    }
}

std::shared_ptr<MidiBackEndVirtual::BacklogProbe> MidiBackEndVirtual::BacklogProbeOf(MidiRef destination)
{
    std::lock_guard lock(m_mutex);
    const Object* d = m_table.Find(destination, Kind::kDestination);
    // Copied for the same reason: GetBacklog and HasRoomFor call the probe outside the lock.
    return d != nullptr ? d->backlog : nullptr;
}

MidiBacklog MidiBackEndVirtual::GetBacklog(MidiRef destination)
{
    const std::shared_ptr<BacklogProbe> probe = BacklogProbeOf(destination);
    // With no probe the backlog is a default-constructed MidiBacklog.
    return probe != nullptr ? (*probe)() : MidiBacklog{};
}

bool MidiBackEndVirtual::HasRoomFor(MidiRef destination, std::size_t bytes)
{
    // Without a queue of its own the destination takes anything.
    const std::shared_ptr<BacklogProbe> probe = BacklogProbeOf(destination);
    return probe == nullptr || FitsInMidiOutbox((*probe)().pending, bytes);
}

std::shared_ptr<MidiBackEndVirtual::DestinationReceiver> MidiBackEndVirtual::ReceiverOf(MidiRef destination)
{
    // Takes no lock: callers already hold m_mutex.
    const Object* d = m_table.Find(destination, Kind::kDestination);
    return d != nullptr ? d->receiver : nullptr;
}

void MidiBackEndVirtual::SetFailSends(bool fail)
{
    std::lock_guard lock(m_mutex);
    // When set, Send and SendSysEx return kSendFailed once the port and destination checks pass,
    // before anything is recorded or counted.
    m_failSends = fail;
}

void MidiBackEndVirtual::SetHoldSysEx(bool hold)
{
    std::lock_guard lock(m_mutex);
    // When set, SendSysEx queues each completion in m_held instead of running it.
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
        // Oldest first. An empty completion is still taken off and counted as completed.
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
    // Returns at once if a completion is already held; otherwise blocks, with no timeout, until
    // SendSysEx queues one.
    m_heldChanged.wait(lock, [this] { return !m_held.empty(); });
}

bool MidiBackEndVirtual::IsConnected(MidiRef port, MidiRef source)
{
    std::lock_guard lock(m_mutex);
    const Object* p = m_table.Find(port, Kind::kInPort);
    return p != nullptr && std::find(p->sources.begin(), p->sources.end(), source) != p->sources.end();
}

MidiStatus MidiBackEndVirtual::CreateClient(std::string_view name, MidiClientSink* sink, MidiRef& client)
{
    std::lock_guard lock(m_mutex);
    Object object;
    object.kind = Kind::kClient;
    object.name = std::string(name);
    // The sink may be null; such a client gets no setup notifications.
    object.clientSink = sink;
    client = m_table.Add(std::move(object));
    return MidiStatus::kOk;
}

void MidiBackEndVirtual::DisposeClient(MidiRef client)
{
    std::vector<MidiRef> ports;
    {
        std::lock_guard lock(m_mutex);
        if (m_table.Find(client, Kind::kClient) == nullptr) {
            return;
        }
        for (auto& [ref, object] : m_table.All()) {
            if ((object.kind == Kind::kInPort || object.kind == Kind::kOutPort) && object.client == client) {
                ports.push_back(ref);
            }
        }
    }
    for (MidiRef port : ports) {
        // Disposed after m_mutex is released, because DisposePort takes m_dispatch first and
        // taking it while holding m_mutex would reverse the lock order.
        DisposePort(port);
    }
    std::lock_guard lock(m_mutex);
    m_table.Erase(client);
}

std::int32_t MidiBackEndVirtual::CountSources()
{
    std::lock_guard lock(m_mutex);
    return m_table.TakeSnapshot(Kind::kSource);
}

MidiRef MidiBackEndVirtual::GetSource(std::int32_t index)
{
    std::lock_guard lock(m_mutex);
    return m_table.SnapshotAt(Kind::kSource, index);
}

std::int32_t MidiBackEndVirtual::CountDestinations()
{
    std::lock_guard lock(m_mutex);
    return m_table.TakeSnapshot(Kind::kDestination);
}

MidiRef MidiBackEndVirtual::GetDestination(std::int32_t index)
{
    std::lock_guard lock(m_mutex);
    return m_table.SnapshotAt(Kind::kDestination, index);
}

MidiRef MidiBackEndVirtual::GetEntity(MidiRef endpoint)
{
    std::lock_guard lock(m_mutex);
    return m_table.EntityOf(endpoint);
}

MidiRef MidiBackEndVirtual::GetDevice(MidiRef entity)
{
    std::lock_guard lock(m_mutex);
    return m_table.DeviceOf(entity);
}

bool MidiBackEndVirtual::GetUniqueId(MidiRef object, std::int32_t& id)
{
    std::lock_guard lock(m_mutex);
    return m_table.GetUniqueId(object, id);
}

bool MidiBackEndVirtual::GetString(MidiRef object, MidiProperty property, std::string& value)
{
    std::lock_guard lock(m_mutex);
    return m_table.GetString(object, property, value);
}

MidiStatus MidiBackEndVirtual::CreateInputPort(MidiRef client, std::string_view name, MidiReadSink* sink, MidiRef& port)
{
    std::lock_guard lock(m_mutex);
    // Cleared first so a failed call leaves port at 0.
    port = 0;
    if (m_table.Find(client, Kind::kClient) == nullptr) {
        return MidiStatus::kNoClient;
    }
    Object object;
    object.kind = Kind::kInPort;
    object.name = std::string(name);
    object.client = client;
    // A null sink is allowed; Deliver skips such ports.
    object.readSink = sink;
    port = m_table.Add(std::move(object));
    return MidiStatus::kOk;
}

MidiStatus MidiBackEndVirtual::CreateOutputPort(MidiRef client, std::string_view name, MidiRef& port)
{
    std::lock_guard lock(m_mutex);
    port = 0;
    if (m_table.Find(client, Kind::kClient) == nullptr) {
        return MidiStatus::kNoClient;
    }
    Object object;
    object.kind = Kind::kOutPort;
    object.name = std::string(name);
    object.client = client;
    port = m_table.Add(std::move(object));
    return MidiStatus::kOk;
}

void MidiBackEndVirtual::DisposePort(MidiRef port)
{
    std::lock_guard dispatch(m_dispatch);
    std::lock_guard lock(m_mutex);
    const Object* o = m_table.FindAny(port);
    // Refs of any other kind are left alone.
    if (o != nullptr && (o->kind == Kind::kInPort || o->kind == Kind::kOutPort)) {
        m_table.Erase(port);
    }
}

MidiStatus MidiBackEndVirtual::ConnectSource(MidiRef port, MidiRef source)
{
    std::lock_guard lock(m_mutex);
    Object* p = m_table.Find(port, Kind::kInPort);
    if (p == nullptr) {
        return MidiStatus::kNoPort;
    }
    if (m_table.Find(source, Kind::kSource) == nullptr) {
        return MidiStatus::kNoEndpoint;
    }
    // A source already connected is not added twice, so it delivers to this port once per list.
    if (std::find(p->sources.begin(), p->sources.end(), source) == p->sources.end()) {
        p->sources.push_back(source);
    }
    return MidiStatus::kOk;
}

MidiStatus MidiBackEndVirtual::DisconnectSource(MidiRef port, MidiRef source)
{
    // Taking m_dispatch means no read from this source to this port is still running once the call
    // returns.
    std::lock_guard dispatch(m_dispatch);
    std::lock_guard lock(m_mutex);
    return m_table.Disconnect(port, source);
}

void MidiBackEndVirtual::Record(MidiRef destination, MidiTimeStamp time, std::span<const std::uint8_t> bytes,
                                bool confirmed)
{
    // Precondition: m_mutex is held. A destination with a receiver records nothing; the receiver
    // gets the bytes instead.
    if (ReceiverOf(destination) != nullptr) {
        return;
    }
    SentRecord& record = m_sent[destination];
    // m_sendCount stamps every packet of one send with the same number, so a test can tell which
    // packets came from one call.
    record.packets.push_back(SentPacket{time, {bytes.begin(), bytes.end()}, confirmed, m_sendCount});
    record.bytes += bytes.size();
    // Oldest packets go first until the total fits. A single packet larger than kSentRecordLimit
    // is itself dropped, leaving the record empty.
    while (record.bytes > kSentRecordLimit) {
        record.bytes -= record.packets.front().bytes.size();
        record.packets.pop_front();
    }
}

std::vector<std::uint8_t> MidiBackEndVirtual::ConcatenatedBytes(std::span<const std::uint8_t> packetList)
{
    std::vector<std::uint8_t> bytes;
    MidiPacketListReader reader(packetList);
    MidiPacketView packet;
    while (reader.Next(packet)) {
        bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
    }
    return bytes;
}

MidiStatus MidiBackEndVirtual::Send(MidiRef port, MidiRef destination, std::span<const std::uint8_t> packetList)
{
    MidiRef loop = 0;
    std::shared_ptr<DestinationReceiver> receiver;
    {
        std::lock_guard lock(m_mutex);
        // Checks run in order: port, destination, forced failure, then the packet list, so each
        // failure returns before anything is counted or recorded.
        if (m_table.Find(port, Kind::kOutPort) == nullptr) {
            return MidiStatus::kNoPort;
        }
        const Object* d = m_table.Find(destination, Kind::kDestination);
        if (d == nullptr) {
            return MidiStatus::kNoEndpoint;
        }
        if (m_failSends) {
            return MidiStatus::kSendFailed;
        }
        MidiPacketListReader reader(packetList);
        MidiPacketView packet;
        // The first pass only reads the whole list, so a damaged list is refused before any of its
        // packets is recorded.
        while (reader.Next(packet)) {
        }
        if (reader.Damaged()) {
            return MidiStatus::kBadArgument;
        }
        // Counted only for sends that got through every check.
        ++m_sendCount;
        MidiPacketListReader again(packetList);
        while (again.Next(packet)) {
            Record(destination, packet.timeStamp, packet.bytes, false);
        }
        loop = d->loop;
        // Read while still under the lock, since ReceiverOf takes none.
        receiver = ReceiverOf(destination);
    }
    // The receiver gets the whole send in one call, so one that cannot hold
    // it refuses all of it: a message the sender cut into the packets of one
    // list is never half queued.
    const bool taken = receiver == nullptr || (*receiver)(ConcatenatedBytes(packetList));
    // The loop is delivered even when the receiver refused the bytes.
    if (loop != 0) {
        Deliver(loop, packetList);
    }
    return taken ? MidiStatus::kOk : MidiStatus::kSendFailed;
}

MidiStatus MidiBackEndVirtual::SendSysEx(MidiSysExRequest request)
{
    MidiRef loop = 0;
    std::shared_ptr<DestinationReceiver> receiver;
    {
        std::lock_guard lock(m_mutex);
        // No port is checked here, only the destination, then that data is not empty.
        const Object* d = m_table.Find(request.destination, Kind::kDestination);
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
        // Recorded as one packet at time 0, marked confirmed.
        Record(request.destination, 0, request.data, true);
        loop = d->loop;
        receiver = ReceiverOf(request.destination);
    }
    if (receiver != nullptr && !(*receiver)(request.data)) {
        return MidiStatus::kSendFailed;  // the completion never runs
    }
    if (loop != 0) {
        // The loop gets the whole message as one packet at time 0, sized as in Inject.
        std::vector<std::uint8_t> buffer(kMidiPacketListHeaderSize + kMidiPacketHeaderSize + request.data.size());
        MidiPacketListWriter writer(buffer);
        if (writer.Add(0, request.data)) {
            Deliver(loop, writer.Bytes());
        }
    }
    {
        std::lock_guard lock(m_mutex);
        // Held completions run later through CompleteHeld or the destructor; WaitHeld is woken by
        // the notify.
        if (m_hold) {
            m_held.push_back(std::move(request.completion));
            m_heldChanged.notify_all();
            return MidiStatus::kOk;
        }
    }
    // Run outside the lock, after any loop delivery.
    if (request.completion) {
        request.completion();
    }
    return MidiStatus::kOk;
}

} // namespace platform
