/*
 * Builds a one-entry script that draws `window` as a sub-script, moved left by the popup's inset
 * and up by the inset plus the title bar.
 */
#include "console/screens/system/PopupFrameScript.h"

#include "console/lcd/CLCDWindowPopup.h"

void WriteWindowScriptForFrame(CHMIDrawScriptData& frame, const SHMIDrawScript* window)
{
    using S = std::int16_t;
    CHMIDrawScriptBuilder b;
    b.SubAt(static_cast<S>(-CLCDWindowPopup::kInset),
            static_cast<S>(-(CLCDWindowPopup::kInset + CLCDWindowPopup::kTitleBar)), window)
        .End();
    b.BuildInto(frame);
}
