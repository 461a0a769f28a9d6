/*
 * Implements MIDI endpoint and device objects over the back end. Refresh derives an endpoint's
 * unique id, entity and device refs from its endpoint ref. A device adds a lazily built display
 * name and a listener list. Listeners are told when the device takes over a rescanned endpoint or
 * is destroyed.
 */
#include "framework/LMidiObject.h"

#include "framework/LMidiDeviceListener.h"

#include <string>

void LMidiEndpoint::Clear()
{
    LMidiObject::Clear();
    m_uniqueId = 0;
    m_entity = 0;
    m_device = 0;
}

void LMidiEndpoint::Refresh()
{
    // Resetting first means a failed lookup leaves 0 rather than stale values.
    m_uniqueId = 0;
    m_entity = 0;
    m_device = 0;
    if (m_backEnd == nullptr || m_ref == 0) {
        return;
    }
    int32_t id = 0;
    if (m_backEnd->GetUniqueId(m_ref, id)) {
        m_uniqueId = id;
    }
    m_entity = m_backEnd->GetEntity(m_ref);
    // The device is only looked up when there is an entity.
    m_device = m_entity != 0 ? m_backEnd->GetDevice(m_entity) : 0;
}

LMidiDevice::LMidiDevice(platform::MidiBackEnd* backEnd, platform::MidiRef endpoint) : LMidiEndpoint(backEnd, endpoint)
{
    // Refreshing here fills the unique id that Rescan's merge compares.
    Refresh();
}

LMidiDevice::~LMidiDevice()
{
    for (LMidiDeviceListener* l = m_listeners.First(); l != nullptr; l = m_listeners.Next()) {
        l->OnDeviceDestroyed();
    }
}

LVariString LMidiDevice::NameOf(platform::MidiRef object, platform::MidiProperty property) const
{
    LVariString name;
    std::string text;
    // No back end, a zero ref or a failed lookup gives an empty name.
    if (m_backEnd != nullptr && object != 0 && m_backEnd->GetString(object, property, text)) {
        name.AssignUTF8(text);
    }
    return name;
}

LVariString LMidiDevice::GetDeviceName() const { return NameOf(m_device, platform::MidiProperty::kName); }

LVariString LMidiDevice::GetEntityName() const { return NameOf(m_entity, platform::MidiProperty::kName); }

LVariString LMidiDevice::GetEndpointName() const { return NameOf(m_ref, platform::MidiProperty::kName); }

void LMidiDevice::BuildName()
{
    // Model first (the device's name without one), then the entity's and the
    // endpoint's names where they add something: a console whose parts are
    // all named alike is listed under that one name.
    LVariString name = NameOf(m_ref, platform::MidiProperty::kModel);
    if (name.GetLength() == 0) {
        name = GetDeviceName();
    }
    auto appendWord = [&name](const LVariString& word) {
        if (word.GetLength() == 0) {
            return;
        }
        if (name.GetLength() != 0) {
            name.Append(" ");
        }
        name.AppendString(word);
    };
    const LVariString entity = GetEntityName();
    // The endpoint is compared with the entity, not with the built name. E.g. device "X", entity
    // "X" and endpoint "Port 1" give "X Port 1".
    if (entity.View() != name.View()) {
        appendWord(entity);
    }
    const LVariString endpoint = GetEndpointName();
    if (endpoint.View() != entity.View()) {
        appendWord(endpoint);
    }
    m_name = name;
}

const LVariString& LMidiDevice::GetName()
{
    // The name is cached, but an empty result is rebuilt on every call.
    if (m_name.GetLength() == 0) {
        BuildName();
    }
    return m_name;
}

void LMidiDevice::TakeOver(const LMidiDevice& found)
{
    m_ref = found.m_ref;
    // The refreshed values are overwritten by those copied from the found object.
    Refresh();
    m_uniqueId = found.m_uniqueId;
    m_entity = found.m_entity;
    m_device = found.m_device;
    // Emptying the name makes the next GetName rebuild it for the new endpoint.
    m_name.Assign("");
    for (LMidiDeviceListener* l = m_listeners.First(); l != nullptr; l = m_listeners.Next()) {
        l->OnDeviceUpdated();
    }
}
