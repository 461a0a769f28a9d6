#pragma once

// The desktop's initialise (its dialog and File > New): the console's own
// initialisation command over the stores it is given, without the
// completion message.

#include "app/bridge/EmuConsoleServices.h"
#include "console/screens/system/InitializeCmd.h"

class CEmuInitialize : public CEmuSystemServices {
public:
    explicit CEmuInitialize(const SInitializeStores& stores) noexcept : m_stores(stores) {}

    // sections: the bits of init_section.
    void RunInitialize(std::int32_t sections, bool includeLocked) override;

private:
    SInitializeStores m_stores;
};
