#pragma once

// The scene memory's screens, built once by the console's start-up after
// the scene manager: the SCENE screen and its key, the panel's scene keys,
// the scene message popups (installed as the scene messenger), SCENE
// QUICKVIEW with its window-state server, SCENE STORE and NAME EDIT, SCENE
// LIST EDIT, RECALL PARAMETER EDIT with its DETAIL tabs, GLOBAL SCOPE, and
// what the top bar shows of the cursor scene.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CUIWindowState.h"
#include "console/screens/scene/SceneMessages.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMIFKeyCmdr;
class CLCDDrawObjects;
class CUIActionKeyHandler;
class CUIScrKeyHandler;

namespace scene {
inline constexpr std::int16_t kScreenLed = 7;
inline constexpr int kDetailTabs = 4;
inline constexpr int kScopeTabs = 3;

// The KP-9 memory list that SCENE STORE's MEMORY LIST key opens, only
// while the link is not offline and the port in use has a unit besides the
// engineer's monitor. The personal-mixer screens install it; without it the
// key does nothing.
class CSceneKP9MemoryList {
public:
    virtual ~CSceneKP9MemoryList() = default;
    [[nodiscard]] virtual bool HasUnitBesidesMonitor() = 0;
    virtual void Open(CHMIWindow* opener) = 0;
};
void SetSceneKP9MemoryList(CSceneKP9MemoryList* list) noexcept;
[[nodiscard]] CSceneKP9MemoryList* GetSceneKP9MemoryList() noexcept;

// Soft-key callbacks; the argument is not used unless said.
bool RecallFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool StoreFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ListEditFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ParamEditFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ClearFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool GlobalScopeFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool LockFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool UndoFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The window's own recall and store: a success closes it.
bool RecallClosingFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool StoreClosingFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
} // namespace scene

class CSceneScreens : public common::CurrentInstance<CSceneScreens> {
public:
    explicit CSceneScreens(const CLCDDrawObjects& objects);
    ~CSceneScreens();
    CSceneScreens(const CSceneScreens&) = delete;
    CSceneScreens& operator=(const CSceneScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetSceneLayout() const noexcept { return &m_scene; }
    [[nodiscard]] const CHMILayout* GetListEditLayout() const noexcept { return &m_listEdit; }
    [[nodiscard]] const CHMILayout* GetStoreLayout() const noexcept { return &m_store; }
    [[nodiscard]] const CHMILayout* GetNameEditLayout() const noexcept { return &m_nameEdit; }
    [[nodiscard]] const CHMILayout* GetRecallPrmLayout() const noexcept { return &m_recallPrm; }
    [[nodiscard]] const CHMILayout* GetDetailLayout(int tab) const noexcept;
    [[nodiscard]] const CHMILayout* GetGlobalScopeLayout(int tab) const noexcept;
    [[nodiscard]] const SHMIPackedImage& KP9Icon() const noexcept { return m_kp9Icon; }

    // SCENE QUICKVIEW: its opener and the server told when it opens or closes.
    [[nodiscard]] CLCDUniWindowWithState& QuickView() noexcept { return m_quickView; }
    [[nodiscard]] CUIWindowStateServer& QuickViewState() noexcept { return m_quickViewState; }
    // SCENE STORE (single instance) for the cursor scene.
    bool OpenStore(CHMIWindow* opener);
    bool OpenNameEdit(CHMIWindow* opener);
    // The detail popup on a tab (-1: the tab shown last).
    bool OpenDetail(int tab, CHMIWindow* opener);
    bool OpenGlobalScope(int tab, CHMIWindow* opener);
    [[nodiscard]] int GetDetailTab() const noexcept;
    [[nodiscard]] int GetGlobalScopeTab() const noexcept;

private:
    class CCurSceneSource;

    void WriteScripts(const CLCDDrawObjects& objects);
    void WriteSceneLayout();
    void WriteQuickViewLayout();
    void WriteListEditLayout();
    void WriteNameLayouts();
    void WriteRecallPrmLayouts();
    void WriteGlobalScopeLayouts();
    void BuildKeys();

    std::vector<std::uint8_t> m_kp9Pixels;
    SHMIPackedImage m_kp9Icon;
    CHMIDrawScriptData m_narrowHeader;
    CHMIDrawScriptData m_wideHeader;
    CHMIDrawScriptData m_kp9IconScript;
    CHMIDrawScriptData m_categoriesFrame;
    CHMIDrawScriptData m_numberFrame;
    CHMILayout m_scene;
    CHMILayout m_quickView_;
    CHMILayout m_listEdit;
    CHMILayout m_store;
    CHMILayout m_nameEdit;
    CHMILayout m_recallPrm;
    CHMILayout m_detailKeys;
    std::array<CHMILayout, scene::kDetailTabs> m_detail;
    CHMILayout m_scopeKeys;
    CHMILayout m_inputScopeBox;
    CHMILayout m_outputScopeBox;
    std::array<CHMILayout, scene::kScopeTabs> m_scope;
    std::array<SHMICrsMemory, scene::kScopeTabs> m_scopeFocus{};
    CUITabWindowMemorizer m_detailTabs;
    CUITabWindowMemorizer m_scopeTabs;
    CUIWindowStateServer m_quickViewState;
    CLCDUniWindowWithState m_quickView{&m_quickView_, m_quickViewState};
    CHMIUniWindow m_storeWindow{&m_store};
    CSceneMessageLayouts m_messageLayouts;
    std::unique_ptr<CSceneMessengerLCD> m_messenger;
    std::unique_ptr<CCurSceneSource> m_curScene;
    std::unique_ptr<CUIScrKeyHandler> m_sceneKey;
    std::array<std::unique_ptr<CUIActionKeyHandler>, 4> m_sceneKeys;
};
