/*
 * Builds the INITIALIZE popup and carries its answers through to the initialisation command. The
 * section buttons toggle bits of one shared selection byte. OK leads through ConfirmInitialize and
 * ConfirmInitLockedData. When a chosen section holds locked data, a caution sends INIT or DON'T
 * INIT to StartInitialize as 1 or 0. Each start ends in LaunchInitialize and then closes the
 * popup; the popup stream serves as the SYSTEM screen's INITIALIZE page while the instance is
 * current.
 */
#include "console/screens/system/InitializeScreens.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/screens/system/InitializeCmd.h"
#include "console/screens/system/SystemScreen.h"

#include <string>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

constexpr const SHMIDrawScript* kNoScript = nullptr;

struct SSectionButton {
    S y;
    const char* label;
};
// Bits 0 to 4 in the order of the sections.
constexpr SSectionButton kSections[] = {
    {32, "MIXER PARAMETER"}, {52, "SYSTEM SETTING"}, {72, "SCENE MEMORY"}, {92, "ALL LIBRARY"}, {112, "USER PREFERENCE"},
};


// The command with the chosen sections under the progress window, which
// stands on its own: the popup that started it may close while it runs.
void LaunchInitialize(std::intptr_t includeLocked)
{
    // The command copies the selection byte now, so later changes in the popup do not reach this
    // run; true asks for the closing "Completed.".
    auto* command = CCmdHandler::New<CCmdInitialize>(InitializeSectionSelection(), true, GetInitializeStores());
    (void)OpenCmdProgressWindowTitled(initialize_screen::kTitle, command, nullptr);
    // 1 from the direct start and from INIT, 0 from DON'T INIT.
    command->Start(includeLocked);
}

void CloseWindow(CHMIWindow* window)
{
    if (window != nullptr) {
        (void)window->RequestClose();
    }
}

} // namespace

std::uint8_t& InitializeSectionSelection() noexcept
{
    // One byte for the run: the section buttons hold its address, and the launch and the
    // locked-data check read it.
    static std::uint8_t selection = init_section::kMixer;
    return selection;
}

// Example: scenes true and libraries false give "Locked data exist in SCENE."; both false give
// null, which ConfirmInitLockedData takes as nothing locked.
const char* LockedDataText(bool scenes, bool libraries) noexcept
{
    if (scenes && libraries) {
        return "Locked data exist in SCENE and LIBRARY.";
    }
    if (scenes) {
        return "Locked data exist in SCENE.";
    }
    return libraries ? "Locked data exist in LIBRARY." : nullptr;
}

bool ConfirmInitialize(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* popup = CommanderWindow(commander);
    // An empty selection, as after CLR, gets only an OK caution over the popup, which stays open.
    if (InitializeSectionSelection() == 0) {
        CUIMsgWinReqCautionOK caution(initialize_screen::kNoSection);
        return caution.Open(popup);
    }
    CUIMsgWinReqConfirm confirm(SystemQuestion("initialize"));
    confirm.buttonLabel = "INIT";
    confirm.onOK = &ConfirmInitLockedData;
    return confirm.Open(popup);
}

bool ConfirmInitLockedData(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* confirmation = CommanderWindow(commander);
    // The popup is the confirmation's opener, fetched before the close because the commander may
    // be gone afterwards.
    CHMIWindow* popup = confirmation != nullptr ? confirmation->GetOpener() : nullptr;
    // Closing may delete the commander: it is not touched afterwards.
    if (!CloseWindowFKeyCallback(0, commander)) {
        return false;
    }
    const std::uint8_t selection = InitializeSectionSelection();
    CSceneManager* scenes = GetSceneManager();
    // A section counts as locked only when it is chosen; without a scene manager the scenes count
    // as unlocked.
    const bool scenesLocked = (selection & init_section::kScenes) != 0 && scenes != nullptr && scenes->HasLockedEntry();
    const bool librariesLocked = (selection & init_section::kLibraries) != 0 && AnyLibraryHasLockedEntry();
    const char* line = LockedDataText(scenesLocked, librariesLocked);
    if (line == nullptr) {
        // Nothing locked: starts with 1, as the caution's INIT would.
        LaunchInitialize(1);
        CloseWindow(popup);
        return true;
    }
    // The caution opens over the popup, so StartInitialize finds the popup as its opener; INIT
    // passes 1, and the DON'T INIT key from the instance's extra layout passes its own 0. Without
    // an instance the caution has no DON'T INIT key.
    CUIMsgWinReqCaution caution(line, initialize_screen::kLockedQuestion);
    caution.buttonLabel = "INIT";
    caution.onOK = &StartInitialize;
    caution.argument = 1;
    if (const CInitializeScreens* screens = CInitializeScreens::Get(); screens != nullptr) {
        caution.body2 = screens->GetDontInitKeyLayout();
    }
    (void)caution.Open(popup);
    return true;
}

bool StartInitialize(std::intptr_t includeLocked, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = CommanderWindow(commander);
    // Taken before the close, as in ConfirmInitLockedData; here the close's result does not stop
    // the start.
    CHMIWindow* opener = window != nullptr ? window->GetOpener() : nullptr;
    // The caution first (closing may delete the commander: it is not
    // touched afterwards), then the popup that asked.
    (void)CloseWindowFKeyCallback(0, commander);
    LaunchInitialize(includeLocked);
    CloseWindow(opener);
    return true;
}

// ---- streams --------------------------------------------------------------------------------

CInitializeScreens::CInitializeScreens() : CurrentInstance(this)
{
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{212}, initialize_screen::kTitle, kNoScript).Children();
        // Each opening offers MIXER PARAMETER alone.
        b.Add<CallFunctionCmd>(
            [](CHMIPaneStream& /*stream*/, CHMIPane* /*parent*/) { InitializeSectionSelection() = init_section::kMixer; });
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, kNoScript).Children();
        b.Add<CLCDPaneSelBtnBox>(S{241}, S{13}, S{227}, S{133}, "Select Section for Initialize");
        b.Add<SetSelBtnCaptionPos>(S{20}, S{5});
        b.Children();
        std::uint8_t* selection = &InitializeSectionSelection();
        U8 bit = 0;
        // bit counts along kSections, so each button toggles its own bit: SCENE MEMORY at y 72
        // gets bit 2, value 4, which is init_section::kScenes.
        for (const SSectionButton& section : kSections) {
            const SHMICtrlRecord control{&CHMICtrlBitChar::Create, [selection, bit](CHMILayoutBuilder& w) {
                                             CHMICtrlBitChar::WriteRecord(w, selection, bit);
                                         }};
            b.Add<CLCDCrsSelBtnBlue>(S{5}, section.y, control, section.label);
            ++bit;
        }
        b.Add<CLCDCrsSelBtnALL>(S{182}, S{30});
        b.Add<CLCDCrsSelBtnCLR>(S{182}, S{50});
        b.End().End();
        b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "CANCEL", &CloseWindowFKeyCallback, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "OK", &ConfirmInitialize, 0);
        b.End().End();
        b.BuildInto(m_popup);
    }
    {
        CHMILayoutBuilder b;
        // A layout of one soft key, 5, with argument 0; ConfirmInitLockedData adds it to the
        // caution as body2.
        b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "DON'T\rINIT", &StartInitialize, 0).End();
        b.BuildInto(m_dontInit);
    }
    // A lambda without captures, so it converts to the getter's plain function pointer; it looks
    // up the current instance on every call and answers null when there is none.
    SetSystemPageLayout(ESystemPage::kInitialize, [] {
        const CInitializeScreens* screens = CInitializeScreens::Get();
        return screens != nullptr ? screens->GetPopupLayout() : nullptr;
    });
}

CInitializeScreens::~CInitializeScreens()
{
    // An instance that is no longer current leaves the page's getter in place.
    if (Get() == this) {
        SetSystemPageLayout(ESystemPage::kInitialize, nullptr);
    }
}
