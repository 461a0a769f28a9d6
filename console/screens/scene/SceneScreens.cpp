/*
 * Wires the scene screens to the rest of the console. Soft-key callbacks and panel-key handlers
 * turn presses into calls on the scene manager or into opened windows, and each call first checks
 * that the manager is present. A nested adapter registers itself as the global current-scene
 * source and turns manager notifications into top-bar refreshes. The CSceneScreens constructor
 * builds every layout, registering the messenger and source last. The destructor clears those
 * global registrations only if they still point at this instance.
 */
#include "console/screens/scene/SceneScreens.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDWindow.h"
#include "console/surface/CLCDFramePanes.h"
#include "console/surface/CUIActionKeyHandler.h"
#include "console/surface/CUIGlobalKeyHandler.h"
#include "console/screens/scene/CLCDCrsSceneList.h"
#include "console/screens/scene/SceneControls.h"

#include <algorithm>

namespace {

// Holds the KP-9 memory list set through SetSceneKP9MemoryList. It stays null until that is
// called.
constinit scene::CSceneKP9MemoryList* g_kp9List = nullptr;

CSceneManager* Manager() { return GetSceneManager(); }

// A null commander gives a null window, which the callers pass on as "no opener".
CHMIWindow* WindowOf(CHMIFKeyCmdr* commander) { return commander != nullptr ? commander->GetOwnerWindow() : nullptr; }

bool CursorExists() { return scene::SceneExists(scene::CursorScene()); }

// The panel's scene keys.
bool SceneDownKey(std::uint16_t /*code*/)
{
    // The panel's down key moves the cursor to the previous scene and up moves it to the next.
    // Each handler returns true even when there is no manager.
    if (CSceneManager* manager = Manager()) manager->CursorPrev();
    return true;
}
bool SceneUpKey(std::uint16_t /*code*/)
{
    if (CSceneManager* manager = Manager()) manager->CursorNext();
    return true;
}
bool SceneRecallKey(std::uint16_t /*code*/)
{
    if (CSceneManager* manager = Manager()) (void)manager->RequestRecallAtCursor(nullptr);
    return true;
}
bool SceneStoreKey(std::uint16_t /*code*/)
{
    if (CSceneManager* manager = Manager()) manager->OpenStoreAtCursor(nullptr);
    return true;
}

} // namespace

// ---- the top bar's view of the scene memory ------------------------------------------------

class CSceneScreens::CCurSceneSource : public CLCDCurSceneSource, public CTargetSceneListener {
public:
    // Registers itself on construction, so there is one active source per live instance.
    CCurSceneSource() { SetCurSceneSource(this); }
    ~CCurSceneSource() override
    {
        // Clears the global only if it still points here, so a source registered later is never
        // cleared.
        if (GetCurSceneSource() == this) {
            SetCurSceneSource(nullptr);
        }
    }

    int GetCursorScene() override { return scene::CursorScene(); }
    // Reports -1 when there is no scene manager.
    int GetCurrentScene() override { return Manager() != nullptr ? Manager()->GetCurrentNumber() : -1; }
    bool IsCurrentModified() override { return Manager() != nullptr && Manager()->IsModified(); }
    bool Exists(int scene) override { return scene::SceneExists(scene); }
    bool IsLocked(int scene) override { return Exists(scene) && Manager()->GetData().IsLocked(scene); }
    std::string GetName(int scene) override
    {
        // The buffer is zero-filled with one extra byte for the terminator. An unknown scene or a
        // failed read yields an empty string.
        std::array<char, scene::kNameLength + 1> name{};
        if (!Exists(scene) || !Manager()->GetData().ReadName(scene, name, false)) {
            return {};
        }
        return name.data();
    }

    // Each scene-list, modification or current-scene event triggers the same top-bar refresh.
    void OnSceneListChanged() override { NotifyCurSceneChanged(); }
    void OnSceneModified() override { NotifyCurSceneChanged(); }
    void OnCurrentSceneChanged(int /*number*/) override { NotifyCurSceneChanged(); }
};

// ---- soft keys -----------------------------------------------------------------------------

void scene::SetSceneKP9MemoryList(CSceneKP9MemoryList* list) noexcept { g_kp9List = list; }

scene::CSceneKP9MemoryList* scene::GetSceneKP9MemoryList() noexcept { return g_kp9List; }

bool scene::RecallFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    if (CSceneManager* manager = Manager()) (void)manager->RequestRecallAtCursor(nullptr);
    return true;
}

bool scene::RecallClosingFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // Differs from RecallFKey only in passing the pressing window to the manager instead of
    // nullptr.
    if (CSceneManager* manager = Manager()) (void)manager->RequestRecallAtCursor(WindowOf(commander));
    return true;
}

bool scene::StoreFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    if (CSceneManager* manager = Manager()) manager->OpenStoreAtCursor(nullptr);
    return true;
}

bool scene::StoreClosingFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    if (CSceneManager* manager = Manager()) manager->OpenStoreAtCursor(WindowOf(commander));
    return true;
}

bool scene::ListEditFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CSceneScreens* screens = CSceneScreens::Get();
    // Returns false only when there is no screen set or the window fails to open.
    return screens != nullptr && OpenWindow(screens->GetListEditLayout(), WindowOf(commander)) != nullptr;
}

bool scene::ParamEditFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CSceneScreens* screens = CSceneScreens::Get();
    // An absent cursor scene or an active store lock, which CheckAndReport reports itself, ends
    // the key press quietly with true.
    if (screens == nullptr || !CursorExists() || StoreLock().CheckAndReport()) {
        return true;
    }
    // A locked cursor scene shows a plain error popup instead of opening parameter editing.
    if (Manager()->GetData().IsLocked(Manager()->GetCursor())) {
        GetSceneMessenger().SceneError(CSceneMessenger::EPopup::kPlain, kDataLocked);
        return true;
    }
    return OpenWindow(screens->GetRecallPrmLayout(), WindowOf(commander)) != nullptr;
}

bool scene::ClearFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    if (CSceneManager* manager = Manager()) (void)manager->RequestClearAtCursor();
    return true;
}

bool scene::GlobalScopeFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CSceneScreens* screens = CSceneScreens::Get();
    // Tab -1 is passed to the tab group, which decides which global-scope tab to open.
    return screens != nullptr && screens->OpenGlobalScope(-1, WindowOf(commander));
}

bool scene::LockFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    if (!CursorExists() || StoreLock().CheckAndReport()) {
        return true;
    }
    // Flips the lock of the cursor scene. The guard above also stops a toggle while the store lock
    // is active.
    Manager()->ToggleLock(Manager()->GetCursor());
    return true;
}

bool scene::UndoFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    if (CSceneManager* manager = Manager()) manager->RequestUndo(false);
    return true;
}

// ---- the screens ---------------------------------------------------------------------------

CSceneScreens::CSceneScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_detailTabs({&m_detail[0], &m_detail[1], &m_detail[2], &m_detail[3]}),
      m_scopeTabs({&m_scope[0], &m_scope[1], &m_scope[2]})
{
    // Scripts come first because the layouts embed m_wideHeader, m_narrowHeader and
    // m_kp9IconScript. WriteScripts must run before any layout writer.
    WriteScripts(objects);
    WriteNameLayouts();
    WriteSceneLayout();
    WriteQuickViewLayout();
    WriteListEditLayout();
    WriteRecallPrmLayouts();
    WriteGlobalScopeLayouts();
    BuildKeys();
    CSceneMessengerLCD::SWindows windows;
    // The callbacks capture nothing and look up the live instance through Get at call time. They
    // ignore the scene number and act only through the opener.
    windows.openStore = [](int /*scene*/, CHMIWindow* opener) {
        if (CSceneScreens* screens = Get()) (void)screens->OpenStore(opener);
    };
    windows.openNameEdit = [](int /*scene*/, CHMIWindow* opener) {
        if (CSceneScreens* screens = Get()) (void)screens->OpenNameEdit(opener);
    };
    m_messenger = std::make_unique<CSceneMessengerLCD>(m_messageLayouts, windows);
    SetSceneMessenger(m_messenger.get());
    // Created last, so its constructor's registration happens once all layouts exist.
    m_curScene = std::make_unique<CCurSceneSource>();
}

CSceneScreens::~CSceneScreens()
{
    // The source is destroyed before the messenger is unregistered, which drops its global
    // registration first.
    m_curScene.reset();
    if (&GetSceneMessenger() == m_messenger.get()) {
        SetSceneMessenger(nullptr);
    }
}

void CSceneScreens::BuildKeys()
{
    // The screen key opens m_scene, and the four panel keys map to the scene handlers above.
    m_sceneKey = std::make_unique<CUIScrKeyHandler>(scene::kKeyScreen, &m_scene);
    m_sceneKeys = {
        std::make_unique<CUIActionKeyHandler>(scene::kKeyDown, &SceneDownKey),
        std::make_unique<CUIActionKeyHandler>(scene::kKeyUp, &SceneUpKey),
        std::make_unique<CUIActionKeyHandler>(scene::kKeyRecall, &SceneRecallKey),
        std::make_unique<CUIActionKeyHandler>(scene::kKeyStore, &SceneStoreKey),
    };
}

const CHMILayout* CSceneScreens::GetDetailLayout(int tab) const noexcept
{
    // A negative tab or a tab at or past kDetailTabs returns nullptr instead of indexing m_detail.
    return tab >= 0 && tab < scene::kDetailTabs ? &m_detail[static_cast<std::size_t>(tab)] : nullptr;
}

const CHMILayout* CSceneScreens::GetGlobalScopeLayout(int tab) const noexcept
{
    return tab >= 0 && tab < scene::kScopeTabs ? &m_scope[static_cast<std::size_t>(tab)] : nullptr;
}

bool CSceneScreens::OpenStore(CHMIWindow* opener)
{
    if (!m_storeWindow.Open(opener, 0)) {
        return false;
    }
    // The window id is set only if the store window is found open after a successful Open.
    if (CHMIWindow* window = m_storeWindow.FindOpen(); window != nullptr) {
        window->SetWindowId(scene::kStoreWindowId);
    }
    return true;
}

bool CSceneScreens::OpenNameEdit(CHMIWindow* opener) { return OpenWindow(&m_nameEdit, opener) != nullptr; }

bool CSceneScreens::OpenDetail(int tab, CHMIWindow* opener) { return m_detailTabs.OpenTab(tab, opener); }

bool CSceneScreens::OpenGlobalScope(int tab, CHMIWindow* opener) { return m_scopeTabs.OpenTab(tab, opener); }

int CSceneScreens::GetDetailTab() const noexcept { return m_detailTabs.GetCurrent(); }

int CSceneScreens::GetGlobalScopeTab() const noexcept { return m_scopeTabs.GetCurrent(); }
