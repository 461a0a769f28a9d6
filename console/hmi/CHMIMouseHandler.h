#pragma once

// The part of a window that keeps its mouse commanders and answers pointer
// events. The window group only asks it for the commander under a point.

class CHMIMouseCommander;

class CHMIMouseHandler {
public:
    CHMIMouseHandler() = default;
    CHMIMouseHandler(const CHMIMouseHandler&) = delete;
    CHMIMouseHandler& operator=(const CHMIMouseHandler&) = delete;
    virtual ~CHMIMouseHandler() = default;

    // The commander under a point of the LCD, or null.
    [[nodiscard]] virtual CHMIMouseCommander* FindCommanderAt(int /*x*/, int /*y*/) { return nullptr; }
};
