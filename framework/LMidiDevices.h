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
    void Clear() noexcept { mItems.clear(); }
    [[nodiscard]] int32_t GetCount() const noexcept { return static_cast<int32_t>(mItems.size()); }
    // Takes the other's items; the other is left empty.
    void MoveFrom(LArrayMidiDevice& other) noexcept;

private:
    std::vector<LRetained<LMidiDevice>> mItems;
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

    [[nodiscard]] int32_t GetCount() const noexcept { return mCurrent.GetCount(); }
    [[nodiscard]] LMidiDevice* At(int32_t index) const noexcept { return mCurrent.At(index); }
    void SetFilterMask(uint32_t mask) noexcept { mFilterMask = mask; }

protected:
    virtual void Collect();
    [[nodiscard]] virtual bool Accepts(const LMidiDevice& device) const;
    [[nodiscard]] virtual int32_t GetEndpointCount() { return 0; }
    [[nodiscard]] virtual LRetained<LMidiDevice> MakeDevice(int32_t /*index*/) { return {}; }

    // The back end of the current client (none without a client).
    [[nodiscard]] static platform::MidiBackEnd* CurrentBackEnd() noexcept;

private:
    void Merge(LMidiDevice* found);

    LArrayMidiDevice mCurrent;
    LArrayMidiDevice mPrevious;
    uint32_t mFilterMask = 0;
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
