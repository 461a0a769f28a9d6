// The console lock window's layout stream and its frame's draw script.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/surface/CLCDWinConsoleLock.h"

namespace {

// Written for one set of drawing objects: the script names their font.
struct SConsoleLockLayout {
    const CLCDDrawObjects* builtFor = nullptr;
    CHMIDrawScriptData frameScript;
    CHMILayout layout;
};

void WriteFrameScript(const SLCDFonts& fonts, CHMIDrawScriptData& script)
{
    CHMIDrawScriptBuilder b;
    b.Colors(32, 0)
        .Erase(SRect16{0, 0, 800, 480})
        .Fill(SRect16{234, 173, 576, 300})
        .Colors(14, 255)
        .Font(&fonts.font20pl)
        .TextAt(327, 195, "CONSOLE LOCKED")
        .TextAt(290, 251, "Press [ENTER] key to unlock.")
        .End();
    b.BuildInto(script);
}

// The soft-key row: the password popup's keys show through it.
void WriteLayout(const SHMIDrawScript* frameScript, CHMILayout& layout)
{
    CHMILayoutBuilder b;
    b.Add<CLCDWinConsoleLock>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{480},
                              static_cast<const char*>(nullptr), frameScript)
        .Children();
    b.Add<CHMIPane>(std::int16_t{1}, std::int16_t{427}).Children();
    CLCDPaneFKey::WriteRow(b);
    b.End().End().End();
    b.BuildInto(layout);
}

} // namespace

const CHMILayout* GetConsoleLockLayout()
{
    static SConsoleLockLayout written;
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects == nullptr) {
        return nullptr;
    }
    if (written.builtFor != objects) {
        WriteFrameScript(objects->fonts, written.frameScript);
        WriteLayout(written.frameScript.Script(), written.layout);
        written.builtFor = objects;
    }
    return &written.layout;
}
