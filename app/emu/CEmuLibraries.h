#pragma once

// The scene memory and the libraries of the running console: the library
// managers over the flash library store, the scene manager over the scene
// entries, the synchronisation manager, the scene fades with their
// mix-effects service and level scale, and the library edits' way to the
// console link. Built with the parameter model, torn down before the store.

#include <memory>

class CConsoleLink;
class CHMIPeriodicalService;
class CLibDataMemory;
class CLibManagers;
class CPrmSyncManager;
class CSceneManager;
class CSceneRW;

class CEmuLibraries {
public:
    CEmuLibraries(CLibDataMemory& store, CHMIPeriodicalService& hmiService);
    ~CEmuLibraries();
    CEmuLibraries(const CEmuLibraries&) = delete;
    CEmuLibraries& operator=(const CEmuLibraries&) = delete;

    // Library edits, the current scene number and recalls leave through the
    // link; the scene memory's modified mark follows the link's store hooks.
    void BindLink(CConsoleLink& link);
    void UnbindLink();
    // At the console's start: the fade controllers over the live mix.
    void BuildFades(CSceneRW& live);
    // After a project load: no fade runs on, the mark is decided anew.
    void OnProjectLoaded();

    [[nodiscard]] CLibManagers& Managers() const noexcept;
    [[nodiscard]] CSceneManager& Scenes() const noexcept;
    [[nodiscard]] CPrmSyncManager& Sync() const noexcept;

private:
    struct SParts;
    std::unique_ptr<SParts> m_parts;
};
