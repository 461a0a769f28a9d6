#pragma once

#include "common/CurrentInstance.h"
#include "framework/LGraphPort.h"
#include "framework/LImageBank.h"
#include "framework/LPaneScript.h"
#include "framework/LTextFont.h"

#include <string>

// The drawing side's long-lived objects, built in order by the start-up
// routine and destroyed in reverse: the glyph bitmaps and the three bitmap
// fonts, the default port, the image bank and the pane-script registry with
// the framework's own entries. One instance at a time; it is the current
// instance (Get(), Find()) from when its parts are built until they go.
class LDrawServices {
public:
    // Images are read from the resources folder.
    LDrawServices();
    explicit LDrawServices(std::string imageFolder);
    ~LDrawServices();
    LDrawServices(const LDrawServices&) = delete;
    LDrawServices& operator=(const LDrawServices&) = delete;

    static LDrawServices& Get();
    static LDrawServices* Find();

    LTextFontBmp& FixedFont() { return m_fixedFont; }
    LTextFontBmpP& PropFont() { return m_propFont; }
    LTextFontBmpP& PropFont9() { return m_propFont9; }
    LGraphPort& DefaultPort() { return m_defaultPort; }
    LImageBank& Images() { return m_images; }
    LPaneScriptRefs& ScriptRefs() { return m_scriptRefs; }

private:
    LTextBitmap1 m_bitmap6x8;
    LTextBitmap1 m_bitmap6x9;
    LTextFontBmp m_fixedFont;
    LTextFontBmpP m_propFont;
    LTextFontBmpP m_propFont9;
    LGraphPortNull m_defaultPort;
    LImageBank m_images;
    LPaneScriptRefs m_scriptRefs;
    // Last: the default port looks for the current services' font while it
    // is built, and must not find these half-built ones.
    common::CurrentInstance<LDrawServices> m_current;
};
