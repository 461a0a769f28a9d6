#include "framework/LMidiDeviceListener.h"

#include "framework/LMidiObject.h"

LMidiDeviceListener::~LMidiDeviceListener() { (void)Detach(); }

// Detaching first keeps a listener in at most one device's list, holding at most one reference. On
// null it ends detached and answers false.
bool LMidiDeviceListener::Attach(LMidiDevice* device)
{
    (void)Detach();
    if (device == nullptr) {
        return false;
    }
    device->GetListeners().Join(this);
    device->Retain();
    m_device = device;
    return true;
}

bool LMidiDeviceListener::Detach()
{
    LMidiDevice* device = m_device;
    if (device == nullptr) {
        return false;
    }
    // m_device is cleared before Release, which may destroy the device and make its destructor
    // walk its listeners.
    m_device = nullptr;
    (void)device->GetListeners().Leave(this);
    device->Release();
    return true;
}
