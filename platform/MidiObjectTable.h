#pragma once

// The objects of a MIDI back end (clients, our ports, the system's endpoints,
// entities and devices) under never-reused references, with the lists of
// sources and destinations and the snapshots the index getters read. Both
// back ends keep their objects here, so lookup, names and snapshots behave
// the same whichever system is behind the framework. Not locked: the back
// end holds its own mutex around every call.

#include "platform/MidiBackEnd.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

enum class MidiObjectKind { kClient, kInPort, kOutPort, kSource, kDestination, kEntity, kDevice };

// What every back end records of an object; a back end derives its own
// object from this to add what its system needs.
struct MidiObject {
    MidiObjectKind kind = MidiObjectKind::kClient;
    std::string name;
    std::string model;
    std::int32_t uniqueId = 0;
    MidiRef entity = 0;  // endpoints
    MidiRef device = 0;  // entities
    MidiClientSink* clientSink = nullptr;
    MidiReadSink* readSink = nullptr;
    std::vector<MidiRef> sources;  // input ports: connected sources
};

template <class Object>
    requires std::derived_from<Object, MidiObject>
class MidiObjectTable {
public:
    using Kind = MidiObjectKind;

    // Files the object under a new reference.
    MidiRef Add(Object object)
    {
        const MidiRef ref = m_nextRef++;
        m_objects.emplace(ref, std::move(object));
        return ref;
    }
    // The object of that reference when it is of that kind.
    [[nodiscard]] Object* Find(MidiRef ref, Kind kind)
    {
        auto it = m_objects.find(ref);
        return it != m_objects.end() && it->second.kind == kind ? &it->second : nullptr;
    }
    [[nodiscard]] Object* FindAny(MidiRef ref)
    {
        auto it = m_objects.find(ref);
        return it != m_objects.end() ? &it->second : nullptr;
    }
    // An endpoint of either direction.
    [[nodiscard]] Object* FindEndpoint(MidiRef ref)
    {
        Object* endpoint = Find(ref, Kind::kSource);
        return endpoint != nullptr ? endpoint : Find(ref, Kind::kDestination);
    }
    [[nodiscard]] std::map<MidiRef, Object>& All() noexcept { return m_objects; }
    void Erase(MidiRef ref) { m_objects.erase(ref); }
    // An endpoint that vanished: out of the lists, and every connection to it
    // is dropped, as a real system does.
    void EraseEndpoint(MidiRef ref)
    {
        m_objects.erase(ref);
        std::erase(m_sources, ref);
        std::erase(m_destinations, ref);
        for (auto& [other, object] : m_objects) {
            std::erase(object.sources, ref);
        }
    }

    // Drops the source from the input port's connections: kNoPort for an
    // unknown port, kNoEndpoint when the source was not connected.
    MidiStatus Disconnect(MidiRef port, MidiRef source)
    {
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

    // The live list of the system's sources or destinations.
    [[nodiscard]] std::vector<MidiRef>& Endpoints(Kind kind) { return kind == Kind::kSource ? m_sources : m_destinations; }
    // Takes a snapshot of the live list; answers its length.
    std::int32_t TakeSnapshot(Kind kind)
    {
        Snapshot(kind) = Endpoints(kind);
        return static_cast<std::int32_t>(Snapshot(kind).size());
    }
    // An entry of the latest snapshot; 0 outside it.
    [[nodiscard]] MidiRef SnapshotAt(Kind kind, std::int32_t index)
    {
        const std::vector<MidiRef>& list = Snapshot(kind);
        return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : 0;
    }

    [[nodiscard]] MidiRef EntityOf(MidiRef endpoint)
    {
        const Object* e = FindEndpoint(endpoint);
        return e != nullptr ? e->entity : 0;
    }
    [[nodiscard]] MidiRef DeviceOf(MidiRef entity)
    {
        const Object* e = Find(entity, Kind::kEntity);
        return e != nullptr ? e->device : 0;
    }
    [[nodiscard]] bool GetUniqueId(MidiRef ref, std::int32_t& id)
    {
        const Object* object = FindAny(ref);
        if (object == nullptr) {
            return false;
        }
        id = object->uniqueId;
        return true;
    }
    // False for an unknown object or an empty property.
    [[nodiscard]] bool GetString(MidiRef ref, MidiProperty property, std::string& value)
    {
        const Object* object = FindAny(ref);
        if (object == nullptr) {
            return false;
        }
        const std::string& text = property == MidiProperty::kName ? object->name : object->model;
        if (text.empty()) {
            return false;
        }
        value = text;
        return true;
    }

private:
    [[nodiscard]] std::vector<MidiRef>& Snapshot(Kind kind)
    {
        return kind == Kind::kSource ? m_snapSources : m_snapDestinations;
    }

    std::map<MidiRef, Object> m_objects;
    std::vector<MidiRef> m_sources;
    std::vector<MidiRef> m_destinations;
    std::vector<MidiRef> m_snapSources;
    std::vector<MidiRef> m_snapDestinations;
    MidiRef m_nextRef = 1;
};

} // namespace platform
