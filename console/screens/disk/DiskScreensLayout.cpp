// The streams of USB MEMORY, LOAD/SAVE and their popups, written as their
// tables read.

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/screens/disk/CLCDCrsFileList.h"
#include "console/screens/disk/DiskPanes.h"
#include "console/screens/disk/DiskScreens.h"
#include "console/screens/library/LibListLayout.h"
#include "console/screens/system/SystemScreen.h"

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

constexpr const SHMIDrawScript* kNoScript = nullptr;

// Key callbacks take an integer, so the layout's address goes into the HMI reference registry. The
// returned handle, narrowed to 32 bits, is what the key gets.
std::int32_t StreamArgument(const CHMILayout& layout)
{
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(&layout));
}

// The word's address is registered, not its value, so the key reaches the selection word with
// whatever bits are set when it is pressed.
std::int32_t WordArgument(std::uint32_t* word) { return static_cast<std::int32_t>(GetHMIRefRegistry().Add(word)); }

// One function key: its slot on the key row (0 to 7 here), its label, its callback and that
// callback's integer, which defaults to 0.
struct SKey {
    U8 position;
    const char* label;
    CHMIFKeyCmdr::Callback callback;
    std::int32_t argument = 0;
};

// Keys are added in array order at the builder's current level. WriteUsbMemory ends the frame
// first, so its keys go on the window.
void WriteKeys(CHMILayoutBuilder& b, std::span<const SKey> keys)
{
    for (const SKey& key : keys) {
        b.Add<AddLCDFKeyCmdrCmd>(key.position, key.label, key.callback, key.argument);
    }
}

struct SSectionButton {
    S x;
    S y;
    const char* label;
    U8 bit;
};

// SCENE MEMORY is bit 2, the bit of disk_screens::kSceneMemoryOnly (value 4).
constexpr SSectionButton kSectionButtons[] = {
    {5, 42, "MIXER PARAMETER", 0},
    {5, 62, "SYSTEM SETTING", 1},
    {5, 82, "SCENE MEMORY", 2},
    {5, 102, "USER PREFERENCE", 15},
};

// These bits share one selection word with kSectionButtons. None repeats bit 0, 1, 2 or 15, so the
// boxes never set each other's bits.
constexpr SSectionButton kLibraryButtons[] = {
    {5, 42, "CH", 8},         {5, 62, "GATE", 3},       {5, 82, "COMP", 4},         {5, 102, "LIMITER", 5},
    {5, 122, "4-BAND EQ", 6}, {5, 142, "AUX/MTX/MAIN", 9}, {125, 42, "8-BAND EQ", 7}, {125, 62, "FX", 10},
    {125, 82, "IN PATCH", 12}, {125, 102, "OUT PATCH", 13}, {125, 122, "KP-9", 14},
};

void SectionBox(CHMILayoutBuilder& b, S y, S height, const char* title, std::span<const SSectionButton> buttons)
{
    std::uint32_t* selection = &ProjectSectionSelection();
    b.Add<CLCDPaneSelBtnBox>(S{463}, y, S{227}, height, title);
    b.Add<SetSelBtnCaptionPos>(S{25}, S{5});
    b.Children();
    for (const SSectionButton& button : buttons) {
        const U8 bit = button.bit;
        // The lambda copies the word pointer and the bit, so it holds nothing from this loop step.
        const SHMICtrlRecord control{&CHMICtrlBitLong::Create, [selection, bit](CHMILayoutBuilder& w) {
                                         CHMICtrlBitLong::WriteRecord(w, selection, bit);
                                     }};
        b.Add<CLCDCrsSelBtnBlue>(button.x, button.y, control, button.label);
    }
    b.Add<CLCDCrsSelBtnALL>(S{132}, S{3});
    b.Add<CLCDCrsSelBtnCLR>(S{182}, S{3});
    b.End();
}

} // namespace

// Children sit relative to `at`. The frame is 42 pixels taller than listHeight to hold the path
// and the header. The list starts 47 down and is 5 shorter. Example: for USB MEMORY, 230 gives a
// 272-pixel frame and a 225-pixel list of 11 rows.
void WriteFileArea(CHMILayoutBuilder& b, SPoint16 at, S listHeight, U8 rows, HMIElementFn list, CPath* folder)
{
    b.Add<CHMIPane>(at.x, at.y).Children();
    b.Add<CLCDPaneScrollBarVwF>(S{421}, S{42}, S{0}, listHeight);
    b.Add<CLCDPaneScrollFrameFL>(S{0}, S{0}, S{420}, static_cast<S>(listHeight + 42), FileListHeaderScript());
    b.Add<CLCDPaneDiskPath>(S{43}, S{8}, S{332}, S{14});
    b.Element(list);
    CLCDCrsFileListBase::WriteRecord(b, S{5}, S{47}, S{410}, static_cast<S>(listHeight - 5), rows, folder);
    b.End();
}

const SHMIDrawScript* FileListHeaderScript()
{
    // A function-local static, so the script is built on the first call and the pointer stays
    // valid for the run. The text at y 26 lies in the frame's 42-pixel top band.
    static const CHMIDrawScriptData script = [] {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle()
            .Colors(kLCDColorText, kLCDColorInfoBack)
            .TextAt(43, 26, "FILE")
            .TextAt(74, 26, "NAME")
            .TextAt(206, 26, "TIME")
            .TextAt(347, 26, "SIZE")
            .End();
        return CHMIDrawScriptData(b.Take());
    }();
    return script.Script();
}

CDiskScreens::CDiskScreens(const CLCDDrawObjects& objects) : CurrentInstance(this)
{
    // The scripts are written first because the USB MEMORY window and frame take them.
    WriteScripts(objects);
    WriteUsbMemory();
    WriteProjectSave();
    WriteLoadProgress();
    WriteLoadSave();
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupMsgDiskEdit>(S{-1}, S{-1}, S{-1}, S{184}, static_cast<const char*>(nullptr), kNoScript)
            .End();
        b.BuildInto(m_diskMessage);
    }
    // The lambdas capture nothing and ask Get() on every call. They follow the current instance
    // and return nullptr when there is none.
    SetSystemPageLayout(ESystemPage::kUsbMemory, [] {
        const CDiskScreens* screens = CDiskScreens::Get();
        return screens != nullptr ? screens->GetUsbMemoryLayout() : nullptr;
    });
    SetSystemPageLayout(ESystemPage::kLoadSave, [] {
        const CDiskScreens* screens = CDiskScreens::Get();
        return screens != nullptr ? screens->GetLoadSaveLayout() : nullptr;
    });
}

CDiskScreens::~CDiskScreens()
{
    // Only the current instance clears the pages, so destroying a stale instance leaves another
    // instance's pages alone.
    if (Get() == this) {
        SetSystemPageLayout(ESystemPage::kUsbMemory, nullptr);
        SetSystemPageLayout(ESystemPage::kLoadSave, nullptr);
    }
}

void CDiskScreens::WriteScripts(const CLCDDrawObjects& objects)
{
    {
        CHMIDrawScriptBuilder b;
        b.FrameDraw(&objects.frameDrawers.blueB, SRect16{21, 87, 212, 183})
            .FrameIn(kLCDColorLine, SRect16{23, 89, 210, 181})
            .FillIn(kLCDColorInfoBack, SRect16{24, 90, 209, 180})
            .LCDTextStyle()
            .Colors(kLCDColorText, kLCDColorInfoBack)
            .TextAt(36, 100, "INFORMATION")
            .TextAt(56, 120, "Format:")
            .TextAt(56, 140, "Volume Size:")
            .TextAt(56, 160, "Free Size:")
            .End();
        b.BuildInto(m_information);
    }
    {
        // The blue frame fills the client area over the window's own
        // drawing, so it draws the INFORMATION box again in window places.
        CHMIDrawScriptBuilder b;
        b.SubAt(static_cast<S>(-CLCDWindowPopup::kInset),
                static_cast<S>(-(CLCDWindowPopup::kInset + CLCDWindowPopup::kTitleBar)), m_information.Script())
            .End();
        b.BuildInto(m_informationOnFrame);
    }
}

void CDiskScreens::WriteUsbMemory()
{
    const SKey keys[] = {
        {0, "FORMAT", &FormatKey},
        {1, "MAKE\rFOLDER", &OpenWindowWithArg, StreamArgument(GetDiskNameLayouts().makeFolder)},
        {2, "NAME\rEDIT", &NameEditKey},
        {3, "COPY", &CopyKey},
        {4, "PASTE", &PasteKey},
        {5, "DELETE", &DeleteKey},
        {6, "SPEED\rTEST", &SpeedTestKey},
        {7, "CLOSE", &CloseWindowFKeyCallback},
    };
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{381}, "USB MEMORY", m_information.Script());
    b.Add<SetWindowKeyCallbackCmd>(&UsbMemoryKeyHook);
    // The information box ends at x 212, so the file area at x 233 sits to its right.
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, m_informationOnFrame.Script()).Children();
    b.Add<CLCDPaneDriveInfo>(S{141}, S{74});
    WriteFileArea(b, SPoint16{233, 41}, S{230}, U8{11}, &CLCDCrsFileList::Create, &UsbMemoryFolder());
    b.End();
    WriteKeys(b, keys);
    b.End();
    b.BuildInto(m_usbMemory);
}

void CDiskScreens::WriteLoadSave()
{
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{381}, "LOAD/SAVE", kNoScript);
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, kNoScript);
    // The command takes an int32 pointer, so the unsigned word is reinterpreted. The value 4
    // selects SCENE MEMORY alone.
    b.Add<StoreValueCmd>(reinterpret_cast<std::int32_t*>(&ProjectSectionSelection()),
                         static_cast<std::int32_t>(disk_screens::kSceneMemoryOnly));
    // The frame and scroll bar end near x 425, clear of the section boxes at x 463. The boxes at y
    // 19 (123 tall) and y 148 leave a 6-pixel gap.
    WriteFileArea(b, SPoint16{4, 21}, S{250}, U8{12}, &CLCDCrsLoadSaveFileList::Create, &ProjectFolder());
    SectionBox(b, S{19}, S{123}, "LOAD SECTION", kSectionButtons);
    SectionBox(b, S{148}, S{164}, "LOAD LIBRARY", kLibraryButtons);
    // Slots 4 to 6 stay empty.
    const SKey keys[] = {
        {0, "LOAD", &LoadKey, WordArgument(&ProjectSectionSelection())},
        {1, "SAVE", &SaveKey, StreamArgument(m_projectSave)},
        {2, "NAME\rEDIT", &NameEditKeyWithoutExt},
        {3, "DELETE", &DeleteKey},
        {7, "CLOSE", &CloseWindowFKeyCallback},
    };
    WriteKeys(b, keys);
    b.End();
    b.BuildInto(m_loadSave);
}

void CDiskScreens::WriteProjectSave()
{
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupDiskEdit>(S{-1}, S{-1}, S{-1}, S{170}, "PROJECT SAVE", kNoScript);
    WriteNameBody(b, &CLCDCrsProjSaveNameEdit::Create, FileNameLabelScript(), SPoint16{288, 61}, S{133}, "SAVE",
                  &ProjectSaveOk);
    b.End();
    b.BuildInto(m_projectSave);
}

void CDiskScreens::WriteLoadProgress()
{
    // The progress layouts are read only here. If they are null, the LOAD window has no script or
    // content for this instance's life.
    const CCmdProgressLayouts* progress = GetCmdProgressLayouts();
    CHMILayoutBuilder b;
    b.Add<CLCDLoadProgressWindow>(S{-1}, S{-1}, S{-1}, S{183}, "LOAD",
                                  progress != nullptr ? progress->GetScript() : kNoScript);
    if (progress != nullptr) {
        b.Include(&progress->GetContent());
    }
    b.End();
    b.BuildInto(m_loadProgress);
}
