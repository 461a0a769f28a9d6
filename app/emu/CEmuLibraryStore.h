#pragma once

// The bridge's view of the scene memory and the libraries: library 0 the
// scene memory, 1 to 12 the user libraries, over their managers and the
// flash library store, which is formatted at every start.

#include "app/bridge/EmuConsoleServices.h"

class CEmuLibraries;
class CLibDataMemory;

class CEmuLibraryStore : public CEmuLibraryServices {
public:
    explicit CEmuLibraryStore(CLibDataMemory* flash = nullptr, CEmuLibraries* libraries = nullptr) noexcept
        : m_flash(flash), m_libraries(libraries)
    {
    }

    [[nodiscard]] bool FormatLibraryStore() override;
    void ClearAllEntries(std::int32_t library, bool includeLocked) override;
    [[nodiscard]] bool HasLockedEntry(std::int32_t library) const override;
    // After a project load (-1): fades stop, the modified mark is decided anew.
    void OnSceneEntryChanged(std::int32_t scene) override;
    [[nodiscard]] std::int32_t GetCurrentSceneNumber() const override;
    void InitSceneFadeControllers() override;

private:
    CLibDataMemory* m_flash;
    CEmuLibraries* m_libraries;
};
