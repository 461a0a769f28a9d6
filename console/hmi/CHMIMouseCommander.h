#pragma once

// Mouse commanders stand for the clickable area of a pane. A tracker follows
// a drag while a button is held (with auto-repeat); a drag-and-drop sender
// starts a drag once the pointer moved past a threshold.

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIMouse.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <memory>

class CHMIMouseHandler;
class CHMIPane;

class CHMIMouseCommander : public CObjLinker<CHMIMouseCommander> {
public:
    // Joins the commander list of the pane's root window; button 0 only;
    // becomes the build's current mouse commander.
    explicit CHMIMouseCommander(CHMIPane* pane) noexcept;
    CHMIMouseCommander(const CHMIMouseCommander&) = delete;
    CHMIMouseCommander& operator=(const CHMIMouseCommander&) = delete;
    // Leaves the list; the mouse forgets it everywhere without calling it.
    virtual ~CHMIMouseCommander();

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void Enter() {}
    virtual void Leave() {}
    // The pane effectively visible and the point in its absolute rect.
    [[nodiscard]] virtual bool HitTest(SPoint16 point);
    virtual void MoveInside(SPoint16 /*point*/) {}
    [[nodiscard]] virtual SPoint16 GlobalToLocal(SPoint16 point);
    [[nodiscard]] virtual SPoint16 LocalToGlobal(SPoint16 point);
    // A move of the pointer (global); true when taken.
    virtual bool Move(SPoint16 /*point*/) { return false; }
    virtual bool ButtonDown(int /*button*/, SPoint16 /*local*/) { return false; }
    virtual bool ButtonUp(int /*button*/, SPoint16 /*local*/) { return false; }
    virtual bool ButtonHeld(int button, SPoint16 local) { return ButtonDown(button, local); }
    [[nodiscard]] virtual bool Reserved1() { return false; }
    [[nodiscard]] virtual bool AcceptsWhileInactive() { return m_acceptsInactive; }
    [[nodiscard]] virtual std::int32_t Reserved2() { return -1; }

    // ---- state ------------------------------------------------------------------
    [[nodiscard]] bool AcceptsButton(int button) const noexcept
    {
        return button >= 0 && button < 32 && (m_buttons & (1u << button)) != 0;
    }
    void SetButtonMask(std::uint32_t mask) noexcept { m_buttons = mask; }
    void SetAcceptsWhileInactive(bool accepts) noexcept { m_acceptsInactive = accepts; }
    [[nodiscard]] CHMIPane* GetPane() const noexcept { return m_pane; }
    [[nodiscard]] CHMIMouseHandler* GetHandler() const noexcept { return m_handler; }
    // The handler is going away before the commander.
    void DetachFromHandler() noexcept { m_handler = nullptr; }

private:
    std::uint32_t m_buttons = 1;
    bool m_acceptsInactive = false;
    CHMIPane* m_pane;
    CHMIMouseHandler* m_handler = nullptr;
};

class CHMIMouseTracker : public CHMIMouseCommander {
public:
    explicit CHMIMouseTracker(CHMIPane* pane) noexcept : CHMIMouseCommander(pane) {}
    // A tracking in progress ends without calling the parts already gone.
    ~CHMIMouseTracker() override;

    void Leave() override;
    // While tracking: the point in local form goes to TrackTo.
    bool Move(SPoint16 point) override;
    // Starts tracking.
    bool ButtonDown(int button, SPoint16 local) override;
    // Ends tracking.
    bool ButtonUp(int button, SPoint16 local) override;
    // While tracking the held button only moves the track.
    bool ButtonHeld(int button, SPoint16 local) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual bool TrackTo(SPoint16 /*local*/) { return true; }
    virtual void OnTrackStarted() {}
    virtual void OnTrackEnded(SPoint16 /*local*/) {}
    virtual void OnTrackCancelled() {}
    virtual void OnAfterTrack() {}
    // One auto-repeat step with the pointer in local form.
    virtual void RepeatStep(std::int32_t /*value*/, SPoint16 /*local*/) {}

    [[nodiscard]] bool IsTracking() const;
    // Starts the auto-repeat with a value (only when it is idle).
    bool StartAutoRepeat(std::int32_t value);
    // Ends tracking as a release would (the dial's control-click).
    void EndTracking(SPoint16 local);
    // Cancels tracking: cancelled, after-track, the auto-repeat stops.
    void CancelTracking();
};

class CHMIDnDSender : public CHMIMouseTracker {
public:
    explicit CHMIDnDSender(CHMIPane* pane) noexcept : CHMIMouseTracker(pane) {}
    ~CHMIDnDSender() override;

    // Starts a drag once the pointer is further than the threshold from
    // the press point.
    bool TrackTo(SPoint16 local) override;
    // A drop on the target, then the drag ends.
    void OnTrackEnded(SPoint16 local) override;
    // The drag ends.
    void OnTrackCancelled() override;

    // The drag object for the press point (none in the base).
    [[nodiscard]] virtual std::unique_ptr<CHMIDragObject> CreateDragObject() { return nullptr; }

    void SetThreshold(std::int32_t threshold) noexcept { m_threshold = threshold; }
    [[nodiscard]] std::int32_t GetThreshold() const noexcept { return m_threshold; }
    [[nodiscard]] bool IsDragging() const;

private:
    std::int32_t m_threshold = 0;
};
