#pragma once

// The mouse part of a window: the mouse commanders of its panes, in joining
// order.

#include "console/runtime/CObjList.h"

class CHMIMouseCommander;

class CHMIMouseHandler {
public:
    CHMIMouseHandler() = default;
    CHMIMouseHandler(const CHMIMouseHandler&) = delete;
    CHMIMouseHandler& operator=(const CHMIMouseHandler&) = delete;
    // Commanders still in the list are left without a handler.
    virtual ~CHMIMouseHandler();

    // The first commander that accepts a point of the LCD, or null;
    // inactiveOnly keeps to commanders that accept input while inactive.
    [[nodiscard]] virtual CHMIMouseCommander* FindCommanderAt(int x, int y, bool inactiveOnly = false);

    [[nodiscard]] CObjAnchor<CHMIMouseCommander>& GetCommanders() noexcept { return m_commanders; }

private:
    CObjAnchor<CHMIMouseCommander> m_commanders;
};
