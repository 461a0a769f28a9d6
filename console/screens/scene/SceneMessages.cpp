/*
 * Builds the three window streams of the scene message popups and shows the scene messenger's
 * cautions, errors and confirmations in them. Each stream is one CLCDWinPopupSceneMsg record, and
 * the store and recall streams add a window key callback. The key filters turn a key into a press
 * of the popup's answer soft key, swallow it, or pass it on. A key counts either as a user key set
 * to a scene function or as a plain RECALL/STORE key with modifiers stripped. Show closes any
 * popup under the messenger's window id before opening, and CloseWindowChain closes the store
 * popup and then the window that opened it.
 */
#include "console/screens/scene/SceneMessages.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/lcd/MessageWindowRequest.h"
#include "console/params/UserRights.h"
#include "console/screens/scene/SceneControls.h"
#include "console/surface/CUIUserBtnHandler.h"

#include <optional>

namespace {

constexpr std::int16_t kPopupHeight = 184;
// The soft key that PressAnswer presses to answer the open popup.
constexpr int kAnswerKey = 7;
// A key in the second bank reads the settings slot 8 further on.
constexpr int kUserKeysPerBank = 8;

// The settings of a user key: function and sub-function; none for other keys.
struct SUserKey {
    // Chooses the filters' case: in the recall filter 0 and 1 match the scene one below and one
    // above the cursor, 2 the key's own scene and 6 the cursor scene; 7 answers the store popup.
    std::int32_t subFunction;
    // The scene compared in the recall filter's case 2.
    std::int32_t scene;
};

// Returns nothing unless the key is in the user key group and its function setting is the scene
// function; the key's settings are 256 addresses apart.
std::optional<SUserKey> SceneUserKey(std::int32_t key)
{
    if ((key >> 7) != scene::kUserKeyGroup) {
        return std::nullopt;
    }
    // Example: key (14 << 7) | 3 with bank 2 shown gives k 11 and offset 0xB00, so the function is
    // read at 0x18000B10.
    const int k = (key & 0x7F) + (IsUserBank2Shown() ? kUserKeysPerBank : 0);
    const auto offset = static_cast<prm::Address>(k) << 8;
    if (user_rights::Read(scene::kUserKeyFunction + offset) != scene::kUserKeyFunctionScene) {
        return std::nullopt;
    }
    return SUserKey{user_rights::Read(scene::kUserKeySubFunction + offset),
                    user_rights::Read(scene::kUserKeyScene + offset)};
}

// Without a key manager the key is compared as it came in.
std::int32_t PlainKey(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    return keys != nullptr ? keys->StripModifiers(key) : key;
}

// The popup's answer key, through the soft keys.
bool PressAnswer()
{
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) {
        (void)keys->PressKey(kAnswerKey);
    }
    // The key counts as taken even when no soft key manager could press the answer.
    return true;
}


void WritePopup(CHMILayout& layout, CHMIWindow::KeyCallback filter)
{
    CHMILayoutBuilder b;
    // Default position and width (-1), height 184; End must close the record list before
    // BuildInto.
    b.Add<CLCDWinPopupSceneMsg>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, kPopupHeight, nullptr,
                                static_cast<const SHMIDrawScript*>(nullptr));
    // The plain popup gets no filter, so its keys reach the window unfiltered.
    if (filter != nullptr) {
        b.Add<SetWindowKeyCallbackCmd>(filter);
    }
    b.End();
    b.BuildInto(layout);
}

} // namespace

bool scene::IsOpenWindow(const CHMIWindow* window)
{
    bool open = false;
    // Visits every group even after a match; a null window yields false.
    GetHMIWindowGroups().ForEach([&](CHMIWindowGroup& group) { open = open || group.Contains(window); });
    return window != nullptr && open;
}

// Scene user keys with sub-function 0, 1, 2, 3 or 6 are swallowed and 7 answers. Other keys fall
// to the plain check, where RECALL is swallowed, STORE answers and the rest pass on.
bool scene::StoreKeyFilter(CHMIWindow* /*window*/, std::int32_t key)
{
    if (const auto user = SceneUserKey(key); user.has_value()) {
        switch (user->subFunction) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 6: return true;
        case 7: return PressAnswer();
        default: break;
        }
    }
    switch (PlainKey(key)) {
    case kKeyRecall: return true;
    case kKeyStore: return PressAnswer();
    default: return false;
    }
}

bool scene::RecallKeyFilter(CHMIWindow* window, std::int32_t key)
{
    if (const auto user = SceneUserKey(key); user.has_value()) {
        const auto* popup = dynamic_cast<CLCDWinPopupSceneMsg*>(window);
        // A window of another type gives -1, which matches no case that needs the popup's scene.
        const int t = popup != nullptr ? popup->GetScene() : -1;
        const int s = scene::CursorScene();
        bool match = false;
        switch (user->subFunction) {
        // Example: cursor 5 and a popup about scene 4, so sub-function 0 matches (4 == 5 - 1) and
        // answers. The same key on a popup about 6 does not match and goes on to the plain check.
        case 0: match = t == s - 1; break;
        case 1: match = t == s + 1; break;
        case 2: match = t == user->scene; break;
        case 6: match = t == s; break;
        case 7: return true;
        default: break;
        }
        // A user key that does not match is not swallowed here; it still goes through the
        // plain-key switch.
        if (match) {
            return PressAnswer();
        }
    }
    switch (PlainKey(key)) {
    case kKeyRecall: return PressAnswer();
    case kKeyStore: return true;
    default: return false;
    }
}

CHMIPane* CLCDWinPopupSceneMsg::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The window is built while still owned, then handed to the caller.
    auto window = std::make_unique<CLCDWinPopupSceneMsg>(stream);
    window->Build();
    return window.release();
}

CSceneMessageLayouts::CSceneMessageLayouts()
{
    WritePopup(m_plain, nullptr);
    WritePopup(m_store, &scene::StoreKeyFilter);
    WritePopup(m_recall, &scene::RecallKeyFilter);
}

// Any popup value other than store and recall gets the plain stream.
const CHMILayout& CSceneMessageLayouts::Get(CSceneMessenger::EPopup popup) const noexcept
{
    switch (popup) {
    case CSceneMessenger::EPopup::kStore: return m_store;
    case CSceneMessenger::EPopup::kRecall: return m_recall;
    default: return m_plain;
    }
}

void CSceneMessengerLCD::Show(CUIMsgWinRequest& request, EPopup popup)
{
    // Closing first makes a new message replace the open one under the same id.
    CloseWindowsWithId(WindowId());
    request.windowStream = &m_layouts.Get(popup);
    request.windowId = WindowId();
    (void)request.Open();
}

void CSceneMessengerLCD::SceneCaution(EPopup popup, const char* text)
{
    CUIMsgWinReqCautionOK request(text);
    Show(request, popup);
}

void CSceneMessengerLCD::SceneError(EPopup popup, const char* text)
{
    CUIMsgWinReqError request(text);
    Show(request, popup);
}

void CSceneMessengerLCD::SceneConfirm(EPopup popup, int scene, const char* text, const char* question,
                                      const char* button, Action onOK)
{
    CUIMsgWinReqConfirm request(text, question);
    request.buttonLabel = button;
    // The scene becomes the request's argument, which the popup returns from GetScene for the
    // recall filter; plain Confirm passes -1.
    request.argument = scene;
    request.windowStream = &m_layouts.Get(popup);
    OpenConfirmation(request, std::move(onOK));
}

void CSceneMessengerLCD::OpenStoreWindow(int scene, CHMIWindow* opener)
{
    // The window openers are optional, and nothing opens without one.
    if (m_windows.openStore != nullptr) {
        m_windows.openStore(scene, opener);
    }
}

void CSceneMessengerLCD::OpenNameEditWindow(int scene, CHMIWindow* opener)
{
    if (m_windows.openNameEdit != nullptr) {
        m_windows.openNameEdit(scene, opener);
    }
}

void CSceneMessengerLCD::CloseWindowChain(CHMIWindow* window)
{
    // The store popup goes, then the window that opened it.
    CHMIWindow* opener = window;
    // The open check comes first, so a window that has already closed is not asked for its id or
    // opener; any other window is itself the opener to close.
    if (scene::IsOpenWindow(window) && window->GetWindowId() == scene::kStoreWindowId) {
        opener = window->GetOpener();
    }
    CloseWindowsWithId(scene::kStoreWindowId);
    CloseOpener(opener);
}
