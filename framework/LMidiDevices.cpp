/*
 * Keeps MIDI source or destination lists stable across rescans. Rescan moves the current devices
 * aside, and Collect makes a fresh device object per back-end endpoint. Merge then either adds the
 * fresh object or moves back an old object with the same unique id, which takes over the new
 * endpoint. Old objects not found again are cleared and released. Endpoints come from the current
 * client's back end; without a client the list is empty.
 */
#include "framework/LMidiDevices.h"

#include "framework/LMidiClient.h"

#include <cstring>

void LArrayMidiDevice::Push(LMidiDevice* device) { m_items.push_back(LRetained<LMidiDevice>::Share(device)); }

LMidiDevice* LArrayMidiDevice::At(int32_t index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].Get() : nullptr;
}

bool LArrayMidiDevice::RemoveAt(int32_t index)
{
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    m_items.erase(m_items.begin() + index);
    return true;
}

void LArrayMidiDevice::MoveFrom(LArrayMidiDevice& other) noexcept
{
    // A moved-from vector is valid but unspecified, so the clear makes it certainly empty.
    m_items = std::move(other.m_items);
    other.m_items.clear();
}

platform::MidiBackEnd* LMidiDevices::CurrentBackEnd() noexcept
{
    LMidiClient* client = LMidiClient::GetCurrent();
    return client != nullptr ? &client->GetBackEnd() : nullptr;
}

void LMidiDevices::Rescan()
{
    m_previous.Clear();
    m_previous.MoveFrom(m_current);
    Collect();
    // What was not found again has lost its endpoint; a port bound to it
    // keeps the cleared object.
    for (int32_t i = 0; i < m_previous.GetCount(); ++i) {
        // Objects still held elsewhere keep their cleared data. Objects whose last reference was
        // the array are destroyed by the Clear below, and their listeners are told.
        m_previous.At(i)->Clear();
    }
    m_previous.Clear();
}

void LMidiDevices::Collect()
{
    const int32_t count = GetEndpointCount();
    for (int32_t i = 0; i < count; ++i) {
        LRetained<LMidiDevice> device = MakeDevice(i);
        // A null device (no back end) or a filtered one is released when the local goes out of
        // scope.
        if (device && Accepts(*device)) {
            Merge(device.Get());
        }
    }
}

bool LMidiDevices::Accepts(const LMidiDevice& device) const
{
    // Value 2 marks endpoints without an entity and value 1 those with one; a set bit hides that
    // kind. E.g. mask 2 drops endpoints whose entity is 0.
    const uint32_t mask = device.GetEntity() == 0 ? 2 : 1;
    return (m_filterMask & mask) == 0;
}

void LMidiDevices::Merge(LMidiDevice* found)
{
    for (int32_t i = 0; i < m_previous.GetCount(); ++i) {
        LMidiDevice* previous = m_previous.At(i);
        if (previous->GetUniqueId() != found->GetUniqueId()) {
            continue;
        }
        // The extra reference keeps the old object alive while RemoveAt releases the array's
        // reference.
        LRetained<LMidiDevice> keep = LRetained<LMidiDevice>::Share(previous);
        (void)m_previous.RemoveAt(i);
        m_current.Push(previous);
        // The fresh object is dropped by Collect afterwards. Only the first old match is taken, so
        // a second endpoint with the same id is added as a new object.
        previous->TakeOver(*found);
        return;
    }
    m_current.Push(found);
}

LMidiDevice* LMidiDevices::FindByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < m_current.GetCount(); ++i) {
        LMidiDevice* device = m_current.At(i);
        // GetName builds and caches the name, which is why this lookup is not const; the first
        // match wins.
        if (std::strcmp(device->GetName().c_str(), name) == 0) {
            return device;
        }
    }
    return nullptr;
}

int32_t LMidiInDevices::GetEndpointCount()
{
    platform::MidiBackEnd* backEnd = CurrentBackEnd();
    return backEnd != nullptr ? backEnd->CountSources() : 0;
}

LRetained<LMidiDevice> LMidiInDevices::MakeDevice(int32_t index)
{
    platform::MidiBackEnd* backEnd = CurrentBackEnd();
    if (backEnd == nullptr) {
        return {};
    }
    // The back end is looked up again on each call; the index is taken as below GetEndpointCount.
    return MakeRetained<LMidiDevice>(backEnd, backEnd->GetSource(index));
}

int32_t LMidiOutDevices::GetEndpointCount()
{
    platform::MidiBackEnd* backEnd = CurrentBackEnd();
    return backEnd != nullptr ? backEnd->CountDestinations() : 0;
}

LRetained<LMidiDevice> LMidiOutDevices::MakeDevice(int32_t index)
{
    platform::MidiBackEnd* backEnd = CurrentBackEnd();
    if (backEnd == nullptr) {
        return {};
    }
    return MakeRetained<LMidiDevice>(backEnd, backEnd->GetDestination(index));
}
