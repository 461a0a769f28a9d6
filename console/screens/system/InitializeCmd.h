#pragma once

// The section-wise initialisation: the mixer parameters, the system
// settings, the scene memory, the libraries and the user preferences go
// back to their factory state. The parameter resets are done before the
// command is queued; the library store and the user preferences on the
// command task; the end makes scene 0 current and may say "Completed.".
// The mix's ZIRA input kinds stay those of the units on the ports.

#include "console/lcd/CCmdHandler.h"
#include "console/params/SPrmDesc.h"

#include <cstdint>

class CLibDataMemoryBase;
class CPrmFlagRW;
class CPrmRW;
class CPrmSysPrmRW;
class CSceneRW;
class CSysUserPrm;
class CUsrPrmRW;

namespace init_section {
inline constexpr std::uint8_t kMixer = 1;
inline constexpr std::uint8_t kSystem = 2;
inline constexpr std::uint8_t kScenes = 4;
inline constexpr std::uint8_t kLibraries = 8;
inline constexpr std::uint8_t kUserPreferences = 16;
} // namespace init_section

// What an initialisation works on. A missing store skips the steps that
// need it; without the library store the scene memory and the libraries are
// cleared entry by entry instead of formatted.
struct SInitializeStores {
    CSceneRW* scene = nullptr;                   // the current scene
    CPrmSysPrmRW* system = nullptr;              // the system settings
    CUsrPrmRW* user = nullptr;                   // the current user's preferences
    CSysUserPrm* users = nullptr;                // the user slots they are saved into
    CLibDataMemoryBase* libraryStore = nullptr;  // scenes and libraries in flash
};

// The stores of the console's own INITIALIZE, installed by the start-up
// (null takes them back). Without them: the stores the screens use.
void SetInitializeStores(const SInitializeStores* stores) noexcept;
[[nodiscard]] SInitializeStores GetInitializeStores();

// Every instance and element of system parameter `param` back to its
// descriptor default through the store's reset.
void ResetSysPrmGroup(CPrmRW& store, int param);
// Every instance and element of system parameter `param` read from the
// source and written with the destination's ordinary write.
void CopySysPrmGroup(CPrmRW& source, CPrmRW& destination, int param);

class CCmdInitialize : public CCmdHandler {
public:
    // sections: the bits of init_section; showCompletion: the MESSAGE
    // "Completed." at the end (the console's INITIALIZE; not the desktop's).
    CCmdInitialize(std::uint8_t sections, bool showCompletion, const SInitializeStores& stores) noexcept
        : m_sections(sections), m_showCompletion(showCompletion), m_stores(stores)
    {
    }

    // includeLocked: 1 initialises locked scenes and library entries too.
    void Start(std::intptr_t includeLocked) override;
    [[nodiscard]] std::int32_t Execute(std::intptr_t includeLocked) override;
    void Finish(std::int32_t result) override;

    [[nodiscard]] std::uint8_t GetSections() const noexcept { return m_sections; }

private:
    [[nodiscard]] bool Has(std::uint8_t section) const noexcept { return (m_sections & section) != 0; }
    void InitMixer();
    void InitSystem();
    void InitSceneMemory();
    void ClearLibraryStore(bool includeLocked);
    void ResetUserPreferences();

    std::uint8_t m_sections;
    bool m_showCompletion;
    SInitializeStores m_stores;
};
