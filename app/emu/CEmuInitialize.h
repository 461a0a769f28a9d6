#pragma once

// The section-wise initialise: mixer parameters and system settings go back
// to their defaults through the stores that announce them; scene memory and
// libraries are cleared (locked entries only when asked; with both and the
// locked ones the flash library store is formatted as well).

#include "app/bridge/EmuConsoleServices.h"

class CDspSceneRW;
class CPrmSysPrmRW;
class CProjPrm;
class CSysUserPrm;
class CUsrPrmRW;

class CEmuInitialize : public CEmuSystemServices {
public:
    enum : std::int32_t { kMixer = 1, kSystem = 2, kScenes = 4, kLibraries = 8, kUserPreferences = 16 };

    // Any store may be null (its section is then skipped).
    CEmuInitialize(CProjPrm* proj, CDspSceneRW* liveMix, CPrmSysPrmRW* system, CEmuLibraryServices* libraries) noexcept
        : m_proj(proj), m_liveMix(liveMix), m_system(system), m_libraries(libraries)
    {
    }

    void RunInitialize(std::int32_t sections, bool includeLocked) override;
    // The stores of the user-preference section (skipped while either is null).
    void SetUserStores(CUsrPrmRW* currentUser, CSysUserPrm* users) noexcept
    {
        m_currentUser = currentUser;
        m_users = users;
    }

private:
    void InitMixer();
    void InitSystem();
    void ClearScenesAndLibraries(std::int32_t sections, bool includeLocked);
    void ResetUserPreferences();

    CProjPrm* m_proj;
    CDspSceneRW* m_liveMix;
    CPrmSysPrmRW* m_system;
    CEmuLibraryServices* m_libraries;
    CUsrPrmRW* m_currentUser = nullptr;
    CSysUserPrm* m_users = nullptr;
};
