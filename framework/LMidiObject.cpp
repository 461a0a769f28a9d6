#include "framework/LMidiObject.h"

#include "framework/LMidiDeviceListener.h"

#include <string>

void LMidiEndpoint::Clear()
{
    LMidiObject::Clear();
    mUniqueId = 0;
    mEntity = 0;
    mDevice = 0;
}

void LMidiEndpoint::Refresh()
{
    mUniqueId = 0;
    mEntity = 0;
    mDevice = 0;
    if (mBackEnd == nullptr || mRef == 0) {
        return;
    }
    int32_t id = 0;
    if (mBackEnd->GetUniqueId(mRef, id)) {
        mUniqueId = id;
    }
    mEntity = mBackEnd->GetEntity(mRef);
    mDevice = mEntity != 0 ? mBackEnd->GetDevice(mEntity) : 0;
}

LMidiDevice::LMidiDevice(platform::MidiBackEnd* backEnd, platform::MidiRef endpoint) : LMidiEndpoint(backEnd, endpoint)
{
    Refresh();
}

LMidiDevice::~LMidiDevice()
{
    for (LMidiDeviceListener* l = mListeners.First(); l != nullptr; l = mListeners.Next()) {
        l->OnDeviceDestroyed();
    }
}

LVariString LMidiDevice::NameOf(platform::MidiRef object, platform::MidiProperty property) const
{
    LVariString name;
    std::string text;
    if (mBackEnd != nullptr && object != 0 && mBackEnd->GetString(object, property, text)) {
        name.AssignUTF8(text);
    }
    return name;
}

LVariString LMidiDevice::GetDeviceName() const { return NameOf(mDevice, platform::MidiProperty::kName); }

LVariString LMidiDevice::GetEntityName() const { return NameOf(mEntity, platform::MidiProperty::kName); }

LVariString LMidiDevice::GetEndpointName() const { return NameOf(mRef, platform::MidiProperty::kName); }

void LMidiDevice::BuildName()
{
    // Model first (the device's name without one), then the entity's and the
    // endpoint's names where they add something: a console whose parts are
    // all named alike is listed under that one name.
    LVariString name = NameOf(mRef, platform::MidiProperty::kModel);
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
    if (entity.View() != name.View()) {
        appendWord(entity);
    }
    const LVariString endpoint = GetEndpointName();
    if (endpoint.View() != entity.View()) {
        appendWord(endpoint);
    }
    mName = name;
}

const LVariString& LMidiDevice::GetName()
{
    if (mName.GetLength() == 0) {
        BuildName();
    }
    return mName;
}

void LMidiDevice::TakeOver(const LMidiDevice& found)
{
    mRef = found.mRef;
    Refresh();
    mUniqueId = found.mUniqueId;
    mEntity = found.mEntity;
    mDevice = found.mDevice;
    mName.Assign("");
    for (LMidiDeviceListener* l = mListeners.First(); l != nullptr; l = mListeners.Next()) {
        l->OnDeviceUpdated();
    }
}
