#pragma once

// The LCD's drawing objects that live for the whole run beside the fonts and
// ports: the LCD draw-script interpreter and the frame drawers. Building them
// makes the LCD interpreter the current one (so every script, nested or run by
// a pane, knows the LCD op codes) and fills the colour-to-index table;
// destroying them puts the plain interpreter back. While they live they are
// the current drawing objects, through which LCD panes reach the fonts and
// the shared frame drawers.

#include <memory>

#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDDrawScript.h"
#include "console/lcd/CLCDFrameDraw.h"

class CLCDDrawObjects {
public:
    explicit CLCDDrawObjects(const SLCDFonts& fonts);
    CLCDDrawObjects(const CLCDDrawObjects&) = delete;
    CLCDDrawObjects& operator=(const CLCDDrawObjects&) = delete;
    ~CLCDDrawObjects();

    const SLCDFonts& fonts;
    CLCDDrawScript drawScript;
    SLCDFrameDrawers frameDrawers;

private:
    const CHMIDrawScript* m_previous;
    CLCDDrawObjects* m_previousObjects;
};

// The drawing objects of the run (null outside their life): LCD panes draw
// nothing that needs them without.
[[nodiscard]] CLCDDrawObjects* GetLCDDrawObjects() noexcept;
// Their fonts (null outside their life).
[[nodiscard]] const SLCDFonts* GetLCDFonts() noexcept;

// Built by the console's start-up after BuildHMIGraphics, from its fonts.
[[nodiscard]] std::unique_ptr<CLCDDrawObjects> BuildLCDDrawObjects(const SLCDFonts& fonts);
