#pragma once

#include "framework/LObjLinker.h"

class LMidiDevice;

// Bound to one device (holding a reference to it) and told when a rescan
// finds the device again or the device object dies.
class LMidiDeviceListener : public LObjLinker<LMidiDeviceListener> {
public:
    LMidiDeviceListener() = default;
    LMidiDeviceListener(const LMidiDeviceListener&) = delete;
    LMidiDeviceListener& operator=(const LMidiDeviceListener&) = delete;
    virtual ~LMidiDeviceListener();

    virtual void OnDeviceUpdated() {}
    virtual void OnDeviceDestroyed() {}

    // Detaches first; false when the device is none.
    bool Attach(LMidiDevice* device);
    // True when it was attached.
    bool Detach();

    [[nodiscard]] LMidiDevice* GetDevice() const noexcept { return m_device; }

private:
    LMidiDevice* m_device = nullptr;
};
