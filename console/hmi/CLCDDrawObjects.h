#pragma once

// The LCD's drawing objects that live for the whole run beside the fonts and
// ports: the LCD draw-script interpreter and the frame drawers. Building them
// makes the LCD interpreter the current one (so every script, nested or run by
// a pane, knows the LCD op codes) and fills the colour-to-index table;
// destroying them puts the plain interpreter back.

#include <memory>

#include "console/hmi/CHMIGraphics.h"
#include "console/hmi/CLCDDrawScript.h"
#include "console/hmi/CLCDFrameDraw.h"

class CLCDDrawObjects {
public:
    explicit CLCDDrawObjects(const SLCDFonts& fonts);
    CLCDDrawObjects(const CLCDDrawObjects&) = delete;
    CLCDDrawObjects& operator=(const CLCDDrawObjects&) = delete;
    ~CLCDDrawObjects();

    CLCDDrawScript drawScript;
    SLCDFrameDrawers frameDrawers;

private:
    const CHMIDrawScript* m_previous;
};

// Built by the console's start-up after BuildHMIGraphics, from its fonts.
[[nodiscard]] std::unique_ptr<CLCDDrawObjects> BuildLCDDrawObjects(const SLCDFonts& fonts);
