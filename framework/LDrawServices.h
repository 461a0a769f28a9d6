#pragma once

#include "framework/LGraphPort.h"
#include "framework/LImageBank.h"
#include "framework/LPaneScript.h"
#include "framework/LTextFont.h"

#include <string>

// The drawing side's long-lived objects, built in order by the start-up
// routine and destroyed in reverse: the glyph bitmaps and the three bitmap
// fonts, the default port, the image bank and the pane-script registry with
// the framework's own entries. One instance at a time.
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

    LTextFontBmp& FixedFont() { return mFixedFont; }
    LTextFontBmpP& PropFont() { return mPropFont; }
    LTextFontBmpP& PropFont9() { return mPropFont9; }
    LGraphPort& DefaultPort() { return mDefaultPort; }
    LImageBank& Images() { return mImages; }
    LPaneScriptRefs& ScriptRefs() { return mScriptRefs; }

private:
    LTextBitmap1 mBitmap6x8;
    LTextBitmap1 mBitmap6x9;
    LTextFontBmp mFixedFont;
    LTextFontBmpP mPropFont;
    LTextFontBmpP mPropFont9;
    LGraphPortNull mDefaultPort;
    LImageBank mImages;
    LPaneScriptRefs mScriptRefs;
};
