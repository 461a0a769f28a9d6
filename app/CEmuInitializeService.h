#pragma once

// Section-wise initialisation of the console for File > New and the
// initialise dialog: the mixer parameters (the live mix and its monitor
// record) and the system settings go back to their defaults through the
// live stores, whose checkers and listeners see it as any loaded image. The
// scene memory and the libraries have no managers yet and stay as they are.

#include "app/EmuConsoleServices.h"

class CDspSceneRW;
class CSysPrmStores;

class CEmuInitializeService : public CEmuSystemServices {
public:
    CEmuInitializeService(CSysPrmStores& systemStores, CDspSceneRW& liveMix) noexcept
        : m_systemStores(systemStores), m_liveMix(liveMix)
    {}

    void RunInitialize(std::int32_t sections, bool includeLocked) override;

private:
    CSysPrmStores& m_systemStores;
    CDspSceneRW& m_liveMix;
};
