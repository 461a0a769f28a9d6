/*
 * Runs the initialise dialog. The four check boxes bind to a process-wide array, so choices
 * persist between openings. OK turns them into section flags, asks for confirmation, and may ask a
 * second question about locked data. It then calls the emulator's initialisation, marks both
 * ports' records changed, and passes the system, scene and library flags to the online link.
 */
#include "app/dialogs/CDlgInitialize.h"

#include "app/bridge/EmuBridge.h"
#include "app/link/COnlineManager.h"
#include "console/stage/CZiraInfoPrms.h"

namespace {

enum : int32_t { kMixer = 0, kSystem = 1, kScenes = 2, kLibraries = 3 };
constexpr int32_t kAnswerOK = 1;
constexpr int32_t kAnswerYes = 6;
constexpr int32_t kAnswerNo = 7;

} // namespace

std::array<int32_t, 4>& CDlgInitialize::Choices() noexcept
{
    // Mixer parameters start chosen and the rest do not; the static keeps later changes for the
    // whole run.
    static std::array<int32_t, 4> choices{1, 0, 0, 0};
    return choices;
}

std::string CDlgInitialize::LockedDataQuestion(std::uint32_t lockedMask)
{
    const bool scenes = (lockedMask & kSceneBits) != 0;
    const bool libraries = (lockedMask & kLibraryBits) != 0;
    if (!scenes && !libraries) return {};
    // Example: mask 0x0003 has bit 0 (scenes) and bit 1 (library) set, giving "SCENE and LIBRARY".
    // Mask 0x0020 sets bit 5, which is in neither group, so no question is asked.
    std::string kinds = scenes ? (libraries ? "SCENE and LIBRARY" : "SCENE") : "LIBRARY";
    return "Locked data exist in " + kinds + ".\t\n" + "Do you want to initialize locked data?" + "\t";
}

void CDlgInitialize::DoDataExchange(LFrameDlgDataXchg& exchange)
{
    for (int32_t section = 0; section < 4; ++section) {
        BindInt(exchange, kFirstSection + section, Choices()[static_cast<std::size_t>(section)]);
    }
}

void CDlgInitialize::OnOK()
{
    UpdateData(true);
    std::array<std::uint8_t, 4> sections{};
    bool any = false;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        sections[i] = Choices()[i] != 0 ? 1 : 0;
        any = any || sections[i] != 0;
    }
    // With no section chosen, OK does nothing and the dialog stays open.
    if (!any) return;
    // The dialog ends before the confirmation, so declining it closes the dialog without
    // initialising.
    EndDialog(1);
    if (MessageBox("Are you sure you want to initialize?\t", "Initialize", 0x21) != kAnswerOK) return;

    std::uint32_t locked = static_cast<std::uint32_t>(EmuGetLockedDataMask());
    // Locked data in sections that will not be reset is dropped from the mask, so the question
    // covers only what is about to be initialised.
    if (sections[kScenes] == 0) locked &= ~kSceneBits;
    if (sections[kLibraries] == 0) locked &= ~kLibraryBits;
    bool includeLocked = false;
    if (const std::string question = LockedDataQuestion(locked); !question.empty()) {
        const int32_t answer = MessageBox(question.c_str(), "Caution", 0x33);
        // Any other answer abandons the whole operation. Yes or OK include the locked data, and No
        // initialises but keeps it.
        if (answer != kAnswerYes && answer != kAnswerOK && answer != kAnswerNo) return;
        includeLocked = answer != kAnswerNo;
    }
    EmuInitialize(sections[kMixer], sections[kSystem], sections[kScenes], sections[kLibraries], includeLocked);
    GetZiraInfo(CZiraInfo::kPortA).NotifyChanged();
    GetZiraInfo(CZiraInfo::kPortB).NotifyChanged();

    // The mixer flag is cleared before the link sees the array, and the link is told only when
    // system, scene or library was reset.
    sections[kMixer] = 0;
    if (sections[kSystem] != 0 || sections[kScenes] != 0 || sections[kLibraries] != 0) {
        if (COnlineManager* link = COnlineManager::Get(); link != nullptr) link->GetSyncState().OnInitialize(sections.data());
    }
}

int32_t RunInitializeDialog(LThreadMsgHandler* owner)
{
    CDlgInitialize dialog(owner);
    return dialog.DoModal();
}
