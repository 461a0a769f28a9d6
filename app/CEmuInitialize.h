#pragma once

// The section-wise initialise: mixer parameters and system settings go back
// to their defaults through the stores that announce them; scene memory and
// libraries are cleared (locked entries only when asked; with both and the
// locked ones the flash library store is formatted as well).

#include "app/EmuConsoleServices.h"

class CDspSceneRW;
class CPrmSysPrmRW;
class CProjPrm;

class CEmuInitialize : public CEmuSystemServices {
public:
    enum : std::int32_t { kMixer = 1, kSystem = 2, kScenes = 4, kLibraries = 8 };

    // Any store may be null (its section is then skipped).
    CEmuInitialize(CProjPrm* proj, CDspSceneRW* liveMix, CPrmSysPrmRW* system, CEmuLibraryServices* libraries) noexcept
        : m_proj(proj), m_liveMix(liveMix), m_system(system), m_libraries(libraries)
    {
    }

    void RunInitialize(std::int32_t sections, bool includeLocked) override;

private:
    void InitMixer();
    void InitSystem();

    CProjPrm* m_proj;
    CDspSceneRW* m_liveMix;
    CPrmSysPrmRW* m_system;
    CEmuLibraryServices* m_libraries;
};
