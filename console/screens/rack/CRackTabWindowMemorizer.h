#pragma once

// A tab-window memorizer that starts on a tab of its own choosing.

#include "console/hmi/CHMIMemorizer.h"

class CRackTabWindowMemorizer : public CUITabWindowMemorizer {
public:
    // startTab counts from 1: a positive n makes tab n - 1 current, anything else keeps tab 0.
    CRackTabWindowMemorizer(const Entries& entries, int startTab) noexcept : CUITabWindowMemorizer(entries)
    {
        if (startTab > 0) {
            SetCurrent(startTab - 1);
        }
    }
};
