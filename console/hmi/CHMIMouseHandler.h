#pragma once

// The mouse part of a window: the mouse commanders of its panes, in joining
// order.

#include "console/hmi/CHMIGeometry.h"
#include "console/runtime/CObjList.h"

#include <cstdint>

class CHMIMouseCommander;

class CHMIMouseHandler {
public:
    CHMIMouseHandler() = default;
    CHMIMouseHandler(const CHMIMouseHandler&) = delete;
    CHMIMouseHandler& operator=(const CHMIMouseHandler&) = delete;
    // Commanders still in the list are left without a handler.
    virtual ~CHMIMouseHandler();

    // Whether a point of the LCD belongs to the handler (a window: its
    // visible mask). None in the base.
    [[nodiscard]] virtual bool HitTest(SPoint16 /*point*/) const { return false; }
    // A click (the button, a point of the LCD) that no commander took; true
    // when the handler used it. Not used in the base.
    virtual bool OnMouse(std::int32_t /*button*/, SPoint16 /*point*/) { return false; }

    // The first commander that accepts a point of the LCD, or null;
    // inactiveOnly keeps to commanders that accept input while inactive.
    [[nodiscard]] virtual CHMIMouseCommander* FindCommanderAt(int x, int y, bool inactiveOnly = false);

    [[nodiscard]] CObjAnchor<CHMIMouseCommander>& GetCommanders() noexcept { return m_commanders; }

private:
    CObjAnchor<CHMIMouseCommander> m_commanders;
};
