#pragma once

// The bridge's view of the scene memory and the libraries: the store of
// console/screens (library 0 the scene memory, 1 to 12 the user libraries)
// over the flash library store, which is formatted at every start.

#include "app/EmuConsoleServices.h"

class CLibDataMemory;

class CEmuLibraryStore : public CEmuLibraryServices {
public:
    explicit CEmuLibraryStore(CLibDataMemory* flash = nullptr) noexcept : m_flash(flash) {}

    [[nodiscard]] bool FormatLibraryStore() override;
    void ClearAllEntries(std::int32_t library, bool includeLocked) override;
    [[nodiscard]] bool HasLockedEntry(std::int32_t library) const override;
    void OnSceneEntryChanged(std::int32_t scene) override;
    [[nodiscard]] std::int32_t GetCurrentSceneNumber() const override;
    // No scene fades are kept yet.
    void InitSceneFadeControllers() override {}

private:
    CLibDataMemory* m_flash;
};
