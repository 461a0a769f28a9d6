#pragma once

// The least scene memory until the scene screens exist: library 0 of the
// store, with the current scene number and the scene listeners told when a
// scene becomes current (or none, -1).

#include "console/screens/library/CLibLeastStore.h"

#include <cstdint>

class CSceneListener : public CObjLinker<CSceneListener> {
public:
    virtual ~CSceneListener() = default;
    virtual void OnEntryChanged(std::int32_t /*scene*/) {}
};

class CSceneManager : public CLibLeastStore {
public:
    static constexpr std::int32_t kSceneCount = 301;  // scene 0 (initial data) to 300

    CSceneManager();
    ~CSceneManager() override;

    [[nodiscard]] std::int32_t GetCurrentSceneNumber() const noexcept { return m_current; }
    // The scene becomes current (-1: none) and every scene listener hears it once.
    void SetCurrentScene(std::int32_t scene);

    void AddSceneListener(CSceneListener& listener) { m_sceneListeners.Append(&listener); }
    void RemoveSceneListener(CSceneListener& listener) noexcept { (void)m_sceneListeners.Remove(&listener); }

private:
    std::int32_t m_current = -1;
    CObjAnchor<CSceneListener> m_sceneListeners;
};

// The scene memory of the run, built on first use.
[[nodiscard]] CSceneManager& GetSceneManager();

class CTargetScene {
public:
    // Makes the scene current on the UI task.
    static void PostSetCurrentScene(std::int32_t number, std::int32_t, std::int32_t);
    // Tells every scene listener that the scene is current (-1: none).
    static void OnEntryChanged(std::int32_t scene);
};

[[nodiscard]] std::int32_t GetCurrentSceneNumber();
void ClearSceneMemory(bool includeLocked);
