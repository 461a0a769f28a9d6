#pragma once

// Screens shown through the LCD window group: the tab screens of a screen
// key and the soft key that shows a memorizer's current screen.

#include "console/hmi/CHMIMemorizer.h"

#include <cstdint>

class CHMIFKeyCmdr;
class CHMIWindow;

// The tab screens of a screen key.
class CLCDTabScreenMemorizer : public CHMIMemorizer {
public:
    using CHMIMemorizer::CHMIMemorizer;
    // Shows the screen of the entry (-1: the current one) through the
    // window group's deferred screen request; false for an empty entry.
    bool OpenTab(int index, CHMIWindow* argument = nullptr) const;
};

// Shows a screen: the LCD group's deferred screen request, any other
// group's screen change; false without a screen or a current group.
bool ShowScreen(const CHMILayout* screen);

// Soft-key callback (argument word, commander) -> done: shows the current
// screen of the memorizer whose reference index is the argument.
bool OpenMemorizedScreenFKeyCallback(std::intptr_t memorizer, CHMIFKeyCmdr* commander);
