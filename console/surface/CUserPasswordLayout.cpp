// The layout stream of the ENTER PASSWORD popup and its frame's draw script.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/surface/CUserPassword.h"

namespace {

constexpr std::int16_t kPopupHeight = 211;
constexpr std::uint8_t kCentred = 4;

// Written for one set of drawing objects: the script names their drawers.
struct SEnterPasswordLayout {
    // The draw objects the script and layout were written for; a different pointer means both are
    // rewritten.
    const CLCDDrawObjects* builtFor = nullptr;
    CHMIDrawScriptData frameScript;
    CHMILayout layout;
};

void WriteFrameScript(const SLCDFrameDrawers& drawers, CHMIDrawScriptData& script)
{
    CHMIDrawScriptBuilder b;
    // This frame encloses the user-name pane placed at (282, 33) in WriteLayout.
    b.FrameDraw(&drawers.blueS2, SRect16{279, 30, 420, 62}) // around the user's name
        .HBar(&drawers.blueS1, 4, 70, 698)
        .LCDTextStyle()
        .TextFlags(351, 12, "Enter Password for this USER", kCentred)
        .TextAt(172, 114, "PASSWORD")
        .End();
    b.BuildInto(script);
}

void WriteLayout(const SHMIDrawScript* frameScript, CHMILayout& layout)
{
    CHMILayoutBuilder b;
    // Children opens the popup's pane list, which the first End at the bottom closes.
    b.Add<CLCDWinPUEnterPW>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, kPopupHeight, "ENTER PASSWORD",
                            static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CLCDPaneFrameBlueB>(std::int16_t{0}, std::int16_t{0}, std::int16_t{-1}, std::int16_t{-1}, frameScript);
    b.Add<CUserPaneUserInfoPW>(std::int16_t{282}, std::int16_t{33}, std::int16_t{135}, std::int16_t{26});
    // The password field is this frame's only child, closed by the End on the next line.
    b.Add<CLCDPaneNameEditFrame>(std::int16_t{250}, std::int16_t{105}, std::int16_t{202}, std::int16_t{28}).Children();
    b.Add<CUserCrsNameEditPW>(std::int16_t{8}, std::int16_t{8}).End();
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{0}, "A/a", &NameEditToggleCase, 0);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{1}, "NUM", &NameEditPutNum, 0);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{2}, "DELETE", &NameEditDeleteChar, 0);
    // CANCEL and OK sit on keys 6 and 7, the text-editing keys on 0 to 2.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{6}, "CANCEL", &PasswordCancelFKeyCallback, 0);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "OK", &PasswordOkFKeyCallback, 0);
    b.End().End();
    b.BuildInto(layout);
}

} // namespace

const CHMILayout* GetEnterPasswordLayout()
{
    // Static, so the returned layout and the script it points to outlive each call.
    static SEnterPasswordLayout written;
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects == nullptr) {
        return nullptr;
    }
    if (written.builtFor != objects) {
        // The script is written before the layout, which takes its address.
        WriteFrameScript(objects->frameDrawers, written.frameScript);
        WriteLayout(written.frameScript.Script(), written.layout);
        written.builtFor = objects;
    }
    return &written.layout;
}
