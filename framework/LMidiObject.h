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
    LMidiObject(platform::MidiBackEnd* backEnd, platform::MidiRef ref) noexcept : m_backEnd(backEnd), m_ref(ref) {}

    virtual void Clear() { m_ref = 0; }
    virtual void Refresh() {}

    [[nodiscard]] platform::MidiRef GetRef() const noexcept { return m_ref; }
    [[nodiscard]] platform::MidiBackEnd* GetBackEnd() const noexcept { return m_backEnd; }

protected:
    ~LMidiObject() override = default;

    platform::MidiBackEnd* m_backEnd;
    platform::MidiRef m_ref;
};

// A source or destination with its unique id, entity and device.
class LMidiEndpoint : public LMidiObject {
public:
    LMidiEndpoint(platform::MidiBackEnd* backEnd, platform::MidiRef ref) noexcept : LMidiObject(backEnd, ref) {}

    void Clear() override;
    void Refresh() override;

    [[nodiscard]] int32_t GetUniqueId() const noexcept { return m_uniqueId; }
    [[nodiscard]] platform::MidiRef GetEntity() const noexcept { return m_entity; }
    [[nodiscard]] platform::MidiRef GetDevice() const noexcept { return m_device; }

protected:
    ~LMidiEndpoint() override = default;

    int32_t m_uniqueId = 0;
    platform::MidiRef m_entity = 0;
    platform::MidiRef m_device = 0;
};

// A listed endpoint whose object outlives rescans: ports bind to it, and a
// rescan that finds its unique id again hands it the new endpoint.
class LMidiDevice : public LMidiEndpoint {
public:
    LMidiDevice(platform::MidiBackEnd* backEnd, platform::MidiRef endpoint);

    [[nodiscard]] virtual platform::MidiRef GetEndpoint() const { return m_ref; }
    virtual void BuildName();
    [[nodiscard]] virtual LVariString GetDeviceName() const;
    [[nodiscard]] virtual LVariString GetEntityName() const;
    [[nodiscard]] virtual LVariString GetEndpointName() const;

    // The display name, built first when it is empty.
    [[nodiscard]] const LVariString& GetName();
    // False once the endpoint has disappeared.
    [[nodiscard]] bool IsPresent() const noexcept { return m_ref != 0; }

    // Takes the endpoint of a device found again by a rescan; the name is
    // rebuilt when next asked and the listeners hear of it.
    void TakeOver(const LMidiDevice& found);

    [[nodiscard]] LObjAnchor<LMidiDeviceListener>& GetListeners() noexcept { return m_listeners; }

protected:
    ~LMidiDevice() override;

private:
    [[nodiscard]] LVariString NameOf(platform::MidiRef object, platform::MidiProperty property) const;

    LVariString m_name;
    LObjAnchor<LMidiDeviceListener> m_listeners;
};
