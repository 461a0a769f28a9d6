#pragma once

#include "framework/LMidiObject.h"
#include "framework/LRetainCount.h"

#include <cstdint>
#include <vector>

// An array of devices; adding takes a reference, removing or clearing
// releases one.
class LArrayMidiDevice {
public:
    void Push(LMidiDevice* device);
    [[nodiscard]] LMidiDevice* At(int32_t index) const noexcept;
    bool RemoveAt(int32_t index);
    void Clear() noexcept { m_items.clear(); }
    [[nodiscard]] int32_t GetCount() const noexcept { return static_cast<int32_t>(m_items.size()); }
    // Takes the other's items; the other is left empty.
    void MoveFrom(LArrayMidiDevice& other) noexcept;

private:
    std::vector<LRetained<LMidiDevice>> m_items;
};

// A list of MIDI endpoints whose device objects, and so the ports bound to
// them, survive rescans: a device found again by its unique id keeps its
// object. Used on the main thread.
class LMidiDevices {
public:
    LMidiDevices() = default;
    LMidiDevices(const LMidiDevices&) = delete;
    LMidiDevices& operator=(const LMidiDevices&) = delete;
    virtual ~LMidiDevices() = default;

    void Rescan();
    // Exact match of the display name; none when absent.
    [[nodiscard]] LMidiDevice* FindByName(const char* name);

    [[nodiscard]] int32_t GetCount() const noexcept { return m_current.GetCount(); }
    [[nodiscard]] LMidiDevice* At(int32_t index) const noexcept { return m_current.At(index); }
    void SetFilterMask(uint32_t mask) noexcept { m_filterMask = mask; }

protected:
    virtual void Collect();
    [[nodiscard]] virtual bool Accepts(const LMidiDevice& device) const;
    [[nodiscard]] virtual int32_t GetEndpointCount() { return 0; }
    [[nodiscard]] virtual LRetained<LMidiDevice> MakeDevice(int32_t /*index*/) { return {}; }

    // The back end of the current client (none without a client).
    [[nodiscard]] static platform::MidiBackEnd* CurrentBackEnd() noexcept;

private:
    void Merge(LMidiDevice* found);

    LArrayMidiDevice m_current;
    LArrayMidiDevice m_previous;
    uint32_t m_filterMask = 0;
};

// Sources: where the program reads from.
class LMidiInDevices : public LMidiDevices {
protected:
    int32_t GetEndpointCount() override;
    LRetained<LMidiDevice> MakeDevice(int32_t index) override;
};

// Destinations: where the program sends to.
class LMidiOutDevices : public LMidiDevices {
protected:
    int32_t GetEndpointCount() override;
    LRetained<LMidiDevice> MakeDevice(int32_t index) override;
};
