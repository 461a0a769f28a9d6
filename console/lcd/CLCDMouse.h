#pragma once

// The LCD's mouse and the mouse parts that LCD widgets embed. The desktop
// side converts each pointer event to LCD coordinates, gives the position
// to the LCD mouse and then the event. A widget's tracker (dragged values)
// or commander (clicked items) moves the LCD cursor to the widget when it
// is pressed, so that a click selects what the cursor keys would.

#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CHMIMouseCommander.h"

#include <memory>

class CHMICursor;

class CLCDMouse : public CHMIMouse {
public:
    static constexpr std::int16_t kWidth = 800;
    static constexpr std::int16_t kHeight = 480;

    CLCDMouse() noexcept : CHMIMouse(kWidth, kHeight) {}
    // Stores the pointer position.
    void SetPosition(SPoint16 point) override { StorePoint(point); }
};

class CLCDMouseTracker : public CHMIMouseTracker {
public:
    // No cursor: the owning widget sets it right after building the part.
    explicit CLCDMouseTracker(CHMIPane* pane) noexcept : CHMIMouseTracker(pane) {}

    // The cursor of the widget gets the focus when it may take it.
    void FocusOwnerPane();
    void SetTargetCursor(CHMICursor* cursor) noexcept { m_cursor = cursor; }
    [[nodiscard]] CHMICursor* GetTargetCursor() const noexcept { return m_cursor; }

private:
    CHMICursor* m_cursor = nullptr;
};

class CLCDMouseCommander : public CHMIMouseCommander {
public:
    explicit CLCDMouseCommander(CHMIPane* pane) noexcept : CHMIMouseCommander(pane) {}

    void FocusOwnerPane();
    void SetTargetCursor(CHMICursor* cursor) noexcept { m_cursor = cursor; }
    [[nodiscard]] CHMICursor* GetTargetCursor() const noexcept { return m_cursor; }

private:
    CHMICursor* m_cursor = nullptr;
};

// Gives a widget's cursor the focus in its group when it may take it.
void FocusWidgetCursor(CHMICursor* cursor);

class CHMICtrlHolder;

// A drag that moved `moved` pixels from its press sets the holder's control
// to start + moved x (index range) / span, truncated; nothing without a
// control or span.
void SetDraggedIndex(CHMICtrlHolder& holder, std::int32_t start, std::int32_t moved, std::int32_t span);

// The start value of the drag in progress: one slot, since one drag runs at a time.
[[nodiscard]] std::int32_t& LCDMouseDragStartValue() noexcept;

// What a widget holds so that a click can tell whether its action (which
// may close the widget's window) left the widget alive.
class CLCDLifeToken {
public:
    // Expires when the widget goes.
    [[nodiscard]] std::weak_ptr<const int> Watch() const { return m_life; }

private:
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};
