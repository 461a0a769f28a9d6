#include "framework/LMidiDevices.h"

#include "framework/LMidiClient.h"

#include <cstring>

void LArrayMidiDevice::Push(LMidiDevice* device) { mItems.push_back(LRetained<LMidiDevice>::Share(device)); }

LMidiDevice* LArrayMidiDevice::At(int32_t index) const noexcept
{
    return index >= 0 && index < GetCount() ? mItems[static_cast<size_t>(index)].Get() : nullptr;
}

bool LArrayMidiDevice::RemoveAt(int32_t index)
{
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    mItems.erase(mItems.begin() + index);
    return true;
}

void LArrayMidiDevice::MoveFrom(LArrayMidiDevice& other) noexcept
{
    mItems = std::move(other.mItems);
    other.mItems.clear();
}

platform::MidiBackEnd* LMidiDevices::CurrentBackEnd() noexcept
{
    LMidiClient* client = LMidiClient::GetCurrent();
    return client != nullptr ? &client->GetBackEnd() : nullptr;
}

void LMidiDevices::Rescan()
{
    mPrevious.Clear();
    mPrevious.MoveFrom(mCurrent);
    Collect();
    // What was not found again has lost its endpoint; a port bound to it
    // keeps the cleared object.
    for (int32_t i = 0; i < mPrevious.GetCount(); ++i) {
        mPrevious.At(i)->Clear();
    }
    mPrevious.Clear();
}

void LMidiDevices::Collect()
{
    const int32_t count = GetEndpointCount();
    for (int32_t i = 0; i < count; ++i) {
        LRetained<LMidiDevice> device = MakeDevice(i);
        if (device && Accepts(*device)) {
            Merge(device.Get());
        }
    }
}

bool LMidiDevices::Accepts(const LMidiDevice& device) const
{
    const uint32_t mask = device.GetEntity() == 0 ? 2 : 1;
    return (mFilterMask & mask) == 0;
}

void LMidiDevices::Merge(LMidiDevice* found)
{
    for (int32_t i = 0; i < mPrevious.GetCount(); ++i) {
        LMidiDevice* previous = mPrevious.At(i);
        if (previous->GetUniqueId() != found->GetUniqueId()) {
            continue;
        }
        LRetained<LMidiDevice> keep = LRetained<LMidiDevice>::Share(previous);
        (void)mPrevious.RemoveAt(i);
        mCurrent.Push(previous);
        previous->TakeOver(*found);
        return;
    }
    mCurrent.Push(found);
}

LMidiDevice* LMidiDevices::FindByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < mCurrent.GetCount(); ++i) {
        LMidiDevice* device = mCurrent.At(i);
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
