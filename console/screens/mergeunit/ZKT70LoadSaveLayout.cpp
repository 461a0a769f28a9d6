// The streams of NB-70M LOAD/SAVE and NB-70M SAVE, written as their tables read.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/disk/DiskPanes.h"
#include "console/screens/mergeunit/ZKT70LoadSave.h"
#include "console/stage/CLCDWinPopupZKT70.h"

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// Each pane in both layouts is added without a draw script, so every Add call passes this null.
constexpr const SHMIDrawScript* kNoScript = nullptr;

// Adds the layout's address to the HMI reference registry and passes the returned handle, narrowed
// to 32 bits, as a soft key's argument; the key's callback gets the layout through that handle.
std::int32_t StreamArgument(const CHMILayout& layout)
{
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(&layout));
}

} // namespace

CZKT70LoadSaveScreens::CZKT70LoadSaveScreens()
{
    {
        // The SAVE popup is built into m_save before the keys table below registers m_save, so the
        // registered layout already holds its stream.
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupDiskEdit>(S{-1}, S{-1}, S{-1}, S{170}, "NB-70M SAVE", kNoScript);
        WriteNameBody(b, &CZKT70CrsFileSaveNameEdit::Create, FileNameLabelScript(), SPoint16{288, 61}, S{133}, "SAVE",
                      &ZKT70FileSaveKey);
        b.End();
        b.BuildInto(m_save);
    }
    // Position is the soft key slot; slots 5 and 6 get no key.
    const struct {
        U8 position;
        const char* label;
        CHMIFKeyCmdr::Callback callback;
        std::int32_t argument;
    } keys[] = {
        {0, "LOAD", &AskLoadZKT70File, 0},
        {1, "SAVE", &SaveKey, StreamArgument(m_save)},
        {2, "MAKE\rFOLDER", &OpenWindowWithArg, StreamArgument(GetDiskNameLayouts().makeFolder)},
        {3, "NAME\rEDIT", &NameEditKeyWithoutExt, 0},
        {4, "DELETE", &DeleteKey, 0},
        {7, "CLOSE", &CloseWindowFKeyCallback, 0},
    };
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupZKT70>(S{-1}, S{-1}, S{-1}, S{341}, "NB-70M LOAD/SAVE", kNoScript);
    // Children() opens a level for the frame's contents, and the first End() closes it. The keys
    // are then added at the popup's level, and the second End() closes the popup.
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, kNoScript).Children();
    WriteFileArea(b, SPoint16{131, 21}, S{210}, U8{10}, &CZKT70CrsFileList::Create, &ZKT70Folder());
    b.End();
    for (const auto& key : keys) {
        b.Add<AddLCDFKeyCmdrCmd>(key.position, key.label, key.callback, key.argument);
    }
    b.End();
    b.BuildInto(m_loadSave);
}
