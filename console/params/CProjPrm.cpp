/*
 * Holds the console image in use, either the own default buffer, an external one, or one taken
 * over, and points the live parameter stores at its parts. Each SetConsoleImage ends in
 * BindStores, so the scene, monitor, system and network stores always follow the current image.
 */
#include "console/params/CProjPrm.h"

#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/SMixScenePrm.h"

CProjPrm::CProjPrm()
    : m_default(std::make_unique<std::uint8_t[]>(prm::kConsoleImageSize)), m_current(m_default.get())
{
    (void)prm::ApplySys2RecordMode(m_sys2.data(), kPrmModeDefault);
    (void)prm::ApplyNetStatusRecordMode(m_netStatus.data(), kPrmModeDefault);
    // The personal-mixer unit image is defaulted by the personal-mixer
    // manager; until it does, the unit image stays zeroed.
}

void CProjPrm::SetConsoleImage(std::uint8_t* image)
{
    // Taking the previously owned image into a local keeps it alive until the stores are rebound,
    // then frees it on return.
    std::unique_ptr<std::uint8_t[]> released = std::move(m_owned);
    m_current = image != nullptr ? image : m_default.get();
    BindStores();
}

void CProjPrm::SetConsoleImage(std::unique_ptr<std::uint8_t[]> image)
{
    // A null owned image falls back to the default image exactly as a null raw pointer does.
    if (image == nullptr) {
        SetConsoleImage(static_cast<std::uint8_t*>(nullptr));
        return;
    }
    std::unique_ptr<std::uint8_t[]> released = std::move(m_owned);
    m_owned = std::move(image);
    m_current = m_owned.get();
    BindStores();
}

void CProjPrm::BindStores()
{
    // Every live DSP scene store is rebound, not only one. The network binder is optional and is
    // skipped until the network component sets it.
    CDspSceneRW::RebindLiveStores(prm::MixSceneSpan(GetMixImage(), prm::kMixSceneSize), GetMonitorRecord());
    CPrmSysPrmRW::BindSystemRecord(GetSysRecord());
    if (m_bindNetwork) {
        m_bindNetwork(GetNetRecord());
    }
}
