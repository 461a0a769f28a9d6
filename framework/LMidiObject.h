#pragma once

#include "framework/LObjLinker.h"
#include "framework/LRetainCount.h"
#include "framework/LVariData.h"
#include "platform/MidiBackEnd.h"

#include <cstdint>

class LMidiDeviceListener;

// A counted object over a back-end object reference (0 = none).
class LMidiObject : public LRetainCount {
public:
    LMidiObject(platform::MidiBackEnd* backEnd, platform::MidiRef ref) noexcept : mBackEnd(backEnd), mRef(ref) {}

    virtual void Clear() { mRef = 0; }
    virtual void Refresh() {}

    [[nodiscard]] platform::MidiRef GetRef() const noexcept { return mRef; }
    [[nodiscard]] platform::MidiBackEnd* GetBackEnd() const noexcept { return mBackEnd; }

protected:
    ~LMidiObject() override = default;

    platform::MidiBackEnd* mBackEnd;
    platform::MidiRef mRef;
};

// A source or destination with its unique id, entity and device.
class LMidiEndpoint : public LMidiObject {
public:
    LMidiEndpoint(platform::MidiBackEnd* backEnd, platform::MidiRef ref) noexcept : LMidiObject(backEnd, ref) {}

    void Clear() override;
    void Refresh() override;

    [[nodiscard]] int32_t GetUniqueId() const noexcept { return mUniqueId; }
    [[nodiscard]] platform::MidiRef GetEntity() const noexcept { return mEntity; }
    [[nodiscard]] platform::MidiRef GetDevice() const noexcept { return mDevice; }

protected:
    ~LMidiEndpoint() override = default;

    int32_t mUniqueId = 0;
    platform::MidiRef mEntity = 0;
    platform::MidiRef mDevice = 0;
};

// A listed endpoint whose object outlives rescans: ports bind to it, and a
// rescan that finds its unique id again hands it the new endpoint.
class LMidiDevice : public LMidiEndpoint {
public:
    LMidiDevice(platform::MidiBackEnd* backEnd, platform::MidiRef endpoint);

    [[nodiscard]] virtual platform::MidiRef GetEndpoint() const { return mRef; }
    virtual void BuildName();
    [[nodiscard]] virtual LVariString GetDeviceName() const;
    [[nodiscard]] virtual LVariString GetEntityName() const;
    [[nodiscard]] virtual LVariString GetEndpointName() const;

    // The display name, built first when it is empty.
    [[nodiscard]] const LVariString& GetName();
    // False once the endpoint has disappeared.
    [[nodiscard]] bool IsPresent() const noexcept { return mRef != 0; }

    // Takes the endpoint of a device found again by a rescan; the name is
    // rebuilt when next asked and the listeners hear of it.
    void TakeOver(const LMidiDevice& found);

    [[nodiscard]] LObjAnchor<LMidiDeviceListener>& GetListeners() noexcept { return mListeners; }

protected:
    ~LMidiDevice() override;

private:
    [[nodiscard]] LVariString NameOf(platform::MidiRef object, platform::MidiProperty property) const;

    LVariString mName;
    LObjAnchor<LMidiDeviceListener> mListeners;
};
