#include "framework/LMidiDeviceListener.h"

#include "framework/LMidiObject.h"

LMidiDeviceListener::~LMidiDeviceListener() { (void)Detach(); }

bool LMidiDeviceListener::Attach(LMidiDevice* device)
{
    (void)Detach();
    if (device == nullptr) {
        return false;
    }
    device->GetListeners().Join(this);
    device->Retain();
    mDevice = device;
    return true;
}

bool LMidiDeviceListener::Detach()
{
    LMidiDevice* device = mDevice;
    if (device == nullptr) {
        return false;
    }
    mDevice = nullptr;
    (void)device->GetListeners().Leave(this);
    device->Release();
    return true;
}
