#pragma once

// What the scene memory reaches of the rest of the console, and what the
// rest reaches of it: the user keys' scene operations over the scene
// manager (their LEDs told whenever the cursor, the current scene or the
// undo changes), and the KP-9 memories of port B that follow a linked
// scene's store and recall. Installed while the object lives; the start-up
// builds it once the scene manager and the personal-mixer model exist.

#include "console/params/CPrmListenerSys.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/surface/CUIUserBtnServices.h"

// The user keys' scene memory: the scene manager's cursor is the selected scene.
class CUIUserBtnSceneServer : public CUIUserBtnSceneMemory {
public:
    explicit CUIUserBtnSceneServer(CSceneManager& scenes) noexcept : m_scenes(scenes) {}

    [[nodiscard]] std::int32_t GetSelected() override { return m_scenes.GetCursor(); }
    void SelectNext() override { m_scenes.CursorNext(); }
    void SelectPrevious() override { m_scenes.CursorPrev(); }
    void StoreSelected() override { m_scenes.OpenStoreAtCursor(nullptr); }
    void RecallScene(std::int32_t number) override { (void)m_scenes.RequestRecall(number, nullptr, false, true); }
    void UndoRecall() override { m_scenes.RequestUndo(false); }
    [[nodiscard]] bool IsUndoAvailable() override { return m_scenes.IsUndoAvailable(); }

private:
    CSceneManager& m_scenes;
};

// Tells the user keys of every scene event and of every change of the undo flag.
class CUIUserBtnSceneWatcher : public CTargetSceneListener, public CPrmListenerSys {
public:
    explicit CUIUserBtnSceneWatcher(CSceneManager& scenes);

    void OnSceneListChanged() override { NotifyUserBtnSceneChanged(); }
    void OnSceneModified() override { NotifyUserBtnSceneChanged(); }
    void OnCurrentSceneChanged(int /*number*/) override { NotifyUserBtnSceneChanged(); }
    void OnValueChanged() override { NotifyUserBtnSceneChanged(); }
};

// The KP-9 memories of every listed unit of port B, through the model's memory manager.
class CSceneKP9MemoriesZKT09 : public CSceneKP9Memories {
public:
    static constexpr int kPortB = 1;

    void RecallMemory(int memory) override;
    void StoreMemory(int memory, const char* name) override;
};

class CEmuSceneServices {
public:
    explicit CEmuSceneServices(CSceneManager& scenes);
    ~CEmuSceneServices();
    CEmuSceneServices(const CEmuSceneServices&) = delete;
    CEmuSceneServices& operator=(const CEmuSceneServices&) = delete;

private:
    const CSceneManager& m_scenes; // the current scene's text for current-mix entries
    CUIUserBtnSceneServer m_userButtons;
    CUIUserBtnSceneWatcher m_watcher;
    CSceneKP9MemoriesZKT09 m_kp9;
};
