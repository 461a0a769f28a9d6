/*
 * Handles the F-keys of a scene list: name edit, copy, cut, paste and insert. Each handler first
 * runs Prepare, which finds the owner window's list, its manager and the cursor scene and checks
 * the store right. The handler then checks existence, lock or clipboard and asks in the plain
 * popup. On OK the action finds the list again through the window, so a window closed in the
 * meantime makes the answer do nothing. Every handler returns true, whether or not it acted.
 */
#include "console/screens/scene/SceneListEdit.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/library/CCmdLibHandler.h"
#include "console/library/LibResultCaution.h"
#include "console/screens/scene/CLCDCrsSceneList.h"
#include "console/screens/scene/SceneControls.h"
#include "console/screens/scene/SceneMessages.h"
#include "console/screens/scene/SceneScreens.h"

#include <cstdio>

namespace {

using Popup = CSceneMessenger::EPopup;

// The list of a window that is still open, or null.
CLCDCrsSceneListBase* ListOf(CHMIWindow* window)
{
    // IsOpenWindow is checked before the window is searched, so a null or closed window gives
    // null. The dynamic_cast also gives null when the kListId child is not a scene list.
    return scene::IsOpenWindow(window)
               ? dynamic_cast<CLCDCrsSceneListBase*>(window->FindDescendantById(scene::kListId))
               : nullptr;
}

// The popup's list with its manager and scene when the store right allows
// the action (a refusal is reported).
struct SAction {
    CHMIWindow* window = nullptr;
    CLCDCrsSceneListBase* list = nullptr;
    CSceneManager* manager = nullptr;
    int scene = -1;

    [[nodiscard]] bool Exists() const { return manager->GetData().Exists(scene); }
    [[nodiscard]] bool IsLocked() const { return manager->GetData().IsLocked(scene); }
};

// Each step needs the one before, and a null anywhere gives false. A true from CheckAndReport is a
// refusal, which it reports itself. The cursor is read only after the right is granted, and an
// invalid cursor entry also gives false.
bool Prepare(CHMIFKeyCmdr* commander, SAction& action)
{
    action.window = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    action.list = ListOf(action.window);
    action.manager = action.list != nullptr ? action.list->GetManager() : nullptr;
    if (action.manager == nullptr || scene::StoreLock().CheckAndReport()) {
        return false;
    }
    action.scene = action.manager->GetCursor();
    return action.manager->IsValidEntry(action.scene);
}

void ShowLocked() { GetSceneMessenger().SceneError(Popup::kPlain, scene::kDataLocked); }

// Asks in the plain popup; the answer acts on the list of the window that asked.
void Ask(const SAction& action, const char* verb, const char* button,
         void (*act)(CLCDCrsSceneListBase& list, CSceneManager& manager, int scene))
{
    const std::string question = scene::ListEditQuestion(verb, action.scene);
    CHMIWindow* window = action.window;
    const int number = action.scene;
    // Only the window and the number are captured. The list and manager are looked up again when
    // OK is pressed, because the ones in the action may be gone by then.
    GetSceneMessenger().SceneConfirm(Popup::kPlain, number, question.c_str(), nullptr, button, [window, number, act] {
        if (CLCDCrsSceneListBase* list = ListOf(window); list != nullptr && list->GetManager() != nullptr) {
            act(*list, *list->GetManager(), number);
        }
    });
}

// The copy's result shown; false when nothing went into the clipboard.
bool Copy(CLCDCrsSceneListBase& list, int scene)
{
    // Any nonzero result is shown, and only lib::kResultOK counts as success.
    const int result = list.CopyToClipboard(scene);
    if (result != 0) {
        GetSceneMessenger().ShowResult(result);
    }
    return result == lib::kResultOK;
}

} // namespace

std::string scene::ListEditQuestion(const char* verb, int scene)
{
    char phrase[48];
    // For example, verb "copy" and scene 7 give "copy SCENE #007", which CConfirmMsgCreater builds
    // into the question.
    std::snprintf(phrase, sizeof phrase, "%s %s #%03d", verb, "SCENE", scene);
    CConfirmMsgCreater question(phrase, nullptr, false);
    return question.Build();
}

bool scene::ListNameEditFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    SAction action;
    // Name edit needs a stored scene. A locked one is refused in the store popup, not the plain
    // one.
    if (!Prepare(commander, action) || !action.Exists()) {
        return true;
    }
    if (action.IsLocked()) {
        GetSceneMessenger().SceneError(Popup::kStore, kDataLocked);
        return true;
    }
    GetSceneMessenger().OpenNameEditWindow(action.scene, action.window);
    return true;
}

bool scene::ListCopyFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    SAction action;
    // Copy makes no lock check; it needs only a stored scene.
    if (Prepare(commander, action) && action.Exists()) {
        Ask(action, "copy", "COPY",
            [](CLCDCrsSceneListBase& list, CSceneManager& /*manager*/, int number) { (void)Copy(list, number); });
    }
    return true;
}

bool scene::ListCutFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    SAction action;
    // Cut does not need a stored scene: an empty one goes straight to the delete.
    if (!Prepare(commander, action)) {
        return true;
    }
    if (action.IsLocked()) {
        ShowLocked();
        return true;
    }
    Ask(action, "cut", "CUT", [](CLCDCrsSceneListBase& list, CSceneManager& manager, int number) {
        // A scene whose bytes could not be read is not deleted; an empty
        // one has nothing to copy and the delete reports its own result.
        if (manager.GetData().Exists(number) && !Copy(list, number)) {
            return;
        }
        (void)lib::RunLibCommand(CCmdHandler::New<CCmdLibDelete>(manager, number));
    });
    return true;
}

bool scene::ListPasteFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    SAction action;
    if (!Prepare(commander, action) || !action.list->HasClipboard()) {
        return true;
    }
    if (action.IsLocked()) {
        ShowLocked();
        return true;
    }
    Ask(action, "paste to", "PASTE", [](CLCDCrsSceneListBase& list, CSceneManager& manager, int number) {
        // The clipboard is read when OK is pressed, so it holds whatever the list has then. A null
        // clipboard skips the command.
        if (const auto* bytes = list.GetClipboard(); bytes != nullptr) {
            (void)lib::RunLibCommand(
                CCmdHandler::New<CCmdLibSetRawData>(manager, number, bytes->data(), bytes->size()));
        }
    });
    return true;
}

bool scene::ListInsertFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    SAction action;
    // Unlike paste, insert makes no lock check on the cursor scene.
    if (!Prepare(commander, action) || !action.list->HasClipboard()) {
        return true;
    }
    Ask(action, "insert in", "INSERT", [](CLCDCrsSceneListBase& list, CSceneManager& manager, int number) {
        if (const auto* bytes = list.GetClipboard(); bytes != nullptr) {
            (void)lib::RunLibCommand(
                CCmdHandler::New<CCmdLibInsRawData>(manager, number, bytes->data(), bytes->size()));
        }
    });
    return true;
}
