#pragma once

// What the sub display needs of the recorders' transports: their state and
// name. The recorder code registers the memory recorder's transport and the
// HR-90 units' transports here while they live.

#include <cstddef>

class CUITransport {
public:
    // Transport states: the sub display shows the play mark while paused or
    // playing and the record mark in record standby or while recording.
    enum : int { kStopped = 0, kPaused = 1, kPlaying = 2, kRecordStandby = 3, kRecording = 4 };

    CUITransport() = default;
    CUITransport(const CUITransport&) = delete;
    CUITransport& operator=(const CUITransport&) = delete;
    virtual ~CUITransport() = default;

    [[nodiscard]] virtual int GetState() const = 0;
    // The recorder's status changed: the transport takes its state from it.
    virtual void Refresh() {}
    // Copies at most length - 1 characters of the name and a terminator;
    // false when the transport has no name.
    virtual bool GetName(char* buffer, std::size_t length) const = 0;
};

// The memory recorder's transport (null when there is none).
[[nodiscard]] CUITransport* GetUITransport() noexcept;
void SetUITransport(CUITransport* transport) noexcept;

// The transport of HR-90 unit n (units 0, 2 and 3 have one); null for other
// units and while none is registered.
[[nodiscard]] CUITransport* GetZKT90Transport(int unit) noexcept;
void SetZKT90Transport(int unit, CUITransport* transport) noexcept;
